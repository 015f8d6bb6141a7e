// Two instances of the shared files, each served by a thread of its own as
// each program serves its own from its event loop: what one publishes the
// other reads, never the sender; a guarded or unsynchronised receiver
// ignores the message; two that publish at once each read the other's
// files afterwards; one that serves nothing holds up nobody.

#include "app/SharedFiles.h"

#include <atomic>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/foundation/support/FileTesting.h"

namespace {

using support_testing::TEnvironmentScope;

// One instance and what its events were asked; every count is read once
// the thread that serves it has ended.
class TServedSharedFiles {
 public:
  explicit TServedSharedFiles(const std::string& folder)
      : files_(new TSharedFiles(folder, "Vorlex")) {
    files_->OnSyncEnabled = [this](TSharedFiles&) { return sync; };
    files_->OnSaveAliases = [this](TSharedFiles&) {
      ++saved;
      if (before_broadcast) before_broadcast();
    };
    files_->OnSaveProfiles = [this](TSharedFiles&) { ++saved; };
    files_->OnAliasesChanged = [this](TSharedFiles&) { ++read_aliases; };
    files_->OnProfilesChanged = [this](TSharedFiles&) { ++read_profiles; };
    files_->OnProblem = [this](TSharedFiles&, const std::string& text) { problem = text; };
    files_->Open();
  }
  ~TServedSharedFiles() { StopServing(); }

  TSharedFiles& Files() { return *files_; }

  // Serves the messages on a thread until StopServing.
  void StartServing() {
    server_ = std::thread([this] {
      while (!stop_) received += files_->ProcessMessages(20);
    });
  }
  // Ends the thread, then serves what was posted before (a broadcast does
  // not wait for its messages to be served).
  void StopServing() {
    stop_ = true;
    if (!server_.joinable()) return;
    server_.join();
    received += files_->ProcessMessages(0);
  }

  bool sync = true;
  std::function<void()> before_broadcast;
  int saved = 0;
  int read_aliases = 0;
  int read_profiles = 0;
  int received = 0;
  std::string problem;

 private:
  TRef<TSharedFiles> files_;
  std::thread server_;
  std::atomic<bool> stop_{false};
};

class SharedFileThreadsTest : public ::testing::Test {
 protected:
  support_testing::TTempFolder temp_;
  bool runtime_made_ = std::filesystem::create_directory(temp_ / "run");
  TEnvironmentScope environment_{{"XDG_RUNTIME_DIR", temp_ / "run"}};
  TServedSharedFiles a_{temp_ / "shared/"};
  TServedSharedFiles b_{temp_ / "shared/"};
};

TEST_F(SharedFileThreadsTest, ThePublishedChangeIsReadByTheOtherInstanceNeverByTheSender) {
  b_.StartServing();
  a_.Files().PublishAliases();
  a_.Files().PublishProfiles();
  b_.StopServing();
  EXPECT_EQ(a_.saved, 2);
  EXPECT_EQ(b_.received, 2);
  EXPECT_EQ(b_.read_aliases, 1);
  EXPECT_EQ(b_.read_profiles, 1);
  EXPECT_EQ(a_.read_aliases + a_.read_profiles, 0);
  EXPECT_EQ(a_.Files().ProcessMessages(0), 0) << "nothing was sent to the sender";
  EXPECT_EQ(a_.problem, "");
  EXPECT_FALSE(a_.Files().IsUpdating());
  EXPECT_FALSE(b_.Files().IsUpdating());
}

TEST_F(SharedFileThreadsTest, AGuardedOrUnsynchronisedReceiverIgnoresTheMessage) {
  const struct {
    const char* name;
    bool guarded;
    bool sync;
  } cases[] = {{"publishing or loading", true, true}, {"SyncData off", false, false}};
  b_.Files().Close();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TServedSharedFiles receiver(temp_ / "shared/");
    receiver.sync = c.sync;
    if (c.guarded) receiver.Files().SetUpdating(true);
    receiver.StartServing();
    EXPECT_EQ(a_.Files().Broadcast(TSharedFiles::kAliasesChanged), 1);
    receiver.StopServing();
    EXPECT_EQ(receiver.received, 1);
    EXPECT_EQ(receiver.read_aliases, 0);
    EXPECT_EQ(receiver.Files().IsUpdating(), c.guarded);
  }
}

TEST_F(SharedFileThreadsTest, TwoInstancesPublishingAtOnceReadEachOthersFilesAfterwards) {
  // Both have written their files and hold their guards before either
  // tells the other.
  std::latch both_written(2);
  a_.before_broadcast = [&] { both_written.arrive_and_wait(); };
  b_.before_broadcast = [&] { both_written.arrive_and_wait(); };
  std::thread other([this] { b_.Files().PublishAliases(); });
  a_.Files().PublishAliases();
  other.join();
  // Neither waited on the other (a wait would have run out the time-out and
  // been reported), and neither read while it published.
  EXPECT_EQ(a_.problem, "");
  EXPECT_EQ(b_.problem, "");
  EXPECT_EQ(a_.read_aliases + b_.read_aliases, 0) << "a publishing instance reads nothing";
  // Served from their loops afterwards, each reads the files once: both end
  // with the last writer's.
  EXPECT_EQ(a_.Files().ProcessMessages(0), 1);
  EXPECT_EQ(b_.Files().ProcessMessages(0), 1);
  EXPECT_EQ(a_.read_aliases, 1);
  EXPECT_EQ(b_.read_aliases, 1);
}

TEST_F(SharedFileThreadsTest, AnInstanceThatServesNothingHoldsUpNoPublisher) {
  // b_ is open but its loop does not run (busy, or stopped): the publisher
  // tells it and goes on; b_ reads once it serves again.
  a_.Files().PublishAliases();
  a_.Files().PublishProfiles();
  EXPECT_EQ(a_.problem, "") << "nothing waited out, nothing reported";
  EXPECT_FALSE(a_.Files().IsUpdating());
  EXPECT_EQ(b_.read_aliases + b_.read_profiles, 0);
  EXPECT_EQ(b_.Files().ProcessMessages(0), 2);
  EXPECT_EQ(b_.read_aliases, 1);
  EXPECT_EQ(b_.read_profiles, 1);
}

}  // namespace
