/*
 * Checks the functions that create, delete, list and copy whole folder trees, above all that they
 * end and stay inside the tree when links loop or lead out of it. A test builds a small tree in a
 * TTempFolder, runs one operation and compares the outcome as a sorted list of names: Lines splits
 * the lists the functions return, and Tree walks what is really on disk. The numbered-copy test
 * also depends on the order in which files are made, because creation times take part in the
 * decision.
 */
#include "foundation/support/AdvFolders.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/support/FileTesting.h"

namespace {

using namespace support_testing;

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The lines of a CR LF list, each checked for its CR LF, sorted.
Names Lines(const std::string& list) {
  Names lines;
  // For "a\r\nb\r\n" the position goes 0, 3, 6 and the loop ends at the size; an empty list gives
  // no lines at all.
  size_t at = 0;
  while (at < list.size()) {
    const size_t end = list.find("\r\n", at);
    // Stopping here matters: npos + 2 wraps round to 1, and the loop would start over near the
    // front of the list.
    if (end == std::string::npos) {
      ADD_FAILURE() << "unterminated line in " << list;
      break;
    }
    lines.push_back(list.substr(at, end - at));
    at = end + 2;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Every entry below a folder, relative, folders with a trailing '/', links not
// entered.
Names Tree(const std::string& folder) {
  Names names;
  // By default this iterator does not enter links to folders, so a looped tree still ends.
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
       ++it) {
    std::string name = fs::relative(it->path(), folder).string();
    // is_directory() follows links, so without the second test a link to a folder would be marked
    // like a real folder.
    if (it->is_directory() && !it->is_symlink()) name += "/";
    names.push_back(name);
  }
  // Directory order is unspecified; the expected lists are written in byte order, where a folder
  // "sub/" comes before its entries.
  std::sort(names.begin(), names.end());
  return names;
}

// Used for the source of a numbered copy as well as for the files in the target.
void SetCopyTargetModified(const std::string& path, int64_t unix_seconds) {
  fs::last_write_time(path, fs::file_time_type::clock::from_sys(
                                std::chrono::sys_seconds(std::chrono::seconds(unix_seconds))));
}

// A tree with files at two depths, a link that leads back up (a loop) and a
// link to a folder outside it.
void MakeLoopedTree(const TTempFolder& temp, const std::string& root) {
  temp.Write(root + "/a.txt", "a");
  temp.Write(root + "/b.log", "b");
  temp.Write(root + "/sub/c.txt", "c");
  temp.Write(root + "/sub/deeper/d.txt", "d");
  // The loop points back at the root, so code that enters links would meet the same files again
  // and again. Tests that need a link leading out of the tree add it themselves.
  fs::create_directory_symlink(temp / root, temp / (root + "/sub/loop"));
}

TEST(AdvFolders, ForcesEveryMissingLevelFromTheTop) {
  TTempFolder temp;
  EXPECT_TRUE(FolderForce(temp / "a/b/c"));
  EXPECT_TRUE(FolderExists(temp / "a/b/c"));
  // The trailing slash must not be taken for one more level with an empty name.
  EXPECT_TRUE(FolderForce(temp / "x/y/"));
  EXPECT_TRUE(FolderExists(temp / "x/y"));
  EXPECT_TRUE(FolderForce(temp / "a/b/c"));  // there already
  // A file in the path cannot become a folder, neither as a parent nor as the last level, so both
  // calls fail.
  temp.Write("file");
  EXPECT_FALSE(FolderForce(temp / "file/below"));
  EXPECT_FALSE(FolderForce(temp / "file"));
  EXPECT_FALSE(FolderForce(""));
  // The root has no parent to create, so the climb to the top has to stop there with success.
  EXPECT_TRUE(FolderForce("/"));
  // A bare drive name counts as present and must not turn into a folder of that name in the
  // working directory.
  EXPECT_TRUE(FolderForce("C:"));
  EXPECT_FALSE(fs::exists("C:"));
}

TEST(AdvFolders, DeletesATreeButNothingItsLinksLeadTo) {
  TTempFolder temp;
  MakeLoopedTree(temp, "tree");
  const std::string outside = temp.Write("outside/keep.txt", "keep");
  // One link to a folder and one to a file, both leading out of the tree; following either of them
  // would cost the file outside.
  fs::create_directory_symlink(temp / "outside", temp / "tree/sub/to-outside");
  fs::create_symlink(outside, temp / "tree/to-keep.txt");
  temp.Write("tree/locked/inner.txt");
  // The file inside cannot be removed by an ordinary user with these permissions, so FolderDelete
  // has to open the folder up first.
  fs::permissions(temp / "tree/locked", fs::perms::owner_read);  // no write, no search

  EXPECT_TRUE(FolderDelete(temp / "tree"));
  // symlink_status looks at the entry itself, so a link left behind with a missing target would
  // still count as existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp / "tree")));
  EXPECT_EQ(ReadWholeFile(outside), "keep");

  EXPECT_FALSE(FolderDelete(""));
  EXPECT_FALSE(FolderDelete(temp / "missing"));
}

TEST(AdvFolders, DeletingALinkedFolderRemovesOnlyTheLink) {
  TTempFolder temp;
  temp.Write("real/keep.txt", "keep");
  fs::create_directory_symlink(temp / "real", temp / "link");
  // With the trailing slash the system resolves the link to the real folder. The slash has to be
  // dropped before the entry is examined, or the contents of "real" would be deleted.
  FolderDeleteAll(temp / "link/");
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp / "link")));
  EXPECT_EQ(ReadWholeFile(temp / "real/keep.txt"), "keep");
}

