/*
 * Treats a string list as a set: each change searches for the text first, and the place found
 * serves as the index to delete at or insert at. The list and array forms repeat the single
 * operation in order.
 */
#include "model/selection/StringSets.h"

void TStringSet::IncludeAll(const TAdvStrings& list) {
  for (int32_t i = 0; i < list.Count(); ++i) Include(list.GetString(i));
}

void TStringSet::Include(std::string_view text) {
  int32_t index;
  if (!Find(text, index)) Insert(index, text);
}

void TStringSet::IncludeArray(std::span<const std::string_view> texts) {
  for (std::string_view text : texts) Include(text);
}

void TStringSet::Exclude(std::string_view text) {
  int32_t index;
  if (Find(text, index)) InternalDelete(index);
}

void TStringSet::ExcludeArray(std::span<const std::string_view> texts) {
  for (std::string_view text : texts) Exclude(text);
}

void TStringSet::Toggle(std::string_view text) {
  int32_t index;
  if (Find(text, index)) {
    InternalDelete(index);
  } else {
    Insert(index, text);
  }
}

void TStringSet::ToggleArray(std::span<const std::string_view> texts) {
  // A text given twice is toggled twice and ends as it began, present or absent.
  for (std::string_view text : texts) Toggle(text);
}
