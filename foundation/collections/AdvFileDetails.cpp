/*
 * Fills a record of one path from the disk or from a search entry, and keeps such records in a
 * list that puts folders first. AddPath joins the two: it builds a detail, refreshes it and hands
 * it to Add. The folder bit in the attributes decides the order, the folder count and the trailing
 * delimiter, so it has to be right before a detail enters the list.
 */
#include "foundation/collections/AdvFileDetails.h"

#include <string>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"

// ---- TAdvFileDetail

void TAdvFileDetail::Refresh() {
  const std::string& path = Name();
  modified_ = FileGetModifiedDateTime(path);
  size_ = FileSize(path);
  const uint32_t attributes = FileGetAttributes(path);
  // The failure value is not kept as attributes, because IsFolder would test its bits as if they
  // were real ones.
  attributes_ = attributes == kFileAttributesInvalid ? 0 : attributes;
}

void TAdvFileDetail::FillFromSearch(const TSearchRec& search) {
  SetName(search.name);
  modified_ = FileTimeToDateTime(search.last_write_time);
  size_ = search.size;
  attributes_ = search.attributes;
}

void TAdvFileDetail::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Size").DefineInteger64(size_);
  filer.Field("Modified").DefineReal(modified_);
  filer.Field("Attributes").DefineCardinal(attributes_);
}

void TAdvFileDetail::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TAdvFileDetail>(source);
  if (!other) throw EAdvAssign(this, source);
  size_ = other->size_;
  modified_ = other->modified_;
  attributes_ = other->attributes_;
}

// ---- TAdvFileDetails

int32_t TAdvFileDetails::AddPath(std::string_view path) {
  auto detail = MakeRef<TAdvFileDetail>();
  detail->SetName(path);
  // Refresh reads the path from Name, so the name is set first. The delimiter follows, once the
  // attributes tell a folder, and still before Add, which orders by the name.
  detail->Refresh();
  if (detail->IsFolder()) detail->SetName(PathIncludeTrailingDelimiter(path));
  return Add(detail.release());
}

int64_t TAdvFileDetails::TotalSize() const {
  int64_t total = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    if (const TAdvFileDetail* detail = GetFileDetail(i)) total += detail->Size();
  }
  return total;
}

int32_t TAdvFileDetails::FolderCount() const {
  int32_t folders = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    const TAdvFileDetail* detail = GetFileDetail(i);
    if (detail && detail->IsFolder()) ++folders;
  }
  return folders;
}

// The whole name has to match, so a folder added as "/tmp/a" is found as "/tmp/a/" and not as
// "/tmp/a".
int32_t TAdvFileDetails::IndexByName(std::string_view name) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const TAdvFileDetail* detail = GetFileDetail(i);
    if (detail && StringCompareInsensitive(detail->Name(), name) == 0) return i;
  }
  return -1;
}

int32_t TAdvFileDetails::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  // A place may hold no object: it sorts as a file without a name.
  const bool first_folder = a && static_cast<const TAdvFileDetail*>(a)->IsFolder();
  const bool second_folder = b && static_cast<const TAdvFileDetail*>(b)->IsFolder();
  // A folder "z/" sorts before a file "a": the names are compared just when both are folders or
  // both are files.
  if (first_folder != second_folder) return first_folder ? -1 : 1;
  return inherited::CompareItem(a, b);
}
