#include "model/inputs/GenericFolders.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvScramble.h"
#include "foundation/volumes/WindowsVolumes.h"
#include "model/inputs/CompressedFiles.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/SQLServers.h"
#include "model/inputs/SQLTables.h"
#include "model/inputs/ZipContainers.h"
#include "tests/foundation/compression/CompressionSamples.h"
#include "tests/foundation/net/FtpTesting.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/volumes/ZipTesting.h"
#include "tests/model/inputs/InputTesting.h"

using input_testing::RegisterClasses;
using input_testing::RoundTrip;
using input_testing::Saved;

namespace {

TRef<TGenericFolder> FolderOn(const std::string& path, const std::string& mask = "*") {
  auto folder = MakeRef<TGenericFolder>();
  folder->SetName(path);
  folder->SetSearch(true);
  folder->SetMask(mask);
  return folder;
}

// The names of a container's inputs relative to `prefix`, with their kinds.
std::string Listing(const TContainer& container, const std::string& prefix) {
  std::string text;
  for (int32_t i = 0; i < container.GetInputCount(); ++i) {
    const TInput* input = container.GetInput(i);
    text += input->Name().substr(input->Name().starts_with(prefix) ? prefix.size() : 0) + " (" +
            input->Kind() + ")\n";
  }
  return text;
}

std::string ZipOf(std::vector<std::pair<std::string, std::string>> files) {
  zip_testing::TZipLayout layout;
  for (auto& [name, content] : files) layout.entries.push_back({.name = name, .content = content});
  return zip_testing::BuildZip(layout);
}

// Everything an input gives through its stream from its start.
std::string ReadAll(TStreamInput& input) {
  input.Open();
  TAdvAccessStream* stream = input.GetStream();
  std::string text;
  char buffer[4096];
  while (stream->Readable() > 0) {
    const auto count = static_cast<int32_t>(std::min<int64_t>(stream->Readable(), sizeof buffer));
    stream->Read(buffer, count);
    text.append(buffer, static_cast<std::size_t>(count));
  }
  input.Close();
  return text;
}

}  // namespace

TEST(GenericFolders, SearchTakesMatchingFilesZipArchivesAndSubFolders) {
  support_testing::TTempFolder root;
  root.Write("a.log", "a line\n");
  root.Write("b.txt", "not a log\n");
  root.Write("c.zip", ZipOf({{"x.log", "zipped\n"}, {"y.txt", "other\n"}}));
  root.Write("d.log.gz", samples::GzipMember("gz line\n"));
  root.Write("e.log.bz2", samples::Bzip2Stream("bz line\n"));
  root.Write("F.GZ", "upper case extension\n");
  root.Write("sub/g.log", "deeper\n");
  std::filesystem::create_directory_symlink(root.Path() + "sub", root.Path() + "sub/loop");
  auto folder = FolderOn(root.Path(), "*.log*");
  folder->SetMask("*.log");
  ASSERT_TRUE(folder->Verify());
  folder->Inputs()->SortedBy();
  EXPECT_EQ(Listing(*folder, root.Path()),
            "a.log (File)\n"
            "c.zip (Zip file)\n"
            "sub/ (Folder)\n");
  folder->SetMask("*.log*");
  ASSERT_TRUE(folder->Verify());
  folder->Inputs()->SortedBy();
  EXPECT_EQ(Listing(*folder, root.Path()),
            "a.log (File)\n"
            "d.log.gz (GZip File)\n"
            "e.log.bz2 (Bzip File)\n"
            "c.zip (Zip file)\n"
            "sub/ (Folder)\n");
  auto* sub = AdvCast<TGenericFolder>(folder->FindInput(root.Path() + "sub/"));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(Listing(*sub, root.Path()), "sub/g.log (File)\n");
  EXPECT_EQ(sub->Location(), "sub");
  EXPECT_EQ(sub->GetInput(0)->Location(), "g.log");
  auto* zip = AdvCast<TZipContainer>(folder->FindInput(root.Path() + "c.zip"));
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(Listing(*zip, ""), "x.log (File)\n");
  EXPECT_EQ(zip->Location(), "c.zip");

  auto* gz = AdvCast<TGZipFile>(folder->FindInput(root.Path() + "d.log.gz"));
  EXPECT_EQ(gz->Location(), "d.log");
  EXPECT_EQ(ReadAll(*gz), "gz line\n");
  TInputIssue issue;
  issue.SetRange(3, 8);
  std::string line;
  issue.GetText(*gz, line);
  EXPECT_EQ(line, "line\n");
  auto* bz = AdvCast<TBzipFile>(folder->FindInput(root.Path() + "e.log.bz2"));
  EXPECT_EQ(bz->Location(), "e.log");
  EXPECT_EQ(ReadAll(*bz), "bz line\n");
  EXPECT_EQ(ReadAll(*static_cast<TStreamInput*>(zip->GetInput(0))), "zipped\n");
  EXPECT_EQ(folder->GetFileCount(), 5);
}

