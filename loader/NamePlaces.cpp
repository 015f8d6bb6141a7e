#include "loader/NamePlaces.h"

#include <algorithm>
#include <bit>

namespace {

// From the size and three bytes, without a loop: names of one layout
// differ there, and a probe compares the whole name anyway.
std::size_t NamePlacesHash(std::string_view name) {
  const std::size_t size = name.size();
  uint32_t hash = static_cast<uint32_t>(size) * 0x9E3779B1u;
  if (size > 0) {
    hash ^= static_cast<unsigned char>(name[0]) | static_cast<unsigned char>(name[size - 1]) << 8 |
            static_cast<uint32_t>(static_cast<unsigned char>(name[size / 2])) << 16;
  }
  hash *= 0x85EBCA6Bu;
  return hash ^ (hash >> 15);
}

}  // namespace

TNamePlaces::TNamePlaces(std::span<const std::string_view> names)
    : names_(names.begin(), names.end()) {
  // At most half full, so a probe meets an empty slot soon.
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(8, names_.size() * 2));
  slots_.assign(size, -1);
  mask_ = size - 1;
  for (std::size_t place = 0; place < names_.size(); ++place) {
    std::size_t slot = NamePlacesHash(names_[place]) & mask_;
    // A later duplicate takes over its name's slot.
    while (slots_[slot] >= 0 && names_[static_cast<std::size_t>(slots_[slot])] != names_[place]) {
      slot = (slot + 1) & mask_;
    }
    slots_[slot] = static_cast<int32_t>(place);
  }
}

int TNamePlaces::IndexOf(std::string_view name) const {
  if (slots_.empty()) return -1;
  for (std::size_t slot = NamePlacesHash(name) & mask_; slots_[slot] >= 0;
       slot = (slot + 1) & mask_) {
    if (names_[static_cast<std::size_t>(slots_[slot])] == name) return slots_[slot];
  }
  return -1;
}
