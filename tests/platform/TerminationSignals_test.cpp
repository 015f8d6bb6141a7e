#include "platform/TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Once watched, SIGTERM only sets the flag: the test process lives on.
TEST(TerminationSignals, ATerminationRequestSetsTheFlagInsteadOfEndingTheProcess) {
  platform::WatchTerminationRequests();
  platform::WatchTerminationRequests();  // a second call changes nothing
  EXPECT_FALSE(platform::TerminationRequested());
  ASSERT_EQ(std::raise(SIGTERM), 0);
  EXPECT_TRUE(platform::TerminationRequested());
}

}  // namespace
