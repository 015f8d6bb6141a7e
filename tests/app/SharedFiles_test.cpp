// The shared files' object on one thread: its folder and files, the guard,
// the sync question, a failed save, and the sockets that instances leave.

#include "app/SharedFiles.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/LocalSockets.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

using support_testing::TEnvironmentScope;

// Counts what an instance's events were asked.
struct TSharedFileCounts {
  int saved_aliases = 0;
  int saved_profiles = 0;
  int read_aliases = 0;
  int read_profiles = 0;
  int problems = 0;
  // Asked through a reference at every question, so a test can turn it off after the instance has
  // been made and opened.
  bool sync = true;
};

// The callbacks keep a reference to `counts`, so it must outlive the returned object.
TRef<TSharedFiles> MakeCountedSharedFiles(const std::string& folder, TSharedFileCounts& counts) {
  TRef<TSharedFiles> files(new TSharedFiles(folder, "Vorlex"));
  files->OnSyncEnabled = [&counts](TSharedFiles&) { return counts.sync; };
  files->OnSaveAliases = [&counts](TSharedFiles&) { ++counts.saved_aliases; };
  files->OnSaveProfiles = [&counts](TSharedFiles&) { ++counts.saved_profiles; };
  files->OnAliasesChanged = [&counts](TSharedFiles&) { ++counts.read_aliases; };
  files->OnProfilesChanged = [&counts](TSharedFiles&) { ++counts.read_profiles; };
  files->OnProblem = [&counts](TSharedFiles&, const std::string&) { ++counts.problems; };
  return files;
}

// The members are built from top to bottom and each depends on those above: the folder, the
// runtime directory in it, the variable naming that directory, the counts, then two instances on
// one shared folder. Reordering them would break the set-up.
class SharedFilesTest : public ::testing::Test {
 protected:
  std::string RuntimeFolder() const { return temp_ / "run/tallador"; }
  std::string ClassFolder() const { return RuntimeFolder() + "/Vorlex Shared Data Window"; }
  // a_ neither writes nor reads, whichever it is asked.
  void ExpectPublishingAndReadingDoNothing() {
    a_->PublishAliases();
    a_->PublishProfiles();
    EXPECT_FALSE(a_->AliasesChanged());
    EXPECT_FALSE(a_->ProfilesChanged());
    // The counts only ever rise, so a sum of 0 proves that both are 0.
    EXPECT_EQ(counts_a_.saved_aliases + counts_a_.saved_profiles, 0);
    EXPECT_EQ(counts_a_.read_aliases + counts_a_.read_profiles, 0);
  }

  support_testing::TTempFolder temp_;
  // Made by an initialiser so that the directory exists before the variable below names it and
  // before the instances are constructed.
  bool runtime_made_ = std::filesystem::create_directory(temp_ / "run");
  TEnvironmentScope environment_{{"XDG_RUNTIME_DIR", temp_ / "run"}};
  TSharedFileCounts counts_a_;
  TSharedFileCounts counts_b_;
  TRef<TSharedFiles> a_ = MakeCountedSharedFiles(temp_ / "shared/", counts_a_);
  TRef<TSharedFiles> b_ = MakeCountedSharedFiles(temp_ / "shared/", counts_b_);
};

TEST_F(SharedFilesTest, TheFiveFilesLieInTheSharedFolderWhichIsMade) {
  EXPECT_TRUE(std::filesystem::is_directory(temp_ / "shared"));
  const struct {
    const char* kind;
    const char* file;
  } cases[] = {{"Users", "Shared.Usernames"},
               {"Sites", "Shared.Sitenames"},
               {"Files", "Shared.Filetypes"},
               {"Departments", "Shared.Departments"},
               {"Profiles", "Shared.Profiles"}};
  // The slash operator binds tighter than the plus, so the name is appended to the folder text:
  // "Users" gives the temporary folder followed by "shared/Shared.Usernames".
  for (const auto& c : cases) EXPECT_EQ(a_->GetFileName(c.kind), temp_ / "shared/" + c.file);
  // A kind outside the five answers an empty name.
  EXPECT_EQ(a_->GetFileName("Templates"), "");
  a_->SetFileName("Users", "/elsewhere/u");
  EXPECT_EQ(a_->GetFileName("Users"), "/elsewhere/u");
}

