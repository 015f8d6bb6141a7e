// The block codecs against hand-assembled blocks, and against the test
// writer's compressors for round trips.

#include "upgrades/Compressions.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/upgrades/UpgradeWriters.h"

namespace {

std::string HandBytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

std::string DecodeBlock(TCompression& codec, const std::string& data, int32_t limit = 65534) {
  std::vector<uint8_t> out(static_cast<std::size_t>(codec.BlockSize()));
  const int32_t made = codec.Decompress(reinterpret_cast<const uint8_t*>(data.data()), out.data(),
                                        static_cast<int32_t>(data.size()), limit);
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(made));
}

std::string SixteenLiterals() {
  std::string out = HandBytes({0x40, 0x00, 0x00});
  for (char c = 'a'; c < 'a' + 16; ++c) out += c;
  return out;
}

TEST(LZRW1Compression, DecodesHandAssembledItems) {
  struct Case {
    const char* name;
    std::string data;
    std::string plain;
  } cases[] = {
      {"empty", "", ""},
      {"flag only", HandBytes({0x40}), ""},
      {"stored form", HandBytes({0x80, 'x', 'y', 0}), std::string("xy\0", 3)},
      {"literals", HandBytes({0x40, 0x00, 0x00, 'a', 'b', 'c'}), "abc"},
      // 'a', then a copy of offset 1, count 18: the byte repeats
      {"offset 1 repeats", HandBytes({0x40, 0x40, 0x00, 'a', 0x00, 0x1F}), std::string(19, 'a')},
      // "ab", then offset 2 count 3 overlaps what it makes
      {"overlapping copy", HandBytes({0x40, 0x20, 0x00, 'a', 'b', 0x00, 0x20}), "ababa"},
      {"longest run", HandBytes({0x40, 0x80, 0x00, 0x00, 0x0F, 0xFF, 'v'}), std::string(4111, 'v')},
      {"shortest run", HandBytes({0x40, 0x80, 0x00, 0x00, 0x00, 0x00, 'v'}), std::string(16, 'v')},
      // 16 literals, then a new control word marking a copy of offset 16
      {"second control word", SixteenLiterals() + HandBytes({0x80, 0x00, 0x01, 0x00}),
       "abcdefghijklmnopabc"},
  };
  TLZRW1Compression codec;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeBlock(codec, c.data), c.plain);
  }
}

TEST(LZRW1Compression, RefusesItemsOutsideTheBlockOrTheOutput) {
  struct Case {
    const char* name;
    std::string data;
    int32_t limit;
  } cases[] = {
      {"no room for the control word", HandBytes({0x40, 0x00}), 100},
      {"copy cut short", HandBytes({0x40, 0x40, 0x00, 'a', 0x00}), 100},
      {"run cut short", HandBytes({0x40, 0x80, 0x00, 0x00, 0x01, 0x02}), 100},
      {"copy before the start", HandBytes({0x40, 0x80, 0x00, 0x00, 0x20}), 100},
      {"copy past the limit", HandBytes({0x40, 0x40, 0x00, 'a', 0x00, 0x1F}), 10},
      {"run past the limit", HandBytes({0x40, 0x80, 0x00, 0x00, 0x0F, 0xFF, 'v'}), 4110},
      {"stored form past the limit", HandBytes({0x80, 'a', 'b', 'c'}), 2},
      {"control word at the end", SixteenLiterals() + HandBytes({0x00, 0x00}), 100},
  };
  TLZRW1Compression codec;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(DecodeBlock(codec, c.data, c.limit), ECompression);
  }
}

