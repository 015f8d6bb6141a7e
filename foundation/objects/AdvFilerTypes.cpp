/*
 * Translates between filer type codes and their names through one table indexed by the code, so
 * its order must match TAdvFilerType.
 */
#include "foundation/objects/AdvFilerTypes.h"

#include <array>

#include "foundation/objects/AsciiCase.h"

namespace {
constexpr std::array<std::string_view, kFilerTypeHigh + 1> kNames = {
    "Unknown", "Boolean", "Integer",   "String",    "Real",        "Binary",
    "Enumerated", "Object", "Begin",   "End",       "Nil",         "Integer64",
    "Integer16", "Integer8", "ShortString", "Set",  "Character"};

}  // namespace

std::string FilerTypeName(int code) {
  // Dropping the high bits also keeps the index from being negative: 0x82 gives 2, "Integer",
  // while 0x91 gives 17, "Out of bounds (17)".
  const int value = code & 0x7F;
  if (value > kFilerTypeHigh) return "Out of bounds (" + std::to_string(value) + ")";
  return std::string(kNames[value]);
}

TAdvFilerType FilerTypeFromName(std::string_view name) {
  for (int code = kFilerTypeHigh; code >= 1; --code) {
    if (AsciiEqualsIgnoreCase(kNames[code], name)) return static_cast<TAdvFilerType>(code);
  }
  return TAdvFilerType::Unknown;
}
