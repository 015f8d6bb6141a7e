// An import and a reader of an issue's line on another thread take turns
// with the input's stream (its reading turn). Named for threads, so it also
// runs under ThreadSanitizer.

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "model/hits/Hits.h"
#include "model/inputs/Issues.h"
#include "model/loaders/ImportProtocol.h"
#include "tests/model/inputs/InputTesting.h"
#include "tests/model/loaders/LineFormatTesting.h"

namespace {

using input_testing::TTestStreamInput;
using line_format_testing::TLineLoader;

// Keeps each hit's protocol; after the second hit, runs `started`.
class TTurnTakingSink : public TImportSink {
 public:
  std::vector<uint8_t> protocols;
  std::function<void()> started;
  bool Accepts(THit& /*hit*/) override { return true; }
  int32_t AddHit(THit& hit) override {
    protocols.push_back(hit.Protocol());
    if (protocols.size() == 2 && started) started();
    return 1;
  }
};

}  // namespace

// A reader that reads the issue's line over and over on its own thread all
// through an import always reads the line, and the import reads every
// record where it is: neither moves the other's stream.
TEST(ImportReadingThreads, AnIssueLineReadThroughoutAnImportLeavesItsReadsAlone) {
  constexpr int kLines = 20000;
  std::string log = "bad\n";
  std::vector<uint8_t> expected;
  for (int i = 0; i < kLines; ++i) {
    const std::string line = "line " + std::string(static_cast<std::size_t>(i % 50), 'x');
    log += line + "\n";
    expected.push_back(static_cast<uint8_t>(line.size()));
  }
  auto loader = MakeRef<TLineLoader>();
  auto input = MakeRef<TTestStreamInput>();
  input->SetName("lines.log");
  input->SetSource(input_testing::MemoryOf(log).get());
  loader->format->input = input.get();
  std::atomic<bool> imported{false};
  std::atomic<int> reads{0};
  std::atomic<int> wrong{0};
  std::thread reader;
  TTurnTakingSink sink;
  sink.started = [&] {
    reader = std::thread([&] {
      const TInputIssue* issue = input->Issues()->GetInputIssue(0);
      std::string seen;
      while (!imported.load()) {
        issue->GetText(*input, seen);
        if (seen != "bad\n") ++wrong;
        ++reads;
      }
    });
  };
  THit hit;
  const TImportOutcome outcome = ImportInput(*loader, *input, hit, sink, {});
  // Some reads beside the closed input too, then the end.
  while (reads.load() < 10) std::this_thread::yield();
  imported = true;
  reader.join();
  EXPECT_EQ(outcome.hits, static_cast<uint64_t>(kLines));
  EXPECT_EQ(sink.protocols, expected);
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(input->Issues()->Count(), 1);
  EXPECT_EQ(input->Index(), static_cast<int64_t>(log.size()));
}
