// File action lists over a temporary tree: every kind, the list's rules
// (every item runs, disabled counts as done, lists nest), and links.

#include "app/FileActions.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class FileActions : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tallador-file-actions-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "old" / "sub");
    Write("old/Default.Aliases", "aliases");
    Write("old/a.Storage", "storage a");
    Write("old/sub/Default.Aliases", "nested aliases");
    Write("old/sub/b.Templates", "templates");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream file(root_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  bool Exists(const std::string& name) const {
    return fs::exists(fs::symlink_status(root_ / name));
  }
  std::string P(const std::string& name) const { return (root_ / name).string(); }
  std::shared_ptr<TFileActionItem> Item(int32_t kind, const std::string& source,
                                        const std::string& destination = {},
                                        TFileActionItem::TExceptions exceptions = nullptr) {
    return std::make_shared<TFileActionItem>(P(source), kind, std::move(exceptions), "caption",
                                             destination.empty() ? std::string() : P(destination));
  }

  fs::path root_;
};

TEST_F(FileActions, EachKindDoesItsOperation) {
  // 0: a copy replaces what is there and makes the missing folders.
  Write("there.Storage", "old text");
  EXPECT_TRUE(Item(0, "old/a.Storage", "there.Storage")->Execute());
  EXPECT_EQ(Read("there.Storage"), "storage a");
  EXPECT_TRUE(Item(0, "old/a.Storage", "new/deeper/a.Storage")->Execute());
  EXPECT_EQ(Read("new/deeper/a.Storage"), "storage a");
  EXPECT_FALSE(Item(0, "old/missing", "x")->Execute());
  // No temporary file is left behind.
  for (const auto& entry : fs::directory_iterator(root_)) {
    EXPECT_NE(entry.path().filename().string().rfind(".copy-", 0), 0u) << entry.path();
  }

  // 1: a move, never over a file.
  Write("moved-over", "keep");
  EXPECT_FALSE(Item(1, "there.Storage", "moved-over")->Execute());
  EXPECT_EQ(Read("moved-over"), "keep");
  EXPECT_TRUE(Item(1, "there.Storage", "moved/there.Storage")->Execute());
  EXPECT_FALSE(Exists("there.Storage"));
  EXPECT_EQ(Read("moved/there.Storage"), "storage a");

  // 2: a deletion.
  EXPECT_TRUE(Item(2, "moved/there.Storage")->Execute());
  EXPECT_FALSE(Exists("moved/there.Storage"));
  EXPECT_FALSE(Item(2, "moved/there.Storage")->Execute());

  // 3: a folder tree copied.
  EXPECT_TRUE(Item(3, "old", "tree")->Execute());
  EXPECT_EQ(Read("tree/sub/b.Templates"), "templates");
  EXPECT_EQ(Read("tree/Default.Aliases"), "aliases");

  // 4: files copied but the exceptions, in sub-folders too, case ignored.
  auto exceptions =
      std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"default.aliases"});
  EXPECT_TRUE(Item(4, "old", "copied", exceptions)->Execute());
  EXPECT_EQ(Read("copied/a.Storage"), "storage a");
  EXPECT_EQ(Read("copied/sub/b.Templates"), "templates");
  EXPECT_FALSE(Exists("copied/Default.Aliases"));
  EXPECT_FALSE(Exists("copied/sub/Default.Aliases"));
  EXPECT_TRUE(Exists("old/a.Storage"));
  EXPECT_FALSE(Item(4, "absent", "copied", exceptions)->Execute());

  // 5: the same, moving: the exceptions stay where they were.
  EXPECT_TRUE(Item(5, "old", "new-home", exceptions)->Execute());
  EXPECT_EQ(Read("new-home/a.Storage"), "storage a");
  EXPECT_EQ(Read("new-home/sub/b.Templates"), "templates");
  EXPECT_FALSE(Exists("old/a.Storage"));
  EXPECT_FALSE(Exists("old/sub/b.Templates"));
  EXPECT_EQ(Read("old/Default.Aliases"), "aliases");
  EXPECT_EQ(Read("old/sub/Default.Aliases"), "nested aliases");
  EXPECT_FALSE(Exists("new-home/Default.Aliases"));

  // Any other kind fails.
  EXPECT_FALSE(Item(6, "old/Default.Aliases", "x")->Execute());
  EXPECT_FALSE(Item(-1, "old/Default.Aliases", "x")->Execute());
}

TEST_F(FileActions, LinksAreNotFollowed) {
  Write("secret", "not to be copied");
  fs::create_symlink(root_ / "secret", root_ / "old" / "link");
  auto copy = Item(0, "old/link", "copy-of-link");
  EXPECT_FALSE(copy->Execute());
  EXPECT_FALSE(copy->Succeeded);
  EXPECT_FALSE(Exists("copy-of-link"));
  EXPECT_FALSE(Item(1, "old/link", "moved-link")->Execute());
  // A deletion removes the link alone.
  EXPECT_TRUE(Item(2, "old/link")->Execute());
  EXPECT_FALSE(Exists("old/link"));
  EXPECT_EQ(Read("secret"), "not to be copied");
}

