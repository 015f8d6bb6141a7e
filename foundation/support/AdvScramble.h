#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The keyed scramble that keeps a few stored values (passwords, a stored
// folder location) from being readable at a glance in settings files. It is
// no encryption: anyone with the key reads the value back.
//
// Each kind of value has a key of its own. The keys are settings; the
// constants below are their default values, so that every file written with
// the defaults is read back with them.

// The location of a generic folder input (21 upper-case letters).
inline constexpr std::string_view kFolderLocationScrambleKey = "NQHQWRRRLMKYRUZQSJHSG";

// The password of an SQL server input (26 upper-case letters and digits).
inline constexpr std::string_view kSqlPasswordScrambleKey = "L8AKIQ1WX0XMTR4WADLJM5KXEZ";

// The password of the mail settings (41 lower-case letters and digits).
inline constexpr std::string_view kMailPasswordScrambleKey =
    "a79wkflz5hnds7ybokdatyf8odxv773cne41n94bk";

// The byte rotated right by n mod 8 places (mod in the mathematical sense, so
// a negative n rotates left: -1 and -9 both rotate left by one place).
uint8_t RotateByte(uint8_t byte, int32_t n);

// Scrambles `text` under `key`: a text of the same length that may hold any
// byte value, zero included. Byte i is rotated by the key's byte at i (the key
// repeats) plus the byte sum of the key, right for the first byte, left for the
// second, and so on alternating. An empty key leaves the text unchanged.
std::string ScrambleString(std::string_view text, std::string_view key);

// The inverse of ScrambleString under the same key.
std::string UnscrambleString(std::string_view text, std::string_view key);
