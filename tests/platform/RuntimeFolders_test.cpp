/*
 * Checks which folder is chosen for the program's runtime files and which value of XDG_RUNTIME_DIR
 * is exported. The tests build a stand-alone root with a folder named after the user id, and pass
 * that root to the functions instead of relying on the machine's session folder. Both the
 * environment variable and the state on disk decide the result, so each test sets up both before
 * it calls.
 */
#include "platform/RuntimeFolders.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Sets or unsets one variable for the scope.
class RuntimeVariableScope {
 public:
  RuntimeVariableScope(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied before the change, since setenv may invalidate the string getenv
    // returned. An empty old_ means the variable was unset, and the destructor then unsets it
    // again.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }
  ~RuntimeVariableScope() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the scope; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

// Without XDG_RUNTIME_DIR the session's folder <root>/<uid> is taken only
// when it passes the same check as the program's own folder.
TEST(RuntimeFolders, WithoutTheVariableTakeTheSessionsFolderOnlyWhenItIsPrivate) {
  const fs::path root = fs::path(::testing::TempDir()) /
                        ("run-user-" + std::to_string(::getpid()));
  const fs::path session = root / std::to_string(::getuid());
  const std::string fallback = "/tmp/tallador-" + std::to_string(::getuid());
  enum class Make { Nothing, Folder, File, LinkToPrivateFolder, OtherOwner };
  const struct {
    const char* name;
    Make make;
    fs::perms mode;
    // True when the session folder is to be used; otherwise the folder under /tmp is expected.
    bool taken;
  } cases[] = {
      {"no session folder", Make::Nothing, fs::perms::owner_all, false},
      {"private folder", Make::Folder, fs::perms::owner_all, true},
      {"group may enter", Make::Folder, fs::perms::owner_all | fs::perms::group_exec, false},
      {"others may read", Make::Folder, fs::perms::owner_all | fs::perms::others_read, false},
      {"a file", Make::File, fs::perms::owner_read | fs::perms::owner_write, false},
      {"a link to a private folder", Make::LinkToPrivateFolder, fs::perms::owner_all, false},
      {"another user's folder", Make::OtherOwner, fs::perms::owner_all, false},
  };
  // Each round also unsets what the export has set, because a variable left over would win over
  // the folder that the next case prepares.
  const RuntimeVariableScope no_variable("XDG_RUNTIME_DIR", std::nullopt);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    fs::create_directories(root);
    switch (c.make) {
      case Make::Nothing:
        break;
      case Make::Folder:
      case Make::OtherOwner:
        fs::create_directory(session);
        break;
      case Make::File:
        std::ofstream(session) << "x";
        break;
      case Make::LinkToPrivateFolder:
        fs::create_directory(root / "elsewhere");
        // The target itself is private, so the link alone is the reason for refusing it.
        fs::permissions(root / "elsewhere", fs::perms::owner_all);
        fs::create_directory_symlink(root / "elsewhere", session);
        break;
    }
    if (c.make == Make::OtherOwner) {
      if (::geteuid() != 0) continue;  // only root can give a folder away
      ASSERT_EQ(::chown(session.c_str(), ::getuid() + 1, ::getgid()), 0);
    }
    // The mode is set explicitly because the umask affects a new folder's mode. A link is left out
    // since the call would follow it and change the target.
    if (c.make != Make::Nothing && c.make != Make::LinkToPrivateFolder)
      fs::permissions(session, c.mode);

    std::string folder;
    ASSERT_TRUE(platform::RuntimeFolderBelow(root.string(), &folder));
    // With user id 1000, a private session folder gives <root>/1000/tallador, while a refused one
    // gives /tmp/tallador-1000 with no further level.
    EXPECT_EQ(folder, c.taken ? (session / "tallador").string() : fallback);
    struct stat info;
    // lstat does not follow links, so the mode checked is that of the entry itself.
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The variable handed to the libraries names the same private folder
    // the program's own one lies in (or is, without a session).
    ASSERT_TRUE(platform::ExportRuntimeVariableBelow(root.string()));
    const char* exported = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(std::string(exported), c.taken ? session.string() : fallback);
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  fs::remove_all(root);
}

TEST(RuntimeFolders, TheVariableWinsAndAFolderOthersCanEnterIsRefused) {
  const fs::path root = fs::path(::testing::TempDir()) /
                        ("runtime-variable-" + std::to_string(::getpid()));
  fs::remove_all(root);
  // This private folder would be taken if the variable were unset, so the result below shows that
  // the variable comes first.
  fs::create_directories(root / std::to_string(::getuid()));
  fs::permissions(root / std::to_string(::getuid()), fs::perms::owner_all);
  const RuntimeVariableScope variable("XDG_RUNTIME_DIR", (root / "xdg").string());
  fs::create_directories(root / "xdg");
  std::string folder;
  ASSERT_TRUE(platform::RuntimeFolderBelow(root.string(), &folder));
  EXPECT_EQ(folder, (root / "xdg" / "tallador").string());
  // A variable that is set is left as it is.
  ASSERT_TRUE(platform::ExportRuntimeVariableBelow(root.string()));
  EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), (root / "xdg").string());

  // The mode becomes 0701: a single execute bit for others is enough for a refusal, although the
  // program's folder was accepted a moment ago.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::others_exec);
  // Cleared so that the EACCES below can only come from this call.
  errno = 0;
  EXPECT_FALSE(platform::RuntimeFolderBelow(root.string(), &folder));
  EXPECT_EQ(errno, EACCES);
  fs::remove_all(root);
}

}  // namespace