TEST_F(SharedFilesTest, WithoutAConfigurationFolderTheFilesGoToThePrivateRuntimeFolder) {
  TRef<TSharedFiles> files(new TSharedFiles("", "Vorlex"));
  const std::string folder = RuntimeFolder() + "/Shared Files/";
  EXPECT_EQ(files->SharedFolder(), folder);
  EXPECT_EQ(files->GetFileName("Profiles"), folder + "Shared.Profiles");
  struct stat info {};
  // Nothing was opened or published, so the constructor alone must have made the folder.
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  // The mask keeps the bits for group and others: mode 0700 leaves 0, while 0750 would leave 050
  // and fail.
  EXPECT_EQ(info.st_mode & 077, 0u) << "no other user may read or plant files there";
}

TEST_F(SharedFilesTest, TheGuardCountsRaisesAndNeverGoesBelowZero) {
  // Lowering at zero must stay at zero: the count runs 0, 1, 2, 1. Had it gone to -1, the same
  // calls would end at 0 and the guard would look lowered.
  a_->SetUpdating(false);
  a_->SetUpdating(true);
  a_->SetUpdating(true);
  a_->SetUpdating(false);
  EXPECT_TRUE(a_->IsUpdating());
  // Raised: neither publishing nor reading back happens.
  ExpectPublishingAndReadingDoNothing();
  a_->SetUpdating(false);
  EXPECT_FALSE(a_->IsUpdating());
  // Lowered once too often before: one raise is one again.
  a_->SetUpdating(true);
  EXPECT_TRUE(a_->IsUpdating());
}

TEST_F(SharedFilesTest, WithSyncOffNothingIsWrittenReadOrSent) {
  a_->Open();
  b_->Open();
  // Only a_ is switched off. b_ is open with sync on, so its own setting cannot explain why it has
  // no message.
  counts_a_.sync = false;
  ExpectPublishingAndReadingDoNothing();
  EXPECT_EQ(b_->ProcessMessages(0), 0);
  // Without a question bound the answer is no.
  b_->OnSyncEnabled = nullptr;
  EXPECT_FALSE(b_->IsSyncEnabled());
}

TEST_F(SharedFilesTest, AFailedSaveSendsNothingAndLowersTheGuard) {
  a_->Open();
  b_->Open();
  // Replaces the counting callback. The error must come out of PublishAliases to the caller, and
  // the guard must still be lowered on that way out.
  a_->OnSaveAliases = [](TSharedFiles&) { throw std::runtime_error("disk full"); };
  EXPECT_THROW(a_->PublishAliases(), std::runtime_error);
  EXPECT_FALSE(a_->IsUpdating());
  EXPECT_EQ(b_->ProcessMessages(0), 0);
}

TEST_F(SharedFilesTest, ABroadcastRemovesTheSocketsOfEndedInstancesAndReachesNobodyAlone) {
  a_->Open();
  EXPECT_EQ(std::filesystem::path(a_->SocketPath()).parent_path(), ClassFolder());
  // An instance that ended without closing leaves its socket behind.
  const std::string stale = ClassFolder() + "/ended.sock";
  platform::SocketHandle listener = platform::kInvalidSocket;
  ASSERT_EQ(platform::ListenLocal(stale, 1, listener), 0);
  // Closing a local socket does not delete its file, which the next check confirms before the
  // broadcast is tried.
  platform::CloseSocket(listener);
  ASSERT_TRUE(std::filesystem::exists(stale));

  // b_ is constructed but never opened, so the stale file is the only other socket in the folder
  // and the count of instances reached is 0.
  EXPECT_EQ(a_->Broadcast(TSharedFiles::kAliasesChanged), 0);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(a_->SocketPath()));
  EXPECT_EQ(a_->ProcessMessages(0), 0) << "the sender is not sent its own message";
  EXPECT_EQ(counts_a_.problems, 0);
  // Copied before Close, so the check does not depend on what SocketPath answers afterwards.
  const std::string own = a_->SocketPath();
  a_->Close();
  EXPECT_FALSE(std::filesystem::exists(own));
}

}  // namespace
