#include "model/summaries/ItemTexts.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "model/summaries/SummaryPools.h"

uint32_t TItemText::CheckedSize(std::string_view text) {
  if (text.size() > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("Summary item text too long");
  }
  return static_cast<uint32_t>(text.size());
}

void TItemText::Share(std::string_view text, TSummaryPool& pool) {
  const uint32_t size = CheckedSize(text);
  char* kept = const_cast<char*>(pool.KeepShared(text).data());
  if (capacity_) delete[] data_;
  capacity_ = 0;
  data_ = kept;
  size_ = size;
}

void TItemText::Replace(std::string_view text, TSummaryPool* pool) {
  const uint32_t size = CheckedSize(text);
  // `text` may lie in the memory replaced: it is copied before that goes.
  if (pool && size > kInline) {
    char* kept = const_cast<char*>(pool->KeepText(text).data());
    if (capacity_) delete[] data_;
    capacity_ = 0;
    data_ = kept;
  } else if (capacity_) {
    // Memory of its own serves every later text that fits (a collection's
    // look-up probe is renamed at every new key, long and short alike);
    // a longer one doubles it, as a string would.
    if (size <= capacity_) {
      std::memmove(data_, text.data(), size);
    } else {
      const uint32_t capacity = std::max(
          size, static_cast<uint32_t>(std::min<uint64_t>(2 * uint64_t{capacity_},
                                                         std::numeric_limits<uint32_t>::max())));
      char* grown = new char[capacity];
      std::memcpy(grown, text.data(), size);
      delete[] data_;
      data_ = grown;
      capacity_ = capacity;
    }
  } else if (size <= kInline) {
    char copy[kInline];
    if (size) std::memcpy(copy, text.data(), size);
    if (size) std::memcpy(inline_, copy, size);
  } else {
    // A text named once takes its size.
    char* made = new char[size];
    std::memcpy(made, text.data(), size);
    data_ = made;
    capacity_ = size;
  }
  size_ = size;
}