// A search keeps the inputs of what it no longer finds and tells them apart
// from what it found this time; what it does not look for (a file outside
// its mask added on its own, a sub-folder when it does not recurse) it
// cannot miss, nor can a folder that does not search.
TEST(GenericFolders, ASearchTellsWhatItNoLongerFinds) {
  support_testing::TTempFolder root;
  for (const char* name : {"a.log", "b.log", "notes.txt", "sub/g.log"}) {
    root.Write(name, "a line\n");
  }
  root.Write("c.zip", ZipOf({{"x.log", "zipped\n"}}));
  auto folder = FolderOn(root.Path(), "*.log");
  ASSERT_TRUE(folder->Verify());
  auto* notes = new TGenericFile();
  notes->SetName(root.Path() + "notes.txt");
  folder->AddInput(notes);
  for (const char* gone : {"b.log", "c.zip", "notes.txt", "sub"}) {
    std::filesystem::remove_all(root.Path() + gone);
  }
  ASSERT_TRUE(folder->Verify());
  EXPECT_EQ(folder->GetInputCount(), 5);
  const auto found = [&](const char* name) {
    const TInput* member = folder->FindInput(root.Path() + name);
    EXPECT_NE(member, nullptr) << name;
    return member && folder->Found(*member);
  };
  const struct {
    const char* name;
    bool found;
  } cases[] = {
      {"a.log", true}, {"b.log", false}, {"c.zip", false}, {"sub/", false}, {"notes.txt", true}};
  for (const auto& c : cases) EXPECT_EQ(found(c.name), c.found) << c.name;

  root.Write("b.log", "back\n");
  ASSERT_TRUE(folder->Verify());
  EXPECT_TRUE(found("b.log"));
  folder->SetRecurse(false);
  ASSERT_TRUE(folder->Verify());
  EXPECT_TRUE(found("sub/"));
  EXPECT_FALSE(found("c.zip"));
  folder->SetSearch(false);
  ASSERT_TRUE(folder->Verify());
  EXPECT_TRUE(found("c.zip"));
}

