#pragma once

// A zip archive as a read-only volume of the abstract file system: each entry
// is a file named as the archive records it (matched case-sensitively).
//
// Open reads the archive's central directory, found through the end record
// at the end of the file (and the Zip64 end record when a locator precedes
// it), so archives whose entries carry data descriptors, Zip64 sizes and
// offsets, or a digital signature open like any other. Entries are read by
// their method, stored (0) or deflated (8); the sizes and CRC-32 are those of
// the central directory, and an entry read to its end whose CRC-32 differs
// raises "CRC error". No entry yields more bytes than its recorded size, and
// its compressed data is read only from its recorded extent.
//
// Names of entries are data: the volume never turns them into paths.
//
// Failures raise EAfs: a file that is no archive or whose directory is damaged
// "Invalid signature while reading directory structure." (or, for a record of
// another kind where an entry should be, "Digital signature", "Zip64" or
// "Zip64 locator"); a Zip64 locator that leads to no Zip64 end record "Zip64
// locator"; a local header that is not where the directory says "Local
// header signature mismatch".
//
// Threads: one thread at a time; an open entry has its own file handle.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "foundation/collections/AdvLists.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/ZipFiles.h"

class TZDecompressionStream;
class TZipWindow;

// An open entry: its own file on the archive, the window over its compressed
// bytes and the inflater over that window. The sizes, CRC-32 and flags are
// those of its central header (a local header may defer them to a data
// descriptor); the method, name and DOS time are its local header's.
class TZipFile : public TLocalFileHeader {
  ADV_CLASS(TZipFile, TLocalFileHeader)

  TZipFile();

  int64_t LocalHeaderOffset() const { return local_header_offset_; }
  // The entry's central header (shared with the volume's Entries).
  const TCentralFileHeader* Entry() const { return entry_.get(); }
  // Plain bytes delivered since the start of the entry.
  int64_t Position() const { return produced_; }

  // Opens the archive `path` for this entry and stands at its first byte.
  // Methods other than 0 and 8: "Unsupported compression method <n>";
  // encrypted entries: "Encrypted entries are not supported".
  void OpenEntry(const std::string& path, TCentralFileHeader* entry);
  // Back to the first byte: the local header read again, decoding restarted.
  void Rewind();
  // Exactly `count` plain bytes; past the entry's size "Read past end of
  // file."; at the end of the entry the CRC-32 is checked ("CRC error").
  void ReadData(void* buffer, int32_t count);
  // Reads and drops plain bytes up to `target` (rewinding first when it lies
  // behind).
  void SeekData(int64_t target);

 protected:
  ~TZipFile() override;

 private:
  TRef<TAdvFile> file_;
  TRef<TZipWindow> window_;
  TRef<TZDecompressionStream> inflater_;
  TRef<TCentralFileHeader> entry_;
  int64_t local_header_offset_ = 0;
  int64_t produced_ = 0;
  uint32_t crc_ = 0;
};

class TZipVolume : public TAfsVolume {
  ADV_CLASS(TZipVolume, TAfsVolume)

  TZipVolume();
  static TRef<TZipVolume> CreateNamed(const std::string& path);

  TAdvFile* File() const { return file_.get(); }
  // The central directory's entries (TCentralFileHeader), in its order.
  TAdvList* Entries() const { return entries_.get(); }
  TCentralFileHeader* GetEntry(int32_t index) const {
    return static_cast<TCentralFileHeader*>(entries_->GetObject(index));
  }
  // The last entry named `name` (case-sensitive), or none. Borrowed.
  TCentralFileHeader* FindEntry(const std::string& name) const;

  // Opens the archive for reading and reads its directory. On failure the
  // volume stays closed.
  void Open() override;
  // "Not supported".
  void Format() override;
  // Clears Entries and closes the archive.
  void Close() override;
  // "Not supported" (method "Delete").
  void DeleteVolume() override;
  bool VolumeExists() override;

  // The last entry of that name as a TZipFile; none: "File not found". The
  // mode and share are not used (the volume only reads).
  TAfsHandle OpenFile(const std::string& name, uint8_t mode, uint8_t share) override;
  void Read(TAfsHandle handle, void* buffer, int32_t count) override;
  // "Not supported".
  void Write(TAfsHandle handle, const void* buffer, int32_t count) override;
  void CloseFile(TAfsHandle handle) override;
  // The entry's DOS time and date as a date-time.
  double GetFileModified(TAfsHandle handle) override;
  // "Not supported".
  void SetFileModified(TAfsHandle handle, double modified) override;
  // The uncompressed size.
  int64_t GetFileSize(TAfsHandle handle) override;
  int64_t GetFilePosition(TAfsHandle handle) override;
  // Nothing when the volume no longer has an entry of the handle's name;
  // otherwise a target behind the position rewinds the entry, and the bytes
  // up to the target are decoded and dropped.
  void SetPosition(TAfsHandle handle, int64_t position) override;

  bool Exists(const std::string& name) override { return FindEntry(name) != nullptr; }
  // "Not supported".
  void Rename(const std::string& old_name, const std::string& new_name) override;
  void Delete(const std::string& name) override;

  // A TZipIterator over Entries; CloseIterator frees it.
  TAfsIterator* OpenIterator() override;
  void CloseIterator(TAfsIterator* iterator) override;

 protected:
  ~TZipVolume() override;

 private:
  // Reads the directory into Entries (ZipVolumes_Directory.cpp).
  void ReadDirectory();

  TRef<TAdvFile> file_;
  TRef<TAdvList> entries_;
  // Name to the index of the last entry of that name.
  std::unordered_map<std::string, int32_t> names_;
};

// Walks the entries of a zip volume in the directory's order.
class TZipIterator : public TAfsIterator {
  ADV_CLASS(TZipIterator, TAfsIterator)

  TZipIterator();

  // The volume's entries; not owned (the volume must stay open).
  void SetEntries(TAdvList* entries) { entries_ = entries; }

  void First() override;
  void Next() override { ++index_; }
  bool More() const override { return entries_ && index_ < entries_->Count(); }
  // A file entity named after the entry; borrowed, changes with every Next.
  TAfsEntity* Current() override;
  // Name, uncompressed size and the central header's DOS time as a date-time.
  TAfsDescriptor* Details() override;

 private:
  const TCentralFileHeader& Entry() const;

  TRef<TAfsFile> file_;
  TAdvList* entries_ = nullptr;
  int32_t index_ = 0;
};
