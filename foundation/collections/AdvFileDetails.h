#pragma once

// TAdvFileDetail, what the system keeps of one file or folder (its path as the
// name, size, last write time and attributes), and TAdvFileDetails, an owning
// list of them that orders folders before files, then by path ignoring case.
//
// Stored form of a detail: "Name" (String), "Size" (Integer64), "Modified"
// (Real, a date-time), "Attributes" (Integer, unsigned).

#include <cstdint>
#include <string_view>

#include "foundation/collections/AdvNamedLists.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvFileSupport.h"

class TAdvFileDetail : public TAdvNamed {
  ADV_CLASS(TAdvFileDetail, TAdvNamed)

  static constexpr uint32_t kFolderAttribute = 0x10;

  TAdvFileDetail() = default;

  int64_t Size() const { return size_; }
  void SetSize(int64_t size) { size_ = size; }
  TDateTime Modified() const { return modified_; }
  void SetModified(TDateTime modified) { modified_ = modified; }
  uint32_t Attributes() const { return attributes_; }
  void SetAttributes(uint32_t attributes) { attributes_ = attributes; }
  bool IsFolder() const { return (attributes_ & kFolderAttribute) != 0; }

  // Reads the path's last write time (local time, two-second steps), size and
  // attributes from the file system. A path whose attributes cannot be read
  // gets none (so it is no folder).
  void Refresh();
  // Takes the name, the last write time (in UTC, not converted to local
  // time), the size and the attributes of a search entry.
  void FillFromSearch(const TSearchRec& search);

  void Define(TAdvFiler& filer) override;
  // Copies the name, size, modified time and attributes.
  void Assign(const TAdvObject* source) override;

 private:
  int64_t size_ = 0;
  TDateTime modified_ = 0;
  uint32_t attributes_ = 0;
};

class TAdvFileDetails : public TAdvNamedList {
  ADV_CLASS(TAdvFileDetails, TAdvNamedList)

  TAdvFileDetails() = default;

  TAdvFileDetail* GetFileDetail(int32_t index) const {
    return static_cast<TAdvFileDetail*>(GetObject(index));
  }

  // Adds a new detail of the path, refreshed from the file system; a
  // folder's path gets a trailing '/'. Answers the place Add gives.
  int32_t AddPath(std::string_view path);

  // The sum of the sizes.
  int64_t TotalSize() const;
  int32_t FolderCount() const;
  int32_t FileCount() const { return Count() - FolderCount(); }

  // The place of the detail with the path (ignoring case), or -1. A scan:
  // the list's own order puts folders first, so it is not ordered by path.
  int32_t IndexByName(std::string_view name) const override;

  const TAdvClassInfo& ItemClass() const override { return TAdvFileDetail::ClassInfo(); }
  // Folders before files, then by path ignoring case.
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;
};
