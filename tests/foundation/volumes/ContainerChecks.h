#pragma once

// Reads a stored container's bytes without the code under test and checks
// that every page is in exactly one place: the directory chain, one file's
// chain, or the free stack.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/volumes/VolumesTesting.h"

namespace volumes_testing {

struct StoredEntry {
  int32_t page = 0;
  int64_t size = 0;
  int32_t tail = 0;
};

struct StoredContainer {
  int32_t page_size = 0;
  int32_t page_count = 0;
  std::vector<int32_t> next, previous;
  std::map<std::string, StoredEntry> entries;
  std::string bytes;
  std::string directory_rest;  // the directory chain's data after End

  std::string Data(int32_t page) const {
    return bytes.substr(static_cast<std::size_t>(PageAt(page_size, page) + 8),
                        static_cast<std::size_t>(page_size));
  }
};

inline int32_t LoadInt32(const std::string& bytes, std::size_t at) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
  return static_cast<int32_t>(bits);
}

inline int64_t LoadInt64(const std::string& bytes, std::size_t at) {
  return static_cast<int64_t>(static_cast<uint32_t>(LoadInt32(bytes, at))) |
         (static_cast<int64_t>(LoadInt32(bytes, at + 4)) << 32);
}

// Parses a container at base 0 (asserting on anything malformed).
inline StoredContainer ParseContainer(const std::string& path) {
  StoredContainer c;
  c.bytes = ReadWholeFile(path);
  c.page_size = LoadInt32(c.bytes, 9);
  c.page_count = static_cast<int32_t>((c.bytes.size() - 13) / (c.page_size + 8));
  for (int32_t n = 0; n < c.page_count; ++n) {
    c.next.push_back(LoadInt32(c.bytes, static_cast<std::size_t>(PageAt(c.page_size, n))));
    c.previous.push_back(LoadInt32(c.bytes, static_cast<std::size_t>(PageAt(c.page_size, n) + 4)));
  }
  std::string directory;
  for (int32_t n = 0, steps = 0; n != -1 && steps <= c.page_count; n = c.next[n], ++steps) {
    directory += c.Data(n);
  }
  std::size_t at = 2 + 19 + 1 + 9 + 5;  // object, name, begin, balance, count
  while (at < directory.size() && directory[at] == 3) {
    const auto length = static_cast<std::size_t>(LoadInt32(directory, at + 1));
    const std::string name = directory.substr(at + 5, length);
    at += 5 + length;
    StoredEntry entry;
    entry.page = LoadInt32(directory, at + 1);
    entry.size = LoadInt64(directory, at + 6);
    entry.tail = LoadInt32(directory, at + 15);
    at += 19;
    c.entries[name] = entry;
  }
  EXPECT_LT(at, directory.size());
  if (at < directory.size()) {
    EXPECT_EQ(directory[at], 9) << "directory does not end";
    c.directory_rest = directory.substr(at + 1);
  }
  return c;
}

// How settled a stored container must be.
enum class TStoredState {
  // Every page belongs to exactly one chain or the free stack, the chains'
  // links agree both ways and each holds Size div P + 1 pages, and the
  // directory chain holds zeros after End.
  kSettled,
  // The same, but pages may belong nowhere (what a crash left unused).
  kLeaky,
  // A handle still open, or a container cut short by a crash: besides, a
  // chain may run on past its stored tail and size, and the stored top of
  // the stack may still link to the pages above it. Still no page may be in
  // two places.
  kUnsettled,
};

inline void ExpectPagesAccountedFor(const StoredContainer& c,
                                    TStoredState state = TStoredState::kSettled) {
  const bool settled = state != TStoredState::kUnsettled;
  if (settled) {
    EXPECT_EQ(c.directory_rest.find_first_not_of('\0'), std::string::npos) << "bytes after End";
  }
  std::vector<std::string> owner(static_cast<std::size_t>(c.page_count));
  const auto claim = [&](int32_t page, const std::string& who) {
    ASSERT_GE(page, 0) << who;
    ASSERT_LT(page, c.page_count) << who;
    EXPECT_TRUE(owner[page].empty()) << "page " << page << " in " << owner[page] << " and " << who;
    owner[page] = who;
  };
  // The directory chain.
  for (int32_t n = 0, steps = 0; n != -1 && steps <= c.page_count; n = c.next[n], ++steps) {
    claim(n, "directory");
  }
  for (const auto& [name, entry] : c.entries) {
    if (name == "$ROOT") continue;
    if (name == "$FREE") {
      int32_t steps = 0;
      for (int32_t n = entry.tail; n != 1 && steps <= c.page_count; n = c.previous[n], ++steps) {
        claim(n, "free stack");
        if (n < 0 || n >= c.page_count) return;
      }
      claim(1, "free stack");
      if (settled) { EXPECT_EQ(c.next[entry.tail], -1) << "top of the free stack"; }
      continue;
    }
    if (settled) { EXPECT_EQ(c.previous[entry.page], -1) << name; }
    int32_t steps = 0;
    bool tail_seen = false;
    for (int32_t n = entry.page;; n = c.next[n], ++steps) {
      ASSERT_LE(steps, c.page_count) << name;
      claim(n, name);
      if (n == entry.tail) {
        tail_seen = true;
        if (settled) break;
      }
      if (!settled && c.next[n] == -1) break;
      ASSERT_NE(c.next[n], -1) << name << " ends before its tail";
      EXPECT_EQ(c.previous[c.next[n]], n) << name;
    }
    EXPECT_TRUE(tail_seen) << name;
    if (settled) {
      EXPECT_EQ(c.next[entry.tail], -1) << name;
      EXPECT_EQ(steps, entry.size / c.page_size) << name << " holds Size div P + 1 pages";
    } else {
      EXPECT_GE(steps, entry.size / c.page_size) << name << " ends before its size";
    }
  }
  if (state != TStoredState::kSettled) return;
  for (int32_t n = 0; n < c.page_count; ++n) {
    EXPECT_FALSE(owner[n].empty()) << "page " << n << " belongs nowhere";
  }
}

}  // namespace volumes_testing
