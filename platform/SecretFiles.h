#pragma once

// Small files that hold a secret (a bind name and password): read only when
// no one but the owner may read or write them, kept in a buffer that is
// wiped when it goes.
//
// Threads: any.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Overwrites the bytes so that the compiler cannot leave the store out.
void WipeMemory(void* data, std::size_t size);

enum class SecretFileState {
  Missing,     // no such file
  Exposed,     // not a regular file, or group or others may read or write it
  Unreadable,  // it cannot be read, or it is larger than kMaxSecretFileSize
  Read,
};

inline constexpr std::size_t kMaxSecretFileSize = 4096;

// Reads the file into `text` only when its state is Read.
class SecretText;
SecretFileState ReadSecretFile(const std::string& path, SecretText& text);

// The bytes of a secret file; wiped when destroyed or cleared.
class SecretText {
 public:
  SecretText() = default;
  ~SecretText() { Clear(); }
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;

  void Clear();
  std::string_view View() const { return {bytes_.data(), length_}; }
  // The line of that number (0 first) without its line end; empty past the
  // last line.
  std::string_view Line(int number) const;

 private:
  friend SecretFileState ReadSecretFile(const std::string& path, SecretText& text);
  // Sized once, so that no reallocation leaves a copy behind; the secret
  // is the first length_ bytes.
  std::vector<char> bytes_;
  std::size_t length_ = 0;
};


}  // namespace platform