TEST(AdvFolders, ListsFilesOfEveryLevelWithoutEnteringLinks) {
  TTempFolder temp;
  MakeLoopedTree(temp, "tree");
  fs::create_symlink(temp / "tree/a.txt", temp / "tree/link-a");
  temp.Write("tree/.hidden");
  const std::string base = temp / "tree/";
  // Files are listed with their full path, hidden ones and links to files included. Folders get no
  // line of their own, and the loop link is neither listed nor entered.
  EXPECT_EQ(Lines(FolderFiles(temp / "tree")),
            (Names{base + ".hidden", base + "a.txt", base + "b.log", base + "link-a",
                   base + "sub/c.txt", base + "sub/deeper/d.txt"}));
  EXPECT_EQ(FolderFiles(temp / "missing"), "");
}

TEST(AdvFolders, ListsVisibleEntriesMatchingAMask) {
  TTempFolder temp;
  temp.Write("f/a.txt");
  temp.Write("f/b.log");
  temp.Write("f/.hidden.txt");
  temp.MakeFolder("f/sub.txt");
  temp.MakeFolder("f/.secret");
  const std::string base = temp / "f/";
  // Files and folders are both listed, from this level only, while dot names are left out.
  EXPECT_EQ(Lines(FolderSubfolders(temp / "f", "*")),
            (Names{base + "a.txt", base + "b.log", base + "sub.txt"}));
  // The folder is given with its slash this time, and the paths must not end up with two.
  EXPECT_EQ(Lines(FolderSubfolders(base, "*.txt")), (Names{base + "a.txt", base + "sub.txt"}));
}

