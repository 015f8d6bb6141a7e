#pragma once

// The named streams of one host file as a volume of the abstract file system:
// each stream is a file of the volume, and the empty name is the host file
// itself. The streams are kept as NamedStreams.h lays them out.
//
// Name is the host file's path. Host is open while the volume is. Modes of
// the volume: 0 read, 1 read-write (the host made when missing), 2 the host
// made anew (emptied, its streams dropped). Files of the volume open with 0
// read, 1 and 2 read-write (made when missing), and mode 2 then empties the
// file; sharing is not used. The handle of an open file is its TStreamFile.
//
// Threads: no locks; each open file is its own handle and belongs to one
// thread at a time.

#include <cstdint>
#include <string>

#include "foundation/streams/AdvFiles.h"
#include "foundation/volumes/AfsEntities.h"

class TAdvFileStreamSearch;

// A file of a stream volume; its errors raise EAfs (the reason ends with
// ": '<path>'").
class TStreamFile : public TAdvFile {
  ADV_CLASS(TStreamFile, TAdvFile)

  TStreamFile() = default;

  [[noreturn]] void Error(const std::string& method, const std::string& message) const override;

 protected:
  ~TStreamFile() override = default;
};

class TStreamVolume : public TAfsVolume {
  ADV_CLASS(TStreamVolume, TAfsVolume)

  TStreamVolume() = default;
  static TRef<TStreamVolume> CreateNamed(const std::string& host);

  // The host file while the volume is open; none otherwise.
  TStreamFile* Host() const { return host_.get(); }

  // The allocation unit of the file system that holds the host.
  int32_t GetAllocation() override;
  // Opens the host by the volume's mode (see above).
  void Open() override;
  // Opens the host anew, emptied and without streams.
  void Format() override;
  // Closes the host.
  void Close() override;
  // Deletes the host and its streams.
  void DeleteVolume() override;
  bool VolumeExists() override;

  // A stream name that cannot name a stream: "Invalid stream name
  // \"<name>\".". Opening in mode 1 or 2 makes the host (when missing) and
  // the folder of its streams.
  TAfsHandle OpenFile(const std::string& name, uint8_t mode, uint8_t share) override;
  void Read(TAfsHandle handle, void* buffer, int32_t count) override;
  void Write(TAfsHandle handle, const void* buffer, int32_t count) override;
  // Closes and frees the file.
  void CloseFile(TAfsHandle handle) override;
  // -1: the volume does not report file times.
  double GetFileModified(TAfsHandle /*handle*/) override { return -1; }
  void SetFileModified(TAfsHandle /*handle*/, double /*modified*/) override {}
  int64_t GetFileSize(TAfsHandle handle) override;
  int64_t GetFilePosition(TAfsHandle handle) override;
  void SetPosition(TAfsHandle handle, int64_t position) override;

  // Whether the stream can be opened for reading; false for an invalid name.
  bool Exists(const std::string& name) override;
  // Renames a stream of the host; neither name may be empty. An existing
  // stream of the new name is not replaced. Failure: "Unable to rename
  // \"<old>\" to \"<new>\" [...]".
  void Rename(const std::string& old_name, const std::string& new_name) override;
  // Deletes the stream (a stream that is not there is not an error); the
  // empty name deletes the host with all its streams.
  void Delete(const std::string& name) override;

  // A TStreamIterator over the host's streams; CloseIterator frees it.
  TAfsIterator* OpenIterator() override;
  void CloseIterator(TAfsIterator* iterator) override;

 protected:
  ~TStreamVolume() override;

 private:
  // The path of a stream, after checking its name (raising from `method`).
  std::string StreamPath(const char* method, const std::string& name) const;
  // Opens the host with a file mode of TAdvFile.
  void OpenHost(int32_t file_mode);
  // Removes the folder of the host's streams.
  void DropStreams();

  TRef<TStreamFile> host_;
};

// Walks the streams of a volume's host (the named ones; the main stream is
// not listed). Current is a file entity named after the stream.
class TStreamIterator : public TAfsIterator {
  ADV_CLASS(TStreamIterator, TAfsIterator)

  TStreamIterator();

  // Binds the entities, opens the search on the host and moves to the first
  // stream. A host that cannot be read raises the search's error.
  void First() override;
  // Moves to the next stream; at the end the search is closed.
  void Next() override;
  bool More() const override;
  // Borrowed; changes with every Next.
  TAfsEntity* Current() override;

 protected:
  ~TStreamIterator() override;

 private:
  void Advance();

  TRef<TAfsFile> file_;
  TRef<TAfsFolder> folder_;
  TRef<TAdvFileStreamSearch> search_;
};
