#pragma once

// TStringSet: a string list used as a set of names (ASCII case ignored unless
// the list is made case-sensitive). Its own operations never add a duplicate.

#include <span>
#include <string_view>

#include "foundation/collections/AdvStringLists.h"

class TStringSet : public TAdvStrings {
  ADV_CLASS(TStringSet, TAdvStrings)

  TStringSet() = default;

  // Include of every string of `list`, in order.
  void IncludeAll(const TAdvStrings& list);
  // Inserts the text where the list's search places it (the end of an
  // unsorted list, its sorted place otherwise) unless it is present.
  void Include(std::string_view text);
  void IncludeArray(std::span<const std::string_view> texts);
  // Deletes the text when present.
  void Exclude(std::string_view text);
  void ExcludeArray(std::span<const std::string_view> texts);
  // Deletes the text when present, else includes it.
  void Toggle(std::string_view text);
  void ToggleArray(std::span<const std::string_view> texts);
};
