/*
 * Checks the path routines on text alone, except for the last test, which asks the real file
 * system. Each table row pairs a call with its expected text, and one loop runs the rows. Slash
 * and backslash are both recognised as delimiters whatever the host, so Windows and POSIX paths
 * appear side by side.
 */
#include "foundation/support/AdvPaths.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/foundation/support/FileTesting.h"

namespace {

using namespace support_testing;

// Wrapping each call in a function lets routines with different parameters and default arguments
// share one table. The call runs only when the loop reaches its row, inside that row's trace.
struct PathCase {
  // Used only to label a failure; the routine that runs is the one inside the call.
  const char* routine;
  std::function<std::string()> call;
  std::string expected;
};

TEST(AdvPaths, SplitsPathsWithEitherDelimiterAndDrives) {
  // A colon ends a folder in "C:file.txt" but not in "/var/log/host:8080.log", where it belongs to
  // the file name. The extension starts at the last dot after the last delimiter, so "/x.d/file"
  // has none, "file." has just the dot, and ".bashrc" is all extension. For a network path the
  // drive is the server and share together.
  const PathCase cases[] = {
      {"PathFolder", [] { return PathFolder("file.txt"); }, ""},
      {"PathFolder", [] { return PathFolder("C:file.txt", '\\'); }, "C:"},
      {"PathFolder", [] { return PathFolder("/a/b/c.gif", '/'); }, "/a/b/"},
      {"PathFolder", [] { return PathFolder("C:\\dir\\file.txt", '\\'); }, "C:\\dir\\"},
      {"PathFolder", [] { return PathFolder("/var/log/host:8080.log"); }, "/var/log/"},
      {"PathFolder", [] { return PathFolder("a\\b/c", '/'); }, "a\\b/"},
      {"PathFilename", [] { return PathFilename("/a/b/c.gif"); }, "c.gif"},
      {"PathFilename", [] { return PathFilename("C:\\dir\\f.txt"); }, "f.txt"},
      {"PathFilename", [] { return PathFilename("C:f.txt"); }, "f.txt"},
      {"PathFilename", [] { return PathFilename("/logs/host:8080.log"); }, "host:8080.log"},
      {"PathFilename", [] { return PathFilename("dir/"); }, ""},
      {"PathExtension", [] { return PathExtension("a.tar.gz"); }, ".gz"},
      {"PathExtension", [] { return PathExtension("/x.d/file"); }, ""},
      {"PathExtension", [] { return PathExtension("C:\\a.b\\c"); }, ""},
      {"PathExtension", [] { return PathExtension("file."); }, "."},
      {"FileExtension", [] { return FileExtension("/x/.bashrc"); }, ".bashrc"},
      {"PathExcludeExtension", [] { return PathExcludeExtension("/x/a.tar.gz"); }, "/x/a.tar"},
      {"PathExcludeExtension", [] { return PathExcludeExtension("/x.d/file"); }, "/x.d/file"},
      {"PathTitle", [] { return PathTitle("/x/a.tar.gz"); }, "a.tar"},
      {"PathTitle", [] { return PathTitle("C:\\dir\\report.html"); }, "report"},
      {"PathDrive", [] { return PathDrive("C:\\x"); }, "C:"},
      {"PathDrive", [] { return PathDrive("\\\\server\\share\\dir\\f"); }, "\\\\server\\share"},
      {"PathDrive", [] { return PathDrive("\\\\server"); }, "\\\\server"},
      {"PathDrive", [] { return PathDrive("/usr/lib"); }, ""},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " -> '" + c.expected + "'");
    EXPECT_EQ(c.call(), c.expected);
  }
}

