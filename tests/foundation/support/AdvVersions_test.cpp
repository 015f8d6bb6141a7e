#include "foundation/support/AdvVersions.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "foundation/support/AdvConversions.h"
#include "tests/foundation/support/FileTesting.h"

// The test program's own version, read back through its file.
ADV_VERSION_EXPORTS("Tallador Tests", 9, 8, 7, 6)

namespace {

using namespace support_testing;

TEST(AdvVersions, ReadsUpToFourDottedParts) {
  struct Case {
    const char* text;
    TFileVersion expected;
  };
  const Case cases[] = {
      {"6.0.2900.2180", {6, 0, 2900, 2180}},
      {"5.5", {5, 5, 0, 0}},
      {"7", {7, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
      {"1.2.3.4.5", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringToVersion(c.text), c.expected);
  }
  // An empty part beside a dot is an error, although wholly empty text reads as 0.0.0.0.
  for (const char* bad : {"1..2", "5.x", "5.", "a"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(StringToVersion(bad), EConvertError);
  }
}

TEST(AdvVersions, ComparesPartByPartAndWritesDotted) {
  EXPECT_EQ(VersionCompare({5, 50, 4134, 600}, {5, 50, 0, 0}), 1);
  EXPECT_EQ(VersionCompare({5, 50, 0, 0}, {5, 50, 4134, 600}), -1);
  EXPECT_EQ(VersionCompare({4, 99, 99, 99}, {5, 0, 0, 0}), -1);
  EXPECT_EQ(VersionCompare({1, 2, 3, 4}, {1, 2, 3, 4}), 0);
  // As a signed 32-bit number 0x80000000 would be negative and sort below 1, so the parts must be
  // compared unsigned.
  EXPECT_EQ(VersionCompare({0x80000000u, 0, 0, 0}, {1, 0, 0, 0}), 1);
  EXPECT_EQ(VersionToString({6, 0, 2900, 2180}), "6.0.2900.2180");
}

TEST(AdvVersions, ReadsALibrarysOwnVersionInformation) {
  const std::string probe = ADV_VERSION_PROBE_LIBRARY;
  EXPECT_EQ(FileVersion(probe), (TFileVersion{4, 3, 2, 1}));
  EXPECT_EQ(FileVersionValue(probe, "Category"), "Vorlex Loader 4.3");
  // The key is found whatever its case.
  EXPECT_EQ(FileVersionValue(probe, "category"), "Vorlex Loader 4.3");
  EXPECT_EQ(FileVersionValue(probe, "FileDescription"), "");
}

TEST(AdvVersions, IgnoresVersionInformationALibraryOnlyDependsOn) {
  const std::string borrower = ADV_VERSION_PROBE_BORROWER_LIBRARY;
  // A missing file gives zeros too, so without this check a wrong path would pass unnoticed.
  ASSERT_TRUE(std::filesystem::exists(borrower));
  EXPECT_EQ(FileVersion(borrower), (TFileVersion{0, 0, 0, 0}));
  EXPECT_EQ(FileVersionValue(borrower, "Category"), "");
}

TEST(AdvVersions, ReadsTheRunningProgramsVersion) {
  // The link names the running executable on Linux.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(FileVersion(program), (TFileVersion{9, 8, 7, 6}));
  EXPECT_EQ(FileVersionValue(program, "Category"), "Tallador Tests");
}

TEST(AdvVersions, AFileWithoutVersionInformationHasNone) {
  TTempFolder temp;
  const std::string text = temp.Write("notes.so", "not a library");
  for (const std::string& file : {text, temp / "missing.so", std::string()}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(FileVersion(file), (TFileVersion{0, 0, 0, 0}));
    EXPECT_EQ(FileVersionValue(file, "Category"), "");
  }
}

}  // namespace
