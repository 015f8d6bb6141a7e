/*
 * Feeds byte strings to the text adapter through memory streams, files and a stream that cannot be
 * positioned, then compares the lines, positions and errors that come back. Small cases are
 * written out by hand, while a seeded generator builds long texts together with the lines and end
 * offsets they must give, so that one text can be replayed in blocks of many sizes. An adapter has
 * nothing to read until Reset, or an end offset followed by a position, has set it up. Lines are
 * compared as UTF-8 whatever the encoding of the source.
 */
#include "foundation/streams/AdvTextAdapters.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/streams/AdvFiles.h"
#include "foundation/streams/AdvMemories.h"
#include "tests/foundation/streams/StreamsTesting.h"

namespace {

TRef<TAdvMemory> AdaptedMemoryOf(const std::string& bytes) {
  auto memory = TAdvMemory::CreateCapacity(static_cast<int32_t>(bytes.size()));
  memory->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  // Writing leaves the position behind the last byte, where an adapter would find nothing to read.
  memory->SetPosition(0);
  return memory;
}

// A stream that cannot be positioned and tells at most `chunk` bytes as
// readable at a time, as a decompressor hands out its window: blocks then
// end at odd places.
class TChunkedStream : public TAdvStream {
  ADV_CLASS(TChunkedStream, TAdvStream)

  std::string source;
  // Limits what Readable tells, not what Read accepts. It has to be at least 1, since 0 would look
  // like the end of the data while bytes remain.
  int64_t chunk = 1;
  // Stays at or below source.size(), because Read checks the count before it advances. The
  // unsigned subtractions in Read and Readable would wrap around otherwise.
  std::size_t offset = 0;