TEST(AdvPaths, EditsDelimitersFoldersAndUnsafeCharacters) {
  // Folder matching ignores case: "/Data/" is 6 characters, so 6 go from "/data/logs/a.log". With
  // "logs/", found further in, the first 5 go instead, which is "/data". Only one trailing
  // delimiter is removed, so "/x//" keeps a slash, while an empty path still gains one.
  const PathCase cases[] = {
      {"PathExcludeFolder", [] { return PathExcludeFolder("/Data/", "/data/logs/a.log"); },
       "logs/a.log"},
      {"PathExcludeFolder", [] { return PathExcludeFolder("/other/", "/data/x"); }, "/data/x"},
      // The folder counts wherever it occurs, and as many leading characters go.
      {"PathExcludeFolder", [] { return PathExcludeFolder("logs/", "/data/logs/a.log"); },
       "/logs/a.log"},
      {"PathExcludeFolder", [] { return PathExcludeFolder("", "/x"); }, "/x"},
      {"PathIncludeTrailingDelimiter", [] { return PathIncludeTrailingDelimiter("/x"); }, "/x/"},
      {"PathIncludeTrailingDelimiter", [] { return PathIncludeTrailingDelimiter("/x/"); }, "/x/"},
      {"PathIncludeTrailingDelimiter", [] { return PathIncludeTrailingDelimiter("C:\\x\\"); },
       "C:\\x\\"},
      {"PathIncludeTrailingDelimiter", [] { return PathIncludeTrailingDelimiter(""); }, "/"},
      {"PathExcludeTrailingDelimiter", [] { return PathExcludeTrailingDelimiter("/x//"); }, "/x/"},
      {"PathExcludeTrailingDelimiter", [] { return PathExcludeTrailingDelimiter("C:\\x\\"); },
       "C:\\x"},
      {"PathExcludeTrailingDelimiter", [] { return PathExcludeTrailingDelimiter("/x"); }, "/x"},
      {"PathSafeFilename", [] { return PathSafeFilename("a\"b*c/d:e<f>g?h\\i|j.k", '_'); },
       "a_b_c_d_e_f_g_h_i_j.k"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " -> '" + c.expected + "'");
    EXPECT_EQ(c.call(), c.expected);
  }
}

TEST(AdvPaths, NormalisesDotSegmentsWithoutClimbingAboveTheStart) {
  struct Case {
    const char* path;
    // The delimiter written to the result. Both kinds are read, so "a\b\..\c" becomes "a/c" with
    // '/', and "a/b/../c" becomes "a\c" with a backslash.
    char delimiter;
    const char* expected;
  };
  // A parent step drops the name before it: "/a/b/../../c" loses b, then a, leaving "/c". With no
  // name left the step itself is dropped but a leading delimiter stays, so "/a/../../b" gives
  // "/b". A final ".." leaves no trailing delimiter, whereas "/a/./" keeps one.
  const Case cases[] = {
      {"", '/', ""},
      {"a\\b\\..\\c", '/', "a/c"},
      {"/a/b/../c", '/', "/a/c"},
      {"/a/b/..", '/', "/a"},
      {"/a/b/../../c", '/', "/c"},
      {"/x/./y/", '/', "/x/y/"},
      {"/a/./", '/', "/a/"},
      {"a/.hidden/./b", '/', "a/.hidden/./b"},  // a dot name ends the dot step
      {"/a/..b/c", '/', "/a/..b/c"},            // "..b" is a name, not a parent step
      {"../../etc/passwd", '/', "etc/passwd"},
      {"/a/../../b", '/', "/b"},
      {"..", '/', ""},
      {"a/b/../c", '\\', "a\\c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.path + "' with '" + c.delimiter + "'");
    EXPECT_EQ(PathNormalise(c.path, c.delimiter), c.expected);
  }
}

TEST(AdvPaths, NamesTheFileSystemOfAPathOrItsNearestParent) {
  TTempFolder temp;
  const std::string name = PathFileSystemName(temp.Path());
  EXPECT_FALSE(name.empty());
  // Nothing in this test creates these folders, so the answer has to come from the temporary
  // folder above them and match its name.
  EXPECT_EQ(PathFileSystemName(temp / "not/yet/made.txt"), name);
}

}  // namespace
