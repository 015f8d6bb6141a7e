// The viewer program as built: what it needs to run, the size it holds, a
// self-viewing report program made from it, and its registration commands.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/ReportViewers.h"
#include "foundation/volumes/VXRVolumes.h"
#include "platform/Processes.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/support/ShellTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/viewer/ReportFetching.h"
#include "viewer/ReportViewerRegistrations.h"

namespace {

namespace fs = std::filesystem;
using support_testing::ReadWholeFile;
using support_testing::TEnvironmentScope;
using support_testing::TTempFolder;

// The program this build made; TALLADOR_REPORT_STUB names another build's
// (CI runs these tests on the README's plain build of it too).
std::string BuiltReportStub() {
  const char* other = std::getenv("TALLADOR_REPORT_STUB");
  return other != nullptr && *other != '\0' ? other : REPORT_STUB_PROGRAM;
}
const std::string kBuiltReportStub = BuiltReportStub();
const std::string kBuiltReportViewerLibrary = REPORT_VIEWER_LIBRARY;

// The shared libraries the program names (readelf's dynamic section).
std::vector<std::string> NeededLibraries(const std::string& program) {
  std::vector<std::string> needed;
  FILE* pipe = popen(("readelf -d '" + program + "'").c_str(), "r");
  if (pipe == nullptr) return needed;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    const std::string text = line;
    if (text.find("(NEEDED)") == std::string::npos) continue;
    const std::size_t start = text.find('[') + 1;
    needed.push_back(text.substr(start, text.find(']') - start));
  }
  pclose(pipe);
  return needed;
}

// A self-viewing program is passed to people without our package: the
// program runs on the C library alone.
TEST(ReportStubProgram, NeedsOnlyTheCLibrary) {
  const std::vector<std::string> needed = NeededLibraries(kBuiltReportStub);
  ASSERT_FALSE(needed.empty()) << "readelf found nothing in " << kBuiltReportStub;
  const std::set<std::string> allowed = {"libc.so.6", "libm.so.6", "ld-linux-x86-64.so.2"};
  for (const std::string& library : needed) EXPECT_TRUE(allowed.count(library)) << library;
}

TEST(ReportStubProgram, HoldsItsSizeAtOffset844) {
  const auto size = static_cast<int32_t>(fs::file_size(kBuiltReportStub));
  std::string field(4, '\0');
  std::ifstream program(kBuiltReportStub, std::ios::binary);
  program.seekg(TVXRVolume::kBaseOffsetPosition);
  program.read(field.data(), 4);
  ASSERT_TRUE(program) << kBuiltReportStub;
  EXPECT_EQ(field, volumes_testing::Int32(size));
}

// The header field of the ELF file `bytes` at `at`, `count` bytes.
uint64_t ElfField(const std::string& bytes, std::size_t at, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// Where the section header of `name` starts in the ELF file `bytes`; 0 when
// there is none.
std::size_t ElfSectionHeader(const std::string& bytes, const std::string& name) {
  const std::size_t table = ElfField(bytes, 0x28, 8);
  const std::size_t entry = ElfField(bytes, 0x3a, 2);
  const std::size_t count = ElfField(bytes, 0x3c, 2);
  const std::size_t names = ElfField(bytes, table + entry * ElfField(bytes, 0x3e, 2) + 0x18, 8);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t header = table + entry * i;
    if (bytes.compare(names + ElfField(bytes, header, 4), name.size() + 1,
                      std::string(name.c_str(), name.size() + 1)) == 0)
      return header;
  }
  return 0;
}