TEST(AdvFolders, CopiesByMaskAttributesAndDepth) {
  struct Case {
    const char* name;
    const char* mask;
    bool recursive;
    uint32_t attributes;
    Names expected;
  };
  // The mask is applied to folders too: "*.txt" does not match "sub", so sub/c.txt is not reached
  // although its own name matches. Attributes of 0 leave folders out in the same way, even when
  // the copy is recursive. The loop link is missing from each expected list.
  const Case cases[] = {
      {"everything",
       "*",
       true,
       kFileAttributesAny,
       {"a.txt", "b.log", "sub/", "sub/c.txt", "sub/deeper/", "sub/deeper/d.txt"}},
      {"the mask filters folders too", "*.txt", true, kFileAttributesAny, {"a.txt"}},
      {"not recursive", "*", false, kFileAttributesAny, {"a.txt", "b.log"}},
      {"folders left out by the attributes", "*", true, 0, {"a.txt", "b.log"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder temp;
    MakeLoopedTree(temp, "source");
    // Neither "made" nor "here" exists yet, so the copy has to create both levels.
    EXPECT_TRUE(FolderCopy(temp / "source", temp / "made/here", c.mask, c.recursive, c.attributes));
    EXPECT_EQ(Tree(temp / "made/here"), c.expected);
  }
}

TEST(AdvFolders, CopiesOverExistingFilesAndNeedsASourceFolder) {
  TTempFolder temp;
  temp.Write("source/a.txt", "new");
  temp.Write("target/a.txt", "old");
  EXPECT_TRUE(FolderCopy(temp / "source", temp / "target", "*", true, kFileAttributesAny));
  EXPECT_EQ(ReadWholeFile(temp / "target/a.txt"), "new");
  EXPECT_FALSE(FolderCopy(temp / "missing", temp / "other", "*", true, kFileAttributesAny));
  // The source is checked before the target is made, so a failed copy leaves no empty folder
  // behind.
  EXPECT_FALSE(fs::exists(temp / "other"));
  // A plain file stands where a parent of the target is needed.
  temp.Write("blocked");
  EXPECT_FALSE(FolderCopy(temp / "source", temp / "blocked/x", "*", true, kFileAttributesAny));
}

TEST(AdvFolders, CopyingAFolderIntoItselfEnds) {
  TTempFolder temp;
  MakeLoopedTree(temp, "source");
  // The target lies in a folder that is itself copied. Without a guard the copy would find its own
  // output under sub and go deeper with each round, so "sub/backup/" must not appear in the
  // result.
  EXPECT_TRUE(
      FolderCopy(temp / "source", temp / "source/sub/backup", "*", true, kFileAttributesAny));
  EXPECT_EQ(Tree(temp / "source/sub/backup"),
            (Names{"a.txt", "b.log", "sub/", "sub/c.txt", "sub/deeper/", "sub/deeper/d.txt"}));
}

TEST(AdvFolders, CopiesOrMovesFilesLeavingExcludedNames) {
  TTempFolder temp;
  temp.Write("source/a.txt", "a");
  temp.Write("source/skip.txt", "skip");
  temp.Write("source/sub/b.txt", "b");
  temp.Write("source/sub/SKIP.TXT", "skip");
  temp.Write("source/taken.txt", "source");
  temp.Write("target/taken.txt", "target");
  // Spelt unlike both files on disk, so each of them is left out only if case is ignored, at the
  // top and in the subfolder.
  const std::vector<std::string> excluded = {"Skip.txt"};

  // The first flag chooses moving over copying and the second makes it recursive. The copy runs
  // first because the move afterwards takes files out of the source.
  EXPECT_TRUE(FolderCopyFiles(temp / "source/", temp / "copy/", "*", false, true,
                              kFileAttributesAny, excluded));
  EXPECT_EQ(Tree(temp / "copy"), (Names{"a.txt", "sub/", "sub/b.txt", "taken.txt"}));

  // Returns true although taken.txt could not be moved; a name already taken is passed over and
  // does not count as a failure.
  EXPECT_TRUE(FolderCopyFiles(temp / "source/", temp / "target/", "*", true, true,
                              kFileAttributesAny, excluded));
  EXPECT_EQ(Tree(temp / "target"), (Names{"a.txt", "sub/", "sub/b.txt", "taken.txt"}));
  // Moving never replaces: the file already there and the source both stay.
  EXPECT_EQ(ReadWholeFile(temp / "target/taken.txt"), "target");
  // The moved files are gone, but the folder sub stays, since it still holds the excluded file.
  EXPECT_EQ(Tree(temp / "source"), (Names{"skip.txt", "sub/", "sub/SKIP.TXT", "taken.txt"}));
  EXPECT_FALSE(FolderCopyFiles(temp / "missing/", temp / "x/", "*", false, true, kFileAttributesAny,
                               excluded));
}

TEST(AdvFolders, ComparesNamesAgainstAListIgnoringCase) {
  EXPECT_TRUE(StringNotInArray("a.txt", {}));
  // Whole names are compared, so "a.txt2" does not count as "a.txt".
  EXPECT_TRUE(StringNotInArray("a.txt", {"b.txt", "a.txt2"}));
  EXPECT_FALSE(StringNotInArray("A.TXT", {"b.txt", "a.txt"}));
}

// FileCopyNumbered: a scenario of files already in the target, the source's
// last write time, and which of the two files was made first.
TEST(AdvFolders, CopiesNumberedWithoutLosingTheFileThere) {
  // Only the order of these two times matters, apart from their being equal.
  constexpr int64_t kOld = 1100000000, kNew = 1200000000;
  struct Case {
    const char* name;
    const char* file_name;
    int mode;
    int64_t source_time;
    std::vector<std::pair<const char*, int64_t>> targets;  // made before the source
    std::vector<std::pair<const char*, int64_t>> later;    // made after the source
    bool expected;
    const char* copied_to;  // "" when nothing is copied
  };
  // Equal write times mean the same file, whatever the content, and nothing is copied. For a newer
  // source, mode 0 tries the number 1 only, mode 1 counts on until a name is free or holds a file
  // with the source's time, and mode 2 copies nothing. An older source is copied only if it was
  // created after the file there. The number goes before the first dot, so report.tar.gz becomes
  // report1.tar.gz, and to the front of a name without one.
  const Case cases[] = {
      {"not there yet", "report.txt", 0, kOld, {}, {}, true, "report.txt"},
      {"the same file", "report.txt", 0, kOld, {{"report.txt", kOld}}, {}, false, ""},
      {"newer, mode 0", "report.txt", 0, kNew, {{"report.txt", kOld}}, {}, true, "report1.txt"},
      {"newer, mode 0, next taken",
       "report.txt",
       0,
       kNew,
       {{"report.txt", kOld}, {"report1.txt", kOld}},
       {},
       false,
       ""},
      {"newer, mode 1, next taken",
       "report.txt",
       1,
       kNew,
       {{"report.txt", kOld}, {"report1.txt", kOld}},
       {},
       true,
       "report2.txt"},
      {"newer, mode 1, next the same",
       "report.txt",
       1,
       kNew,
       {{"report.txt", kOld}, {"report1.txt", kNew}},
       {},
       false,
       ""},
      {"newer, other mode", "report.txt", 2, kNew, {{"report.txt", kOld}}, {}, false, ""},
      {"older, made later",
       "report.tar.gz",
       0,
       kOld,
       {{"report.tar.gz", kNew}},
       {},
       true,
       "report1.tar.gz"},
      {"older, made earlier", "report.txt", 0, kOld, {}, {{"report.txt", kNew}}, false, ""},
      {"no dot", "README", 0, kNew, {{"README", kOld}}, {}, true, "1README"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder temp;
    temp.MakeFolder("target");
    // Run twice, before and after the source is made, so that the creation order follows from the
    // list a file is in while its write time is set freely.
    auto make_targets = [&](const auto& list) {
      for (const auto& [name, time] : list) {
        SetCopyTargetModified(temp.Write(std::string("target/") + name, "there"), time);
      }
    };
    make_targets(c.targets);
    // Without the pauses on both sides of the source, files made in quick succession could get
    // equal creation times, and "made earlier" would mean nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string source = temp.Write(std::string("source/") + c.file_name, "source");
    SetCopyTargetModified(source, c.source_time);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    make_targets(c.later);
    // A creation time of 0 means there is none to read here. The skip returns from the whole test,
    // so later cases do not run either.
    if (FileGetCreationTime(source) == 0) GTEST_SKIP() << "no creation times here";

    const Names before = Tree(temp / "target");
    EXPECT_EQ(FileCopyNumbered(c.file_name, temp / "source/", temp / "target/", c.mode, 0),
              c.expected);
    Names after = before;
    // An empty name has its terminator as first character, so this is false when no copy is
    // expected, and the target must then look as it did before.
    if (*c.copied_to) {
      after.push_back(c.copied_to);
      std::sort(after.begin(), after.end());
      EXPECT_EQ(ReadWholeFile(temp / "target/" + c.copied_to), "source");
    }
    EXPECT_EQ(Tree(temp / "target"), after);
  }
}

}  // namespace
