#pragma once

// The blocks of a stored part or day store opened up, so that a test can damage
// what they hold and frame it again: a damaged value inside a block is
// otherwise caught by zlib before the reader ever sees it.
//
// Framed form: int32 LE length, then one zlib stream, repeated.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace storage_testing {

// The plain bytes of every block of `framed`, in order.
inline std::string PlainOfBlocks(const std::string& framed) {
  std::string plain;
  std::string block(262144, '\0');
  for (std::size_t at = 0; at + 4 <= framed.size();) {
    int32_t length;
    std::memcpy(&length, framed.data() + at, 4);
    uLongf block_length = block.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(block.data()), &block_length,
                         reinterpret_cast<const Bytef*>(framed.data() + at + 4),
                         static_cast<uLong>(length)),
              Z_OK);
    plain.append(block.data(), block_length);
    at += 4 + static_cast<std::size_t>(length);
  }
  return plain;
}

// One framed block holding `plain` (at most 262144 bytes).
inline std::string BlockOf(const std::string& plain) {
  uLongf length = compressBound(static_cast<uLong>(plain.size()));
  std::string block(4 + length, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(block.data() + 4), &length,
                     reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size())),
            Z_OK);
  const auto stored = static_cast<int32_t>(length);
  std::memcpy(block.data(), &stored, 4);
  block.resize(4 + length);
  return block;
}

// `plain` framed in blocks of 262144 bytes, as the stores write it.
inline std::string BlocksOfPlain(const std::string& plain) {
  std::string framed;
  for (std::size_t at = 0; at < plain.size(); at += 262144) framed += BlockOf(plain.substr(at, 262144));
  return framed;
}

// `value`'s bytes written over `bytes` at `at`.
template <class T>
void Overwrite(std::string& bytes, std::size_t at, T value) {
  ASSERT_LE(at + sizeof value, bytes.size());
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

}  // namespace storage_testing
