// The Apache tokenizer finds a line's blanks, quotes and brackets 64 bytes
// at a time (the golden folder shows whole lines): every field must come out
// the same wherever the blocks end, with an escaped quote on a block's edge,
// and on lines too long to be marked that way.

#include "loader/formats/ApacheFormats.h"

#include <string>

#include <gtest/gtest.h>

#include "loader/DateParsers.h"
#include "model/hits/Hits.h"

namespace {

struct TApacheLine {
  std::string path, referrer, agent;

  std::string Text() const {
    return "10.0.0.8 - ann [15/Jun/2026:13:00:04 +0000] \"GET " + path + " HTTP/1.1\" 200 10 \"" +
           referrer + "\" \"" + agent + "\"";
  }
};

void ExpectFields(TApacheFormat& format, const TApacheLine& line) {
  auto hit = MakeRef<THit>();
  ASSERT_TRUE(format.ParseLine(line.Text(), *hit));
  EXPECT_EQ(hit->Resource(), THitText::Kept(line.path));
  EXPECT_EQ(hit->Referer(), THitText::Kept(line.referrer));
  EXPECT_EQ(hit->Agent(), THitText::Kept(line.agent));
  EXPECT_EQ(hit->Method(), "GET");
  EXPECT_EQ(hit->Source(), "ann");
  EXPECT_EQ(hit->StatusCode(), 200);
  EXPECT_EQ(hit->BytesIn(), 10u);
}

TEST(ApacheFormats, FieldsAreTheSameWhereverTheBlocksEnd) {
  auto format = MakeRef<TApacheFormat>();
  format->DateParser().SetIndices("D/M/Y");
  // The escaped quotes of the path, referrer and agent move across the
  // 64-byte edges one byte at a time.
  for (std::size_t pad = 0; pad < 140; ++pad) {
    SCOPED_TRACE(pad);
    const TApacheLine line{"/" + std::string(pad, 'p') + "?q=\\\"hi\\\"",
                           "http://r.example/" + std::string(pad % 70, 'r') + "?a=\\\"b\\\"",
                           "agent " + std::string(pad * 7 % 90, 'a') + " \\\"x\\\" y"};
    ExpectFields(*format, line);
  }
  // Lines past the marked length, the agent beyond it too.
  for (const std::size_t length : {1000, 1023, 1024, 1025, 1100, 3000}) {
    SCOPED_TRACE(length);
    const TApacheLine line{"/long", "http://r.example/" + std::string(length, 'r'),
                           "agent \\\"x\\\" y"};
    ExpectFields(*format, line);
  }
}

}  // namespace
