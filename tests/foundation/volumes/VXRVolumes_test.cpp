/*
 * Checks report containers, paged volumes that hold the files of a report and may record its start
 * page. The tests make one with WriteReport, or byte by byte where its names are ones the writer
 * would refuse, and then open it, extract it, launch it or turn it into a program. A program is a
 * stub with the container behind it, so opening one depends on the offset recorded in the stub.
 * Launching needs a registered viewer library, which InstallViewer provides within the fixture's
 * own settings. The last tests cover the addresses handed to the desktop's opener.
 */
#include "foundation/volumes/VXRVolumes.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/documents/AdvRegistries.h"
#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/volumes/ReportViewers.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/support/ShellTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"

namespace {

namespace fs = std::filesystem;
using support_testing::ReadWholeFile;
using support_testing::TEnvironmentScope;
using support_testing::TTempFolder;
using volumes_testing::Directory;
using volumes_testing::Entry;
using volumes_testing::ExpectRaises;
using volumes_testing::Header;
using volumes_testing::Int32;
using volumes_testing::PageRecord;
using volumes_testing::ReadWholeEntity;

using TFiles = std::vector<std::pair<std::string, std::string>>;

// The names mix upper and lower case and include a subfolder. The page of 1500 bytes needs at
// least three 512-byte pages, and the image carries its length because it contains a zero byte.
const TFiles kReport = {
    {"frame.html", "<frameset><frame src=\"Page2.html\"></frameset>"},
    {"Page2.html", std::string(1500, 'p')},
    {"images/Chart.gif", std::string("GIF89a\0\1\2", 9)},
};

// Writes a report container as the report writers do.
template <class Volume = TTalladorVolume>
void WriteReport(const std::string& path, const TFiles& files, const std::string& start = "") {
  // The index is saved only when a start page is given. Without one the container has no index
  // entry, which is the case a later test is about.
  auto volume = Volume::CreateNamed(path);
  volume->SetMode(kAfsModeCreate);
  volume->Open();
  if (!start.empty()) volume->SaveIndex(start);
  for (const auto& [name, content] : files)
    volumes_testing::WriteWholeEntity(volume.get(), name, content);
  volume->Close();
}

// A container of one file under a name the writer would never make, laid
// out byte by byte.
std::string CraftedContainer(const std::string& name, const std::string& content) {
  // The numbers 0, 1 and 2 in the entries follow the order of the page records after the header:
  // the directory, an empty page and the content. Only one page is laid out for the content, so it
  // has to be short.
  const std::string entries = Entry("$ROOT", 0, 0, 0) + Entry("$FREE", 1, 0, 1) +
                              Entry(name, 2, static_cast<int64_t>(content.size()), 2);
  return Header(512) + PageRecord(512, -1, -1, Directory(3, entries)) + PageRecord(512, -1, -1) +
         PageRecord(512, -1, -1, content);
}

// Settings, a viewer installation and a desktop opener of the test's own.
class ReportContainers : public ::testing::Test {
 protected:
  // The fake viewer library (with or without Launch) installed in a folder
  // of its own, registered, with a stub of `stub_size` bytes beside it.
  std::string InstallViewer(bool with_launch = true, int32_t stub_size = 2048) {
    // Library and stub go into the same folder, because the stub is looked for beside the
    // registered library. A stub size of 0 writes no stub, but does not remove one from an earlier
    // call.
    const std::string library = folder_ / "viewer/libVxReportBho.so";
    fs::create_directories(folder_ / "viewer");
    fs::copy_file(with_launch ? ADV_FAKE_REPORT_VIEWER : ADV_FAKE_REPORT_VIEWER_PLAIN, library,
                  fs::copy_options::overwrite_existing);
    Register(library);
    if (stub_size > 0) {
      std::string stub(static_cast<std::size_t>(stub_size), '\x90');
      // The stub records its own size, which is where a container appended to it begins. The field
      // is four bytes at offset 844, so a stub needs at least 848 bytes.
      stub.replace(TVXRVolume::kBaseOffsetPosition, 4, Int32(stub_size));
      const std::string path = folder_.Write("viewer/VxReportStub", stub);
      // Permissions of a particular kind, so that the test of Executable can see them carried over
      // to the program.
      fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
    return library;
  }

  static void Register(const std::string& library) {
    volumes_testing::RegisterReportViewer(library);
  }

  // folder_ comes first because the paths below are built from it. REPORT_VIEWER_FAIL has to be
  // absent, not empty: the fake viewer throws as soon as the variable exists.
  TTempFolder folder_;
  TEnvironmentScope environment_{{"XDG_CONFIG_HOME", folder_ / "config"},
                                 {"REPORT_VIEWER_LOG", folder_ / "viewer.log"},
                                 {"REPORT_VIEWER_FAIL", std::nullopt}};
};

TEST_F(ReportContainers, RecordTheirStartPageInTheIndex) {
  const std::string path = folder_ / "Weekly Report.vxr";
  WriteReport(path, kReport, "frame.html");
  // 512-byte pages.
  EXPECT_EQ(ReadWholeFile(path).substr(0, 13), Header(512));

  // Opened under another name: the index is read, the name stays the new one.
  const std::string moved = folder_ / "Moved.vxr";
  fs::copy_file(path, moved);
  auto volume = TTalladorVolume::CreateNamed(moved);
  // These two hold before Open, so they do not come from the file.
  EXPECT_FALSE(volume->WriteThrough());
  EXPECT_EQ(volume->GetAllocation(), 512);
  volume->Open();
  EXPECT_EQ(volume->Index(), "frame.html");
  EXPECT_EQ(volume->Name(), moved);
  EXPECT_EQ(volume->BaseOffset(), 0u);
  // The volume object as the tagged writer stores it: class, Name, Index.
  EXPECT_EQ(ReadWholeEntity(volume.get(), ".index"),
            std::string("\x07\x0fTTalladorVolume\x08", 18) + "\x03" +
                Int32(static_cast<int32_t>(path.size())) + path + "\x03" + Int32(10) +
                "frame.html\x09");
  // Stored as images/Chart.gif: entries are found without regard to case.
  EXPECT_EQ(ReadWholeEntity(volume.get(), "images/chart.gif"), kReport[2].second);
  volume->Close();
}

TEST_F(ReportContainers, WithoutAnIndexTheStartPageIsEmpty) {
  const std::string path = folder_ / "plain.vxr";
  WriteReport<TVXRVolume>(path, kReport);
  auto volume = TVXRVolume::CreateNamed(path);
  // Set beforehand to show that Open leaves the value alone when there is no index to read.
  // LoadIndex reports that with an empty string.
  volume->SetIndex("kept.html");
  volume->Open();
  EXPECT_EQ(volume->LoadIndex(), "");
  EXPECT_EQ(volume->Index(), "kept.html");
  volume->Close();
}

TEST_F(ReportContainers, AreRegisteredUnderTheirOwnNames) {
  auto factory = MakeRef<TAdvFactory>();
  RegisterFoundationClasses(*factory);
  EXPECT_EQ(factory->GetClass("TVXRVolume"), &TVXRVolume::ClassInfo());
  EXPECT_EQ(factory->GetClass("TTalladorVolume"), &TTalladorVolume::ClassInfo());
}

TEST_F(ReportContainers, ExtractWritesEveryFileButTheIndex) {
  const std::string path = folder_ / "report.vxr";
  WriteReport(path, kReport, "frame.html");
  auto volume = TTalladorVolume::CreateNamed(path);
  volume->Open();
  volume->Extract(folder_ / "out/new");  // made with its parents
  volume->Close();
  // The container also has the entry .index, which must not turn up here. The list is sorted since
  // the order of a folder walk is unspecified; capitals come first, so Page2.html leads.
  std::vector<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(folder_ / "out/new")) {
    if (entry.is_regular_file()) written.push_back(fs::relative(entry.path(), folder_ / "out/new"));
  }
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"Page2.html", "frame.html", "images/Chart.gif"}));
  for (const auto& [name, content] : kReport) {
    EXPECT_EQ(ReadWholeFile(folder_ / ("out/new/" + name)), content) << name;
  }
}