TEST(LZWCompression, DecodesCodesAsSlotsOfTheTable) {
  TLZWCompression codec;
  const auto code = [&](std::string_view s) {
    const int32_t slot = codec.Initial().IndexOf(s);
    return HandBytes({slot >> 8, slot & 0xFF});
  };
  // The one-byte strings lie in the initial table; "a" then "b" defines "ab".
  EXPECT_EQ(DecodeBlock(codec, code("a") + code("b")), "ab");
  EXPECT_GE(codec.Working().IndexOf("ab"), 0);
  // A code naming the slot being defined: "a", then that slot = "aa".
  const int32_t aa = codec.Initial().FindSlot("aa");
  EXPECT_EQ(DecodeBlock(codec, code("a") + HandBytes({aa >> 8, aa & 0xFF})), "aaa");
  EXPECT_EQ(codec.Working().IndexOf("aa"), aa);
  // Each block starts from the initial table: "ab" is no longer there.
  EXPECT_EQ(DecodeBlock(codec, code("x")), "x");
  EXPECT_EQ(codec.Working().IndexOf("ab"), -1);
}

TEST(LZWCompression, RefusesDamagedCodeStreams) {
  TLZWCompression codec;
  const int32_t empty = codec.Initial().FindSlot("never");
  ASSERT_TRUE(codec.Initial().GetEntry(empty).empty());
  EXPECT_THROW(DecodeBlock(codec, HandBytes({0x00, 0x61, 0x00})), ECompression) << "odd length";
  EXPECT_THROW(DecodeBlock(codec, HandBytes({empty >> 8, empty & 0xFF})), ECompression)
      << "first empty";
  EXPECT_THROW(DecodeBlock(codec, upgrade_writers::CompressLZW("abcabc"), 3), ECompression)
      << "output past the limit";
}

TEST(LZWCompression, StringsStopGrowingAtFifteenBytes) {
  // Equal bytes: the strings grow q, qq, qqq ... up to 15 bytes and no
  // further; the writer and the reader agree on every code.
  const std::string plain(200, 'q');
  const std::string packed = upgrade_writers::CompressLZW(plain);
  TLZWCompression codec;
  EXPECT_EQ(DecodeBlock(codec, packed), plain);
  EXPECT_GE(codec.Working().IndexOf(std::string(15, 'q')), 0);
  EXPECT_EQ(codec.Working().IndexOf(std::string(16, 'q')), -1);
  // After a 15-byte string, a code of an empty slot cannot be the slot being
  // defined (nothing is defined then): refused.
  const int32_t fifteen = codec.Working().IndexOf(std::string(15, 'q'));
  const int32_t empty = codec.Working().FindSlot("zz-not-there");
  // Replay up to the 15-byte string, then name an empty slot.
  TLZWCompression replay;
  std::string prefix;
  for (std::size_t i = 0; i + 1 < packed.size(); i += 2) {
    prefix += packed.substr(i, 2);
    if (((static_cast<uint8_t>(packed[i]) << 8) | static_cast<uint8_t>(packed[i + 1])) == fifteen) {
      break;
    }
  }
  EXPECT_THROW(DecodeBlock(replay, prefix + HandBytes({empty >> 8, empty & 0xFF})), ECompression);
}

TEST(BlockCodecs, RoundTripTheWritersBlocks) {
  std::mt19937 random(7);
  std::string text;
  while (text.size() < 30000) {
    static const char* words[] = {"GET ", "/index.html ", "200 ", "proxy ", "\r\n", "alice "};
    text += words[random() % 6];
    if (random() % 9 == 0) text += std::string(random() % 300, static_cast<char>(random()));
  }
  TLZRW1Compression lzrw1;
  const std::string packed1 = upgrade_writers::CompressLZRW1(text);
  ASSERT_FALSE(packed1.empty());
  ASSERT_LT(packed1.size(), text.size());
  EXPECT_EQ(DecodeBlock(lzrw1, packed1, static_cast<int32_t>(text.size())), text);
  TLZWCompression lzw;
  const std::string packed2 = upgrade_writers::CompressLZW(text);
  EXPECT_EQ(DecodeBlock(lzw, packed2), text);
}

}  // namespace
