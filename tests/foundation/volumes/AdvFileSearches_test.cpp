/*
 * Runs the file searches against real temporary folders and compares what they find with fixed
 * lists. SearchTree builds a small tree with mixed case names, a folder that matches the mask, one
 * that does not, and a link back to the root. The searches share one order of calls: set the
 * folder or file, mask and options, then Open, then Execute or step with Next, and read the
 * findings before Close or the next Open clears them. Sorted makes the comparison independent of
 * the order of the walk.
 */
#include "foundation/volumes/AdvFileSearches.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/volumes/VolumesTesting.h"

using namespace volumes_testing;
namespace fs = std::filesystem;

namespace {

// root/
//   a.log, b.txt, C.LOG
//   logs.old/      (a folder whose name does not match "*.log")
//     d.log
//     deeper/e.log
//   x.log/         (a folder whose name matches)
//     f.txt
//   back -> .      (a link that would make a walk loop)
class SearchTree {
 public:
  SearchTree() : root_(temp_ / "tree/") {
    fs::create_directories(root_ + "logs.old/deeper");
    fs::create_directories(root_ + "x.log");
    for (const char* name :
         {"a.log", "b.txt", "C.LOG", "logs.old/d.log", "logs.old/deeper/e.log", "x.log/f.txt"}) {
      // Each file holds its own relative name as text, so its size equals the length of that name;
      // the detail test relies on this.
      WriteWholeFile(root_ + name, name);
    }
    fs::create_directory_symlink(".", root_ + "back");
  }
  const std::string& Root() const { return root_; }

 private:
  // Declared before root_, whose initialiser uses it.
  TTempFolder temp_;
  std::string root_;
};

// Cuts the prefix off items that start with it, then sorts by byte value, which puts capitals
// first: "C.LOG" comes before "a.log".
std::vector<std::string> Sorted(const TAdvStrings& strings, const std::string& prefix) {
  std::vector<std::string> items;
  for (int32_t i = 0; i < strings.Count(); ++i) {
    const std::string& item = strings.GetString(i);
    items.push_back(item.substr(0, prefix.size()) == prefix ? item.substr(prefix.size()) : item);
  }
  std::sort(items.begin(), items.end());
  return items;
}

}  // namespace

TEST(AdvFileSearches, MaskSelectsFilesAndRecursionEntersEveryFolder) {
  SearchTree tree;
  struct Case {
    const char* mask;
    bool recursive;
    std::vector<std::string> expected;
  };
  // "C.LOG" is expected for "*.log", so the mask ignores case. The folder x.log matches but is not
  // listed, while logs.old does not match and is entered all the same.
  const std::vector<Case> cases = {
      {"*.log", true, {"C.LOG", "a.log", "logs.old/d.log", "logs.old/deeper/e.log"}},
      {"*.log", false, {"C.LOG", "a.log"}},
      {"*",
       true,
       {"C.LOG", "a.log", "b.txt", "logs.old/d.log", "logs.old/deeper/e.log", "x.log/f.txt"}},
      {"?.txt", true, {"b.txt", "x.log/f.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + (c.recursive ? " recursive" : ""));
    auto search = MakeRef<TAdvFileSearch>();
    search->SetFolder(tree.Root().substr(0, tree.Root().size() - 1));  // '/' added
    EXPECT_EQ(search->Folder(), tree.Root());
    search->SetMask(c.mask);
    search->SetRecursive(c.recursive);
    search->Open();
    EXPECT_TRUE(search->IsActive());
    search->Execute();
    // Execute runs the search to its end; the results stay readable until Close empties them.
    EXPECT_FALSE(search->IsActive());
    EXPECT_EQ(Sorted(*search->Results(), tree.Root()), c.expected);
    search->Close();
    EXPECT_EQ(search->Results()->Count(), 0);
  }
}

TEST(AdvFileSearches, OnMatchMayRefuseItems) {
  SearchTree tree;
  auto search = MakeRef<TAdvFileSearch>();
  search->SetFolder(tree.Root());
  search->SetRecursive(true);
  std::vector<std::string> offered;
  // Returning false keeps an item out of the results. All six files are offered and the two below
  // logs.old refused, which leaves four.
  search->SetOnMatch([&](TAdvSearch& sender, const std::string& item) {
    EXPECT_EQ(&sender, search.get());
    offered.push_back(item);
    return item.find("logs.old") == std::string::npos;
  });
  search->Open();
  search->Execute();
  EXPECT_EQ(offered.size(), 6u);
  EXPECT_EQ(Sorted(*search->Results(), tree.Root()),
            (std::vector<std::string>{"C.LOG", "a.log", "b.txt", "x.log/f.txt"}));
}

TEST(AdvFileSearches, DetailSearchKeepsFoldersAndFilesInDetailsOnly) {
  SearchTree tree;
  auto search = MakeRef<TAdvFileDetailSearch>();
  search->SetFolder(tree.Root());
  search->SetMask("*.log");
  search->SetRecursive(true);
  search->Open();
  search->Execute();
  EXPECT_EQ(search->Results()->Count(), 0);
  std::vector<std::string> names;
  for (int32_t i = 0; i < search->Details()->Count(); ++i) {
    const TAdvFileDetail* detail = search->Details()->GetFileDetail(i);
    // The slash marks folders only, so for a file the stored text is exactly its relative name,
    // and its length is the expected size.
    names.push_back(detail->Name().substr(tree.Root().size()) + (detail->IsFolder() ? "/" : ""));
    if (!detail->IsFolder()) {
      EXPECT_EQ(detail->Size(), static_cast<int64_t>(names.back().size()));
    }
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"C.LOG", "a.log", "logs.old/d.log",
                                             "logs.old/deeper/e.log", "x.log/"}));
  // Opening again discards the details of the previous run.
  search->Open();
  EXPECT_EQ(search->Details()->Count(), 0);
}

TEST(AdvFileSearches, StreamSearchOfAFileWithoutStreamsFindsNothing) {
  TTempFolder temp;
  WriteWholeFile(temp / "host.dat", "main");
  auto search = MakeRef<TAdvFileStreamSearch>();
  search->SetFileName(temp / "host.dat");
  search->Open();
  // More is true before the first Next although there is nothing to find: it tells that the search
  // has not ended, not that an item is waiting.
  EXPECT_TRUE(search->More());
  EXPECT_FALSE(search->Next());
  EXPECT_FALSE(search->More());
  search->Close();

  search->SetFileName(temp / "missing.dat");
  ExpectRaises<EAdvSearch>([&] { search->Open(); },
                           "Unable to search file: '" + temp / "missing.dat" + "' [");
}
