#pragma once

// Helpers of the stream and persistence tests.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/streams/AdvStreams.h"
#include "tests/foundation/support/FileTesting.h"

// A fresh folder for the test, removed with its contents at the end.
using support_testing::ReadWholeFile;
using support_testing::TTempFolder;

inline void WriteWholeFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The exception of class E that `action` raises, as its full text; a marker
// when it raises none.
template <class E = EAdvanced, class F>
std::string TextOf(F&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.Message();
  }
  return "<nothing raised>";
}

// A stream that records the size of every write and serves reads from a
// fixed text; its Readable is what is left of that text.
class TRecordingStream : public TAdvStream {
  ADV_CLASS(TRecordingStream, TAdvStream)

  std::vector<int32_t> writes;
  std::string written;
  std::string source;
  std::size_t read_offset = 0;
  int read_calls = 0;

  void Write(const void* buffer, int32_t count) override {
    writes.push_back(count);
    written.append(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
  }
  void Read(void* buffer, int32_t count) override {
    ++read_calls;
    if (static_cast<std::size_t>(count) > source.size() - read_offset) {
      Error("Read", "Read past the end");
    }
    source.copy(static_cast<char*>(buffer), static_cast<std::size_t>(count), read_offset);
    read_offset += static_cast<std::size_t>(count);
  }
  int64_t Readable() const override { return static_cast<int64_t>(source.size() - read_offset); }
  int64_t Writeable() const override { return INT32_MAX; }
};
