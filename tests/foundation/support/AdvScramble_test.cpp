/*
 * Checks a reversible scrambling that rotates each byte by an amount taken from the key. The tests
 * build up from a single rotation, through short texts worked out by hand, to round trips over all
 * byte values. Scrambling keeps the length, and unscrambling needs the same key.
 */
#include "foundation/support/AdvScramble.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(AdvScramble, RotateByteTakesTheMathematicalModulo) {
  // Positive counts rotate right. The count -9 is 7 modulo 8, and 7 places right equal one left,
  // so 0x01 becomes 0x02; likewise -5 acts as 3. The smallest int32_t is a multiple of 8 and
  // changes nothing.
  const struct {
    uint8_t byte;
    int32_t n;
    uint8_t rotated;
  } cases[] = {
      {0x01, 1, 0x80}, {0x01, -1, 0x02}, {0x01, -9, 0x02},
      {0x01, 9, 0x80}, {0x81, 3, 0x30},  {0x81, -5, 0x30},
      {0xA5, 8, 0xA5}, {0xA5, 0, 0xA5},  {0x0F, std::numeric_limits<int32_t>::min(), 0x0F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(RotateByte(c.byte, c.n), c.rotated);
  }
}

TEST(AdvScramble, AlternatesDirectionAndRepeatsTheKey) {
  // The amount is the sum of the key's bytes plus the current key byte, with its sign flipping at
  // each position. For "AB" that is 131 + 65 = 196, then -(131 + 66) = -197.
  const struct {
    std::string text;
    const char* key;
    std::string scrambled;
  } cases[] = {
      // Key "A": sum 65, amount 130, 2 places: right, then left.
      {"\x01\x01\x01", "A", "\x40\x04\x40"},
      // Key "AB": sum 131; 'A' gives 196 (right 4), 'B' gives -197 (left 5 = right 3).
      {"\x81\x81\x81\x81", "AB", "\x18\x30\x18\x30"},
      {"", "AB", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ScrambleString(c.text, c.key), c.scrambled);
    EXPECT_EQ(UnscrambleString(c.scrambled, c.key), c.text);
  }
}

TEST(AdvScramble, RoundTripsEveryByteValueUnderEveryKey) {
  std::string text;
  for (int i = 0; i < 256; ++i) text += char(i);
  const std::string keys[] = {"A",
                              "AB",
                              "xyz",
                              std::string("\xFF\x00\x80", 3),
                              std::string(kFolderLocationScrambleKey),
                              std::string(kSqlPasswordScrambleKey),
                              std::string(kMailPasswordScrambleKey)};
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    std::string scrambled = ScrambleString(text, key);
    EXPECT_EQ(scrambled.size(), text.size());
    // Rotating by a multiple of 8 changes nothing, so a key whose amounts were all such multiples
    // would fail here.
    EXPECT_NE(scrambled, text);
    EXPECT_EQ(UnscrambleString(scrambled, key), text);
  }
}

TEST(AdvScramble, EmptyKeyLeavesTheTextAlone) {
  EXPECT_EQ(ScrambleString("secret", ""), "secret");
  EXPECT_EQ(UnscrambleString("secret", ""), "secret");
}

}  // namespace