// The build's last step writes the size into the reserved section, and
// fails (so the build does) when the section is missing or misses 844-847.
TEST(ReportStubProgram, TheSizeStepFailsUnlessTheSectionHoldsTheField) {
  TTempFolder folder;
  const std::string built = ReadWholeFile(kBuiltReportStub);
  const std::size_t header = ElfSectionHeader(built, ".vxr_stub_size");
  ASSERT_NE(header, 0u);
  // The script puts the section at the field itself, whatever else the
  // program holds.
  EXPECT_EQ(ElfField(built, header + 0x18, 8), 844u);
  std::string moved = built;
  moved.replace(header + 0x18, 8, volumes_testing::Int32(4096) + std::string(4, '\0'));
  // Fourteen program headers end at byte 848, over the field.
  std::string crowded = built;
  crowded.replace(0x38, 2, std::string("\x0e\x00", 2));
  const struct {
    const char* name;
    std::string bytes;
    std::string section;
    const char* error;  // empty: it succeeds
  } cases[] = {
      {"stub", built + "grown", ".vxr_stub_size", ""},
      {"other-section", built, ".vxr_elsewhere", "has no section .vxr_elsewhere"},
      {"moved", moved, ".vxr_stub_size", "does not hold bytes 844-847"},
      {"crowded", crowded, ".vxr_stub_size", "14 program headers end at byte 848"},
      {"not-elf", std::string(2000, 'x'), ".vxr_stub_size", "is no 64-bit little-endian ELF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string program = folder.Write(c.name, c.bytes);
    platform::ProcessRun run;
    ASSERT_EQ(platform::RunProcessWithInput(REPORT_STUB_SIZE_STEP, {program, c.section}, "", {},
                                            run),
              0);
    const std::string after = ReadWholeFile(program);
    if (std::string(c.error).empty()) {
      EXPECT_EQ(run.status.exit_code, 0) << run.errors;
      EXPECT_EQ(after.substr(TVXRVolume::kBaseOffsetPosition, 4),
                volumes_testing::Int32(static_cast<int32_t>(c.bytes.size())));
    } else {
      EXPECT_NE(run.status.exit_code, 0);
      EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
      EXPECT_EQ(after, c.bytes);
    }
  }
}

class ReportStubProgramRuns : public ::testing::Test {
 protected:
  // The library and the program installed in a folder with a blank in its
  // name; registered when asked.
  std::string Install(bool registered) {
    fs::create_directories(install_);
    fs::copy_file(kBuiltReportStub, install_ + "VxReportStub", fs::copy_options::overwrite_existing);
    fs::copy_file(kBuiltReportViewerLibrary, install_ + kReportViewerLibraryName,
                  fs::copy_options::overwrite_existing);
    if (registered) volumes_testing::RegisterReportViewer(install_ + kReportViewerLibraryName);
    return install_ + "VxReportStub";
  }

  // Runs the installed program with `arguments`; its error stream.
  std::string Run(const std::vector<std::string>& arguments) const {
    platform::ProcessRun run;
    platform::ProcessLimits limits;
    limits.timeout_ms = 20000;
    EXPECT_EQ(platform::RunProcessWithInput(install_ + "VxReportStub", arguments, "", limits, run),
              0);
    EXPECT_TRUE(run.status.exited);
    EXPECT_EQ(run.status.exit_code, 0);
    return run.errors;
  }

  TTempFolder folder_;
  const std::string install_ = folder_ / "my viewer/";
  TEnvironmentScope environment_{{"XDG_CONFIG_HOME", folder_ / "config"},
                                 {"XDG_DATA_HOME", folder_ / "data"},
                                 {"XDG_RUNTIME_DIR", folder_.MakeFolder("run")}};
};

// The report is written, made a self-viewing program (renamed without
// ".exe") from the program as built, read back through the container reader,
// and the program started without arguments serves its own report from
// offset N, the program's size.
TEST_F(ReportStubProgramRuns, ASelfViewingProgramServesItsOwnReport) {
  fs::permissions(folder_ / "run", fs::perms::owner_all);
  Install(true);
  const std::string path = folder_ / "week.vxr";
  auto volume = TTalladorVolume::CreateNamed(path);
  volume->SetMode(kAfsModeCreate);
  volume->Open();
  volume->SaveIndex("Week.html");
  volumes_testing::WriteWholeEntity(volume.get(), "Week.html", "<frameset>week</frameset>");
  volumes_testing::WriteWholeEntity(volume.get(), "Week_files/page1.html", "page one");
  volume->Close();
  const std::string program = folder_ / "Week Report";
  TTalladorVolume::CreateNamed(path)->Executable(program);
  const auto stub_size = static_cast<int64_t>(fs::file_size(kBuiltReportStub));
  ASSERT_EQ(static_cast<int64_t>(fs::file_size(program)), stub_size + fs::file_size(path));
  auto inside = TTalladorVolume::CreateNamed(program);
  inside->Open();
  EXPECT_EQ(inside->BaseOffset(), static_cast<uint64_t>(stub_size));
  EXPECT_EQ(inside->Index(), "Week.html");
  EXPECT_EQ(volumes_testing::ReadWholeEntity(inside.get(), "Week_files/page1.html"), "page one");
  inside->Close();

  support_testing::TRecordingOpener opener;
  platform::ProcessHandle pid = 0;
  ASSERT_EQ(platform::StartProcess(program, {}, pid), 0);
  const support_testing::TOpenerRuns runs = opener.WaitForRuns(1);
  std::string start, page;
  if (runs.size() == 1 && runs[0].size() == 1) {
    start = viewer_testing::RedirectPageAddress(runs[0][0]);
    page = viewer_testing::FetchReportAddress(start);
  }
  const std::string second = viewer_testing::FetchReportAddress(start + "Week_files/page1.html");
  platform::TerminateProcess(pid);
  platform::ProcessStatus status;
  platform::WaitProcess(pid, status);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(page, "<frameset>week</frameset>");
  EXPECT_EQ(second, "page one");
}

// "--register" registers the library beside the program, for the user;
// "--unregister" takes it back. A program that carries a report registers
// nothing.
TEST_F(ReportStubProgramRuns, RegistersTheLibraryBesideItOnly) {
  TEnvironmentScope no_tools{{"PATH", folder_.MakeFolder("no-tools")}};
  Install(false);
  EXPECT_EQ(Run({"--register"}), "");
  std::string found;
  ASSERT_TRUE(FindReportViewerLibrary(found));
  EXPECT_EQ(found, install_ + kReportViewerLibraryName);
  // Its folder holds a blank: the desktop entry names it through a link.
  const std::string link = folder_ / "data/tallador-vorlex-report/VxReportStub";
  EXPECT_EQ(fs::read_symlink(link), install_ + "VxReportStub");
  EXPECT_NE(ReadWholeFile(folder_ / "data/applications/" + kReportDesktopEntryName)
                .find("Exec=" + link + " %u\n"),
            std::string::npos);

  EXPECT_EQ(Run({"--unregister"}), "");
  EXPECT_FALSE(FindReportViewerLibrary(found));
  EXPECT_FALSE(fs::exists(folder_ / "data/applications/" + kReportDesktopEntryName));
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));

  // The program with a report appended.
  const std::string bare = ReadWholeFile(install_ + "VxReportStub");
  folder_.Write("my viewer/VxReportStub", bare + "a report");
  fs::permissions(install_ + "VxReportStub", fs::perms::owner_all);
  EXPECT_EQ(Run({"--register"}),
            "VXR Error: (RunReportStub): A self-viewing report does not register the report "
            "viewer.\n");
  EXPECT_FALSE(FindReportViewerLibrary(found));
  EXPECT_FALSE(fs::exists(folder_ / "data/applications/" + kReportDesktopEntryName));

  // Without the library beside it.
  folder_.Write("my viewer/VxReportStub", bare);
  fs::remove(install_ + kReportViewerLibraryName);
  EXPECT_EQ(Run({"--register"}), "VXR Error: (RunReportStub): The viewer library " + install_ +
                                     kReportViewerLibraryName + " is missing.\n");
  EXPECT_FALSE(FindReportViewerLibrary(found));
}

}  // namespace
