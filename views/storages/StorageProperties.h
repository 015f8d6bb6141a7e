#pragma once

// What the storage properties show of a storage and what they change of its
// file, Qt-free: the facts, the move to a new name (a rename, a copy and
// delete across file systems, a change of letter case alone included) and
// the read-only state, which is the file's write permission.

#include <cstdint>
#include <functional>
#include <string>

class TStorage;

struct TStorageFacts {
  std::string created;   // the product that created the storage
  std::string contains;  // "3 files, 1 folder"
  std::string size;      // the stored bytes in the size unit
  std::string hits;
  std::string days;      // the periods' description
  std::string type;      // the volume kind's name
};

TStorageFacts StorageFactsFor(const TStorage& storage, int32_t size_unit, int32_t hits_format);

// Moves the storage file from `from` to `to`; empty on success, else the
// message to show, naming the new file and the system's reason. An existing
// file at `to` is never replaced. A copy to another file system tells
// `progress` the bytes copied of the whole after each block; its false
// stops the move, which then leaves the file where it was.
using TStorageMoveProgress = std::function<bool(int64_t copied, int64_t total)>;
std::string MoveStorageFile(const std::string& from, const std::string& to,
                            const TStorageMoveProgress& progress = {});
// The move copies the file: `to`'s folder is on another file system than
// `from` (a folder that cannot be looked at counts as the same: the move
// then fails at once).
bool StorageMoveCopies(const std::string& from, const std::string& to);

// The file takes no writes (no write permission for its owner); false also
// for a file that cannot be read.
bool StorageFileReadOnly(const std::string& path);
// Takes every write permission away, or gives the owner's back; the other
// permission bits stay as they were. False when the system refused.
bool SetStorageFileReadOnly(const std::string& path, bool read_only);