TEST_F(FileActions, AListRunsEveryItemAndAnswersWhetherAllSucceeded) {
  TFileActionList empty("Empty");
  EXPECT_TRUE(empty.Execute());
  EXPECT_TRUE(empty.Succeeded);

  TFileActionList list("Storages");
  list.Add(Item(0, "old/a.Storage", "one.Storage"));
  list.Add(Item(0, "old/missing", "two.Storage"));
  list.Add(Item(0, "old/a.Storage", "three.Storage"));
  auto& disabled = list.Add(Item(2, "old/Default.Aliases"));
  disabled.Enabled = false;
  auto& nested = list.Add(std::make_shared<TFileActionList>("Nested"));
  nested.Add(Item(0, "old/sub/b.Templates", "four.Templates"));
  EXPECT_FALSE(list.Execute());
  EXPECT_FALSE(list.Succeeded);
  EXPECT_TRUE(list.GetItem(0).Succeeded);
  EXPECT_FALSE(list.GetItem(1).Succeeded);
  EXPECT_TRUE(Exists("three.Storage"));
  EXPECT_TRUE(Exists("old/Default.Aliases"));  // disabled: not run, counted done
  EXPECT_TRUE(nested.Succeeded);
  EXPECT_TRUE(Exists("four.Templates"));
  EXPECT_EQ(list.Count(), 5);

  // Disabled, the whole list counts as done and runs nothing.
  TFileActionList off("Off");
  off.Add(Item(2, "old/Default.Aliases"));
  off.Enabled = false;
  EXPECT_TRUE(off.Execute());
  EXPECT_TRUE(Exists("old/Default.Aliases"));

  auto& item = static_cast<TFileActionItem&>(list.GetItem(0));
  item.Enabled = false;
  item.Reset();
  EXPECT_TRUE(item.Enabled);
  EXPECT_FALSE(item.Succeeded);
}

// A folder item that leaves files behind fails and names each of them; the
// rest of the folder is still done.
TEST_F(FileActions, FolderKindsFailAndNameEachFileLeftBehind) {
  struct TCase {
    int32_t kind;
    const char* blocked;  // made a folder in the destination: no file can go there
  };
  for (const TCase& c : {TCase{3, "a.Storage"}, TCase{4, "a.Storage"}, TCase{5, "sub/b.Templates"}}) {
    SCOPED_TRACE(c.kind);
    const std::string target = "target" + std::to_string(c.kind);
    fs::create_directories(root_ / target / c.blocked / "inside");
    auto item = Item(c.kind, "old", target);
    EXPECT_FALSE(item->Execute());
    EXPECT_FALSE(item->Succeeded);
    EXPECT_EQ(item->NotMoved, std::vector<std::string>{P(std::string("old/") + c.blocked)});
    EXPECT_TRUE(Exists(std::string("old/") + c.blocked));
    EXPECT_EQ(Read(target + "/Default.Aliases"), "aliases");
    fs::remove_all(root_ / target / c.blocked);
    EXPECT_TRUE(item->Execute());
    EXPECT_TRUE(item->NotMoved.empty());
  }
  // A move over a file that is there leaves both where they are.
  Write("old/a.Storage", "storage a");
  fs::create_directories(root_ / "home");
  Write("home/a.Storage", "kept");
  auto move = Item(5, "old", "home");
  EXPECT_FALSE(move->Execute());
  EXPECT_EQ(move->NotMoved, std::vector<std::string>{P("old/a.Storage")});
  EXPECT_EQ(Read("home/a.Storage"), "kept");
  EXPECT_EQ(Read("old/a.Storage"), "storage a");
}

// A folder copy replaces a file by a whole new one renamed over it: the file
// that was there is never cut and rewritten in place (another name linked to
// it keeps the old bytes), and no temporary file stays.
TEST_F(FileActions, FolderCopiesReplaceFilesWhole) {
  for (const int32_t kind : {3, 4}) {
    SCOPED_TRACE(kind);
    const std::string target = "copy" + std::to_string(kind);
    fs::create_directories(root_ / target);
    Write(target + "/a.Storage", "older bytes");
    fs::create_hard_link(root_ / target / "a.Storage", root_ / ("link" + std::to_string(kind)));
    EXPECT_TRUE(Item(kind, "old", target)->Execute());
    EXPECT_EQ(Read(target + "/a.Storage"), "storage a");
    EXPECT_EQ(Read("link" + std::to_string(kind)), "older bytes");
    for (const auto& entry : fs::directory_iterator(root_ / target)) {
      EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
    }
  }
}

TEST_F(FileActions, AMoveToAnotherFileSystemCopiesThenDeletes) {
  const fs::path other = "/dev/shm";
  struct stat here {
  }, there{};
  if (stat(root_.c_str(), &here) != 0 || stat(other.c_str(), &there) != 0 ||
      here.st_dev == there.st_dev) {
    GTEST_SKIP() << "no second file system to move to";
  }
  const fs::path target = other / ("tallador-file-actions-" + std::to_string(getpid()));
  fs::remove_all(target);
  TFileActionItem move(P("old/a.Storage"), 1, nullptr, "caption", (target / "a.Storage").string());
  EXPECT_TRUE(move.Execute());
  EXPECT_FALSE(Exists("old/a.Storage"));
  std::ifstream file(target / "a.Storage", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "storage a");
  fs::remove_all(target);
}

}  // namespace
