/*
 * Encodes and decodes Base64 through one scratch buffer that both directions share, which grows
 * when a call needs more and is kept for later calls.
 */
#include "reports/documents/AdvBase64s.h"

#include <cstring>

#include "foundation/support/AdvEncodings.h"

TAdvBase64::TAdvBase64() : scratch_(MakeRef<TAdvMemory>()) {}

namespace {

// Makes room for `bytes` bytes in the scratch buffer; answers its data.
uint8_t* Room(TAdvMemory& scratch, std::size_t bytes, const TAdvObject& owner, const char* method) {
  // The limit is checked before the casts below, which would otherwise narrow a larger size to a
  // wrong int32_t.
  if (bytes > INT32_MAX) owner.Error(method, "Too many bytes for one Base64 transfer");
  if (scratch.GetCapacity() < static_cast<int32_t>(bytes)) {
    scratch.SetCapacity(static_cast<int32_t>(bytes));
  }
  return scratch.GetData();
}

}  // namespace

void TAdvBase64::Write(const void* buffer, int32_t count) {
  if (count <= 0) return;
  const std::size_t length = Base64EncodedLength(count);
  char* text = reinterpret_cast<char*>(Room(*scratch_, length, *this, "Write"));
  Base64EncodeBlock(buffer, text, count);
  Adapted("Write").Write(text, static_cast<int32_t>(length));
}

void TAdvBase64::Read(void* buffer, int32_t count) {
  if (count <= 0) return;
  const std::size_t length = Base64EncodedLength(count);
  // The characters, then room for what they decode to (up to 3 per 4).
  uint8_t* data = Room(*scratch_, length + length / 4 * 3, *this, "Read");
  Adapted("Read").Read(data, static_cast<int32_t>(length));
  // Decoding goes to the scratch area first because up to two bytes more than `count` can come
  // out: for 1 byte, 4 characters are read and room for 3 is kept.
  uint8_t* decoded = data + length;
  const std::size_t bytes =
      Base64DecodeBuffer(reinterpret_cast<const char*>(data), decoded, length);
  if (bytes < static_cast<std::size_t>(count)) Error("Read", "Base64 text ended early");
  std::memcpy(buffer, decoded, count);
}
