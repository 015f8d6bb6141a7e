/*
 * Checks the volume that treats a host file and its named streams as one store. The empty name
 * stands for the host's own content, and other names are files in a hidden folder beside it. The
 * tests write and read through the volume with the shared entity helpers, then look at the disk
 * directly to see where the data went. The mode set before Open decides whether an existing store
 * is kept or made anew.
 */
#include "foundation/volumes/StreamVolumes.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/NamedStreams.h"
#include "foundation/volumes/Volumes.h"
#include "tests/foundation/volumes/VolumesTesting.h"

using namespace volumes_testing;
namespace fs = std::filesystem;

namespace {

// The volume comes back closed with its mode set; the host file need not exist yet.
TRef<TStreamVolume> VolumeOn(const std::string& host, uint8_t mode) {
  auto volume = TStreamVolume::CreateNamed(host);
  volume->SetMode(mode);
  return volume;
}

// Sorted, because the tests should not depend on the order in which the folder lists its files.
std::vector<std::string> StreamNames(TAfsVolume* volume) {
  std::vector<std::string> names = EntityNames(volume);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(StreamVolumes, KeepsNamedStreamsBesideTheHostFile) {
  TTempFolder temp;
  const std::string host = temp / "2004.Storage";
  auto volume = VolumeOn(host, kAfsModeCreate);
  volume->Open();
  EXPECT_TRUE(volume->VolumeExists());
  EXPECT_GT(volume->GetAllocation(), 0);
  WriteWholeEntity(volume.get(), "", "<header/>");  // the main stream
  WriteWholeEntity(volume.get(), "_Periods", "periods");
  WriteWholeEntity(volume.get(), "+38000", "day store");
  // This mode writes over the start of the stream and does not cut it: three letters replace
  // "day", and the reader below gets "DAY store".
  WriteWholeEntity(volume.get(), "+38000", "DAY", kAfsModeReadWrite);  // content kept
  volume->Close();

  EXPECT_EQ(ReadWholeFile(host), "<header/>");
  EXPECT_EQ(NamedStreamFolder(host), temp / ".2004.Storage.streams/");
  EXPECT_EQ(ReadWholeFile(temp / ".2004.Storage.streams/_Periods"), "periods");

  auto reader = VolumeOn(host, kAfsModeRead);
  reader->Open();
  EXPECT_EQ(ReadWholeEntity(reader.get(), ""), "<header/>");
  EXPECT_EQ(ReadWholeEntity(reader.get(), "+38000"), "DAY store");
  EXPECT_TRUE(reader->Exists("_Periods"));
  // The main stream exists under the empty name but is not listed by the iterator, as the names
  // below show.
  EXPECT_TRUE(reader->Exists(""));
  EXPECT_FALSE(reader->Exists("_Lockfile"));
  EXPECT_EQ(StreamNames(reader.get()), (std::vector<std::string>{"+38000", "_Periods"}));

  // A file object made on the volume reads the stream by position. "periods" has 7 bytes. No
  // modification time is given for a stream, which shows as -1.
  auto file = TAfsEntity::CreateOn<TAfsFile>(reader.get(), "_Periods");
  file->OpenWithMode(kAfsModeRead, kAfsShareRead);
  EXPECT_EQ(file->Stream()->GetSize(), 7);
  file->Stream()->SetPosition(3);
  EXPECT_EQ(file->Stream()->GetPosition(), 3);
  EXPECT_EQ(file->GetModified(), -1);
  file->Close();
  ExpectRaises<EAfs>([&] { ReadWholeEntity(reader.get(), "_Missing"); }, "Unable to open file");
  reader->Close();
}

TEST(StreamVolumes, RenameDeleteAndFormatWorkOnTheHostsStreams) {
  TTempFolder temp;
  const std::string host = temp / "store.dat";
  auto volume = VolumeOn(host, kAfsModeReadWrite);
  volume->Open();
  WriteWholeEntity(volume.get(), "a", "alpha");
  WriteWholeEntity(volume.get(), "b", "beta");

  volume->Rename("a", "c");  // joined with the host's streams, not the working folder
  EXPECT_EQ(StreamNames(volume.get()), (std::vector<std::string>{"b", "c"}));
  EXPECT_FALSE(fs::exists("c"));
  // Renaming does not replace a stream that exists, and the main stream cannot be renamed at all.
  ExpectRaises<EAfs>([&] { volume->Rename("b", "c"); }, "Unable to rename \"b\" to \"c\"");
  ExpectRaises<EAfs>([&] { volume->Rename("", "d"); }, "Invalid stream name");
  volume->Delete("b");
  volume->Delete("b");  // already gone: not an error
  EXPECT_EQ(StreamNames(volume.get()), (std::vector<std::string>{"c"}));

  // Format works on the open volume and leaves it usable: the host is empty, the streams are gone,
  // and a new one can be written at once.
  volume->Format();  // the host made anew drops every stream
  EXPECT_TRUE(StreamNames(volume.get()).empty());
  EXPECT_EQ(ReadWholeFile(host), "");
  WriteWholeEntity(volume.get(), "e", "echo");
  volume->Close();

  // Opening in mode 2 makes the host anew as well.
  auto again = VolumeOn(host, kAfsModeCreate);
  again->Open();
  EXPECT_FALSE(again->Exists("e"));
  WriteWholeEntity(again.get(), "f", "foxtrot");
  // Deletes the store while it is open, the host file together with its stream folder.
  again->DeleteVolume();
  EXPECT_FALSE(fs::exists(host));
  EXPECT_FALSE(fs::exists(NamedStreamFolder(host)));
  EXPECT_FALSE(again->VolumeExists());
}

TEST(StreamVolumes, RefusesNamesThatCannotNameAStream) {
  TTempFolder temp;
  auto volume = VolumeOn(temp / "host", kAfsModeReadWrite);
  volume->Open();
  WriteWholeEntity(volume.get(), "ok", "x");
  // Separators of both kinds, the colon, the dot names and a zero byte are refused. The last name
  // needs its length, or the string would end at the zero and become the valid name "a".
  for (const std::string& name :
       {std::string("../escape"), std::string("a/b"), std::string("a\\b"), std::string("x:$DATA"),
        std::string(".."), std::string("."), std::string("a\0b", 3)}) {
    SCOPED_TRACE(name);
    auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), name);
    ExpectRaises<EAfs>([&] { file->OpenWithMode(kAfsModeCreate, kAfsShareRead); },
                       "Invalid stream name");
    ExpectRaises<EAfs>([&] { volume->Delete(name); }, "Invalid stream name");
    // Only the new name is bad here, so "ok" has to survive every refused rename; the list at the
    // end confirms it.
    ExpectRaises<EAfs>([&] { volume->Rename("ok", name); }, "Invalid stream name");
    // Asking whether such a name exists is answered with no, where the other calls raise.
    EXPECT_FALSE(volume->Exists(name));
  }
  // One level above the stream folder is the folder of the host, so this is where "../escape"
  // would have landed.
  EXPECT_FALSE(fs::exists(temp / "escape"));
  EXPECT_EQ(StreamNames(volume.get()), (std::vector<std::string>{"ok"}));
}

