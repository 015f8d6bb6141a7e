/*
 * Keeps storage names as typed, with a date-prefix flag, and works out the displayed, relative and
 * resolved texts on demand. When resolving, the folder part stays as it is and only the file name
 * goes through ExpandDatePatterns, which replaces the bracketed groups from left to right and then
 * the short month and year marks. The resolved text is not kept, so one name can lead to different
 * files on different days. The lists search by typed or displayed text and create entries of their
 * own item class, so the selectable list can reuse the plain list's adding.
 */
#include "model/storage/StorageNames.h"

#include <array>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/DateTimeFormats.h"
#include "model/selection/Calendars.h"

namespace {

constexpr std::string_view kStorageSuffix = ".Storage";
constexpr std::size_t kMaxDateFields = 11;
// Years 1 to 9999, as the date routines encode them.
constexpr int64_t kMaxMonthOffset = 12 * 10000;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  // The length test comes first, so a text shorter than the prefix is refused and equal lengths
  // are compared.
  return text.size() >= prefix.size() && AsciiEqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// The name up to and including its last delimiter (either kind), or empty.
std::string_view FolderOf(std::string_view name) {
  // For "C:\Data\May" the file name takes 3 of 11 characters, so the first 8, "C:\Data\", are
  // returned. The view points into the caller's text and must not outlive it.
  return name.substr(0, name.size() - PathFilename(name).size());
}

std::string_view StripGroupEnds(std::string_view group) {
  // Takes off the opening "%[" and the "]" if there is one, so a group left unclosed at the end of
  // the text is handled the same way.
  auto is_end = [](char c) { return c == '%' || c == '[' || c == ']'; };
  while (!group.empty() && is_end(group.front())) group.remove_prefix(1);
  while (!group.empty() && is_end(group.back())) group.remove_suffix(1);
  return group;
}

// The fields of a date group: split at commas, blanks after a comma skipped,
// empty fields dropped, at most kMaxDateFields.
int SplitDateFields(std::string_view group, std::array<std::string_view, kMaxDateFields>& fields) {
  int count = 0;
  std::size_t start = 0;
  // "+1m, yyyy-mm" gives "+1m" and "yyyy-mm". A comma at the very end yields one more empty field,
  // which is dropped, and moving start past the size then ends the loop.
  while (start <= group.size() && count < static_cast<int>(kMaxDateFields)) {
    std::size_t comma = group.find(',', start);
    if (comma == std::string_view::npos) comma = group.size();
    std::string_view field = group.substr(start, comma - start);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    if (!field.empty()) fields[count++] = field;
    start = comma + 1;
  }
  return count;
}

void RaiseOutOfRange() {
  throw EDateTime("ExpandDatePatterns", "The date offset leaves the range of dates.");
}

// Applies an offset field ("+2d", "-1m", "-3Y") to `date`; other fields are
// ignored.
void ApplyOffset(std::string_view field, TDateTime& date) {
  // An offset needs a sign, at least one character of amount and a unit, so "+d" is passed over.
  if (field.size() <= 2 || (field.front() != '+' && field.front() != '-')) return;
  // The text between sign and unit is the amount; one that is not a number counts as 0 and leaves
  // the date as it is.
  int64_t amount = StringToIntegerDefault(field.substr(1, field.size() - 2), 0);
  if (field.front() == '-') amount = -amount;
  switch (AsciiLower(field.back())) {
    case 'd': {
      TDateTime moved = date + static_cast<double>(amount);
      // The upper limit is the day after the last one, exclusive, so a time of day on 31 December
      // 9999 still passes.
      if (moved < DateEncode(1, 1, 1) || moved >= DateEncode(9999, 12, 31) + 1) RaiseOutOfRange();
      date = moved;
      return;
    }
    case 'y':
      // Years are turned into months to share the next case: "-3Y" becomes -36 months.
      amount *= 12;
      [[fallthrough]];
    case 'm':
      // Tested before the cast, so the amount is known to fit an int.
      if (amount > kMaxMonthOffset || amount < -kMaxMonthOffset) RaiseOutOfRange();
      date = DateIncMonth(date, static_cast<int>(amount));
      return;
    default:
      return;
  }
}

// The text of one date group (without "%[" and "]"); empty without fields.
std::string ExpandDateGroup(std::string_view group) {
  std::array<std::string_view, kMaxDateFields> fields;
  const int count = SplitDateFields(StripGroupEnds(group), fields);
  if (count == 0) return {};
  TDateTime date = DateNow();
  // Offsets apply from left to right, each to the result of the one before; as months differ in
  // length, their order can change the date. The last field is the format even if it looks like an
  // offset, and a lone field such as "yyyy" formats today.
  for (int i = 0; i < count - 1; ++i) ApplyOffset(fields[i], date);
  return FormatDateTime(fields[count - 1], date);
}

// "%m" and "%y" replaced in one pass; any other '%' is copied.
std::string ReplaceMonthAndYear(std::string_view text) {
  if (text.find('%') == std::string_view::npos) return std::string(text);
  const TDateTime now = DateNow();
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The test for a following character lets a "%" at the end of the text be copied without
    // reading past it. Only lower-case letters are recognised here.
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'm' || text[i + 1] == 'y')) {
      out += FormatDateTime(text[i + 1] == 'm' ? "mmmm" : "yyyy", now);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string ExpandDatePatterns(std::string_view text) {
  std::string result(text);
  // Searching on after each insertion: a formatted date that holds "%[" is
  // not taken for another group.
  std::size_t from = 0;
  for (std::size_t at; (at = result.find("%[", from)) != std::string::npos;) {
    std::size_t close = result.find(']', at + 2);
    // A group without "]" runs to the end of the text.
    const std::size_t end = close == std::string::npos ? result.size() : close + 1;
    // Expanded into a string of its own, because the group is a view into result, which the
    // replace then changes.
    const std::string expanded = ExpandDateGroup(std::string_view(result).substr(at, end - at));
    result.replace(at, end - at, expanded);
    from = at + expanded.size();
  }
  return ReplaceMonthAndYear(result);
}

std::string StorageRelativeName(std::string_view folder, std::string_view path) {
  if (!folder.empty()) {
    // The delimiter belongs to the prefix, so the folder "C:\Data" is not taken off
    // "C:\Database\May".
    const std::string prefix = PathIncludeTrailingDelimiter(folder);
    if (StartsWithIgnoringCase(path, prefix)) path.remove_prefix(prefix.size());
  }
  if (StringEndsWith(path, kStorageSuffix)) path.remove_suffix(kStorageSuffix.size());
  return std::string(path);
}

// --- TStorageName ------------------------------------------------------------------

TRef<TStorageName> TStorageName::CreateNamed(std::string_view name, bool prefix_date) {
  auto entry = MakeRef<TStorageName>();
  entry->name_.assign(name);
  entry->prefix_date_ = prefix_date;
  return entry;
}

bool TStorageName::HasDatePattern() const {
  // The date prefix is not considered: a name that changes daily only through PrefixDate answers
  // false.
  return StringContains(name_, "%m") || StringContains(name_, "%y") ||
         StringContains(name_, "%[");
}

void TStorageName::GetDisplayName(std::string& text) const {
  if (!prefix_date_) {
    text = name_;
    return;
  }
  // The mark goes between folder and file name: "Logs\Site" is shown as "Logs\[date] Site".
  const std::string_view folder = FolderOf(name_);
  text.assign(folder);
  text += "[date] ";
  text.append(std::string_view(name_).substr(folder.size()));
}

std::string TStorageName::DisplayName() const {
  std::string text;
  GetDisplayName(text);
  return text;
}

void TStorageName::GetRelativeName(std::string_view folder, std::string& text) const {
  text = StorageRelativeName(folder, DisplayName());
}

void TStorageName::GetResolvedName(std::string& text) const {
  // On 5 March 2024 "Logs\Site %y" with the prefix gives "Logs\2024-03-05 Site 2024". Patterns in
  // the folder part stay as typed.
  const std::string_view folder = FolderOf(name_);
  text.assign(folder);
  if (prefix_date_) {
    text += FormatDateTime("yyyy-mm-dd", DateNow());
    text += ' ';
  }
  text += ExpandDatePatterns(std::string_view(name_).substr(folder.size()));
}

std::string TStorageName::ResolvedName() const {
  std::string text;
  GetResolvedName(text);
  return text;
}

void TStorageName::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // The cast is unchecked, so the source must be a TStorageName or derived from it.
  const auto& other = *static_cast<const TStorageName*>(source);
  name_ = other.name_;
  prefix_date_ = other.prefix_date_;
}

