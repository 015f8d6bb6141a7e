#include "foundation/support/AdvEncodings.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string Encode64(std::string_view bytes) {
  std::string out(Base64EncodedLength(bytes.size()), '\0');
  EXPECT_EQ(Base64EncodeBlock(bytes.data(), out.data(), bytes.size()), out.size());
  return out;
}

// Decodes into a buffer of exactly 3 x ceiling(length / 4) bytes, so that a
// write past the stated size shows under the sanitizers.
std::string Decode64(std::string_view text) {
  std::vector<char> buffer(3 * ((text.size() + 3) / 4));
  std::size_t written = Base64DecodeBuffer(text.data(), buffer.data(), text.size());
  EXPECT_LE(written, buffer.size());
  return std::string(buffer.data(), written);
}

TEST(AdvEncodings, Base64EncodedLengthRoundsUpToGroups) {
  const std::pair<std::size_t, std::size_t> cases[] = {{0, 0}, {1, 4}, {2, 4}, {3, 4}, {4, 8}};
  for (auto [count, chars] : cases) EXPECT_EQ(Base64EncodedLength(count), chars) << count;
}

TEST(AdvEncodings, Base64MatchesTheStandardVectors) {
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
               {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
               {"abc", "YWJj"}, {"a", "YQ=="},        {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Encode64(c.bytes), c.text);
    EXPECT_EQ(Decode64(c.text), c.bytes);
  }
}

TEST(AdvEncodings, Base64RoundTripsEveryByteValue) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += char(255 - i);
  for (std::size_t n : {std::size_t(254), std::size_t(255), std::size_t(256)}) {
    std::string part = bytes.substr(0, n);
    EXPECT_EQ(Decode64(Encode64(part)), part) << n;
  }
  EXPECT_EQ(Encode64(std::string("\xFB\xFF", 2)), "+/8=");
}

TEST(AdvEncodings, Base64DecodeSkipsForeignCharactersAndStopsAtPadding) {
  const struct {
    const char* text;
    const char* bytes;
  } cases[] = {
      {"Zm9v\r\nYmFy", "foobar"},  // line breaks are skipped
      {"Z m9 v*", "foo"},          // so is anything outside the alphabet
      {"YQ==Zm9v", "a"},           // '=' ends the data
      {"=Zm9v", ""},
      {"Zm9vYg", "foob"},  // a short last group without padding
      {"Zm9vYmE", "fooba"},
      {"Zm9vY", "foo"},  // a lone last character carries no byte
      {"\xC3\xA9!", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Decode64(c.text), c.bytes);
  }
}

// Decodes into a 45-byte buffer followed by guard bytes that must stay intact.
struct UULine {
  std::size_t count;
  std::string bytes;
};
UULine DecodeUU(std::string_view line) {
  std::vector<uint8_t> buffer(kUULineBytes + 8, 0xAA);
  std::size_t count = UUDecodeLine(line.data(), buffer.data(), line.size());
  for (std::size_t i = kUULineBytes; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xAA) << i;
  return {count, std::string(buffer.begin(), buffer.begin() + kUULineBytes)};
}

TEST(AdvEncodings, UUDecodesAFullLine) {
  // The bytes 0..44 as a standard encoder writes them (grave accent for 0).
  const std::string line = R"uu(M``$"`P0%!@<("0H+#`T.#Q`1$A,4%187&!D:&QP='A\@(2(C)"4F)R@I*BLL)uu";
  std::string bytes;
  for (int i = 0; i < 45; ++i) bytes += char(i);
  UULine full = DecodeUU(line);
  EXPECT_EQ(full.count, 45u);
  EXPECT_EQ(full.bytes, bytes);
  // Characters after the 60th are not decoded.
  EXPECT_EQ(DecodeUU(line + "MMMM").bytes, bytes);
}

TEST(AdvEncodings, UUDecodesShortLinesAndPadsWithZeros) {
  const struct {
    const char* line;
    std::size_t count;
    std::string head;  // the leading bytes; the rest of the 45 must be 0
  } cases[] = {
      {"#0V%T", 3, "Cat"},
      {"$````_P``", 4, std::string("\0\0\0\xFF", 4)},
      {"$    _P  ", 4, std::string("\0\0\0\xFF", 4)},  // a blank reads as 0 as well
      {"#0V", 3, "C`"},                                // bits the line lacks are 0 ('`' is 0x60)
      {"#0~%T", 3, "@\x01t"},                          // '~' is outside the alphabet: 0
      {"", 0, ""},
      {"`", 0, ""},
      {"~0V%T", 0, "Cat"},  // a foreign length character reads as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    UULine got = DecodeUU(c.line);
    EXPECT_EQ(got.count, c.count);
    std::string expected = c.head + std::string(kUULineBytes - c.head.size(), '\0');
    EXPECT_EQ(got.bytes, expected);
  }
}