  // Like a decompressor's, a read may go past what Readable tells.
  void Read(void* buffer, int32_t count) override {
    if (static_cast<std::size_t>(count) > source.size() - offset)
      Error("Read", "Read past the end");
    source.copy(static_cast<char*>(buffer), static_cast<std::size_t>(count), offset);
    offset += static_cast<std::size_t>(count);
  }
  int64_t Readable() const override {
    return std::min<int64_t>(chunk, static_cast<int64_t>(source.size() - offset));
  }
};

TRef<TChunkedStream> ChunkedOf(const std::string& bytes, int64_t chunk) {
  auto stream = MakeRef<TChunkedStream>();
  stream->source = bytes;
  stream->chunk = chunk;
  return stream;
}

// Copies each view into a string of its own, so the lines stay valid while the adapter reads on.
std::vector<std::string> ReadAll(TAdvTextAdapter& adapter) {
  std::vector<std::string> lines;
  while (adapter.More()) lines.emplace_back(adapter.ReadLineView());
  return lines;
}

// Encodes one code point in one to four bytes, chosen by its size. The euro sign U+20AC takes
// three: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, which is E2 82 AC. Surrogates are not refused, so
// callers must pass whole code points.
std::string Utf8Of(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// UTF-16 bytes of the code units, little- or big-endian.
std::string Utf16Of(std::u16string_view units, bool big_endian = false) {
  std::string out;
  for (char16_t u : units) {
    // U+00E9 comes out as E9 00 in little-endian order and as 00 E9 in big-endian order. No byte
    // order mark is added; callers put it in front when they want one.
    const char low = static_cast<char>(u & 0xFF);
    const char high = static_cast<char>(u >> 8);
    out += big_endian ? high : low;
    out += big_endian ? low : high;
  }
  return out;
}

// ---- Encodings and line ends ------------------------------------------------

struct TLinesCase {
  const char* name;
  std::string input;
  std::vector<std::string> lines;
  // Cases that leave out these last two fields run with leading blanks trimmed and with a lone CR
  // ending a line.
  bool trim_left = true;
  bool ignore_lone_cr = false;
};

TEST(AdvTextAdapters, ReadsEncodingsAndLineEnds) {
  const std::string le_bom = "\xFF\xFE";
  const std::string be_bom = "\xFE\xFF";
  // Bytes that form no valid UTF-8 are read one by one as Windows-1252: E2 82 before "z" gives
  // "â‚", and the overlong C0 AF and the encoded surrogate ED A0 80 fall apart in the same way. In
  // UTF-16 a lone surrogate or an odd last byte becomes U+FFFD, the bytes EF BF BD. No data gives
  // no line at all, but a UTF-16 mark alone gives one empty line.
  const std::vector<TLinesCase> cases = {
      {"CR, CR LF and end of data", "a\rb\r\nc", {"a", "b", "c"}},
      {"lone CR ignored", "a\rb\r\nc", {"ab", "c"}, true, true},
      {"no data", "", {}},
      {"only line ends", "\n\r\n\r", {"", "", ""}},
      {"line end at the end", "abc\n", {"abc"}},
      {"CR at the end", "abc\r", {"abc"}},
      {"CR then CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"UTF-8 mark dropped", "\xEF\xBB\xBFx\r\ny", {"x", "y"}},
      {"UTF-8 passes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n", {"café € 😀"}},
      {"Windows-1252", "caf\xE9 \x80 \x81 \x9F\n", {"café € \xC2\x81 Ÿ"}},
      {"Windows-1252 lead before CR LF", "\xC3\r\nx", {"Ã", "x"}},
      {"cut sequence", "\xE2\x82\xAC\xE2\x82z", {"€â‚z"}},
      {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80", {"À¯í\xC2\xA0€"}},
      {"NUL dropped", std::string("xa\0b\n", 5), {"xab"}},
      {"leading blanks trimmed", "  \tx \n", {"x "}},
      {"leading blanks kept", "  \tx \n", {"  \tx "}, false},
      {"UTF-16LE mark", le_bom + Utf16Of(u"hé\r\nz"), {"hé", "z"}},
      {"UTF-16BE mark", be_bom + Utf16Of(u"hé\nz", true), {"hé", "z"}},
      {"UTF-16LE without mark", Utf16Of(u"ab\r\ncd"), {"ab", "cd"}},
      {"UTF-16 CR and LF bytes inside characters",
       le_bom + Utf16Of(u"\u010D\u010A\u0100\u0D0A"),
       {"čĊĀ\xE0\xB4\x8A"}},
      {"UTF-16 pair and lone surrogates",
       le_bom + Utf16Of(u"\U0001F600\xD800x\xDC00"),
       {"😀\xEF\xBF\xBDx\xEF\xBF\xBD"}},
      {"UTF-16 NUL dropped", le_bom + Utf16Of(std::u16string(u"a\0b", 3)), {"ab"}},
      {"UTF-16 lone CR ignored", le_bom + Utf16Of(u"a\rb\r\nc"), {"ab", "c"}, true, true},
      {"UTF-16 odd byte at the end", le_bom + Utf16Of(u"a") + "b", {"a\xEF\xBF\xBD"}},
      {"UTF-16 mark alone", le_bom, {""}},
  };
  for (const TLinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto memory = AdaptedMemoryOf(c.input);
    auto adapter = TAdvTextAdapter::CreateOn(memory.get());
    adapter->Reset();
    adapter->SetTrimLeft(c.trim_left);
    adapter->SetIgnoreLoneCR(c.ignore_lone_cr);
    EXPECT_EQ(ReadAll(*adapter), c.lines);
    EXPECT_TRUE(adapter->Eof());
  }
}

TEST(AdvTextAdapters, DetectsTheEncodingFromTheFirstBlock) {
  const struct {
    std::string input;
    int32_t encoding;
    // Counted in source bytes with the mark included: three bytes of UTF-8 mark and "ab\n" make 6,
    // two bytes of UTF-16 mark and three units of two bytes make 8.
    int64_t first_position;  // after the first line
  } cases[] = {
      {"ab\n", TAdvTextAdapter::kEncodingSingleByte, 3},
      {"\xEF\xBB\xBF"
       "ab\n",
       TAdvTextAdapter::kEncodingSingleByte, 6},
      {"\xFF\xFE" + Utf16Of(u"ab\n"), TAdvTextAdapter::kEncodingUtf16LE, 8},
      {"\xFE\xFF" + Utf16Of(u"ab\n", true), TAdvTextAdapter::kEncodingUtf16BE, 8},
      {Utf16Of(u"ab\n"), TAdvTextAdapter::kEncodingUtf16LE, 6},
      {"a", TAdvTextAdapter::kEncodingSingleByte, 1},
  };
  for (const auto& c : cases) {
    // Whole, and from streams that hand out one or two bytes at a time.
    for (int64_t chunk : {0, 1, 2}) {
      SCOPED_TRACE(c.input + " in chunks of " + std::to_string(chunk));
      // Both arms are turned into references to the base class, because the conditional needs one
      // common type.
      TRef<TAdvStream> stream = chunk == 0 ? TRef<TAdvStream>(AdaptedMemoryOf(c.input))
                                           : TRef<TAdvStream>(ChunkedOf(c.input, chunk));
      auto adapter = TAdvTextAdapter::CreateOn(stream.get());
      adapter->Reset();
      // Reset does not look at the data. The encoding is settled by the first read, which must
      // also work when the stream shows less than a whole mark at a time.
      EXPECT_EQ(adapter->Encoding(), TAdvTextAdapter::kEncodingUnknown);
      adapter->ReadLine();
      EXPECT_EQ(adapter->Encoding(), c.encoding);
      EXPECT_EQ(adapter->GetPosition(), c.first_position);
    }
  }
}

TEST(AdvTextAdapters, HandsOutZeroTerminatedLinesAndEmptyOnesAtTheEnd) {
  auto memory = AdaptedMemoryOf("  one\r\n\xE9t\xE9\nlast");
  auto adapter = TAdvTextAdapter::CreateOn(memory.get());
  adapter->Reset();
  EXPECT_STREQ(adapter->ReadLine(), "one");
  // Trimming affects only what ReadLine returns; the line start and length still cover the two
  // blanks.
  EXPECT_EQ(std::string(adapter->GetLineStart(), adapter->GetLineLength()), "  one");
  EXPECT_STREQ(adapter->ReadLine(), "été");  // assembled: the bytes are Windows-1252
  // Counts the UTF-8 bytes handed out, 2 + 1 + 2, and not the three source bytes.
  EXPECT_EQ(adapter->GetLineLength(), 5);
  EXPECT_STREQ(adapter->ReadLine(), "last");
  EXPECT_FALSE(adapter->More());
  EXPECT_STREQ(adapter->ReadLine(), "");
  EXPECT_STREQ(adapter->ReadLine(), "");
  // The two extra reads at the end returned empty lines without moving the position.
  EXPECT_EQ(adapter->GetPosition(), memory->GetSize());

  // A stream that cannot tell how much it holds gives nothing.
  auto unknown = MakeRef<TAdvStream>();
  auto blind = TAdvTextAdapter::CreateOn(unknown.get());
  blind->Reset();
  EXPECT_FALSE(blind->More());
  EXPECT_STREQ(blind->ReadLine(), "");
}

// Plain lines, the last one without a line end too, are handed out from the
// block: reading a short log makes no 256 KB line buffer.
TEST(AdvTextAdapters, ReadsPlainLinesWithoutALineBuffer) {
  auto memory = AdaptedMemoryOf("one\r\nlast");
  auto adapter = TAdvTextAdapter::CreateOn(memory.get());
  adapter->Reset();
  EXPECT_STREQ(adapter->ReadLine(), "one");
  // Taken after the first line, when the block is already there, so that a line buffer made for
  // the second line would show as a difference.
  const uint32_t with_block = adapter->SizeInMemory();
  EXPECT_STREQ(adapter->ReadLine(), "last");
  EXPECT_EQ(adapter->GetPosition(), memory->GetSize());
  EXPECT_EQ(adapter->SizeInMemory(), with_block);
  EXPECT_FALSE(adapter->More());

  // A lone CR at the very end still goes through the assembly.
  auto cr = AdaptedMemoryOf("ab\r");
  auto cr_adapter = TAdvTextAdapter::CreateOn(cr.get());
  cr_adapter->Reset();
  EXPECT_STREQ(cr_adapter->ReadLine(), "ab");
  EXPECT_EQ(cr_adapter->GetPosition(), 3);
}

// The plain run ends at every offset of the bytes looked at together.
TEST(AdvTextAdapters, FindsLineEndsAndOtherBytesAtEveryOffset) {
  // Each stop is what ends a run of plain ASCII: a line end, a Windows-1252 byte or a UTF-8
  // sequence. E9 before "x" cannot start a sequence, so it reads as é, the same text as C3 A9
  // gives.
  const struct {
    std::string stop;
    std::string read;
  } stops[] = {{"\n", ""}, {"\r\n", ""}, {"\xE9x\n", "\xC3\xA9x"}, {"\xC3\xA9x\n", "\xC3\xA9x"}};
  for (const auto& stop : stops) {
    // Offsets 0 to 40 put the stop at each place of a first group of 32 bytes and some way into
    // the next. The line "next" then shows that reading went on at the right byte.
    for (std::size_t offset = 0; offset <= 40; ++offset) {
      SCOPED_TRACE(std::to_string(offset) + " before " + stop.read);
      const std::string plain(offset, 'a');
      auto memory = AdaptedMemoryOf(plain + stop.stop + "next\n");
      auto adapter = TAdvTextAdapter::CreateOn(memory.get());
      adapter->Reset();
      EXPECT_EQ(ReadAll(*adapter), (std::vector<std::string>{plain + stop.read, "next"}));
    }
  }
}

// ---- Block boundaries -------------------------------------------------------

// A generated text: its bytes in one encoding, the lines it must read as
// (UTF-8) and the offset at which each line ends.
struct TGenerated {
  std::string bytes;
  std::vector<std::string> lines;
  // Runs parallel to lines. ends[i] lies behind the line end of lines[i], which makes it the start
  // of lines[i + 1]; the tests that move the adapter rely on this.
  std::vector<int64_t> ends;
};

enum class TForm { kSingleByte, kUtf16LE, kUtf16BE };

// The Windows-1252 byte of a code point, or 0 when it has none.
uint8_t Windows1252Of(char32_t code) {
  if (code >= 0xA0 && code <= 0xFF) return static_cast<uint8_t>(code);
  switch (code) {
    case U'€':
      return 0x80;
    case U'Ÿ':
      return 0x9F;
    case U'‚':
      return 0x82;
    default:
      return 0;
  }
}

TGenerated Generate(TForm form, std::size_t min_bytes, uint32_t seed) {
  // U+010A, U+0D0A and U+0100 are here because their UTF-16 units contain the bytes 0A, 0D and 00.
  // A reader that searched for single bytes instead of units would break a line or drop a
  // character there.
  static const char32_t kPool[] = {U'a', U'b', U'z', U'0', U' ', U'\t', U'/', U'?', U'é', U'€',
                                   U'Ÿ', U'‚', U'Ã', U'©', U'Ā', U'č',  U'Ċ', U'ഊ', U'😀', U'x'};
  // The standard fixes the output of mt19937 for a given seed, and only the remainder operator is
  // applied to it, so a failing text can be produced again from its seed.
  std::mt19937 random(seed);
  TGenerated g;
  if (form == TForm::kUtf16LE) g.bytes = "\xFF\xFE";
  if (form == TForm::kUtf16BE) g.bytes = "\xFE\xFF";
  auto put_unit = [&](char16_t u) {
    g.bytes += Utf16Of(std::u16string(1, u), form == TForm::kUtf16BE);
  };
  bool last_was_1252_lead = false;
  auto put = [&](char32_t code) {
    if (form != TForm::kSingleByte) {
      if (code < 0x10000) {
        put_unit(static_cast<char16_t>(code));
      } else {
        // Splits a code point above U+FFFF into a surrogate pair. For U+1F600 the rest is F600:
        // its upper bits 3D give D83D and its lower ten bits 200 give DE00.
        put_unit(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
        put_unit(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
      }
      return;
    }
    const uint8_t single = Windows1252Of(code);
    // A Windows-1252 byte may not be followed by one that would make the two
    // a UTF-8 sequence.
    const bool continuation = single >= 0x80 && single < 0xC0;
    // Ã as C3 followed by © as A9 would be read as é, so © is then written as C2 A9. When either
    // form is allowed, a random bit chooses, which mixes both encodings within one line.
    if (single && random() % 2 && !(continuation && last_was_1252_lead)) {
      g.bytes += static_cast<char>(single);
      last_was_1252_lead = single >= 0xC0;
    } else {
      g.bytes += Utf8Of(code);
      last_was_1252_lead = false;
    }
  };
  while (g.bytes.size() < min_bytes) {
    // Mostly short lines, some long enough to span blocks when chunked.
    const std::size_t length = random() % 40 == 0 ? random() % 30000 : random() % 120;
    std::string line;
    for (std::size_t i = 0; i < length; ++i) {
      const char32_t code = kPool[random() % std::size(kPool)];
      put(code);
      line += Utf8Of(code);
    }
    // Stored before the line end is written, as lines are handed out without it.
    g.lines.push_back(line);
    // A lone CR only before a character, so that it is not read as CR LF.
    const int end = static_cast<int>(random() % 3);
    if (end == 0) {
      put(U'\r');
      put(U'\n');
    } else if (end == 1) {
      put(U'\n');
    } else {
      put(U'\r');
      put(U'q');
      // The "q" already written belongs to the next line, so its one byte, or two in UTF-16, is
      // taken off again. The recorded end is then just behind the CR, and the push after the
      // branches records the end of the "q" line.
      g.ends.push_back(static_cast<int64_t>(g.bytes.size()) - (form == TForm::kSingleByte ? 1 : 2));
      g.lines.push_back("q");
      put(U'\n');
    }
    last_was_1252_lead = false;
    g.ends.push_back(static_cast<int64_t>(g.bytes.size()));
  }
  // The last line without a line end.
  put(U'e');
  put(U'é');
  g.lines.push_back("eé");
  g.ends.push_back(static_cast<int64_t>(g.bytes.size()));
  return g;
}

// Gives up at the first line that differs in text or position, because one misplaced byte would
// usually spoil the lines after it and flood the output.
void ExpectReadsAsGenerated(TAdvTextAdapter& adapter, const TGenerated& g) {
  // Generated lines may begin with a blank or a tab, which trimming would remove.
  adapter.SetTrimLeft(false);
  std::size_t i = 0;
  while (adapter.More() && i < g.lines.size()) {
    const std::string_view line = adapter.ReadLineView();
    if (line != g.lines[i] || adapter.GetPosition() != g.ends[i]) {
      ADD_FAILURE() << "line " << i << " ending at " << g.ends[i] << " read as \""
                    << line.substr(0, 80) << "\" ending at " << adapter.GetPosition();
      return;
    }
    ++i;
  }
  // Catches an adapter that ran dry too early; the check after it catches one that has lines to
  // spare.
  EXPECT_EQ(i, g.lines.size());
  EXPECT_FALSE(adapter.More());
}

TEST(AdvTextAdapters, ReadsAcrossBlocksOfEverySize) {
  for (TForm form : {TForm::kSingleByte, TForm::kUtf16LE, TForm::kUtf16BE}) {
    // 200,000 bytes are more than three blocks of 65,536, so even the memory stream has to refill.
    // Among the chunk sizes, the odd ones cut UTF-16 units in half.
    const TGenerated g = Generate(form, 200'000, 7 + static_cast<uint32_t>(form));
    // A stream that hands out one byte at a time still shows its mark.
    for (int64_t chunk :
         {int64_t{0}, int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4099}, int64_t{65535}}) {
      SCOPED_TRACE("form " + std::to_string(static_cast<int>(form)) + ", chunk " +
                   std::to_string(chunk));
      // Chunk 0: a memory stream, read in whole blocks of 65,536 bytes.
      TRef<TAdvStream> stream = chunk == 0 ? TRef<TAdvStream>(AdaptedMemoryOf(g.bytes))
                                           : TRef<TAdvStream>(ChunkedOf(g.bytes, chunk));
      auto adapter = TAdvTextAdapter::CreateOn(stream.get());
      adapter->Reset();
      ExpectReadsAsGenerated(*adapter, g);
    }
  }
}

TEST(AdvTextAdapters, ReadsCharactersSplitAtTheBlockSize) {
  TTempFolder folder;
  struct TSplit {
    const char* name;
    std::string mark;
    std::string piece;     // the bytes that straddle offset 65,536
    std::string expected;  // what the line holding them reads as
    int split;             // bytes of the piece before 65,536
    bool utf16 = false;
  };
  const std::vector<TSplit> splits = {
      {"CR LF", "", "x\r\n", "x", 2},
      {"é", "", "\xC3\xA9", "é", 1},
      {"€ after 1", "", "\xE2\x82\xAC", "€", 1},
      {"€ after 2", "", "\xE2\x82\xAC", "€", 2},
      {"😀 after 3", "", "\xF0\x9F\x98\x80", "😀", 3},
      {"Windows-1252 Ã before CR LF", "", "\xC3\r\n", "Ã", 1},
      {"UTF-16 CR LF", "\xFF\xFE", Utf16Of(u"x\r\n"), "x", 4, true},
      {"UTF-16 pair", "\xFF\xFE", Utf16Of(u"\U0001F600"), "😀", 2, true},
  };
  for (const TSplit& s : splits) {
    SCOPED_TRACE(s.name);
    // Filler lines up to where the piece must start, then the piece's line.
    const std::size_t start = TAdvTextAdapter::kBlockSize - static_cast<std::size_t>(s.split);
    std::string bytes = s.mark;
    std::vector<std::string> lines;
    const std::size_t unit = s.utf16 ? 2 : 1;
    while (bytes.size() < start) {
      // Counts the units still to fill, including the line end, hence left - 1 filler characters.
      // With one unit left the filler is just an empty line. A UTF-16 split has to be an even
      // number of bytes, or left could reach 0 and left - 1 would wrap around.
      const std::size_t left = (start - bytes.size()) / unit;
      std::string filler(std::min<std::size_t>(left - 1, 99), 'f');
      lines.push_back(filler);
      filler += '\n';
      bytes += s.utf16 ? Utf16Of(std::u16string(filler.begin(), filler.end())) : filler;
    }
    ASSERT_EQ(bytes.size(), start);
    bytes += s.piece;
    bytes += s.utf16 ? Utf16Of(u"tail\nnext") : "tail\nnext";
    // A piece with a line end closes its own line and leaves "tail" as a separate one; any other
    // piece runs straight into "tail".
    lines.push_back(s.expected + (s.piece.find('\n') == std::string::npos ? "tail" : ""));
    if (s.piece.find('\n') != std::string::npos) lines.push_back("tail");
    lines.push_back("next");

    const std::string name = folder.File("split.log");
    WriteWholeFile(name, bytes);
    auto file = TAdvFile::CreateOpen(name, TAdvFile::kModeRead, TAdvFile::kShareRead);
    auto adapter = TAdvTextAdapter::CreateOn(file.get());
    // Does the work of Reset by hand: the end offset comes first, as without it there is nothing
    // to read, and then the move to the start.
    adapter->SetEndOffset(file->GetSize());
    adapter->MoveTo(0);
    EXPECT_EQ(ReadAll(*adapter), lines);
  }
}

// ---- Positions --------------------------------------------------------------

TEST(AdvTextAdapters, MovesBackToRecordedLineEnds) {
  const TGenerated g = Generate(TForm::kSingleByte, 150'000, 11);
  auto memory = AdaptedMemoryOf(g.bytes);
  auto adapter = TAdvTextAdapter::CreateOn(memory.get());
  adapter->Reset();
  adapter->SetTrimLeft(false);
  // Read to the end first, then go back, last recorded offset first.
  ReadAll(*adapter);
  // Starts at the line before the last and goes back 97 lines at a time, so each move is a step
  // backwards. The minimum makes the unsigned index land on 0, which ends the loop, instead of
  // wrapping around.
  for (std::size_t i = g.ends.size() - 2; i > 0; i -= std::min<std::size_t>(i, 97)) {
    SCOPED_TRACE(i);
    adapter->MoveTo(g.ends[i - 1]);
    EXPECT_EQ(adapter->GetPosition(), g.ends[i - 1]);
    EXPECT_EQ(adapter->ReadLineView(), g.lines[i]);
    EXPECT_EQ(adapter->GetPosition(), g.ends[i]);
  }
}

TEST(AdvTextAdapters, MovesForwardInAStreamThatCannotBePositioned) {
  const TGenerated g = Generate(TForm::kUtf16LE, 150'000, 13);
  auto stream = ChunkedOf(g.bytes, 5000);
  auto adapter = TAdvTextAdapter::CreateOn(stream.get());
  adapter->Reset();
  adapter->SetTrimLeft(false);
  EXPECT_EQ(adapter->ReadLineView(), g.lines[0]);  // decides the encoding
  // Skips 130 lines between two reads. The stream has no position to set, so the adapter can only
  // get there by reading and dropping the bytes between.
  for (std::size_t i = 40; i < g.lines.size(); i += 131) {
    SCOPED_TRACE(i);
    adapter->MoveTo(g.ends[i - 1]);
    EXPECT_EQ(adapter->ReadLineView(), g.lines[i]);
    EXPECT_EQ(adapter->GetPosition(), g.ends[i]);
  }
  const int64_t here = adapter->GetPosition();
  // Even a single UTF-16 unit back is refused.
  EXPECT_EQ(TextOf<EAdvTextAdapter>([&] { adapter->MoveTo(here - 2); }),
            "(TAdvTextAdapter.MoveTo): Unable to move back in a stream that cannot be positioned");

  // A new adapter over a fresh stream drops the offset's bytes from the start.
  const TGenerated single = Generate(TForm::kSingleByte, 100'000, 17);
  auto fresh = ChunkedOf(single.bytes, 5000);
  auto skipper = TAdvTextAdapter::CreateOn(fresh.get());
  skipper->Reset();
  skipper->SetTrimLeft(false);
  skipper->MoveTo(single.ends[99]);
  EXPECT_EQ(skipper->ReadLineView(), single.lines[100]);
  EXPECT_EQ(skipper->GetPosition(), single.ends[100]);
}

TEST(AdvTextAdapters, StopsAtTheEndOffset) {
  auto memory = AdaptedMemoryOf("0123456789ABCDEF\nxyz\n");
  auto adapter = TAdvTextAdapter::CreateOn(memory.get());
  EXPECT_EQ(adapter->EndOffset(), 0);
  EXPECT_FALSE(adapter->More());  // nothing to read before the owner sets it up

  adapter->SetEndOffset(10);
  adapter->SetPosition(0);
  // The end offset cuts the line after ten characters, and what lies before it is handed out like
  // a last line without a line end.
  EXPECT_EQ(ReadAll(*adapter), std::vector<std::string>({"0123456789"}));
  EXPECT_EQ(adapter->GetPosition(), 10);

  // The text has 21 bytes, so offset 20 leaves out only the final LF. Position 4 lies inside the
  // first line, which is therefore read from "4" on.
  adapter->SetEndOffset(20);
  adapter->SetPosition(4);
  EXPECT_EQ(ReadAll(*adapter), std::vector<std::string>({"456789ABCDEF", "xyz"}));

  // A sequence cut by the offset is read as its Windows-1252 bytes.
  auto cut = AdaptedMemoryOf("abcdefghi\xC3\xA9z\n");
  auto cut_adapter = TAdvTextAdapter::CreateOn(cut.get());
  // C3 is the byte at offset 9 and A9 the one at 10, so only the first half of é is within reach.
  cut_adapter->SetEndOffset(10);
  cut_adapter->MoveTo(0);
  EXPECT_EQ(ReadAll(*cut_adapter), std::vector<std::string>({"abcdefghiÃ"}));
}

// ---- Limits -----------------------------------------------------------------

TEST(AdvTextAdapters, RefusesLinesOf65536Characters) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const struct {
    const char* name;
    std::string input;
    bool too_long;
    // The limit counts characters, while this counts UTF-8 bytes handed out: 65,535 euro signs of
    // one source byte each become 65,535 * 3 = 196,605. Dropped NULs still count, so 65,534
    // letters and two NULs reach the limit. Rows that are too long do not use the value.
    std::size_t bytes;  // of the line when read
  } cases[] = {
      {"65,535 ASCII", repeat("a", 65535) + "\r\n", false, 65535},
      {"65,536 ASCII", repeat("a", 65536) + "\n", true, 0},
      {"65,536 ASCII without a line end", repeat("a", 65536), true, 0},
      {"65,535 UTF-8 é", repeat("\xC3\xA9", 65535) + "\n", false, 131070},
      {"65,536 UTF-8 é", repeat("\xC3\xA9", 65536) + "\n", true, 0},
      {"65,535 Windows-1252 €", repeat("\x80", 65535) + "\n", false, 196605},
      {"NULs count", repeat("a", 65534) + std::string(2, '\0') + "\n", true, 0},
      {"65,535 UTF-16", "\xFF\xFE" + Utf16Of(std::u16string(65535, u'a') + u"\n"), false, 65535},
      {"65,536 UTF-16", "\xFF\xFE" + Utf16Of(std::u16string(65536, u'a') + u"\n"), true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto memory = AdaptedMemoryOf(c.input);
    auto adapter = TAdvTextAdapter::CreateOn(memory.get());
    adapter->Reset();
    if (c.too_long) {
      EXPECT_EQ(TextOf<EAdvTextAdapter>([&] { adapter->ReadLine(); }),
                "(TAdvTextAdapter.ReadLine): Line too long");
    } else {
      EXPECT_EQ(adapter->ReadLineView().size(), c.bytes);
      EXPECT_FALSE(adapter->More());
    }
  }
}

TEST(AdvTextAdapters, ReadsOnAfterALineTooLong) {
  auto memory = AdaptedMemoryOf(std::string(65536, 'a') + "bc\nnext\n");
  auto adapter = TAdvTextAdapter::CreateOn(memory.get());
  adapter->Reset();
  EXPECT_THROW(adapter->ReadLine(), EAdvTextAdapter);
  // The error leaves the position behind the 65,536 characters already taken, so the next read
  // returns the rest of the same line, "bc", and not the line after it.
  EXPECT_EQ(adapter->GetPosition(), 65536);
  EXPECT_EQ(ReadAll(*adapter), std::vector<std::string>({"bc", "next"}));
}

// ---- Writing ----------------------------------------------------------------

TEST(AdvTextAdapters, WritesLinesWithCRLFAndReadsThemBack) {
  auto recorder = MakeRef<TRecordingStream>();
  auto writer = TAdvTextAdapter::CreateOn(recorder.get());
  const std::string long_line(5000, 'w');
  writer->WriteLine("abc");
  writer->WriteLine("");
  writer->WriteLine(long_line);
  EXPECT_EQ(recorder->written, "abc\r\n\r\n" + long_line + "\r\n");
  // A short line goes out together with its CR LF in one write, 3 + 2 = 5 bytes, while the long
  // one takes a write of 5000 and a second one of 2.
  EXPECT_EQ(recorder->writes, std::vector<int32_t>({5, 2, 5000, 2}));

  auto memory = MakeRef<TAdvStretchMemory>();
  auto out = TAdvTextAdapter::CreateOn(memory.get());
  const std::vector<std::string> lines = {"first", "caf\xC3\xA9", "", "  indented", long_line};
  for (const std::string& line : lines) out->WriteLine(line);
  // Writer and reader share one stream with one position, which the writer left at the end.
  memory->SetPosition(0);
  auto in = TAdvTextAdapter::CreateOn(memory.get());
  in->Reset();
  in->SetTrimLeft(false);
  EXPECT_EQ(ReadAll(*in), lines);
}

}  // namespace
