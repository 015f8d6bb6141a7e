#pragma once

// Searches of the local disk: TAdvFileSearch lists the files of a folder (and,
// recursively, of its sub-folders) whose names match a mask; TAdvFileDetailSearch
// also keeps the details of every matching entry; TAdvFileStreamSearch lists
// the named streams of one file (see NamedStreams.h).
//
// Calling order of a folder search: create, SetFolder, set Mask (and
// Recursive, OnMatch), Open, Execute, read Results (or Details), Close.
//
// A recursive search enters every sub-folder, whatever its name: the mask
// selects files (and the entries a detail search keeps), never which folders
// are searched. A symbolic link to a folder is never entered, so a link that
// points back up the tree cannot make a search loop.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/collections/AdvFileDetails.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/volumes/AdvSearches.h"
#include "platform/Files.h"

namespace platform {
class FolderReader;
}

class TAdvFileSearch : public TAdvSearch {
  ADV_CLASS(TAdvFileSearch, TAdvSearch)

  TAdvFileSearch() = default;

  bool Recursive() const { return recursive_; }
  void SetRecursive(bool recursive) { recursive_ = recursive; }
  // The folder searched, with a trailing delimiter.
  const std::string& Folder() const { return folder_; }
  // Stores the folder with a trailing '/' added when it ends with neither
  // delimiter.
  void SetFolder(const std::string& folder);
  // The wildcard mask of FileMaskMatches (ASCII case ignored); "*" by default.
  const std::string& Mask() const { return mask_; }
  void SetMask(const std::string& mask) { mask_ = mask; }
  // The attribute mask of FileFindFirst; kFileAttributesAny (63) by default.
  uint32_t Attributes() const { return attributes_; }
  void SetAttributes(uint32_t attributes) { attributes_ = attributes; }

  // Active := true.
  void Open() override;
  // SearchFolder(Folder), then Active := false (also when it fails).
  void Execute() override;
  void Close() override;
  bool IsActive() const override { return active_; }

  // One entry of `folder` (with its trailing delimiter): "." and ".." are
  // passed over; a file whose name matches the mask is offered to Found as
  // folder + name; a folder is searched, when Recursive is on and it is no
  // symbolic link, as folder + name + "/".
  virtual void FoundEntry(const std::string& folder, const TSearchRec& entry);
  // Every entry of `folder` that Attributes admits, each given to FoundEntry;
  // a folder that cannot be read has none. The folder's search is closed also
  // when an entry fails.
  virtual void SearchFolder(const std::string& folder);

 protected:
  // Whether an entry's name matches the mask.
  bool MaskMatches(const std::string& name) const { return FileMaskMatches(name, mask_); }
  static bool IsDotOrDotDot(const std::string& name) { return name == "." || name == ".."; }

 private:
  bool recursive_ = false;
  std::string folder_;
  std::string mask_ = "*";
  uint32_t attributes_ = kFileAttributesAny;
  std::atomic<bool> active_{false};
};

// A folder search that keeps, in Details, the details of every matching
// entry (files and folders alike, named by their full paths) and nothing in
// Results.
class TAdvFileDetailSearch : public TAdvFileSearch {
  ADV_CLASS(TAdvFileDetailSearch, TAdvFileSearch)

  TAdvFileDetailSearch();

  TAdvFileDetails* Details() const { return details_.get(); }

  // Always true; adds nothing to Results.
  bool Found(const std::string& item) override;
  // Adds the entry's detail when its name matches the mask, then the
  // inherited behaviour.
  void FoundEntry(const std::string& folder, const TSearchRec& entry) override;
  // Also clear Details.
  void Open() override;
  void Close() override;

 private:
  TRef<TAdvFileDetails> details_;
};

// Lists the named streams of one file: Open, then Next until More is false,
// reading StreamName after each Next that answers true; Close.
class TAdvFileStreamSearch : public TAdvObject {
  ADV_CLASS(TAdvFileStreamSearch, TAdvObject)
  ADV_RAISES(EAdvSearch)

  TAdvFileStreamSearch();

  const std::string& FileName() const { return file_name_; }
  void SetFileName(const std::string& file_name) { file_name_ = file_name; }
  const std::string& StreamName() const { return stream_name_; }

  // Opens the file for reading (it must exist) and its streams for listing.
  // Failure: "Unable to search file: '<file>' [<error>]". More := true.
  virtual void Open();
  // Steps to the next entry of the file's streams: true when it is a stream
  // (StreamName is then its name), false for anything else; at the end More
  // becomes false.
  virtual bool Next();
  // More := false; the listing and the file are closed.
  virtual void Close();
  virtual bool More() const { return more_; }

 protected:
  ~TAdvFileStreamSearch() override;

 private:
  std::string file_name_;
  platform::FileHandle file_ = platform::kInvalidFile;
  std::unique_ptr<platform::FolderReader> listing_;
  bool more_ = false;
  std::string stream_name_;
};
