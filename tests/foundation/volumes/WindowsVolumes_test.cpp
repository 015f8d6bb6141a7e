/*
 * Checks a volume that keeps its files in a folder on disk by comparing what it reports with what
 * the file system really holds. A test takes a temporary folder, puts a volume with a chosen mode
 * on a sub-folder of it, and acts through file entities, iterators or the volume itself. Results
 * are then checked from the other side by reading the disk directly, and refusals by the text of
 * the raised error. Much of the code is about containment: neither a generous mode, nor a crafted
 * name, nor a symbolic link may let an operation reach outside the folder.
 */
#include "foundation/volumes/WindowsVolumes.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/volumes/VolumesTesting.h"

using namespace volumes_testing;
namespace fs = std::filesystem;

namespace {

// The volume comes back with its mode set but not opened, because Open() acts on the mode: it
// makes a missing folder under read-write and raises under read. Callers open it themselves, so
// that they can also test the failure.
TRef<TWindowsVolume> WindowsVolumeOn(const std::string& folder, uint8_t mode) {
  auto volume = TWindowsVolume::CreateNamed(folder);
  volume->SetMode(mode);
  return volume;
}

// Name and kind ("file"/"folder") of each entry, sorted.
std::vector<std::pair<std::string, std::string>> Listing(TAfsVolume* volume) {
  std::vector<std::pair<std::string, std::string>> entries;
  // The iterator is a raw pointer that has to go back through CloseIterator of the same volume.
  // Entities from Current() are used only within their own step of the loop.
  TAfsIterator* iterator = volume->OpenIterator();
  for (iterator->First(); iterator->More(); iterator->Next()) {
    TAfsEntity* entity = iterator->Current();
    entries.emplace_back(entity->Name(), IsA<TAfsFolder>(entity) ? "folder" : "file");
  }
  volume->CloseIterator(iterator);
  // A directory has no promised order, so the pairs are sorted bytewise by name: ".hidden" comes
  // before "2004/", and that before "access.log".
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace

// The write time can be had from the iterator's details or from an open file. Both must give the
// same number for the same file.
TEST(WindowsVolumes, AnOpenFileTellsTheWriteTimeItsListingGives) {
  TTempFolder temp;
  const std::string root = temp / "logs/";
  auto volume = WindowsVolumeOn(root, kAfsModeReadWrite);
  volume->Open();
  WriteWholeEntity(volume.get(), "access.log", "line\n");
  // Two days back, so that a time read from the clock cannot pass.
  const struct timespec stamp = {time(nullptr) - 2 * 86400, 0};
  // utimensat takes the access time first and the write time second. It runs after the entity is
  // written, since a later write would replace the stamp.
  const struct timespec times[2] = {stamp, stamp};
  ASSERT_EQ(utimensat(AT_FDCWD, (root + "access.log").c_str(), times, 0), 0);
  double listed = 0;
  TAfsIterator* iterator = volume->OpenIterator();
  for (iterator->First(); iterator->More(); iterator->Next()) {
    if (iterator->Current()->Name() == "access.log") listed = iterator->Details()->Modified();
  }
  volume->CloseIterator(iterator);
  // If access.log was not listed, the value is still 0 and the test stops here instead of
  // comparing against nothing.
  ASSERT_GT(listed, 40000.0);

  auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "access.log");
  file->OpenWithMode(kAfsModeRead, kAfsShareRead);
  EXPECT_DOUBLE_EQ(file->GetModified(), listed);
  file->Close();
}

// Follows one file through its life on a writable volume: made, read in part, overwritten,
// emptied, renamed and deleted. The steps build on each other, so each expected text depends on
// the writes before it.
TEST(WindowsVolumes, ReadsAndWritesFilesOfItsFolder) {
  TTempFolder temp;
  const std::string root = temp / "logs/";
  auto volume = WindowsVolumeOn(root, kAfsModeReadWrite);
  volume->Open();  // made with its parents
  EXPECT_TRUE(volume->VolumeExists());
  EXPECT_GT(volume->GetAllocation(), 0);

  // The sub-folder 2004 does not exist yet, so the write has to make it as well.
  WriteWholeEntity(volume.get(), "2004/access.log", "first line\r\nsecond line\r\n");
  EXPECT_TRUE(volume->Exists("2004/access.log"));
  EXPECT_EQ(ReadWholeFile(root + "2004/access.log"), "first line\r\nsecond line\r\n");

  auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "2004/access.log");
  file->OpenWithMode(kAfsModeReadWrite, kAfsShareRead);
  TAfsStream* stream = file->Stream();
  // "first line" and its line end take 12 bytes, "second line" and its line end 13, together 25.
  // Position 12 is therefore the "s" of "second", and reading 6 bytes ends at 18.
  EXPECT_EQ(stream->GetSize(), 25);
  stream->SetPosition(12);
  std::string word(6, '\0');
  stream->Read(word.data(), 6);
  EXPECT_EQ(word, "second");
  EXPECT_EQ(stream->GetPosition(), 18);
  // A read beyond the end fails instead of leaving the buffer as it was.
  std::string tail(20, '\0');
  ExpectRaises<EAfs>([&] { stream->Read(tail.data(), 20); }, "Attempted to read past end of file");
  // The position is still checked on the open stream: a negative one is refused, not clamped to 0.
  ExpectRaises<EAfs>([&] { stream->SetPosition(-5); }, "Unable to set the file position");
  file->Close();

