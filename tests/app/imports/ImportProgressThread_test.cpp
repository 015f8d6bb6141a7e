// The window's reading of a running import: at every tick of the main
// thread, beside the worker that imports, the progress only grows and ends
// at the whole log. Named for threads, so it also runs under
// ThreadSanitizer.

#include "app/imports/ImportProgressReaders.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/imports/CheckActions.h"
#include "tests/app/imports/ImportTesting.h"

namespace {

using import_testing::ImportFixture;

// A large log is imported while a progress reader is sampled from the idle callback, and the
// samples are then checked for order and bounds. The reader watches the engine of the input module
// and needs Start with the number of inputs before it is read. The log varies its addresses,
// sites, pages and users by remainders, so the import has many different values to store.
std::string ProgressSquidLines(int lines) {
  std::string log;
  for (int i = 0; i < lines; ++i) {
    log += std::to_string(1781474400 + i) + ".123 " + std::to_string(100 + i % 900) + " 10.0.0." +
           std::to_string(i % 200) + " TCP_MISS/200 " + std::to_string(500 + i % 7000) +
           " GET http://www" + std::to_string(i % 300) + ".example.com/p/" +
           std::to_string(i % 5000) + ".html u" + std::to_string(i % 40) +
           " DIRECT/203.0.113." + std::to_string(i % 250) + " text/html\n";
  }
  return log;
}

class ImportProgressThread : public ImportFixture {};

TEST_F(ImportProgressThread, TicksBesideTheWorkerSeeGrowingProgressUpToTheWholeLog) {
  constexpr int kLines = 60000;
  TStorage* storage = NewStorage("Progress", "Squid Proxy",
                                 WriteLog("proxy.log", ProgressSquidLines(kLines)));
  ASSERT_TRUE(storage);
  TImportProgressReader reader(inputs_->Engine());
  std::vector<TImportProgress> ticks;
  inputs_->SetOnIdle([&] { ticks.push_back(reader.Read()); });
  reader.Start(1);
  EXPECT_EQ(TImportProgressReader::Caption(reader.Read()), "Reading input 1 of 1: 0 hits (0%)");
  EXPECT_TRUE(ImportNew(storage));
  // Without a single tick the loop below would pass while checking nothing.
  ASSERT_FALSE(ticks.empty());
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    EXPECT_GE(ticks[i].fraction, ticks[i - 1].fraction);
    EXPECT_GE(ticks[i].hits, ticks[i - 1].hits);
    EXPECT_LE(ticks[i].inputs_begun, 1);
    EXPECT_LE(ticks[i].hits, static_cast<uint64_t>(kLines));
  }
  // The last tick may come before the worker ends, so the final state is read once more after the
  // import.
  const TImportProgress last = reader.Read();
  EXPECT_EQ(last.hits, static_cast<uint64_t>(kLines));
  EXPECT_DOUBLE_EQ(last.fraction, 1.0);
  EXPECT_EQ(last.inputs_begun, 1);
  EXPECT_FALSE(last.limit_reached);
  EXPECT_EQ(TImportProgressReader::Caption(last), "Reading input 1 of 1: 60,000 hits (100%)");
  TImportProgress unknown;
  unknown.hits = 12;
  unknown.fraction = 0.426;
  // With no number of inputs set, the caption leaves out "input 1 of 1". The percentage is cut,
  // not rounded: 0.426 shows as 42%, where rounding would give 43%.
  EXPECT_EQ(TImportProgressReader::Caption(unknown), "Reading: 12 hits (42%)");
}

}  // namespace
