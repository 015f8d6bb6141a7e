#pragma once

// A folder on an FTP server as a volume of the abstract file system.
//
// The volume's Name is a location (see AdvTCPs.h): Open connects to its
// server and makes its path the current folder; file names are relative to
// that folder. One volume is one server session with at most one open file;
// the handle of an open file is the TAdvFTPRemoteFile itself, accepted back
// only while it is in OpenFiles.
//
// The Name holds the password of the location, and so do the Names of the
// volumes that the iterator makes for sub-folders: show them through
// RedactURL only.
//
// Threads: one thread at a time.

#include <cstdint>
#include <string>

#include "foundation/collections/AdvFileDetails.h"
#include "foundation/collections/AdvIntegerLists.h"
#include "foundation/net/AdvFTPs.h"
#include "foundation/volumes/AfsEntities.h"

class TFTPVolume : public TAfsVolume {
  ADV_CLASS(TFTPVolume, TAfsVolume)

  TFTPVolume() = default;

  // The session and the open files; none while closed.
  TAdvFTP* Ftp() const { return ftp_.get(); }
  TAdvIntegerList* OpenFiles() const { return open_files_.get(); }
  bool Opened() const { return opened_; }

  // Connects (binary transfers) and changes into the location's path ("/"
  // when it has none); a second Open does nothing. Any failure: "Open" with
  // the failure's message, and the volume stays closed.
  void Open() override;
  // Disconnects and drops the open files (abandoning their transfers).
  void Close() override;
  // "Not valid for this Volume".
  void Format() override;
  void DeleteVolume() override {}
  // TAdvTCP::CanConnect.
  bool VolumeExists() override;
  int32_t GetAllocation() override { return 0; }
  std::string GetDelimiter() override { return "/"; }

  // Mode 0 reads, 1 writes (replacing the file); 2 (reading and writing) is
  // refused by the server session. "Open" "Already have an existing file open
  // on this FTP session." while a file is open.
  TAfsHandle OpenFile(const std::string& name, uint8_t mode, uint8_t share) override;
  // Exactly `count` bytes; a failed transfer raises EAfs ("Read").
  void Read(TAfsHandle handle, void* buffer, int32_t count) override;
  void Write(TAfsHandle handle, const void* buffer, int32_t count) override;
  // Takes the file out of OpenFiles, then closes it (an upload is completed
  // and its failure raised).
  void CloseFile(TAfsHandle handle) override;
  // The listed modified time.
  double GetFileModified(TAfsHandle handle) override;
  // "Not available with FTP.".
  void SetFileModified(TAfsHandle handle, double modified) override;
  int64_t GetFileSize(TAfsHandle handle) override;
  int64_t GetFilePosition(TAfsHandle handle) override;
  void SetPosition(TAfsHandle handle, int64_t position) override;

  bool Exists(const std::string& name) override;
  void Rename(const std::string& old_name, const std::string& new_name) override;
  void Delete(const std::string& name) override;

  // A TFTPIterator over the current folder; CloseIterator frees it.
  TAfsIterator* OpenIterator() override;
  void CloseIterator(TAfsIterator* iterator) override;

 protected:
  ~TFTPVolume() override;

 private:
  // The open file of a handle; "Invalid file handle specified." for any
  // other value (which is never dereferenced).
  TAdvFTPRemoteFile& FileOf(const char* method, TAfsHandle handle) const;
  // The session; "The FTP volume is not open." while closed.
  TAdvFTP& Session(const char* method) const;

  TRef<TAdvFTP> ftp_;
  TRef<TAdvIntegerList> open_files_;
  bool opened_ = false;
};

// Walks the entries of the volume's current folder, as listed at First.
// Current is a file entity on the volume, or for a folder a folder entity
// named with a trailing '/' on a new (closed) volume whose Name is the
// volume's Name with that folder appended.
class TFTPIterator : public TAfsIterator {
  ADV_CLASS(TFTPIterator, TAfsIterator)

  TFTPIterator();

  // The listed entries.
  TAdvFileDetails* FileDetails() const { return details_.get(); }

  // Lists the folder; any failure: "First" with its message.
  void First() override;
  void Next() override;
  bool More() const override { return more_; }
  TAfsEntity* Current() override;
  // Name, size and modified time of the entry.
  TAfsDescriptor* Details() override;

 private:
  TAdvFileDetail& Entry(const char* method) const;

  TRef<TAfsFolder> folder_;
  TRef<TAfsFile> file_;
  TRef<TAdvFileDetails> details_;
  int32_t index_ = 0;
  bool more_ = false;
};
