// The location factory of a storage's inputs.

#include "model/storage/StorageInputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/ModelClasses.h"
#include "model/inputs/CompressedFiles.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "tests/foundation/volumes/VolumesTesting.h"

namespace {

// Each test starts with a folder of its own and an empty list. The folder is declared first, so it
// is made before the list and goes after it.
class StorageInputs : public ::testing::Test {
 protected:
  StorageInputs() {
    RegisterModelClasses();
    std::filesystem::create_directory(folder_ / "logs");
    // The streams are temporaries that close at the end of their statements, so both files are
    // complete on disk before a test body runs. The content of b.gz is one plain character, so a
    // test that gets a gzip input for it can only owe that to the name.
    std::ofstream(folder_ / "logs/a.log") << "line\n";
    std::ofstream(folder_ / "logs/b.gz") << "x";
  }

  volumes_testing::TTempFolder folder_;
  TRef<TStorageInputs> inputs_ = MakeRef<TStorageInputs>();
};

}  // namespace

TEST_F(StorageInputs, FolderLocationGivesOneFolderInput) {
  inputs_->AddLocation(folder_ / "logs");
  // The same folder with and without its closing slash must be one input. The stored name ends in
  // a slash, whichever spelling came first.
  inputs_->AddLocation(folder_ / "logs/");
  ASSERT_EQ(inputs_->Count(), 1);
  auto* folder = AdvCast<TGenericFolder>(inputs_->GetInput(0));
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->Name(), folder_ / "logs/");
  EXPECT_TRUE(folder->Search());
}

TEST_F(StorageInputs, FileLocationGoesIntoItsFolderInput) {
  inputs_->AddLocation(folder_ / "logs");
  // The folder is an input already, so the file becomes its child and the count of the list stays
  // at 1.
  TInput* file = inputs_->AddLocation(folder_ / "logs/b.gz");
  ASSERT_EQ(inputs_->Count(), 1);
  EXPECT_TRUE(IsA<TGZipFile>(file));
  EXPECT_EQ(file->Parent(), inputs_->GetInput(0));

  // A file of a folder that is no input yet brings its folder, not searching.
  TRef<TStorageInputs> others = MakeRef<TStorageInputs>();
  TInput* plain = others->AddFile(folder_ / "logs/a.log");
  ASSERT_EQ(others->Count(), 1);
  auto* folder = AdvCast<TGenericFolder>(others->GetInput(0));
  ASSERT_NE(folder, nullptr);
  // Unlike a folder the user adds, which searches, this one is only a holder for the named file.
  // If it searched, b.gz beside a.log would come in unasked.
  EXPECT_FALSE(folder->Search());
  EXPECT_FALSE(folder->Recurse());
  EXPECT_TRUE(IsA<TGenericFile>(plain));
  EXPECT_EQ(others->AddFile(folder_ / "logs/a.log"), plain);
}

// A log added before it exists says why it cannot be read, once, and is
// still one to import: an import tries it and names it.
TEST_F(StorageInputs, AFileNotThereYetKeepsItsReasonAndStaysEnabled) {
  const std::string missing = folder_ / "logs/later.log";
  TInput* file = inputs_->AddLocation(missing);
  ASSERT_TRUE(IsA<TGenericFile>(file));
  EXPECT_TRUE(file->Enabled());
  // Adding the location has already tried the file, so the issue is there before the test calls
  // Verify itself.
  ASSERT_EQ(file->Issues()->Count(), 1);
  const TInputIssue& reason = *file->Issues()->GetInputIssue(0);
  EXPECT_EQ(reason.Style(), TInputIssueStyle::File);
  EXPECT_NE(reason.Message().find("later.log"), std::string::npos) << reason.Message();
  // Tried again and failing the same way, it keeps one issue.
  EXPECT_FALSE(file->Verify());
  EXPECT_EQ(file->Issues()->Count(), 1);
  // Once the log is there it opens.
  std::ofstream(missing) << "line\n";
  EXPECT_TRUE(file->Verify());
}