  // Mode 1 keeps the content; so does mode 2 on a volume of mode 1 (the
  // smaller mode counts); on a volume of mode 2 it empties the file.
  WriteWholeEntity(volume.get(), "2004/access.log", "FIRST", kAfsModeReadWrite);
  EXPECT_EQ(ReadWholeFile(root + "2004/access.log"), "FIRST line\r\nsecond line\r\n");
  WriteWholeEntity(volume.get(), "2004/access.log", "fir", kAfsModeCreate);
  EXPECT_EQ(ReadWholeFile(root + "2004/access.log"), "firST line\r\nsecond line\r\n");
  // The new mode counts for files opened from now on, although the volume is already open. Without
  // the emptying, "new" would overwrite three bytes and leave "newST line" at the start.
  volume->SetMode(kAfsModeCreate);
  WriteWholeEntity(volume.get(), "2004/access.log", "new", kAfsModeCreate);
  EXPECT_EQ(ReadWholeEntity(volume.get(), "2004/access.log"), "new");

  // Renames stay in the folder.
  volume->Rename("2004/access.log", "2004/old.log");
  EXPECT_TRUE(fs::exists(root + "2004/old.log"));
  EXPECT_FALSE(volume->Exists("2004/access.log"));
  ExpectRaises<EAfs>([&] { volume->Rename("missing.log", "other.log"); },
                     "Unable to rename \"missing.log\" to \"other.log\"");
  volume->Delete("2004/old.log");
  EXPECT_FALSE(fs::exists(root + "2004/old.log"));
  volume->Delete("never-there.log");  // not an error

  // Format empties the folder but keeps it, while DeleteVolume removes the folder too.
  volume->Format();
  EXPECT_TRUE(fs::is_directory(root));
  EXPECT_TRUE(fs::is_empty(root));
  volume->DeleteVolume();
  EXPECT_FALSE(fs::exists(root));
}

// The read mode of the volume caps every mode a file asks for: nothing is made, emptied or
// written, even when the file is opened with the create mode.
TEST(WindowsVolumes, OpenedForReadingNeverCreatesAnything) {
  TTempFolder temp;
  auto missing = WindowsVolumeOn(temp / "absent/", kAfsModeRead);
  ExpectRaises<EAfs>([&] { missing->Open(); }, "Could not open volume.");
  EXPECT_FALSE(fs::exists(temp / "absent"));

  fs::create_directory(temp / "logs");
  WriteWholeFile(temp / "logs/kept.log", "kept");
  auto volume = WindowsVolumeOn(temp / "logs/", kAfsModeRead);
  volume->Open();
  for (uint8_t mode : {kAfsModeRead, kAfsModeReadWrite, kAfsModeCreate}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // The file lies in a missing sub-folder, which a creating open would have to make first. That
    // is why the check after the loop looks for the folder "new" and not for the file.
    auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "new/made.log");
    ExpectRaises<EAfs>([&] { file->OpenWithMode(mode, kAfsShareRead); },
                       "Failed to open file \"" + temp / "logs/new/made.log" + "\".");
    // An existing file opens, but for reading only and without being emptied.
    auto kept = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "kept.log");
    kept->OpenWithMode(mode, kAfsShareRead);
    // Opening with a writing mode succeeds here, so the refusal shows up only at the first write.
    ExpectRaises<EAfs>([&] { kept->Stream()->Write("x", 1); }, "Unable to write");
    kept->Close();
  }
  EXPECT_FALSE(fs::exists(temp / "logs/new"));
  EXPECT_EQ(ReadWholeFile(temp / "logs/kept.log"), "kept");
}