void TStorageName::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // The field names are part of the stored form; renaming one changes the format.
  filer.Field("Name").DefineString(name_);
  filer.Field("PrefixDate").DefineBoolean(prefix_date_);
}

void TStorageNameSelect::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // The source may be a plain name without a mark; the current choice is then kept.
  if (IsA<TStorageNameSelect>(source)) {
    selected_ = static_cast<const TStorageNameSelect*>(source)->selected_;
  }
}

// --- TStorageNames -----------------------------------------------------------------

int32_t TStorageNames::AddNew(std::string_view text, bool prefix_date) {
  try {
    // The item class decides what is created, so a TStorageNameSelects gets selectable entries
    // here, which its GetSelect cast relies on. The TRef frees the entry if a step before the
    // release throws.
    TRef<TAdvObject> object(ItemClass().CreateInstance());
    auto* entry = static_cast<TStorageName*>(object.get());
    entry->SetName(text);
    entry->SetPrefixDate(prefix_date);
    return Add(object.release());
  } catch (const EAdvanced&) {
    return -1;
  }
}

int32_t TStorageNames::IndexOfDisplay(std::string_view text) const {
  std::string display;
  // Searching from the end makes the last match win. Unlike IndexOfName, this compares the
  // composed text, so a prefixed "Site" is found as "[date] Site".
  for (int32_t i = Count() - 1; i >= 0; --i) {
    GetName(i)->GetDisplayName(display);
    if (display == text) return i;
  }
  return -1;
}

