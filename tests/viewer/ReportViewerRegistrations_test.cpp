#include "viewer/ReportViewerRegistrations.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/documents/AdvRegistries.h"
#include "foundation/volumes/ReportViewers.h"
#include "platform/Processes.h"
#include "platform/Programs.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

namespace fs = std::filesystem;
using support_testing::ReadWholeFile;
using support_testing::TEnvironmentScope;
using support_testing::TTempFolder;

// Every file below `folder` with its bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().string()] = ReadWholeFile(entry.path().string());
  return files;
}

std::string ClassesRootValue(const std::string& key) {
  auto registry = MakeRef<TAdvRegistry>();
  registry->SetRootKey(kHKeyClassesRoot);
  registry->SetWriting(false);
  registry->SetKey(key);
  std::string value;
  registry->Field("").DefineString(value);
  return value;
}

class ReportViewerRegistrationsTest : public ::testing::Test {
 protected:
  TTempFolder folder_;
  // The desktop's tools are left out (an empty PATH): the files are checked.
  TEnvironmentScope environment_{{"XDG_CONFIG_HOME", folder_ / "config"},
                                 {"PATH", folder_.MakeFolder("no-tools")}};
  const std::string data_ = folder_ / "data";
  const std::string library_ = "/opt/my reports/libVxReportBho.so";
};

