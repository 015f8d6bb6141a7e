/*
 * Checks the bzip2 reader against streams compressed on the spot: joined streams, positioning in
 * both directions, and damaged input. ReadAll pulls an exact number of decompressed bytes in
 * chunks, while MessageOf turns a raised EAdvBzip into its text, so that results and failures are
 * both compared as strings. Attaching a stream already decodes the first window, which is why some
 * errors come from SetStream and others from Read.
 */
#include "foundation/compression/AdvBzips.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/compression/CompressionSamples.h"

namespace {

// The last piece is trimmed to what is left of total, so no read asks for more than the caller
// wanted.
std::string ReadAll(TAdvBzip& bzip, std::size_t total, int32_t chunk) {
  std::string text;
  while (text.size() < total) {
    std::string piece(std::min<std::size_t>(chunk, total - text.size()), '\0');
    bzip.Read(piece.data(), static_cast<int32_t>(piece.size()));
    text += piece;
  }
  return text;
}

// Catches EAdvBzip alone; an exception of another class escapes and fails the test.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EAdvBzip& e) {
    return e.Message();
  }
  return "nothing raised";
}

TEST(AdvBzips, ReadConcatenatedStreamsWhole) {
  // The empty part makes a stream without data blocks, which the reader has to step over to reach
  // the last one.
  const std::vector<std::string> plains = {samples::LogText(300000, 1), samples::RandomBytes(90000),
                                           "", samples::LogText(5000, 2)};
  std::string file;
  std::string plain;
  for (const std::string& part : plains) {
    file += samples::Bzip2Stream(part, 1);  // 100 KB blocks: several per stream
    plain += part;
  }
  file += std::string(300, '\0');  // block padding after the last stream
  // 65539 is larger than the 65536-byte window, so a single read has to cross from one window into
  // the next.
  for (int32_t chunk : {1, 4096, 65536 + 3}) {
    SCOPED_TRACE(chunk);
    auto memory = samples::MemoryOf(file);
    auto bzip = TAdvAccessStreamAdapter::CreateOn<TAdvBzip>(memory.get());
    EXPECT_EQ(bzip->Readable(), 65536);  // the first window is decoded at once
    EXPECT_EQ(ReadAll(*bzip, plain.size(), chunk), plain);
    EXPECT_EQ(bzip->Readable(), 0);
    EXPECT_EQ(bzip->GetPosition(), static_cast<int64_t>(plain.size()));
    EXPECT_EQ(MessageOf([&] { ReadAll(*bzip, 1, 1); }), "(TAdvBzip.Read): Read past end of file.");
  }
}

TEST(AdvBzips, PositionForwardAndBack) {
  const std::string plain = samples::LogText(400000);
  auto memory = samples::MemoryOf(samples::Bzip2Stream(plain));
  auto bzip = TAdvAccessStreamAdapter::CreateOn<TAdvBzip>(memory.get());
  // Reading 10 bytes at 300000 leaves the position at 300010, so the second target needs no move.
  // 5 and 0 go back, and 399990 reads exactly up to the end at 400000.
  for (int64_t target : {300000, 300010, 5, 0, 65536, 399990}) {
    bzip->SetPosition(target);
    EXPECT_EQ(bzip->GetPosition(), target);
    EXPECT_EQ(ReadAll(*bzip, 10, 10), plain.substr(static_cast<std::size_t>(target), 10));
  }
  EXPECT_EQ(MessageOf([&] { bzip->SetPosition(400001); }),
            "(TAdvBzip.SetPosition): Read past end of file.");
  EXPECT_EQ(bzip->GetSize(), -1);
  EXPECT_EQ(MessageOf([&] { bzip->Write("x", 1); }), "(TAdvBzip.Write): Not supported");
  EXPECT_EQ(MessageOf([&] { bzip->SetSize(1); }), "(TAdvBzip.SetSize): Not supported");
}

TEST(AdvBzips, RaiseLibraryErrorsOnDamagedFiles) {
  const std::string plain = samples::LogText(150000);
  const std::string good = samples::Bzip2Stream(plain, 1);
  auto flipped = [&](std::size_t at) {
    std::string copy = good;
    copy[at] = static_cast<char>(copy[at] ^ 0x21);
    return copy;
  };
  struct Case {
    const char* what;
    std::string file;
    const char* message;  // empty: any libbzip2 error
  };
  // libbzip2 codes: -7 is an unexpected end of input, -5 a wrong magic number, -4 a data or CRC
  // error.
  std::vector<Case> cases = {
      {"empty file", "", "(TAdvBzip.SetStream): error -7"},
      {"not bzip2", "BZX" + good.substr(3), "(TAdvBzip.SetStream): error -5"},
      {"cut in the last block", good.substr(0, good.size() * 3 / 4), "(TAdvBzip.Read): error -7"},
      {"stream CRC changed", flipped(good.size() - 2), "(TAdvBzip.Read): error -4"},
      {"garbage after the stream", good + "garbage", "(TAdvBzip.Read): error -5"},
  };
  // Block and stream CRCs guard every byte after the stream header.
  for (std::size_t at = 4; at < good.size() - 1; at += good.size() / 40) {
    // Starts behind the four bytes "BZh1"; the last byte is left out because it can hold padding
    // bits that no CRC covers.
    cases.push_back({"flipped byte", flipped(at), ""});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto memory = samples::MemoryOf(c.file);
    std::string message = MessageOf([&] {
      auto bzip = TAdvAccessStreamAdapter::CreateOn<TAdvBzip>(memory.get());
      // One byte more than the content, so the reader must look behind the stream's end; otherwise
      // the garbage there would go unnoticed.
      ReadAll(*bzip, plain.size() + 1, 50000);
    });
    if (*c.message) {
      EXPECT_EQ(message, c.message);
    } else {
      EXPECT_NE(message.find(": error -"), std::string::npos) << message;
    }
  }
}

}  // namespace
