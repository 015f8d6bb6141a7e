/*
 * Tests a reader for raw deflate data that has no header or checksum of its own, as found inside a
 * zip file. Entry compresses a text, puts it in a memory stream with optional bytes behind it, and
 * tells the reader the uncompressed size. The tests then read in pieces, seek, and record wrong
 * sizes, comparing the reason text of any EDecompressionError. Seeking backwards needs the caller
 * to rewind the compressed stream first.
 */
#include "foundation/compression/DeflaterStreams.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/foundation/compression/CompressionSamples.h"

namespace {

// A zip-like file: the raw deflate data of one entry, then other bytes.
struct Entry {
  explicit Entry(const std::string& plain, const std::string& after = "PK\x01\x02 directory")
      : file(samples::MemoryOf(samples::RawDeflate(plain) + after)),
        stream(TAdvAccessStreamAdapter::CreateOn<TZDecompressionStream>(file.get())) {
    // The recorded size caps what can be read and gives Readable its value.
    stream->SetUncompressedSize(static_cast<int64_t>(plain.size()));
  }
  std::string Read(int32_t count) const {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    stream->Read(bytes.data(), count);
    return bytes;
  }
  // Must stay declared before stream: members are initialised in declaration order, and stream is
  // created on file.
  TRef<TAdvMemory> file;
  TRef<TZDecompressionStream> stream;
};

std::string DeflateReasonOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EDecompressionError& e) {
    return e.Reason();
  }
  return "nothing raised";
}

TEST(DeflaterStreams, ReadRawDeflateInPiecesAndSeek) {
  const std::string plain = samples::LogText(300000);
  Entry entry(plain);
  std::string text;
  // Chunks grow as 1, 4, 13, 40, 121 and so on, which mixes tiny reads with ones larger than any
  // earlier one.
  for (int32_t chunk = 1; text.size() < plain.size(); chunk = chunk * 3 + 1) {
    EXPECT_EQ(entry.stream->Readable(), static_cast<int64_t>(plain.size() - text.size()));
    text +=
        entry.Read(static_cast<int32_t>(std::min<std::size_t>(chunk, plain.size() - text.size())));
  }
  EXPECT_EQ(text, plain);
  EXPECT_EQ(entry.stream->Readable(), 0);

  // Backwards: the owner puts the compressed stream back first.
  entry.file->SetPosition(0);
  // All 300000 bytes are already out, so this restarts decoding from the first compressed byte,
  // and file has to stand there.
  entry.stream->Seek(200000);
  EXPECT_EQ(entry.Read(50), plain.substr(200000, 50));
  entry.stream->Seek(250000);  // forwards: decoded and dropped
  EXPECT_EQ(entry.Read(50), plain.substr(250000, 50));
  entry.file->SetPosition(0);
  entry.stream->Seek(12345);
  EXPECT_EQ(entry.Read(50), plain.substr(12345, 50));
  // Counted from the start of the text, not over all decoding done: 12345 skipped plus 50 read.
  EXPECT_EQ(entry.stream->Produced(), 12395);

  EXPECT_EQ(DeflateReasonOf([&] { entry.stream->Seek(-1); }), "Invalid ZStream operation!");
  EXPECT_EQ(DeflateReasonOf([&] { entry.stream->Write("x", 1); }), "Invalid ZStream operation!");
}

// A zip entry's window ends with the deflate data: inflate may have taken the
// last compressed byte while the bytes of the last match are still to come.
TEST(DeflaterStreams, DeliverTheLastMatchWhenTheDataEndsTheStream) {
  // The run of one letter compresses to matches of up to 258 bytes, so a single code can stand for
  // many bytes still to deliver.
  for (const std::string& plain : {std::string(1000000, 'a'), samples::LogText(300000)}) {
    SCOPED_TRACE(plain.substr(0, 10));
    Entry entry(plain, "");
    // Leaves 1000 bytes for the one-byte reads below, so the final match is handed out byte by
    // byte after the input may be used up.
    const auto bulk = static_cast<int32_t>(plain.size() - 1000);
    std::string text = entry.Read(bulk);
    while (text.size() < plain.size()) text += entry.Read(1);
    EXPECT_EQ(text, plain);
    EXPECT_EQ(DeflateReasonOf([&] { entry.Read(1); }), "Read past end of file.");
  }
}

TEST(DeflaterStreams, NeverReadPastTheRecordedSize) {
  const std::string plain = samples::LogText(100000);
  struct Case {
    const char* what;
    int64_t recorded;
    int32_t readable;  // what reads before the failure
    const char* reason;
  };
  // Whichever comes first ends the reading: the recorded size at 60000, or the end of the deflate
  // data at 100000 when the record says 150000 or is -1 for unknown.
  const Case cases[] = {
      {"recorded smaller than the content", 60000, 60000, "Read past end of file."},
      {"recorded larger than the content", 150000, 100000, "Read past end of file."},
      {"size unknown", -1, 100000, "Read past end of file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entry entry(plain);
    // Replaces the true size that the Entry constructor has set.
    entry.stream->SetUncompressedSize(c.recorded);
    EXPECT_EQ(entry.Read(c.readable), plain.substr(0, static_cast<std::size_t>(c.readable)));
    EXPECT_EQ(DeflateReasonOf([&] { entry.Read(1); }), c.reason);
  }
}

TEST(DeflaterStreams, RaiseOnDamagedDataWithoutLooping) {
  const std::string plain = samples::LogText(50000);
  const std::string data = samples::RawDeflate(plain);
  {
    auto file = samples::MemoryOf(data.substr(0, data.size() / 2));
    auto stream = TAdvAccessStreamAdapter::CreateOn<TZDecompressionStream>(file.get());
    std::string text(plain.size(), '\0');
    // The call asks for the whole text although half the data is gone, so it must raise instead of
    // returning a short result.
    EXPECT_EQ(DeflateReasonOf([&] { stream->Read(text.data(), static_cast<int32_t>(text.size())); }),
              "Unexpected end of compressed data.");
  }
  // Raw deflate has no checksum: a changed byte may decode to other text, but
  // it never hangs and never fails in another way.
  for (std::size_t at = 0; at < data.size(); at += 11) {
    SCOPED_TRACE(at);
    std::string damaged = data;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x3C);
    auto file = samples::MemoryOf(damaged);
    auto stream = TAdvAccessStreamAdapter::CreateOn<TZDecompressionStream>(file.get());
    std::string text(plain.size(), '\0');
    try {
      // The decoded text is not compared; an exception of another class would escape the catch and
      // fail the test.
      stream->Read(text.data(), static_cast<int32_t>(text.size()));
    } catch (const EDecompressionError&) {
    }
  }
}

}  // namespace
