/*
 * Keeps a list of format records beside the inherited list of classes, so that a class taken from
 * the list can be traced back to its display name and head test. Both lookups go through RecordOf,
 * which compares class records by pointer.
 */
#include "loader/FormatClasses.h"

#include <algorithm>

#include "foundation/support/AdvStrings.h"

int32_t TFormatClasses::AddFormat(const TFormatClass& format_class) {
  // The record is stored once per class, while Add is still called for a repeated class.
  if (!RecordOf(format_class.info)) records_.push_back(&format_class);
  return Add(format_class.info);
}

const TFormatClass* TFormatClasses::RecordOf(TAdvClass format_class) const {
  auto found = std::find_if(records_.begin(), records_.end(),
                            [&](const TFormatClass* record) { return record->info == format_class; });
  return found == records_.end() ? nullptr : *found;
}

std::string TFormatClasses::NameOf(TAdvClass format_class) const {
  if (const TFormatClass* record = RecordOf(format_class)) return record->name;
  // Without a record the name is derived from the class; a null class gives an empty name.
  return format_class ? TFormat::NameOfClass(*format_class) : std::string();
}

int32_t TFormatClasses::CompareClassToName(TAdvClass item, std::string_view name) const {
  return StringCompareInsensitive(NameOf(item), name);
}

void TFormatClasses::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // Copies pointers only, and needs a source that is a TFormatClasses.
  records_ = static_cast<const TFormatClasses*>(source)->records_;
}

bool TStreamFormatClasses::Recognise(TAdvClass format_class, std::string_view head) const {
  const TFormatClass* record = RecordOf(format_class);
  return !record || !record->recognise || record->recognise(head);
}