TEST(AdvEncodings, UUCountNeverExceedsTheBytesWritten) {
  // '_' claims 63 bytes, but a line holds 45; a long line is cut at 60 characters.
  std::string line = "_" + std::string(100, 'M');
  UULine got = DecodeUU(line);
  EXPECT_EQ(got.count, 45u);
  EXPECT_EQ(got.bytes.size(), kUULineBytes);
}

TEST(AdvEncodings, QuotedPrintableDecodes) {
  const struct {
    const char* text;
    std::string decoded;
  } cases[] = {
      {"caf=E9=\r\nx", "caf\xE9x"},
      {"a=3Db=3db", "a=b=b"},
      {"=G1", "\x01"},                 // a non-hex digit counts as 0
      {"=\rx", std::string(1, '\0')},  // a lone CR is no soft break
      {"\xE9t\xE9", "\xE9t\xE9"},      // other bytes are copied
      {"line=\r\n", "line"},
      {"abc=", "abc"},  // an escape cut short by the end is dropped
      {"abc=4", "abc"},
      {"abc=\r", "abc"},
      {"=", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QuotedPrintableDecode(c.text), c.decoded);
  }
}

TEST(AdvEncodings, HTMLForms) {
  const struct {
    const char* text;
    const char* html;
    const char* attribute;
  } cases[] = {
      {"a<b & c>d", "a&lt;b &amp; c&gt;d", "a&lt;b &amp; c&gt;d"},
      {R"(say "hi" 'x')", R"(say "hi" 'x')", "say &quot;hi&quot; &#39;x&#39;"},
      {"\" onmouseover=\"x", "\" onmouseover=\"x", "&quot; onmouseover=&quot;x"},
      {"&amp;", "&amp;amp;", "&amp;amp;"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EncodeHTML(c.text), c.html);
    EXPECT_EQ(EncodeHTMLAttribute(c.text), c.attribute);
    EXPECT_EQ(DecodeHTML(c.html), c.text);
  }
}

TEST(AdvEncodings, DecodeHTMLReplacesInItsOrderOnly) {
  const struct {
    const char* html;
    const char* text;
  } cases[] = {
      {"&amp;lt;", "&lt;"},  // "&amp;" goes last, so its result is not decoded again
      {"&amp;amp;gt;", "&amp;gt;"},
      {"&LT;&quot;&#39;&lt", "&LT;&quot;&#39;&lt"},  // case-sensitive; nothing else decoded
      {"&&lt;;", "&<;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(DecodeHTML(c.html), c.text);
  }
}

TEST(AdvEncodings, URLEncodeKeepsItsSetOnly) {
  const struct {
    std::string text;
    const char* encoded;
  } cases[] = {
      {"a b-c", "a%20b%2Dc"},
      {"100%", "100%"},
      {"http://h/p.x;y?q", "http://h/p.x;y?q"},
      {"u_v=w&z+", "u%5Fv%3Dw%26z%2B"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {std::string("\0\x7F", 2), "%00%7F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(URLEncode(c.text), c.encoded);
  }
}

TEST(AdvEncodings, DecodeURLDropsBrokenEscapes) {
  const struct {
    const char* text;
    std::string decoded;
  } cases[] = {
      {"a%41%zzb%4", "aAb"},
      {"a%2db%2D", "a-b-"},
      {"a+b", "a+b"},
      {"%4g!", "!"},  // one hex digit is not enough
      {"%", ""},
      {"x%", "x"},
      {"%00", std::string(1, '\0')},
      {"caf%C3%A9", "caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecodeURL(c.text), c.decoded);
  }
}

TEST(AdvEncodings, AmpersandsDoubleAndUndouble) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {{"Save & Exit", "Save && Exit"}, {"&&", "&&&&"}, {"&", "&&"}, {"none", "none"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EscapeAmpersands(c.text), c.escaped);
    EXPECT_EQ(UnescapeAmpersands(c.escaped), c.text);
  }
  EXPECT_EQ(UnescapeAmpersands("&&&"), "&&");
  EXPECT_EQ(UnescapeAmpersands("a&b"), "a&b");
}

}  // namespace
