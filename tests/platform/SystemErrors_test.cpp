#include "platform/SystemErrors.h"

#include <cerrno>

#include <gtest/gtest.h>

TEST(SystemErrors, LastErrorTextCarriesNumberAndText) {
  errno = ENOENT;
  const std::string text = platform::LastErrorText();
  EXPECT_EQ(text.rfind(std::to_string(ENOENT) + ": ", 0), 0u) << text;
  EXPECT_GT(text.size(), 4u);
  EXPECT_FALSE(platform::ErrorText(EACCES).empty());
}
