/*
 * Copies the texts behind a list of dictionary indexes into one character buffer, from which they
 * are fetched by list position. Read visits the indexes window by window where it can, so that
 * lookups in one window follow each other, while the offsets in `at_` stay in list order. Views
 * handed out by Text point into the buffer and hold only until the next Read or Release.
 */
#include "model/storage/DictionaryTexts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/storage/MultiReferences.h"

void TDictionaryTexts::Read(TMultiReference& dictionary, std::span<const int32_t> indexes) {
  at_.clear();
  chars_.clear();
  at_.Append(indexes.size());
  OrderByWindow(indexes, dictionary.WindowSize());
  // OrderByWindow leaves `order_` empty when it declines to sort, so differing sizes mean plain
  // list order.
  if (order_.size() == indexes.size()) {
    for (std::size_t n = 0; n < order_.size(); ++n) {
      const uint32_t position = order_[n];
      Keep(position, dictionary.Text(indexes[position]));
    }
  } else {
    for (std::size_t position = 0; position < indexes.size(); ++position) {
      Keep(position, dictionary.Text(indexes[position]));
    }
  }
  platform::LargeBuffer<uint32_t>().swap(order_);
}

void TDictionaryTexts::OrderByWindow(std::span<const int32_t> indexes, int32_t window_size) {
  order_.clear();
  if (indexes.empty() || window_size < 1 || indexes.size() > UINT32_MAX) return;
  // -1 (an empty text) reads no window: it goes with window 0.
  const auto window_of = [window_size](int32_t index) {
    return static_cast<std::size_t>(std::max(index, 0) / window_size);
  };
  std::size_t windows = 0;
  for (const int32_t index : indexes) windows = std::max(windows, window_of(index) + 1);
  // A window size too small for a count per window: the list order stands.
  if (windows > indexes.size()) return;
  // A counting sort: stable, so each window's positions stay in list order.
  std::vector<uint32_t> starts(windows + 1, 0);
  // With windows of 100, indexes 250, 30, -1, 120 give starts 0, 2, 3, 4 and the visiting order 1,
  // 2, 3, 0.
  for (const int32_t index : indexes) ++starts[window_of(index) + 1];
  for (std::size_t w = 1; w <= windows; ++w) starts[w] += starts[w - 1];
  uint32_t* order = order_.Append(indexes.size());
  for (std::size_t position = 0; position < indexes.size(); ++position) {
    order[starts[window_of(indexes[position])]++] = static_cast<uint32_t>(position);
  }
}

// The length goes in front, seven bits a byte, lowest first, the high bit marking that more
// follow: 300 becomes AC 02. An empty text takes one zero byte, and ten bytes hold any 64-bit
// length.
void TDictionaryTexts::Keep(std::size_t position, std::string_view text) {
  at_[position] = chars_.size();
  char length[10];
  std::size_t used = 0;
  uint64_t rest = text.size();
  do {
    length[used++] = static_cast<char>((rest & 0x7F) | (rest > 0x7F ? 0x80 : 0));
    rest >>= 7;
  } while (rest != 0);
  char* to = chars_.Append(used + text.size());
  std::memcpy(to, length, used);
  if (!text.empty()) std::memcpy(to + used, text.data(), text.size());
}

std::string_view TDictionaryTexts::Text(std::size_t position) const {
  const char* at = chars_.data() + at_[position];
  uint64_t size = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*at++);
    size |= uint64_t{byte & 0x7Fu} << shift;
    if ((byte & 0x80) == 0) break;
  }
  return {at, static_cast<std::size_t>(size)};
}

void TDictionaryTexts::Release() {
  platform::LargeBuffer<uint64_t>().swap(at_);
  platform::LargeBuffer<char>().swap(chars_);
  platform::LargeBuffer<uint32_t>().swap(order_);
}