// A crafted container cannot place files outside the chosen folder.
TEST_F(ReportContainers, ExtractRefusesNamesThatLeaveTheFolder) {
  // Made beforehand, as is_empty at the end would throw on a missing folder.
  fs::create_directories(folder_ / "out");
  // Names that climb out directly or after a detour, absolute ones, and the same with backslashes
  // and a drive letter. "sub/.." stays inside but leads to the folder itself, which is no place
  // for a file.
  for (const char* name : {"../evil.html", "a/../../evil.html", "/tmp/evil.html", "..\\evil.html",
                           "C:\\evil.html", "sub/.."}) {
    SCOPED_TRACE(name);
    const std::string path = folder_ / "crafted.vxr";
    volumes_testing::WriteWholeFile(path, CraftedContainer(name, "bad"));
    auto volume = TVXRVolume::CreateNamed(path);
    volume->Open();
    ExpectRaises<EAfs>(
        [&] { volume->Extract(folder_ / "out"); },
        std::string("The entry '") + name + "' would be written outside the target folder.");
    volume->Close();
  }
  // This is where "../evil.html" would land. The target must be empty too, so a refused name does
  // not leave behind the folders on its way, such as "a" or "sub".
  EXPECT_FALSE(fs::exists(folder_ / "evil.html"));
  EXPECT_TRUE(fs::is_empty(folder_ / "out"));
}

