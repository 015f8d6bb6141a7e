#include "model/summaries/ItemTexts.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "model/summaries/SummaryPools.h"

void TItemText::Replace(std::string_view text, TSummaryPool* pool) {
  if (text.size() > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("Summary item text too long");
  }
  const auto size = static_cast<uint32_t>(text.size());
  // `text` may lie in the memory replaced: it is copied before that goes.
  if (size <= kInline) {
    char copy[kInline];
    if (size) std::memcpy(copy, text.data(), size);
    if (capacity_) delete[] data_;
    capacity_ = 0;
    if (size) std::memcpy(inline_, copy, size);
    size_ = size;
    return;
  }
  if (pool) {
    char* kept = const_cast<char*>(pool->KeepText(text).data());
    if (capacity_) delete[] data_;
    capacity_ = 0;
    data_ = kept;
  } else if (capacity_ >= size) {
    std::memmove(data_, text.data(), size);
  } else {
    // A text named once takes its size; one renamed again and again (a
    // collection's look-up probe) doubles, as a string would.
    const uint32_t capacity =
        capacity_ ? std::max(size, static_cast<uint32_t>(std::min<uint64_t>(
                                       2 * uint64_t{capacity_}, std::numeric_limits<uint32_t>::max())))
                  : size;
    char* grown = new char[capacity];
    std::memcpy(grown, text.data(), size);
    if (capacity_) delete[] data_;
    data_ = grown;
    capacity_ = capacity;
  }
  size_ = size;
}
