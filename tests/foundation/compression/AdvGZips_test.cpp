/*
 * Covers what is particular to TAdvGZip: its state before Open, at the end of the data and after
 * Close, and the operations it refuses. A source is attached with SetStream and then opened, and
 * opening again starts from the beginning of the source.
 */
#include "foundation/compression/AdvGZips.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/foundation/compression/CompressionSamples.h"

namespace {

TEST(AdvGZips, IsReadOnlyAndTellsWhenTheDataHasEnded) {
  const std::string plain = samples::LogText(1000);
  auto file = samples::MemoryOf(samples::GzipMember(plain));
  auto gzip = MakeRef<TAdvGZip>();
  EXPECT_EQ(gzip->Readable(), 0);  // nothing to read before Open

  gzip->SetStream(file.get());
  gzip->Open();
  // The decompressed size is not known in advance, so an open reader reports the largest int32_t,
  // and GetSize gives -1.
  EXPECT_EQ(gzip->Readable(), 2147483647);
  EXPECT_EQ(gzip->Writeable(), 0);
  EXPECT_EQ(gzip->GetSize(), -1);

  std::string text(plain.size(), '\0');
  gzip->Read(text.data(), static_cast<int32_t>(text.size()));
  EXPECT_EQ(text, plain);
  char byte;
  try {
    gzip->Read(&byte, 1);
    FAIL() << "read past the end";
  } catch (const EAdvGZip& e) {
    EXPECT_EQ(e.Message(), "(TAdvGZip.Read): Read past end of file.");
  }
  // Readable drops to 0 once a read has run into the end.
  EXPECT_EQ(gzip->Readable(), 0);

  struct Case {
    const char* what;
    std::function<void()> action;
    const char* text;
  };
  const Case cases[] = {
      {"write", [&] { gzip->Write("x", 1); },
       "(TAdvGZip.Write): Does not currently support writing."},
      {"set size", [&] { gzip->SetSize(10); },
       "(TAdvGZip.SetSize): Unable to set size on a GZip file."},
      {"open without a source",
       [&] {
         // The cases share one reader and this one takes its source away, so it comes after the
         // others.
         gzip->SetStream(nullptr);
         gzip->Open();
       },
       "(TAdvGZip.Open): No source stream."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.action();
      ADD_FAILURE() << "nothing raised";
    } catch (const EAdvGZip& e) {
      EXPECT_EQ(e.Message(), c.text);
    }
  }
}

TEST(AdvGZips, ReopensFromTheStartOfTheSource) {
  const std::string plain = samples::LogText(50000);
  auto file = samples::MemoryOf(samples::GzipMember(plain, samples::GzipFields().Name("n.log")));
  auto gzip = MakeRef<TAdvGZip>();
  gzip->SetStream(file.get());
  gzip->Open();
  std::string head(100, '\0');
  gzip->Read(head.data(), 100);
  gzip->Close();
  EXPECT_EQ(gzip->Readable(), 0);
  gzip->Open();  // the source stands far beyond its start by now
  // The position counts decompressed bytes, so it is 0 again and not the 100 read before Close.
  EXPECT_EQ(gzip->GetPosition(), 0);
  EXPECT_EQ(gzip->Name(), "n.log");
  std::string again(100, '\0');
  gzip->Read(again.data(), 100);
  EXPECT_EQ(again, plain.substr(0, 100));
}

}  // namespace