TEST(WindowsVolumes, RefusesNamesThatLeaveItsFolder) {
  TTempFolder temp;
  const std::string root = temp / "volume/";
  // The volume gets the create mode, so a refusal below can come only from the name.
  auto volume = WindowsVolumeOn(root, kAfsModeCreate);
  volume->Open();
  WriteWholeFile(root + "inside.log", "x");
  WriteWholeFile(temp / "outside.log", "secret");
  // The names climb directly, climb after a step down, or start at the root, with either kind of
  // slash. The explicit length 4 keeps the zero byte and the "x" behind it, which a plain literal
  // would lose. "sub/.." leads to the volume's own folder, not above it, and is refused all the
  // same.
  const std::vector<std::string> names = {
      "../outside.log", "..",       "sub/../../outside.log", "/etc/passwd",
      "\\evil",         "..\\evil", std::string("..\0x", 4), "sub/..",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), name);
    ExpectRaises<EAfs>([&] { file->OpenWithMode(kAfsModeReadWrite, kAfsShareRead); },
                       "leads outside the volume");
    // Deleting a missing name is no error, but deleting a name that leads outside is.
    ExpectRaises<EAfs>([&] { volume->Delete(name); }, "leads outside the volume");
    // Rename has to check both of its names, so the bad one is tried as the target and then as the
    // source.
    ExpectRaises<EAfs>([&] { volume->Rename("inside.log", name); }, "leads outside the volume");
    ExpectRaises<EAfs>([&] { volume->Rename(name, "inside2.log"); }, "leads outside the volume");
    // Exists answers false for such a name instead of raising.
    EXPECT_FALSE(volume->Exists(name));
  }
  EXPECT_EQ(ReadWholeFile(temp / "outside.log"), "secret");
  EXPECT_TRUE(fs::exists(root + "inside.log"));
  // This is where "..\evil" would end up if the backslash were taken as a separator and followed.
  EXPECT_FALSE(fs::exists(temp / "evil"));
  // Dots inside a name are only dots.
  WriteWholeEntity(volume.get(), "a..b/..c", "fine");
  EXPECT_EQ(ReadWholeFile(root + "a..b/..c"), "fine");
}

TEST(WindowsVolumes, IteratesFilesAndSubFoldersWithoutFollowingFolderLinks) {
  TTempFolder temp;
  const std::string root = temp / "site/";
  fs::create_directories(root + "2004/deep");
  WriteWholeFile(root + "access.log", "12345");
  WriteWholeFile(root + ".hidden", "h");
  WriteWholeFile(root + "2004/inner.log", "inner");
  fs::create_directory_symlink("..", root + "2004/loop");        // back up the tree
  fs::create_symlink(root + "access.log", root + "linked.log");  // a link is never opened
  auto volume = WindowsVolumeOn(root, kAfsModeRead);
  volume->Open();

  using Entries = std::vector<std::pair<std::string, std::string>>;
  // Hidden files are listed, folder names end with a slash, and linked.log is left out although
  // its target lies inside the folder.
  EXPECT_EQ(Listing(volume.get()), (Entries{{".hidden", "file"},
                                            {"2004/", "folder"},
                                            {"access.log", "file"}}));

  // A folder entity's volume is rooted at the sub-folder and keeps the mode.
  TAfsIterator* iterator = volume->OpenIterator();
  TRef<TAfsEntity> sub;
  for (iterator->First(); iterator->More(); iterator->Next()) {
    // The clone outlives the iterator, so the sub-folder can still be used after CloseIterator.
    if (iterator->Current()->Name() == "2004/") sub.reset(AdvClone(iterator->Current()));
    if (iterator->Current()->Name() == "access.log") {
      TAfsDescriptor* details = iterator->Details();
      EXPECT_EQ(details->Name(), "access.log");
      EXPECT_EQ(details->Size(), 5);
      EXPECT_GT(details->Modified(), 40000.0);  // a date of this century
    }
  }
  volume->CloseIterator(iterator);
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->Volume()->Name(), root + "2004/");
  EXPECT_EQ(sub->Volume()->Mode(), kAfsModeRead);
  // The link "loop" is missing from the sub-folder's listing. Code that walks folders by their
  // listings would otherwise come back to the root again and again.
  EXPECT_EQ(Listing(sub->Volume()), (Entries{{"deep/", "folder"}, {"inner.log", "file"}}));
  EXPECT_EQ(ReadWholeEntity(sub->Volume(), "inner.log"), "inner");

  auto gone = WindowsVolumeOn(temp / "gone/", kAfsModeRead);
  // OpenIterator succeeds on a missing folder and First raises, so the iterator still has to be
  // closed after the failure.
  TAfsIterator* failing = gone->OpenIterator();
  ExpectRaises<EAfs>([&] { failing->First(); }, "(TWindowsIterator.First)");
  gone->CloseIterator(failing);
}