TEST_F(ReportContainers, ExtractFollowsNoLinks) {
  const std::string path = folder_ / "report.vxr";
  WriteReport(path, kReport, "frame.html");
  const std::string outside = folder_.MakeFolder("outside");
  folder_.Write("outside/frame.html", "precious");
  struct Case {
    const char* link;    // made in the target folder
    const char* target;  // what it leads to
  };
  // The first link replaces a folder on the way to images/Chart.gif, the second the file
  // frame.html itself. Followed, the one would put Chart.gif into the outside folder and the other
  // would overwrite "precious" there.
  for (const Case& c : {Case{"images", "outside"}, Case{"frame.html", "outside/frame.html"}}) {
    SCOPED_TRACE(c.link);
    const std::string out = folder_.MakeFolder(std::string("out-") + c.link);
    fs::create_symlink(folder_ / c.target, out + "/" + c.link);
    auto volume = TTalladorVolume::CreateNamed(path);
    volume->Open();
    EXPECT_THROW(volume->Extract(out), EAdvFile);
    volume->Close();
  }
  EXPECT_EQ(ReadWholeFile(folder_ / "outside/frame.html"), "precious");
  EXPECT_FALSE(fs::exists(folder_ / "outside/Chart.gif"));
}

// A stub of N bytes records N at offset 844; the program is the stub and the
// container, and the container is found inside it.
TEST_F(ReportContainers, ExecutableAppendsTheContainerToTheStub) {
  InstallViewer(true, 3000);
  const std::string path = folder_ / "report.vxr";
  WriteReport(path, kReport, "frame.html");
  const std::string program = folder_ / "Report.EXE";
  // The volume is not opened for this: Executable takes the container by its name.
  TTalladorVolume::CreateNamed(path)->Executable(program);

  const std::string stub = ReadWholeFile(folder_ / "viewer/VxReportStub");
  const std::string container = ReadWholeFile(path);
  EXPECT_EQ(ReadWholeFile(program), stub + container);
  EXPECT_EQ(fs::status(program).permissions(),
            fs::status(folder_ / "viewer/VxReportStub").permissions());

  // This stub is filled with 0x90 and has no ELF signature, so it is the extension, here in
  // capitals, that makes Open look for the offset. 3000 is the size recorded in the stub, and
  // positions inside the container count from there.
  auto volume = TTalladorVolume::CreateNamed(program);
  volume->Open();
  EXPECT_EQ(volume->BaseOffset(), 3000u);
  EXPECT_EQ(volume->Index(), "frame.html");
  EXPECT_EQ(ReadWholeEntity(volume.get(), "Page2.html"), kReport[1].second);
  volume->Extract(folder_ / "from-program");
  volume->Close();
  EXPECT_EQ(ReadWholeFile(folder_ / "from-program/images/Chart.gif"), kReport[2].second);
}

