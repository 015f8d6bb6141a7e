#pragma once

// The stored forms written out by hand, for the golden tests of the model's
// files. Each tagged helper lays down one value as the tagged filer does: its
// type byte, then the payload (little-endian numbers, texts with a 32-bit
// length, class names with a one-byte length). XML goldens are written as
// lines, each with its leading blanks, joined by CR LF.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/persistence/AdvPersistents.h"
#include "foundation/streams/AdvMemories.h"

namespace stored_forms {

inline std::string LittleEndian(uint64_t value, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

inline std::string Boolean(bool value) {
  return std::string("\x01", 1) + (value ? '\x01' : '\x00');
}
inline std::string Integer(int32_t value) {
  return "\x02" + LittleEndian(static_cast<uint32_t>(value), 4);
}
inline std::string String(std::string_view text) {
  return "\x03" + LittleEndian(text.size(), 4) + std::string(text);
}
inline std::string Real(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return "\x04" + LittleEndian(bits, 8);
}
inline std::string Binary(std::string_view bytes) {
  return "\x05" + LittleEndian(bytes.size(), 4) + std::string(bytes);
}
inline std::string Enumerated(uint8_t value) { return "\x06" + std::string(1, char(value)); }
inline std::string Integer64(int64_t value) {
  return "\x0b" + LittleEndian(static_cast<uint64_t>(value), 8);
}
inline const std::string kNil = "\x0a";

// An object: Object, the class name, Begin, its fields, End.
inline std::string Object(std::string_view class_name, std::string_view fields) {
  return "\x07" + std::string(1, char(class_name.size())) + std::string(class_name) + "\x08" +
         std::string(fields) + "\x09";
}

// A collection: its own fields, then each item between Begin and End.
inline std::string Collection(std::string_view class_name, std::initializer_list<std::string> items,
                              std::string_view own_fields = {}) {
  std::string fields(own_fields);
  for (const std::string& item : items) fields += "\x08" + item + "\x09";
  return Object(class_name, fields);
}

// A string list: each item one String.
inline std::string Strings(std::string_view class_name, std::initializer_list<const char*> texts) {
  std::string fields;
  for (const char* text : texts) fields += "\x08" + String(text) + "\x09";
  return Object(class_name, fields);
}

// XML lines joined by CR LF, the last one ended too.
inline std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// The bytes `object` writes as one root object with the filer `writer`.
inline std::string SavedWith(TAdvPersistent& object, TAdvClass writer) {
  auto memory = MakeRef<TAdvStretchMemory>();
  object.SaveToStreamWith(memory.get(), writer);
  return std::string(reinterpret_cast<const char*>(memory->GetData()),
                     static_cast<std::size_t>(memory->GetSize()));
}

// Reads `bytes` into `object` with the filer `reader`.
inline void LoadWith(TAdvPersistent& object, const std::string& bytes, TAdvClass reader) {
  auto memory = MakeRef<TAdvStretchMemory>();
  memory->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  memory->SetPosition(0);
  object.LoadFromStreamWith(memory.get(), reader);
}

}  // namespace stored_forms
