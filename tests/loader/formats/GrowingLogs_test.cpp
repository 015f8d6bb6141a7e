// A growing log read in two imports must give the hits and issues one import
// of the whole log gives, wherever the first import's log ended: formats
// that join a record over several lines, or read packets of a document,
// keep what is still open with the input, or read it again, rather than
// hand it out or take it for broken when a read ends. Each case is a golden
// folder's log (input.log and append.log as one), cut after every line, in
// one process and over two runs of the program (the loader and the input
// saved and loaded back in between), kept as it is and as a gzip or bzip2
// file grown by a member at each import: a decompressing stream cannot tell
// how many bytes it has left, so the end of the data must be known another
// way.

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

// The issues without their import number, one per line. The notice an
// import gives a log read from its start that gave no hit is left out: a
// first import cut inside the first record earns it, and it is the
// import's, not the format's.
std::string GrowingLogIssues(const TImportRun& run) {
  std::string rows;
  for (const TIssueRow& issue : run.issues) {
    if (issue.message.starts_with("No hits were found in ")) continue;
    rows += std::to_string(issue.style) + " | " + std::to_string(issue.first) + "-" +
            std::to_string(issue.last) + " | " + issue.message + "\n";
  }
  return rows;
}

const char* FormName(TLogForm form) {
  switch (form) {
    case TLogForm::Plain:
      return "plain";
    case TLogForm::Gzip:
      return "gzip";
    case TLogForm::Bzip2:
      return "bzip2";
  }
  return "?";
}

TEST(GrowingLogs, TwoImportsGiveTheHitsAndIssuesOfOne) {
  PinEnvironment();
  const char* const folders[] = {
      "avm/connections",
      "avm/resumed",
      "interscan/iwss",
      "interscan/iwss-dated-closing",
      "jive/packets",
      "jive/broken-growing",
  };
  for (const char* folder : folders) {
    const TCase c = ReadCase(TestDataFolder() / "loader" / "formats" / "data" / folder);
    const std::string log = c.input + c.append;
    TRunSetup setup = RunSetupOf(c.settings);
    setup.reload = false;
    TRef<TLoader> whole_loader = MakeLoader(c.settings);
    const TImportRun whole_run = RunImports(whole_loader, {log}, setup);
    const std::string whole = GrowingLogHits(whole_run);
    const std::string whole_issues = GrowingLogIssues(whole_run);
    ASSERT_FALSE(whole.empty()) << folder;
    for (const TLogForm form : {TLogForm::Plain, TLogForm::Gzip, TLogForm::Bzip2}) {
      setup.form = form;
      for (const bool reload : {false, true}) {
        setup.reload = reload;
        for (std::size_t cut = log.find('\n'); cut != std::string::npos && cut + 1 < log.size();
             cut = log.find('\n', cut + 1)) {
          SCOPED_TRACE(std::string(folder) + ", " + FormName(form) +
                       (reload ? ", two runs" : ", one run") + ", first import up to byte " +
                       std::to_string(cut + 1));
          TRef<TLoader> loader = MakeLoader(c.settings);
          const TImportRun run =
              RunImports(loader, {log.substr(0, cut + 1), log.substr(cut + 1)}, setup);
          EXPECT_EQ(GrowingLogHits(run), whole);
          EXPECT_EQ(GrowingLogIssues(run), whole_issues);
        }
      }
    }
  }
}

}  // namespace
