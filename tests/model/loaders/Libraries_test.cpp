/*
 * Loads folders of small loader libraries and checks which files are taken, in what order they are
 * kept, and which are reported as skipped and for what reason. The fixture's tests copy built
 * libraries into temporary folders with set permissions, call LoadFolder, and then look at both
 * the library list and the skipped list. Where names matter, BindInto follows and fills a registry
 * and the program's factory from the libraries loaded. Objects and class references that come from
 * a library have to be dropped before the libraries are cleared.
 */
#include "model/loaders/Libraries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "model/ModelClasses.h"
#include "model/loaders/LoaderClasses.h"
#include "platform/Libraries.h"
#include "tests/model/selection/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Others may read and enter, but only the owner can write. The permission cases below each add one
// write bit to this mode.
constexpr fs::perms kPrivate = fs::perms::owner_all | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec;  // 0755

// Copies a built library into a folder under the name given, mode 0755.
std::string Place(const std::string& library, const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  fs::copy_file(library, path, fs::copy_options::overwrite_existing);
  // Set outright, so that the result does not depend on the mode the library was built with.
  fs::permissions(path, kPrivate);
  return path;
}

// Only for failure messages: one line for each skipped file, without its folder.
std::string DescribeLibrary(const TSkippedLibraries& skipped) {
  std::string text;
  for (const TSkippedLibrary& entry : skipped) {
    text += fs::path(entry.file_name).filename().string() + ": " + entry.reason + "\n";
  }
  return text;
}

class LoaderLibrariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFoundationClasses();
    RegisterModelClasses();
    folder_ = folder_files_.File("loaders");
    fs::create_directory(folder_);
    // create_directory is subject to the umask: with 0002 the folder would come out as 0775,
    // writable by its group, and its libraries would be refused.
    fs::permissions(folder_, kPrivate);
  }

  TTempFolder folder_files_;
  std::string folder_;
};

TEST_F(LoaderLibrariesTest, LoadsTheRightCategoryNewestFirstAndReportsBrokenFiles) {
  Place(TEST_LOADER_OLD, folder_, "a-old.so");
  Place(TEST_LOADER_NEW, folder_, "b-new.so");
  Place(TEST_LOADER_OTHER, folder_, "c-other.so");
  Place(TEST_LOADER_BROKEN, folder_, "d-broken.so");
  // A copy of a good library, so only its name can keep it out.
  Place(TEST_LOADER_NEW, folder_, "not-a-library.txt");

  TRef<TLoaderLibraries> libraries = MakeRef<TLoaderLibraries>();
  TSkippedLibraries skipped;
  libraries->LoadFolder(folder_, skipped);

  // The library of another category and the text file are passed over without a word; only the
  // broken library is reported.
  ASSERT_EQ(libraries->Count(), 2);
  // The newer one comes first although its file name sorts second. The third number decides: 1
  // beats 0, even though 10 is greater than 2 in the last place.
  EXPECT_EQ(VersionToString(libraries->GetLibrary(0)->Version()), "4.3.1.2");
  EXPECT_EQ(VersionToString(libraries->GetLibrary(1)->Version()), "4.3.0.10");
  EXPECT_TRUE(libraries->GetLibrary(0)->Active());
  ASSERT_EQ(skipped.size(), 1u) << DescribeLibrary(skipped);
  EXPECT_EQ(fs::path(skipped[0].file_name).filename(), "d-broken.so");
  EXPECT_NE(skipped[0].reason.find("TalladorNoSuchFunction"), std::string::npos)
      << skipped[0].reason;
}

TEST_F(LoaderLibrariesTest, TheNewestLibraryWinsANameInTheRegistryAndTheFactory) {
  // Found in this order, the older one first and last alike.
  Place(TEST_LOADER_NEW, folder_, "a-new.so");
  // The names sort the other way round than in the test above, so the order in the folder cannot
  // be what picks the winner.
  Place(TEST_LOADER_OLD, folder_, "b-old.so");
  TRef<TLoaderLibraries> libraries = MakeRef<TLoaderLibraries>();
  TSkippedLibraries skipped;
  libraries->LoadFolder(folder_, skipped);
  ASSERT_EQ(libraries->Count(), 2) << DescribeLibrary(skipped);
  const void* newest = platform::LibraryIdentity(libraries->GetLibrary(0)->Handle());

  TRef<TLoaderClasses> registry = MakeRef<TLoaderClasses>();
  // Sorted by name, which is what makes the indexes below predictable.
  registry->SetSorted(true);
  libraries->BindInto(*registry, Factory(), skipped);
  EXPECT_TRUE(skipped.empty()) << DescribeLibrary(skipped);
  // "Shared" takes one entry, not one for each library.
  ASSERT_EQ(registry->Count(), 3);
  EXPECT_EQ(registry->GetFormatName(0), "New only");
  EXPECT_EQ(registry->GetFormatName(1), "Old only");
  EXPECT_EQ(registry->GetFormatName(2), "Shared");
  EXPECT_EQ(registry->GetFormClass(2), "TfrmShared");

  TAdvClass shared = registry->GetByName("Shared");
  EXPECT_EQ(platform::LibraryOfAddress(shared), newest);
  EXPECT_EQ(Factory().GetClass("TSharedLoader"), shared);
  // Made by class name alone, so the description shows whose code the factory runs: 4,3,1,2 is the
  // newer library.
  TRef<TAdvObject> made = Factory().Make("TSharedLoader");
  std::string description;
  static_cast<TLoader*>(made.get())->GetDescription(description);
  EXPECT_EQ(description, "4,3,1,2");
  // The object's code lies in a library, so it has to be released while that library is still
  // loaded.
  made = nullptr;

  // No entry of the factory outlives the libraries.
  registry->Clear();
  libraries->Clear();
  EXPECT_EQ(Factory().GetClass("TSharedLoader"), nullptr);
  EXPECT_EQ(Factory().GetClass("TOwnLoader"), nullptr);
  EXPECT_NE(Factory().GetClass("TLoader"), nullptr);
  // `shared` no longer points at a class. Only its address is used, to ask whether a loaded file
  // still covers it.
  EXPECT_EQ(platform::LibraryOfAddress(shared), nullptr) << "the library is still loaded";
}

