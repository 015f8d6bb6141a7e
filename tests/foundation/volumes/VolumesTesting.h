#pragma once

// Helpers of the volume tests: a fresh folder per test, whole-file reads and
// writes, byte edits of a container, and builders of the stored layout that
// do not use the code under test.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/documents/AdvRegistries.h"
#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/ReportViewers.h"
#include "tests/foundation/support/FileTesting.h"

namespace volumes_testing {

// The shared test folder and file reader: one entity whatever else a
// unity batch brings in under these names.
using support_testing::ReadWholeFile;
using support_testing::TTempFolder;

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Overwrites bytes of a file in place.
inline void PatchFile(const std::string& path, int64_t offset, const std::string& bytes) {
  std::string content = ReadWholeFile(path);
  ASSERT_LE(offset + static_cast<int64_t>(bytes.size()), static_cast<int64_t>(content.size()));
  content.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
  WriteWholeFile(path, content);
}

inline std::string Int32(int32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
  return bytes;
}

inline std::string Int64(int64_t value) {
  std::string bytes(8, '\0');
  for (int i = 0; i < 8; ++i)
    bytes[i] = static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
  return bytes;
}

inline std::string Real(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  return Int64(static_cast<int64_t>(bits));
}

// The container layout, written out from the format description.
inline std::string Header(int32_t page_size) {
  return std::string("\x04QVFS", 5) + Int32(1) + Int32(page_size);
}

// Offset of page n's record in a container at base 0.
inline int64_t PageAt(int32_t page_size, int32_t page) {
  return 13 + int64_t{page} * (page_size + 8);
}

// One page record: the links, then the data padded with zeros to P.
inline std::string PageRecord(int32_t page_size, int32_t next, int32_t previous,
                              const std::string& data = {}) {
  std::string record = Int32(next) + Int32(previous) + data;
  record.resize(static_cast<std::size_t>(page_size) + 8, '\0');
  return record;
}

// One directory entry.
inline std::string Entry(const std::string& name, int32_t page, int64_t size, int32_t tail) {
  return "\x03" + Int32(static_cast<int32_t>(name.size())) + name + "\x02" + Int32(page) + "\x0b" +
         Int64(size) + "\x02" + Int32(tail);
}

// The directory stream holding `entries` (already in table order).
inline std::string Directory(int32_t count, const std::string& entries) {
  return "\x07\x13TVirtualDescriptors\x08\x04" + Real(0.85) + "\x02" + Int32(count) + entries +
         "\x09";
}

// A file of a volume written whole through an entity, and read back whole.
inline void WriteWholeEntity(TAfsVolume* volume, const std::string& name, const std::string& bytes,
                             uint8_t mode = kAfsModeCreate) {
  auto file = TAfsEntity::CreateOn<TAfsFile>(volume, name);
  file->OpenWithMode(mode, kAfsShareRead);
  file->Stream()->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  file->Close();
}

inline std::string ReadWholeEntity(TAfsVolume* volume, const std::string& name) {
  auto file = TAfsEntity::CreateOn<TAfsFile>(volume, name);
  file->OpenWithMode(kAfsModeRead, kAfsShareRead);
  std::string bytes(static_cast<std::size_t>(file->Stream()->GetSize()), '\0');
  file->Stream()->Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  file->Close();
  return bytes;
}

// The names a volume's iterator yields, in its order.
inline std::vector<std::string> EntityNames(TAfsVolume* volume) {
  std::vector<std::string> names;
  TAfsIterator* iterator = volume->OpenIterator();
  for (iterator->First(); iterator->More(); iterator->Next()) {
    names.push_back(iterator->Current()->Name());
  }
  volume->CloseIterator(iterator);
  return names;
}

// Runs `action`, which must raise an exception of class E whose text holds
// `fragment`.
template <class E, class F>
void ExpectRaises(F&& action, const std::string& fragment) {
  try {
    action();
    ADD_FAILURE() << "nothing raised; expected \"" << fragment << "\"";
  } catch (const E& e) {
    EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
  }
}

// Registers `library` as the report viewer in the settings of the
// HKEY_CLASSES_ROOT keys (ReportViewers.h); the stub is looked for beside it.
inline void RegisterReportViewer(const std::string& library) {
  auto registry = MakeRef<TAdvRegistry>();
  registry->SetRootKey(kHKeyClassesRoot);
  registry->SetWriting(true);
  std::string identifier = "{5D2E8C31-7A44-4B0C-9E21-3F6A0B7C1D42}";
  registry->SetKey(std::string(kReportViewerProgId) + "\\CLSID");
  registry->Field("").DefineString(identifier);
  registry->SetKey("CLSID\\" + identifier + "\\InProcServer32");
  std::string path = library;
  registry->Field("").DefineString(path);
}

}  // namespace volumes_testing
