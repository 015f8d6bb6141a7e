/*
 * Turns plain structures and lists into the bytes that older storages hold, so that readers can be
 * tested without real files. Hit records are put together field by field, and the order of the
 * calls is the stored layout. Their joined bytes can go to DayStoreBytes, which cuts them into
 * blocks and has ZlibBlock compress each one. The period and folder lists are written through
 * TTagged, where every Object and Begin needs its End. WriteContainer finally stores any set of
 * such byte strings as named files; the other functions only return strings and share no state.
 */
#include "tests/upgrades/StorageWriters.h"

#include <cstring>
#include <stdexcept>

#include <zlib.h>

#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/Volumes.h"
#include "tests/upgrades/UpgradeWriters.h"

namespace upgrade_writers {

namespace {

// The type of the argument decides how many bytes are written, so changing a field's type in the
// header changes the stored layout.
template <class T>
void PutStorageValue(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));  // little-endian hosts only
  out.append(bytes, sizeof(T));
}

// One byte holds the length, so a text may have at most 255 bytes.
void PutStorageShortText(std::string& out, const std::string& text) {
  out.push_back(static_cast<char>(text.size()));
  out.append(text);
}

// An object whose values a reader must skip: a string, a nested object and
// a real.
void WriteSkippedFolderObject(TTagged& tagged) {
  // The nested object puts one End before the outer one; a reader that stops at the first End
  // would take the real for its own next value.
  tagged.Object("TOldSettings").String("kept").Object("TInner").Integer(3).End().Real(1.5).End();
}

}  // namespace

// Nothing is padded, and the order differs from the order of the struct's members. A hit whose
// texts are all empty takes 49 bytes, as each text still writes its length byte.
std::string Hit40Bytes(const THit40& hit) {
  std::string out;
  PutStorageValue(out, hit.protocol);
  PutStorageValue(out, hit.date_time);
  PutStorageShortText(out, hit.source);
  PutStorageValue(out, hit.source_address);
  PutStorageValue(out, hit.source_port);
  PutStorageShortText(out, hit.destination);
  PutStorageValue(out, hit.destination_address);
  PutStorageValue(out, hit.destination_port);
  for (const std::string* text : {&hit.resource, &hit.query, &hit.agent, &hit.referrer, &hit.category}) {
    PutStorageShortText(out, *text);
  }
  PutStorageValue(out, hit.bytes_in);
  PutStorageValue(out, hit.bytes_out);
  PutStorageValue(out, hit.duration);
  PutStorageValue(out, hit.status);
  PutStorageValue(out, hit.content_offset);
  return out;
}

// Differs from the 4.0 record by having no source port, referrer or content offset. That is 2 + 1
// + 8 bytes less, so 38 with empty texts.
std::string HitGen1Bytes(const THitGen1& hit) {
  std::string out;
  PutStorageValue(out, hit.protocol);
  PutStorageValue(out, hit.date_time);
  PutStorageShortText(out, hit.source);
  PutStorageValue(out, hit.source_address);
  PutStorageShortText(out, hit.destination);
  PutStorageValue(out, hit.destination_address);
  PutStorageValue(out, hit.destination_port);
  for (const std::string* text : {&hit.resource, &hit.query, &hit.agent, &hit.category}) {
    PutStorageShortText(out, *text);
  }
  PutStorageValue(out, hit.first_bytes);
  PutStorageValue(out, hit.second_bytes);
  PutStorageValue(out, hit.duration);
  PutStorageValue(out, hit.status);
  return out;
}

std::string ZlibBlock(const std::string& plain) {
  std::string stream(compressBound(plain.size()), '\0');
  // Tells compress the room in the buffer and returns the length really used, to which the buffer
  // is then cut.
  uLongf length = stream.size();
  if (compress(reinterpret_cast<Bytef*>(stream.data()), &length,
               reinterpret_cast<const Bytef*>(plain.data()), plain.size()) != Z_OK) {
    throw std::runtime_error("compress failed");
  }
  stream.resize(length);
  std::string out;
  // The compressed length, not the plain one; the cast fixes it at four bytes.
  PutStorageValue(out, static_cast<int32_t>(length));
  return out + stream;
}

std::string DayStoreBytes(int32_t version, const std::string& plain, std::size_t block) {
  std::string out;
  PutStorageValue(out, version);
  // Blocks are cut by size alone, so a record may begin in one and end in the next. 150000 bytes
  // at 65536 give two full blocks and one of 18928. Empty input leaves just the version word, and
  // `block` must be above 0 for the loop to advance.
  for (std::size_t at = 0; at < plain.size(); at += block) out += ZlibBlock(plain.substr(at, block));
  return out;
}

// The texts go into CDATA unescaped, so they must not contain its closing mark.
std::string StorageHeader(int32_t version, const std::string& product, const std::string& loader) {
  return "<object name=\"Storage\" classname=\"TStorage\">\n"
         "  <integer name=\"Version\">" + std::to_string(version) + "</integer>\n"
         "  <string name=\"Product\"><![CDATA[" + product + "]]></string>\n"
         "  <string name=\"Loader\"><![CDATA[" + loader + "]]></string>\n"
         "</object>\n";
}

std::string PeriodsBytes(const std::vector<int32_t>& days) {
  TTagged tagged;
  tagged.Object("TPeriods");
  for (int32_t day : days) {
    tagged.Begin().Object("TPeriod").Integer(day).Integer64(0).Integer(0).End().End();
  }
  return tagged.End().Bytes();
}

std::string FoldersBytes(const std::vector<TFolderFiles>& folders) {
  TTagged tagged;
  // A single Begin encloses all folders, whereas each file and each period has one of its own.
  // Hence the two End calls in the return: one for this list, one for TFolders.
  tagged.Object("TFolders").Begin();
  for (const TFolderFiles& folder : folders) {
    tagged.Object("TFolder").String(folder.location).Boolean(true).Real(2.0);
    WriteSkippedFolderObject(tagged);
    WriteSkippedFolderObject(tagged);
    tagged.Object("TFiles");
    for (const auto& [path, hits] : folder.files) {
      tagged.Begin().Object("TFile").String(path).Boolean(false).Real(3.0);
      WriteSkippedFolderObject(tagged);
      WriteSkippedFolderObject(tagged);
      tagged.Integer(hits).End().End();
    }
    tagged.End().Boolean(true).Boolean(false).Boolean(true).String("*.log").End();
  }
  return tagged.End().End().Bytes();
}

void WriteContainer(const std::string& path, const std::map<std::string, std::string>& files) {
  // Small pages keep the fixtures and seeds small; readers take the page
  // size from the container's header.
  TRef<TVirtualVolume> volume = TVirtualVolume::CreateNamed(path);
  // The page size and mode are set before Open, which creates the container with them.
  volume->SetAllocation(1024);
  volume->SetMode(kAfsModeCreate);
  volume->Open();
  // The map is walked in name order, so the same files are created in the same sequence on each
  // run.
  for (const auto& [name, bytes] : files) {
    auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), name);
    file->OpenWithMode(kAfsModeCreate, kAfsShareExclusive);
    // A file with no bytes is still created, just left empty.
    if (!bytes.empty()) file->Stream()->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file->Close();
  }
  volume->Close();
}

}  // namespace upgrade_writers
