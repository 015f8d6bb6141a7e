#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The one-byte type tag that the filers put before each value. The names are
// used in messages and, lower-cased, as XML element names.
enum class TAdvFilerType : uint8_t {
  Unknown = 0,
  Boolean = 1,
  Integer = 2,
  String = 3,
  Real = 4,
  Binary = 5,
  Enumerated = 6,
  Object = 7,
  Begin = 8,
  End = 9,
  Nil = 10,
  Integer64 = 11,
  Integer16 = 12,
  Integer8 = 13,
  ShortString = 14,
  Set = 15,
  Character = 16,
};

inline constexpr int kFilerTypeHigh = 16;

// The name of a type code; "Out of bounds (%d)" when the code's low seven bits
// exceed 16.
std::string FilerTypeName(int code);
inline std::string FilerTypeName(TAdvFilerType type) {
  return FilerTypeName(static_cast<int>(type));
}

// The code whose name equals `name` ignoring case, searched from 16 down to 1;
// Unknown when none matches.
TAdvFilerType FilerTypeFromName(std::string_view name);