// A self-viewing program renamed without ".exe" is still found inside the
// program when the program is an ELF file whose offset leads to the
// container's signature; other files are read from their start.
TEST_F(ReportContainers, ARenamedProgramIsFoundByItsSignature) {
  const std::string path = folder_ / "report.vxr";
  WriteReport(path, kReport, "frame.html");
  const std::string container = ReadWholeFile(path);
  // Overwrites in place, so the stub keeps its 3000 bytes whatever the signature and the offset
  // are.
  const auto stub_of = [](const std::string& magic, int32_t offset) {
    std::string stub(3000, '\x90');
    stub.replace(0, magic.size(), magic);
    stub.replace(TVXRVolume::kBaseOffsetPosition, 4, Int32(offset));
    return stub;
  };
  // Two literals, because in one the E would be read as a further digit of the hexadecimal escape.
  const std::string elf = "\x7f" "ELF";
  // The first two are real programs, without an extension and with a foreign one. The others each
  // break one condition: the signature at the start, an offset within the file, and an offset that
  // hits the container exactly, where 2999 is one byte short.
  const struct {
    const char* name;
    std::string bytes;
    uint32_t offset;  // 0: the file is no container
  } cases[] = {
      {"Weekly Report", stub_of(elf, 3000) + container, 3000},
      {"weekly.run", stub_of(elf, 3000) + container, 3000},
      {"not-elf", stub_of("MZ\x90\x90", 3000) + container, 0},
      {"past-the-end", stub_of(elf, 9000000) + container, 0},
      {"off-the-signature", stub_of(elf, 2999) + container, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto volume = TTalladorVolume::CreateNamed(folder_.Write(c.name, c.bytes));
    volume->SetMode(kAfsModeRead);
    if (c.offset == 0) {
      // A program that fails the check is read from its first byte, where the stub is no
      // container. What counts is that Open fails; the kind of exception is left open.
      EXPECT_ANY_THROW(volume->Open());
      continue;
    }
    volume->Open();
    EXPECT_EQ(volume->BaseOffset(), c.offset);
    EXPECT_EQ(volume->Index(), "frame.html");
    EXPECT_EQ(ReadWholeEntity(volume.get(), "Page2.html"), kReport[1].second);
    volume->Close();
  }
}

TEST_F(ReportContainers, ExecutableFailuresLeaveNoNewFile) {
  const std::string path = folder_ / "report.vxr";
  WriteReport(path, kReport, "frame.html");
  const std::string program = folder_.Write("old.exe", "old");
  auto volume = TTalladorVolume::CreateNamed(path);
  // The failures come in the order in which Executable meets its needs: first no registered
  // viewer, then a viewer without its stub, and last a complete installation with no container to
  // append.
  ExpectRaises<EAfs>([&] { volume->Executable(program); },
                     "Unable to view the document because some components are not correctly "
                     "installed.");

  InstallViewer(true, 0);  // no stub
  ExpectRaises<EAfs>(
      [&] { volume->Executable(program); },
      "Unable to locate report stub executable '" + folder_ / "viewer/VxReportStub" + "'.");

  InstallViewer(true, 1000);
  auto missing = TTalladorVolume::CreateNamed(folder_ / "missing.vxr");
  EXPECT_THROW(missing->Executable(program), EAdvFile);
  EXPECT_EQ(ReadWholeFile(program), "old") << "the previous file is kept";
  // The count would also catch a half-written temporary file left beside the program.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 4)
      << "config, viewer, report.vxr and old.exe only";
}

TEST_F(ReportContainers, LaunchHandsThePathToTheViewerLibrary) {
  // A path with blanks, a number sign and a percent sign has to reach the library unchanged, with
  // none of the escapes that an address would need.
  const std::string path = folder_ / "Reports/Week #1 at 100%.vxr";
  fs::create_directories(folder_ / "Reports");
  WriteReport(path, kReport, "frame.html");
  auto volume = TTalladorVolume::CreateNamed(path);
  ExpectRaises<EAfs>([&] { volume->Launch(); },
                     "Unable to view the document because some components are not correctly "
                     "installed.");
  InstallViewer();
  volume->Launch();
  EXPECT_EQ(ReadWholeFile(folder_ / "viewer.log"), path + "\n");

  {
    // The exception thrown inside the viewer library reaches the caller as an EAfs with a message
    // of its own. The variable is removed again at the end of the block, so the cases below fail
    // for their own reasons.
    TEnvironmentScope failing{{"REPORT_VIEWER_FAIL", "1"}};
    ExpectRaises<EAfs>([&] { volume->Launch(); },
                       "Unable to launch document using VxReportBho.dll");
  }
  auto missing = TTalladorVolume::CreateNamed(folder_ / "gone.vxr");
  ExpectRaises<EAfs>([&] { missing->Launch(); },
                     "The selected report does not exist '" + folder_ / "gone.vxr" + "'.");
  // A library that is registered but not on disk gives a different exception from no registration
  // at all.
  Register(folder_ / "viewer/absent.so");
  EXPECT_THROW(volume->Launch(), EAdvLibrary);
}

// A viewer library without Launch: the desktop opens the container.
TEST_F(ReportContainers, LaunchWithoutTheExportOpensTheContainer) {
  // Stands in for the desktop opener and has to exist before the launch. It gets the plain path as
  // its single argument, not an address, and the missing log shows that the library was not used
  // to show the report.
  support_testing::TRecordingOpener opener;
  const std::string path = folder_ / "report.vxr";
  WriteReport(path, kReport, "frame.html");
  InstallViewer(false);
  TTalladorVolume::CreateNamed(path)->Launch();
  EXPECT_EQ(opener.WaitForRuns(1), (std::vector<std::vector<std::string>>{{path}}));
  EXPECT_FALSE(fs::exists(folder_ / "viewer.log"));
}

TEST(ReportViewers, AddressesKeepThePathAsItIs) {
  // The number sign and the percent sign would change the meaning of an address, so they become
  // %23 and %25. Blanks and slashes stay as they are.
  EXPECT_EQ(ReportViewerAddress("/home/Ann/Reports/Week #1 at 100%.vxr"),
            "vorlex:/home/Ann/Reports/Week %231 at 100%25.vxr");
  support_testing::TRecordingOpener opener;
  // Quotes and backslashes, one of them at the very end, show that the address arrives as one
  // argument and is not taken apart or unescaped on the way.
  const std::string odd = "/tmp/Odd \"name\" \\x\\\" end\\";
  ReportViewerLaunch("/tmp/My Report.VXR");
  ReportViewerLaunch(odd);
  auto runs = opener.WaitForRuns(2);
  // The two openers may finish in either order, so the runs are sorted before they are compared.
  std::sort(runs.begin(), runs.end());
  EXPECT_EQ(runs, (std::vector<std::vector<std::string>>{{"vorlex:/tmp/My Report.VXR"},
                                                         {"vorlex:" + odd}}));
}

// The user hears of an opener that could not show the report, by the
// report's file.
TEST(ReportViewers, AFailedOpenerIsToldWithTheReportsPath) {
  support_testing::TRecordingOpener opener;
  support_testing::TRecordingOpenerSink sink;
  // Makes the opener end with code 4. The sink receives that code with the plain path, without the
  // "vorlex:" the opener was given.
  TEnvironmentScope exit_code{{"OPENER_EXIT", std::string("4")}};
  ReportViewerLaunch("/tmp/Weekly.vxr");
  EXPECT_EQ(sink.WaitForFailures(1),
            (std::vector<support_testing::TRecordingOpenerSink::TFailure>{{"/tmp/Weekly.vxr", 4}}));
}

TEST(ReportViewers, WithoutAnOpenerLaunchingFails) {
  // With an empty folder as the whole PATH no opener can be found. The launch raises this at once,
  // unlike an opener that starts and then fails, which is told to the sink.
  TTempFolder empty;
  TEnvironmentScope path{{"PATH", empty.Path()}};
  EXPECT_THROW(ReportViewerLaunch("/tmp/report.vxr"), EAdvanced);
}

}  // namespace