int32_t TStorageNames::IndexOfName(std::string_view text, bool prefix_date) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    const TStorageName* entry = GetName(i);
    if (entry->Name() == text && entry->PrefixDate() == prefix_date) return i;
  }
  return -1;
}

bool TStorageNames::RemoveDisplay(std::string_view text) {
  const int32_t index = IndexOfDisplay(text);
  if (index < 0) return false;
  // One entry goes per call; an earlier one with the same display name stays.
  InternalDelete(index);
  return true;
}

void TStorageNames::GetRelativeNames(std::string_view folder, std::string& text) const {
  text.clear();
  std::string name;
  for (int32_t i = 0; i < Count(); ++i) {
    GetName(i)->GetRelativeName(folder, name);
    if (i > 0) text += ", ";
    text += name;
  }
}

// --- TStorageNameSelects -----------------------------------------------------------

int32_t TStorageNameSelects::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  const auto* left = static_cast<const TStorageNameSelect*>(a);
  const auto* right = static_cast<const TStorageNameSelect*>(b);
  // A negative result puts the left entry first, so true sorts before false for both flags, and
  // names are compared only when both flags agree.
  if (left->Selected() != right->Selected()) return left->Selected() ? -1 : 1;
  if (left->PrefixDate() != right->PrefixDate()) return left->PrefixDate() ? -1 : 1;
  return StringCompareInsensitive(left->Name(), right->Name());
}

int32_t TStorageNameSelects::AddSelect(std::string_view text, bool prefix_date, bool selected) {
  const int32_t index = AddNew(text, prefix_date);
  // The mark is set only when AddNew succeeded, since -1 is no index to fetch an entry with.
  if (index >= 0) GetSelect(index)->SetSelected(selected);
  return index;
}

int32_t TStorageNameSelects::GetSelectedCount() const {
  int32_t count = 0;
  for (int32_t i = 0; i < Count(); ++i) count += GetSelect(i)->Selected() ? 1 : 0;
  return count;
}