TEST_F(ReportViewerRegistrationsTest, RegisteringTwiceWritesTheSameBytes) {
  RegisterReportViewer(library_, data_);
  const auto first = FilesBelow(folder_.Path());
  RegisterReportViewer(library_, data_);
  EXPECT_EQ(FilesBelow(folder_.Path()), first);

  std::string found;
  ASSERT_TRUE(FindReportViewerLibrary(found));
  EXPECT_EQ(found, library_);
  EXPECT_EQ(ClassesRootValue(".vxr"), "Vorlex.Tuvo.1");
  EXPECT_EQ(ClassesRootValue("Vorlex.Tuvo.1\\shell\\open\\command"),
            "\"/opt/my reports/VxReportStub\" \"%1\"");
  EXPECT_EQ(ClassesRootValue("Vorlex.Tuvo.1\\DefaultIcon"), "/opt/my reports/VxReportStub,0");

  // The stub's folder holds a blank: the entry names it through a link.
  const std::string link = data_ + "/tallador-vorlex-report/VxReportStub";
  EXPECT_EQ(fs::read_symlink(link), "/opt/my reports/VxReportStub");
  const std::string entry = ReadWholeFile(data_ + "/applications/" + kReportDesktopEntryName);
  EXPECT_NE(entry.find("Exec=" + link + " %u\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("MimeType=application/x-vorlex-report;x-scheme-handler/vorlex;\n"),
            std::string::npos);
  EXPECT_NE(entry.find("Exec=" + link + " --extract %f\n"), std::string::npos);
  EXPECT_NE(ReadWholeFile(data_ + "/mime/packages/tallador-vorlex-report.xml").find(
                "<glob pattern=\"*.vxr\"/>"),
            std::string::npos);

  // Registered again from a folder that needs no quoting: named bare, the
  // link gone.
  RegisterReportViewer("/opt/tallador/bin/libVxReportBho.so", data_);
  EXPECT_NE(ReadWholeFile(data_ + "/applications/" + kReportDesktopEntryName)
                .find("Exec=/opt/tallador/bin/VxReportStub %u\n"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(fs::symlink_status(data_ + "/tallador-vorlex-report")));
}

TEST_F(ReportViewerRegistrationsTest, UnregisteringRemovesOnlyOurs) {
  folder_.Write("data/applications/other.desktop", "[Desktop Entry]\n");
  {
    auto registry = MakeRef<TAdvRegistry>();
    registry->SetRootKey(kHKeyClassesRoot);
    registry->SetWriting(true);
    registry->SetKey(".other");
    std::string value = "Other.Document";
    registry->Field("").DefineString(value);
  }
  RegisterReportViewer(library_, data_);
  UnregisterReportViewer(data_);
  UnregisterReportViewer(data_);  // twice: nothing left to remove, no failure

  std::string found;
  EXPECT_FALSE(FindReportViewerLibrary(found));
  EXPECT_EQ(ClassesRootValue(".other"), "Other.Document");
  EXPECT_FALSE(fs::exists(data_ + "/applications/" + kReportDesktopEntryName));
  EXPECT_FALSE(fs::exists(data_ + "/mime/packages/tallador-vorlex-report.xml"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(data_ + "/tallador-vorlex-report")));
  EXPECT_TRUE(fs::exists(data_ + "/applications/other.desktop"));
}

// The desktop's tools of scripts/setup.sh; CI fails without them, other
// machines skip saying why.
bool HaveDesktopTools(const std::vector<std::string>& tools) {
  std::string missing;
  for (const std::string& tool : tools)
    if (platform::FindProgramOnPath(tool).empty()) missing += " " + tool;
  if (missing.empty()) return true;
  const char* ci = std::getenv("CI");
  if (ci != nullptr && std::string(ci) == "true")
    ADD_FAILURE() << "missing:" << missing << " (scripts/setup.sh installs them)";
  else
    std::cout << "[  SKIPPED ] missing:" << missing << " (scripts/setup.sh installs them)\n";
  return false;
}

// A desktop of the test's own with none running: the user's folders in a new
// folder, no desktop named (xdg-open then works in its generic mode), and no
// display, session bus or browser within reach.
class ReportViewerDesktopRegistrations : public ::testing::Test {
 protected:
  TTempFolder folder_;
  TEnvironmentScope environment_{{"HOME", folder_ / "home"},
                                 {"XDG_CONFIG_HOME", folder_ / "config"},
                                 {"XDG_CONFIG_DIRS", folder_ / "system-config"},
                                 {"XDG_DATA_HOME", folder_ / "data"},
                                 {"XDG_DATA_DIRS", folder_ / "system"},
                                 {"XDG_RUNTIME_DIR", folder_.MakeFolder("runtime")},
                                 {"DISPLAY", ":99"},
                                 {"WAYLAND_DISPLAY", std::nullopt},
                                 {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder_ / "no-bus"},
                                 {"BROWSER", "false"},
                                 {"XDG_CURRENT_DESKTOP", std::nullopt},
                                 {"DESKTOP_SESSION", std::nullopt},
                                 {"KDE_FULL_SESSION", std::nullopt},
                                 {"GNOME_DESKTOP_SESSION_ID", std::nullopt},
                                 {"MATE_DESKTOP_SESSION_ID", std::nullopt},
                                 {"LXQT_SESSION_CONFIG", std::nullopt}};
  const std::string data_ = folder_ / "data";
};

// With the desktop's tools at work (the MIME and desktop databases, the
// default for both types): registering again leaves every byte as it was.
TEST_F(ReportViewerDesktopRegistrations, RegisteringTwiceWithTheToolsWritesTheSameBytes) {
  if (!HaveDesktopTools({"update-mime-database", "update-desktop-database", "xdg-mime"}))
    GTEST_SKIP() << "the desktop's tools are not installed";
  RegisterReportViewer("/opt/my reports/libVxReportBho.so", data_);
  const auto first = FilesBelow(folder_.Path());
  RegisterReportViewer("/opt/my reports/libVxReportBho.so", data_);
  EXPECT_EQ(FilesBelow(folder_.Path()), first);

  EXPECT_NE(ReadWholeFile(data_ + "/mime/globs2").find("application/x-vorlex-report:*.vxr"),
            std::string::npos);
  EXPECT_NE(ReadWholeFile(data_ + "/applications/mimeinfo.cache")
                .find("x-scheme-handler/vorlex=" + std::string(kReportDesktopEntryName)),
            std::string::npos);
  const std::string defaults = ReadWholeFile(folder_ / "config/mimeapps.list");
  EXPECT_NE(defaults.find("application/x-vorlex-report=" + std::string(kReportDesktopEntryName)),
            std::string::npos)
      << defaults;
}

// Blanks, quotes, '%', '$', '`' and '\\' in the program's folder: the entry
// stays valid by the desktop-entry rules.
TEST_F(ReportViewerDesktopRegistrations, TheDesktopEntryPassesTheValidator) {
  if (!HaveDesktopTools({"desktop-file-validate"}))
    GTEST_SKIP() << "desktop-file-validate is not installed";
  for (const char* stub : {"/opt/tallador/VxReportStub", "/opt/my \"100%\" $HOME `x` a\\b/VxReportStub"}) {
    SCOPED_TRACE(stub);
    const std::string entry =
        folder_.Write(kReportDesktopEntryName, ReportViewerDesktopEntry(stub));
    platform::ProcessRun run;
    ASSERT_EQ(platform::RunProcessWithInput("desktop-file-validate", {entry}, "", {}, run), 0);
    EXPECT_TRUE(run.status.exited && run.status.exit_code == 0) << run.output << run.errors;
    EXPECT_EQ(run.output + run.errors, "");
  }
}

// Opens `target` with the real xdg-open and answers the arguments that the
// program it ran was given, one a line, as the recording stub wrote them to
// `record` (empty when nothing ran).
std::string ArgumentsOfOpening(const std::string& target, const std::string& record) {
  fs::remove(record);
  platform::ProcessRun run;
  EXPECT_EQ(platform::RunProcessWithInput("xdg-open", {target}, "", {}, run), 0);
  EXPECT_TRUE(run.status.exited && run.status.exit_code == 0) << run.output << run.errors;
  return ReadWholeFile(record);
}

// xdg-open with no desktop running (its generic mode: it runs the Exec key's
// first word itself) starts the registered stub with the report's path,
// opened as a file (found by its MIME type) or by its "vorlex:" address.
TEST_F(ReportViewerDesktopRegistrations, PlainXdgOpenRunsTheStubWithTheReport) {
  if (!HaveDesktopTools({"xdg-open", "xdg-mime", "mimetype", "update-mime-database",
                         "update-desktop-database"}))
    GTEST_SKIP() << "the desktop's tools are not installed";
  const std::string record = folder_ / "arguments";
  const std::string report = folder_.Write("reports/March 2024.vxr");
  for (const char* install : {"opt/tallador/bin/", "opt/my reports/bin/"}) {
    SCOPED_TRACE(install);
    const std::string stub = folder_.Write(std::string(install) + kReportStubName,
                                           "#!/bin/sh\nprintf '%s\\n' \"$@\" >'" + record + "'\n");
    fs::permissions(stub, fs::perms::owner_all);
    RegisterReportViewer(folder_ / (std::string(install) + kReportViewerLibraryName), data_);

    EXPECT_EQ(ArgumentsOfOpening(report, record), report + "\n");
    const std::string address = ReportViewerAddress(report);
    EXPECT_EQ(ArgumentsOfOpening(address, record), address + "\n");
  }
}

}  // namespace