TEST(StreamVolumes, IteratorOfAHostWithoutStreamsYieldsNothing) {
  TTempFolder temp;
  WriteWholeFile(temp / "plain.log", "no streams here");
  auto volume = VolumeOn(temp / "plain.log", kAfsModeRead);
  volume->Open();
  // The host has no stream folder, and the iterator takes that as an empty list, not as an error.
  TAfsIterator* iterator = volume->OpenIterator();
  iterator->First();
  EXPECT_FALSE(iterator->More());
  volume->CloseIterator(iterator);

  // A file of the volume written without the volume open makes host and
  // folder, as writing a named stream makes its file.
  auto loose = VolumeOn(temp / "new.dat", kAfsModeReadWrite);
  WriteWholeEntity(loose.get(), "s", "stream");
  EXPECT_TRUE(fs::exists(temp / "new.dat"));
  EXPECT_EQ(ReadWholeEntity(loose.get(), "s"), "stream");
}

TEST(StreamVolumes, NamedStreamStorageIsAStreamVolume) {
  TTempFolder temp;
  // Built without a name, which is set afterwards. One object then serves both ways: the mode is
  // changed between Close and the next Open, and the second Open in read mode keeps the content.
  auto storage = MakeRef<TNTFSVolume>();
  storage->SetName(temp / "web.Storage");
  storage->SetMode(kAfsModeCreate);
  storage->Open();
  WriteWholeEntity(storage.get(), "", "<storage/>");
  WriteWholeEntity(storage.get(), "_Inputs", "inputs");
  storage->Close();
  storage->SetMode(kAfsModeRead);
  storage->Open();
  EXPECT_EQ(ReadWholeEntity(storage.get(), "_Inputs"), "inputs");
  EXPECT_EQ(ReadWholeEntity(storage.get(), ""), "<storage/>");
  EXPECT_EQ(StreamNames(storage.get()), (std::vector<std::string>{"_Inputs"}));
  storage->Close();
}