TEST(GenericFolders, InputClassByExactExtension) {
  struct Case {
    const char* name;
    const char* kind;
  };
  for (const Case& c : {Case{"a.gz", "TGZipFile"}, Case{"a.gzip", "TGZipFile"},
                        Case{"a.bz2", "TBzipFile"}, Case{"a.zip", "TZipContainer"},
                        Case{"a.GZ", "TGenericFile"}, Case{"a.log", "TGenericFile"},
                        Case{"noext", "TGenericFile"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(TGenericFolder::InputClassFor(c.name).name, c.kind);
  }
}

TEST(GenericFolders, AFolderThatCannotBeSearchedIsDisabledWithItsIssue) {
  auto folder = FolderOn("/nonexistent-tallador-folder/");
  EXPECT_FALSE(folder->Verify());
  EXPECT_FALSE(folder->Enabled());
  EXPECT_EQ(folder->GetIssueCount(), 1);
  EXPECT_TRUE(folder->Verify());  // disabled: nothing is searched
}

// Each check that cannot reach its input (a file, a folder it searches, an
// archive, a database server) leaves the input out with the reason as a
// File issue: that is what makes imports check it again. An input the user
// left out holds none, nor does one disabled with only bad lines.
TEST(GenericFolders, EveryCheckThatCannotReachItsInputHasItCheckedAgain) {
  support_testing::TTempFolder root;
  const std::string closed = "127.0.0.1:" + std::to_string(net_testing::ClosedPort());
  auto files = FolderOn(root.Path());
  files->SetSearch(false);
  auto* file = new TGenericFile();
  file->SetName(root.Path() + "gone.log");
  files->AddInput(file);
  auto zip = MakeRef<TZipContainer>();
  zip->SetName(root.Path() + "gone.zip");
  auto host = MakeRef<TMySqlHost>();
  host->SetName(closed);
  host->SetUsername("ann");
  host->SetPassword("pw");
  host->SetSearchForNew(true);
  auto server = MakeRef<TMySqlServer>();
  server->SetName(closed);
  server->SetUsername("ann");
  server->SetDatabase("logs");
  auto as_the_user = MakeRef<TMsSqlServer>();  // the stored login as the current user
  as_the_user->SetName("sql1");
  as_the_user->SetDatabase("logs");
  auto folder = FolderOn(root.Path() + "gone/");
  auto ftp = FolderOn("ftp://ann:pw@" + closed + "/logs/");
  const struct {
    const char* label;
    TInput* input;
  } cases[] = {
      {"a file", file},
      {"a folder", folder.get()},
      {"an FTP folder", ftp.get()},
      {"a zip archive", zip.get()},
      {"a database host", host.get()},
      {"a database server", server.get()},
      {"a server refusing its login", as_the_user.get()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(c.input->Verify());
    EXPECT_FALSE(c.input->Enabled());
    EXPECT_TRUE(c.input->FailedCheck());
    c.input->ForgetCheckFailures();
    EXPECT_FALSE(c.input->FailedCheck());
  }
  // A table of a server that cannot read it is left out by the server's
  // check, with its reason.
  auto* table = new TSQLTable();
  table->SetName("hits");
  as_the_user->AddInput(table);
  EXPECT_FALSE(table->Verify());
  table->SetEnabled(false);
  EXPECT_TRUE(table->FailedCheck());

  auto unticked = FolderOn(root.Path());
  unticked->SetEnabled(false);
  unticked->Issues()->Add("bad line", TInputIssueStyle::Format, 10, 20);
  EXPECT_FALSE(unticked->FailedCheck());
}

TEST(GenericFolders, StoredNameIsScrambledAndOldFormsLoad) {
  RegisterClasses();
  support_testing::TTempFolder root;
  auto folder = FolderOn(root.Path(), "*.log");
  auto file = MakeRef<TGenericFile>();
  file->SetName(root.Path() + "a.log");
  file->SetIndex(12);
  folder->AddInput(file.release());
  auto memory = Saved(*folder);
  const std::string bytes(reinterpret_cast<const char*>(memory->GetData()),
                          static_cast<std::size_t>(memory->GetSize()));
  EXPECT_NE(bytes.find(ScrambleString(root.Path(), kFolderLocationScrambleKey)), std::string::npos);
  EXPECT_NE(bytes.find("TWindowsVolume"), std::string::npos);
  EXPECT_EQ(folder->Name(), root.Path());

  auto back = RoundTrip(*folder);
  EXPECT_EQ(back->Name(), root.Path());
  EXPECT_EQ(back->Mask(), "*.log");
  ASSERT_EQ(back->GetInputCount(), 1);
  EXPECT_EQ(back->GetInput(0)->Parent(), back.get());
  EXPECT_TRUE(IsA<TWindowsVolume>(back->GetVolume()));
  EXPECT_EQ(back->GetVolume()->Name(), root.Path());
}

namespace {

// A folder input in the form of files from before the volume was stored,
// under the earlier class name.
class TOldFolder : public TContainer {
  ADV_CLASS(TOldFolder, TContainer)
  std::string GetClassName() const override { return "TFolder"; }
  void Define(TAdvFiler& filer) override {
    TContainer::Define(filer);
    bool search = true;
    bool recurse = false;
    std::string mask = "*.w3c";
    filer.Field("Search").DefineBoolean(search);
    filer.Field("Recurse").DefineBoolean(recurse);
    filer.Field("Mask").DefineString(mask);
  }
};

}  // namespace

TEST(GenericFolders, TheFormWithoutVolumeLoadsWithALocalFolder) {
  RegisterClasses();
  TOldFolder old;
  old.SetName("/var/log/web/");
  auto memory = Saved(old);
  TRef<TAdvObject> loaded;
  {
    auto reader = TAdvFiler::CreateOn<TAdvReader>(memory.get());
    TAdvObject* made = nullptr;
    reader->DefineObject(made, TInput::ClassInfo());
    loaded.reset(made);
  }
  auto* folder = AdvCast<TGenericFolder>(loaded.get());
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->Name(), "/var/log/web/");
  EXPECT_EQ(folder->Mask(), "*.w3c");
  EXPECT_FALSE(folder->Recurse());
  EXPECT_TRUE(IsA<TWindowsVolume>(folder->GetVolume()));
  EXPECT_EQ(folder->GetVolume()->Name(), "/var/log/web/");
}

TEST(GenericFolders, FtpLocationsHideTheirCredentialsAndRenameTheirInputs) {
  auto folder = FolderOn("ftp://ann:secret@host/logs/");
  auto file = MakeRef<TGenericFile>();
  file->SetName("ftp://ann:secret@host/logs/a.log");
  folder->AddInput(file.release());
  EXPECT_EQ(folder->Location(), "ftp://host/logs/");
  EXPECT_EQ(FolderOn("ftp://host/a@b/")->Location(), "ftp://host/a@b/");
  EXPECT_EQ(folder->GetInput(0)->Location(), "a.log");
  folder->SetName("ftp://ann:other@host/logs/");
  EXPECT_EQ(folder->GetInput(0)->Name(), "ftp://ann:other@host/logs/a.log");
  EXPECT_EQ(folder->GetVolume()->Name(), "ftp://ann:other@host/logs/");
  folder->Issues()->Add("cannot reach ftp://ann:other@host/logs/", TInputIssueStyle::File, -1, -1);
  EXPECT_EQ(folder->Issues()->GetIssue(0)->Message(), "cannot reach ftp://ann:***@host/logs/");
}

TEST(GenericFolders, SearchesAnFtpFolder) {
  ftp_testing::TFtpServer server;
  ASSERT_TRUE(server.Ready()) << "the FTP server did not start (python3-pyftpdlib missing?)";
  server.Root().Write("logs/a.log", "one\ntwo\n");
  server.Root().Write("logs/b.txt", "skip\n");
  server.Root().Write("logs/deeper/c.log", "three\n");
  auto folder = FolderOn(server.Location("logs/"), "*.log");
  ASSERT_TRUE(folder->Verify()) << folder->Issues()->GetIssue(0)->Message();
  const std::string prefix = server.Location("logs/");
  EXPECT_EQ(Listing(*folder, prefix), "a.log (File)\ndeeper/ (Folder)\n");
  auto* file = static_cast<TGenericFile*>(folder->GetInput(0));
  EXPECT_EQ(ReadAll(*file), "one\ntwo\n");
  EXPECT_EQ(file->Count(), 8);
  auto* deeper = static_cast<TGenericFolder*>(folder->GetInput(1));
  EXPECT_EQ(Listing(*deeper, prefix), "deeper/c.log (File)\n");
}

TEST(GenericFiles, FileInputsOutsideAFolderHaveNoVolume) {
  auto file = MakeRef<TGenericFile>();
  file->SetName("/var/log/a:b\\c.log");
  EXPECT_EQ(file->GetFileName(), "a:b\\c.log");
  try {
    file->Open();
    FAIL();
  } catch (const EFile& e) {
    EXPECT_EQ(e.Reason(), "Invalid volume assigned to parent.");
  }
  EXPECT_FALSE(file->Verify());
  EXPECT_FALSE(file->Enabled());
  ASSERT_EQ(file->GetIssueCount(), 1);  // passed over, and the user hears why
  EXPECT_EQ(file->Issues()->GetInputIssue(0)->Style(), TInputIssueStyle::File);
  EXPECT_EQ(file->Issues()->GetIssue(0)->Message(), "Invalid volume assigned to parent.");
}

TEST(GenericFiles, ReResolvesAndCommitsThroughTheVolume) {
  RegisterClasses();
  support_testing::TTempFolder root;
  root.Write("a.log", "0123456789");
  auto folder = FolderOn(root.Path());
  ASSERT_TRUE(folder->Verify());
  auto* file = static_cast<TGenericFile*>(folder->GetInput(0));
  EXPECT_TRUE(file->Verified());
  file->Open();
  file->Commit();
  file->Close();
  EXPECT_EQ(file->Index(), 10);
  root.Write("a.log", "012");
  file->Open();
  EXPECT_EQ(file->Index(), 0);
  file->Close();
  auto back = RoundTrip(*file);
  EXPECT_EQ(back->Modified(), file->Modified());
  EXPECT_FALSE(back->Verified());
}

TEST(ZipContainers, OnlyMatchingEntriesAndReVerifyRefreshes) {
  support_testing::TTempFolder root;
  const std::string path = root.Write("c.zip", ZipOf({{"a.log", "aa\n"}, {"b.txt", "b\n"}}));
  auto zip = MakeRef<TZipContainer>();
  zip->SetName(path);
  zip->SetMask("*.log");
  ASSERT_TRUE(zip->Verify());
  EXPECT_EQ(Listing(*zip, ""), "a.log (File)\n");
  root.Write("c.zip", ZipOf({{"a.log", "aaaa\n"}, {"c.log", "c\n"}}));
  ASSERT_TRUE(zip->Verify());
  EXPECT_EQ(Listing(*zip, ""), "a.log (File)\nc.log (File)\n");
  EXPECT_EQ(static_cast<TStreamInput*>(zip->GetInput(0))->Count(), 5);
  root.Write("c.zip", "not an archive");
  EXPECT_FALSE(zip->Verify());
  EXPECT_FALSE(zip->Enabled());
  EXPECT_EQ(zip->GetInputCount(), 2);
}
