// A growing log read in two imports must give the hits one import of the
// whole log gives, wherever the first import's log ended: formats that join
// a record over several lines keep what is still open with the input, or
// read it again, rather than hand it out when a read ends. Each case is a
// golden folder's log (input.log and append.log as one), cut after every
// line, in one process and over two runs of the program (the loader and
// the input saved and loaded back in between).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/TestData.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

using namespace golden;

// The hit rows without their import number, one per line.
std::string GrowingLogHits(const TImportRun& run) {
  std::string rows;
  for (const std::string& row : run.hits) rows += row.substr(row.find(" | ")) + "\n";
  return rows;
}

TEST(GrowingLogs, TwoImportsGiveTheHitsOfOne) {
  PinEnvironment();
  const char* const folders[] = {
      "avm/connections",
      "avm/resumed",
      "interscan/iwss",
      "interscan/iwss-dated-closing",
  };
  for (const char* folder : folders) {
    const TCase c = ReadCase(TestDataFolder() / "loader" / "formats" / "data" / folder);
    const std::string log = c.input + c.append;
    TRunSetup setup = RunSetupOf(c.settings);
    setup.reload = false;
    TRef<TLoader> whole_loader = MakeLoader(c.settings);
    const std::string whole = GrowingLogHits(RunImports(whole_loader, {log}, setup));
    ASSERT_FALSE(whole.empty()) << folder;
    for (const bool reload : {false, true}) {
      setup.reload = reload;
      for (std::size_t cut = log.find('\n'); cut != std::string::npos && cut + 1 < log.size();
           cut = log.find('\n', cut + 1)) {
        SCOPED_TRACE(std::string(folder) + (reload ? ", two runs" : ", one run") +
                     ", first import up to byte " + std::to_string(cut + 1));
        TRef<TLoader> loader = MakeLoader(c.settings);
        const TImportRun run =
            RunImports(loader, {log.substr(0, cut + 1), log.substr(cut + 1)}, setup);
        EXPECT_EQ(GrowingLogHits(run), whole);
      }
    }
  }
}

}  // namespace
