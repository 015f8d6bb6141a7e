#pragma once

// Helpers of the stream and persistence tests.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/streams/AdvStreams.h"
#include "platform/Files.h"

// A fresh folder below the system's temporary folder, removed with its
// contents at the end of the test.
class TTempFolder {
 public:
  TTempFolder() {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("tallador-streams-" + std::to_string(platform::ProcessId()) + "-" +
             std::to_string(++serial));
    std::filesystem::create_directories(path_);
  }
  ~TTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

  // Names of the entries in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadWholeFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
