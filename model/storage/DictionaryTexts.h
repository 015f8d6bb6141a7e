#pragma once

// The texts of many indexes of one TMultiReference, read window after
// window: each window the indexes reach is unpacked once, whatever order
// the indexes come in. A walk of keys in the order they were first counted
// goes back and forth between windows (days read newest first, each day's
// texts ending one window and beginning the next); asking the dictionary
// for each text in that order unpacks a window again at every turn.
//
// The texts are copied into one buffer in window order, each after its
// length (LEB128), and found again by their position in the list read.
//
// Not locked: the thread that owns the dictionary reads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/LargeArrays.h"

class TMultiReference;

class TDictionaryTexts {
 public:
  TDictionaryTexts() = default;
  TDictionaryTexts(const TDictionaryTexts&) = delete;
  TDictionaryTexts& operator=(const TDictionaryTexts&) = delete;

  // Reads the text of each index as `dictionary.Text` answers it (empty
  // for -1 and for indexes never given out), forgetting what was read
  // before. The dictionary is left at the last window read.
  void Read(TMultiReference& dictionary, std::span<const int32_t> indexes);
  // The text of the index at `position` of the last Read; valid until the
  // next Read or Release.
  std::string_view Text(std::size_t position) const;
  // Everything read forgotten and the memory given back.
  void Release();

 private:
  // The positions of `indexes` ordered by window, each window's in list
  // order; empty when the windows outnumber the indexes (then the list
  // order is read as it is).
  void OrderByWindow(std::span<const int32_t> indexes, int32_t window_size);
  void Keep(std::size_t position, std::string_view text);

  // Where the length of each position's text begins in chars_.
  platform::LargeBuffer<uint64_t> at_;
  platform::LargeBuffer<char> chars_;
  platform::LargeBuffer<uint32_t> order_;
};
