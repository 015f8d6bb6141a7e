#pragma once

// The names of a name=value layout with their places, found by a hash of the
// name: a split that meets twenty pairs a line then probes a small table
// instead of comparing each pair's name with every name of the layout.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class TNamePlaces {
 public:
  TNamePlaces() = default;
  // Borrows the texts of `names`, which must outlive the table.
  explicit TNamePlaces(std::span<const std::string_view> names);

  // The place of `name` in the names (case-sensitive); of a name listed
  // twice the later place, as IndexOfText answers; -1 for none.
  int IndexOf(std::string_view name) const;

  std::span<const std::string_view> Names() const { return names_; }
  std::size_t Size() const { return names_.size(); }

 private:
  std::vector<std::string_view> names_;
  // Open addressing: the place of a name, -1 for an empty slot.
  std::vector<int32_t> slots_;
  std::size_t mask_ = 0;
};