TEST_F(LoaderLibrariesTest, AFolderWithoutLibrariesGivesNone) {
  Place(TEST_LOADER_OTHER, folder_, "other.so");
  TRef<TLoaderLibraries> libraries = MakeRef<TLoaderLibraries>();
  TSkippedLibraries skipped;
  libraries->LoadFolder(folder_, skipped);
  // A folder that does not exist is neither an error nor a skipped file.
  libraries->LoadFolder(folder_files_.File("missing"), skipped);
  EXPECT_EQ(libraries->Count(), 0);
  EXPECT_TRUE(skipped.empty()) << DescribeLibrary(skipped);
}

// No code of a library runs unless it and its folder are trusted: not even
// its initialisers, which the category probe would run.
TEST_F(LoaderLibrariesTest, UntrustedFilesAreNeverLoaded) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* name;
    fs::perms folder_mode;
    fs::perms file_mode;
    bool foreign_owner;
    const char* reason;
  } cases[] = {
      {"group-writable folder", kPrivate | fs::perms::group_write, kPrivate, false,
       "is writable by its group"},
      {"world-writable folder", kPrivate | fs::perms::others_write, kPrivate, false,
       "is writable by others"},
      {"group-writable file", kPrivate, kPrivate | fs::perms::group_write, false,
       "is writable by its group"},
      {"file of another user", kPrivate, kPrivate, true, "belongs to another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without root the case passes unchecked, since chown to another user would be refused.
    if (c.foreign_owner && !root) continue;  // only root can give a file away
    const std::string folder = folder_files_.File(c.name);
    fs::create_directory(folder);
    const std::string file = Place(TEST_LOADER_NEW, folder, "loader.so");
    fs::permissions(file, c.file_mode);
    fs::permissions(folder, c.folder_mode);
    if (c.foreign_owner) {
      ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }

    ::unsetenv("TALLADOR_TEST_LOADER_RAN");
    TRef<TLoaderLibraries> libraries = MakeRef<TLoaderLibraries>();
    TSkippedLibraries skipped;
    libraries->LoadFolder(folder, skipped);
    EXPECT_EQ(libraries->Count(), 0);
    // Cleared before the load, because the same library loaded by an earlier test in this process
    // could have left it set.
    EXPECT_EQ(std::getenv("TALLADOR_TEST_LOADER_RAN"), nullptr);
    // A refused folder is reported through the file in it, so the entry names the library in every
    // case.
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].file_name, file);
    EXPECT_NE(skipped[0].reason.find(c.reason), std::string::npos) << skipped[0].reason;
  }
}

TEST_F(LoaderLibrariesTest, ALinkIsJudgedByWhereItLeads) {
  const std::string open_folder = folder_files_.File("open");
  fs::create_directory(open_folder);
  const std::string target = Place(TEST_LOADER_NEW, open_folder, "target.so");
  fs::permissions(open_folder, kPrivate | fs::perms::others_write);
  // The link's own folder keeps mode 0755, so the reason expected below can only come from the
  // folder of the target.
  fs::create_symlink(target, folder_ + "/link.so");

  TRef<TLoaderLibraries> libraries = MakeRef<TLoaderLibraries>();
  TSkippedLibraries skipped;
  libraries->LoadFolder(folder_, skipped);
  EXPECT_EQ(libraries->Count(), 0);
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_NE(skipped[0].reason.find("is writable by others"), std::string::npos);
}

TEST(LoaderLibrary, AFileThatCannotBeLoadedFailsToOpen) {
  try {
    TAdvLibrary::CreateOpen<TLoaderLibrary>("/nonexistent/loader.so");
    // Reached only if nothing was raised. An exception of another type would pass the handler and
    // fail the test as well.
    FAIL() << "no error";
  } catch (const EAdvLibrary& error) {
    EXPECT_NE(error.Reason().find("Unable to open library"), std::string::npos);
    EXPECT_EQ(error.MethodName(), "Open");
  }
}

}  // namespace