// Links inside the folder, to a folder and to a file outside it: nothing is
// read, written, made, removed or renamed outside through them.
TEST(WindowsVolumes, LinksInsideTheFolderNeverLeadOutside) {
  TTempFolder temp;
  const std::string root = temp / "volume/";
  const std::string outside = temp / "outside/";
  fs::create_directories(root + "real");
  fs::create_directories(outside);
  WriteWholeFile(outside + "secret.log", "secret");
  WriteWholeFile(root + "real/own.log", "own");
  fs::create_directory_symlink(outside, root + "away");
  fs::create_symlink(outside + "secret.log", root + "leak.log");
  ASSERT_EQ(::mkfifo((root + "pipe").c_str(), 0600), 0);  // would block an open
  auto volume = WindowsVolumeOn(root, kAfsModeCreate);
  volume->Open();

  // These are an existing file behind a folder link, a link to a file, a file that would have to
  // be made behind the link, and a pipe. The volume has the create mode, so the mode is not what
  // stops them.
  for (const std::string name : {"away/secret.log", "leak.log", "away/new.log", "pipe"}) {
    SCOPED_TRACE(name);
    for (uint8_t mode : {kAfsModeRead, kAfsModeReadWrite, kAfsModeCreate}) {
      auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), name);
      ExpectRaises<EAfs>([&] { file->OpenWithMode(mode, kAfsShareRead); },
                         "Failed to open file \"" + root + name + "\".");
    }
    EXPECT_FALSE(volume->Exists(name));
  }
  // The link stands in the source path first and in the target path second, so files can be moved
  // neither in nor out through it.
  ExpectRaises<EAfs>([&] { volume->Rename("away/secret.log", "taken.log"); }, "Unable to rename");
  ExpectRaises<EAfs>([&] { volume->Rename("real/own.log", "away/moved.log"); }, "Unable to rename");
  // Deleting through the folder link raises nothing, yet the file outside must survive, as its
  // content below shows.
  volume->Delete("away/secret.log");
  volume->Delete("leak.log");  // the link goes, not the file it leads to

  using Entries = std::vector<std::pair<std::string, std::string>>;
  // The pipe is listed as a file although it cannot be opened and Exists denies it. The link
  // "away" is still on disk but not listed.
  EXPECT_EQ(Listing(volume.get()), (Entries{{"pipe", "file"}, {"real/", "folder"}}));
  EXPECT_EQ(ReadWholeFile(outside + "secret.log"), "secret");
  EXPECT_FALSE(fs::exists(outside + "new.log"));
  EXPECT_FALSE(fs::exists(outside + "moved.log"));
  EXPECT_FALSE(fs::exists(root + "taken.log"));
  EXPECT_TRUE(fs::exists(root + "away"));
  // is_symlink looks at the link itself, whereas exists would follow it to the file outside.
  EXPECT_FALSE(fs::is_symlink(root + "leak.log"));
}

// A sub-folder listed as a folder and then replaced by a link to a folder
// outside: its volume stays bounded by the folder it was found in.
TEST(WindowsVolumes, SubFolderReplacedByALinkLeadsNowhere) {
  TTempFolder temp;
  const std::string root = temp / "volume/";
  fs::create_directories(root + "sub");
  fs::create_directories(temp / "outside");
  WriteWholeFile(temp / "outside/secret.log", "secret");
  auto volume = WindowsVolumeOn(root, kAfsModeReadWrite);
  volume->Open();
  TAfsIterator* iterator = volume->OpenIterator();
  // The sub-folder is the only entry, so the first one must be it. The name check below confirms
  // this.
  iterator->First();
  ASSERT_TRUE(iterator->More());
  TRef<TAfsEntity> sub(AdvClone(iterator->Current()));
  volume->CloseIterator(iterator);
  ASSERT_EQ(sub->Name(), "sub/");

  // This works without a recursive removal because the sub-folder is empty.
  fs::remove(root + "sub");
  fs::create_directory_symlink(temp / "outside", root + "sub");
  TAfsVolume* inner = sub->Volume();
  // The entity was found while "sub" was a real folder, so its volume must check the path again at
  // each use and not rely on the earlier listing.
  EXPECT_FALSE(inner->Exists("secret.log"));
  ExpectRaises<EAfs>([&] { ReadWholeEntity(inner, "secret.log"); }, "Failed to open file");
  ExpectRaises<EAfs>([&] { WriteWholeEntity(inner, "new.log", "x"); }, "Failed to open file");
  TAfsIterator* listing = inner->OpenIterator();
  ExpectRaises<EAfs>([&] { listing->First(); }, "(TWindowsIterator.First)");
  inner->CloseIterator(listing);
  EXPECT_FALSE(fs::exists(temp / "outside/new.log"));
}