TEST_F(StorageInputs, RelativeLocationsAreTakenFromTheWorkingFolder) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder_ / "logs");
  // Read back from the system rather than taken from the fixture, because the current path may
  // come back with symbolic links resolved and then differ from the folder's own spelling.
  const std::string here = std::filesystem::current_path().string();
  // The second case leaves logs and comes back to it, so the dots must be folded away:
  // "./../logs/a.log" gives here + "/a.log".
  const struct {
    const char* given;
    std::string folder;
    std::string file;
  } cases[] = {
      {"a.log", here + "/", here + "/a.log"},
      {"./../logs/a.log", here + "/", here + "/a.log"},
      {".", here + "/", ""},  // a folder location
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    TRef<TStorageInputs> inputs = MakeRef<TStorageInputs>();
    TInput* input = inputs->AddLocation(c.given);
    ASSERT_EQ(inputs->Count(), 1);
    EXPECT_EQ(inputs->GetInput(0)->Name(), c.folder);
    // An empty file name marks a folder location, for which only the folder input is checked.
    if (!c.file.empty()) {
      EXPECT_EQ(input->Name(), c.file);
      EXPECT_TRUE(input->Enabled()) << "the file was found where the user meant it";
    }
  }
  TRef<TStorageInputs> inputs = MakeRef<TStorageInputs>();
  EXPECT_EQ(inputs->AddFile("a.log")->Name(), here + "/a.log");
  // No folder "sub" exists on disk; its name is still made absolute and closed with a slash.
  EXPECT_EQ(inputs->AddFolder("sub")->Name(), here + "/sub/");
  // The working folder belongs to the whole process, so it is put back for the tests that follow
  // and before the fixture removes the folder it points into.
  std::filesystem::current_path(before);
}

TEST_F(StorageInputs, FtpUserIsAddedOnlyWhenTheUrlNamesNone) {
  const struct {
    const char* url;
    const char* expected;
  } cases[] = {
      {"ftp://host/logs", "ftp://anonymous:@host/logs"},
      {"ftp://host", "ftp://anonymous:@host"},
      {"ftp://user:pw@host/logs", "ftp://user:pw@host/logs"},
      {"ftp://user@host/a@b", "ftp://user@host/a@b"},
      {"ftp://host/a@b", "ftp://anonymous:@host/a@b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(TStorageInputs::WithFtpUser(c.url), c.expected);
  }
  // A server that is not there is an issue of the folder input, not a failure.
  TGenericFolder* folder = inputs_->AddFTP("ftp://user:pw@127.0.0.1:1/logs");
  EXPECT_EQ(folder->Name(), "ftp://user:pw@127.0.0.1:1/logs/");
  EXPECT_TRUE(folder->Search());
}

TEST_F(StorageInputs, NestMovesInputsIntoTheirFolderInputs) {
  // Force adds by name and class and leaves the list flat, so Nest starts from four top-level
  // inputs.
  inputs_->Force(folder_ / "logs/", TGenericFolder::ClassInfo());
  inputs_->Force(folder_ / "logs/a.log", TGenericFile::ClassInfo());
  inputs_->Force(folder_ / "logs/deep/c.log", TGenericFile::ClassInfo());
  inputs_->Force(folder_ / "other/d.log", TGenericFile::ClassInfo());
  inputs_->Nest();
  ASSERT_EQ(inputs_->Count(), 2);
  auto* folder = AdvCast<TGenericFolder>(inputs_->FindByName(folder_ / "logs/"));
  ASSERT_NE(folder, nullptr);
  // Both a.log and deep/c.log land here: logs/deep is no input itself, so c.log goes to the folder
  // input above it. With d.log left outside, four inputs become two.
  EXPECT_EQ(folder->GetInputCount(), 2);
  EXPECT_NE(inputs_->FindByName(folder_ / "other/d.log"), nullptr);
}

TEST_F(StorageInputs, MergeUpdatesOrAddsAndHandsBackTheMergedInput) {
  TInput* ours = inputs_->Force("/a.log", TGenericFile::ClassInfo());
  ours->SetHits(5);
  TRef<TInputs> theirs = MakeRef<TInputs>();
  theirs->Force("/a.log", TGenericFile::ClassInfo())->SetEnabled(false);
  theirs->Force("/b.log", TGenericFile::ClassInfo());
  inputs_->Merge(*theirs);
  ASSERT_EQ(inputs_->Count(), 2);
  // Inputs are matched by name. The one already in the list is changed in place, so the pointer
  // taken before the merge still serves and shows the other side's flag.
  EXPECT_FALSE(ours->Enabled());
  EXPECT_EQ(theirs->GetInput(0)->Hits(), 5u);  // a clone of the merged input
  EXPECT_NE(theirs->GetInput(0), ours);
}
