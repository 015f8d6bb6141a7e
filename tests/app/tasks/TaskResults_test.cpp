/*
 * Checks how a task's result describes its run, and how results and lists of them go to a file and
 * back. The tests fill Name, Start, Finish and the synopsis by hand and call UpdateCaption, which
 * turns those fields into the caption. The file tests then save, reload and compare with a golden
 * file, or edit good bytes to make odd input. The fixture pins clock, zone and locale, so the
 * dates in the expected texts stay fixed.
 */
#include "app/tasks/TaskResults.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "foundation/support/AdvDates.h"
#include "model/selection/Synopses.h"
#include "tests/TestData.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/app/tasks/TasksTesting.h"

namespace {

using namespace tasks_testing;

class TaskResultsTest : public TTasksFixture {};

TEST_F(TaskResultsTest, TheCaptionTellsHowFarTheRunGot) {
  const TDateTime start = DateNow();
  // In these rows a Finish of 0 or one before Start reads as a run still going, without a
  // duration; start + 1.5 / 24 is an hour and a half later. With both dates 0 the caption says
  // there are no results, and it names the task only if it has a name. Names are plain text, so
  // UpdateCaption escapes them for its markup.
  const struct {
    const char* what;
    const char* name;
    TDateTime start;
    TDateTime finish;
    const char* caption;
  } cases[] = {
      {"running", "Web <nightly>", start, 0,
       "Web &lt;nightly&gt; started at <b>6/15/2026 12:00:00 PM.</b>"},
      {"finish before start", "Web", start, start - 1,
       "Web started at <b>6/15/2026 12:00:00 PM.</b>"},
      {"finished", "Web", start, start + 1.5 / 24,
       "Web started at <b>6/15/2026 12:00:00 PM</b> and ran for <b>1 hour, 30 minutes, "
       "0.00 seconds.</b>"},
      {"never run", "Web & Mail", 0, 0, "<b>No results for Web &amp; Mail are available.</b>"},
      {"nothing", "", 0, 0, "<b>No results are available.</b>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = MakeRef<TTaskResult>();
    result->Name = c.name;
    result->Start = c.start;
    result->Finish = c.finish;
    // Moved off 6 first, so the style 6 expected below must come from UpdateCaption.
    result->Synopsis().SetStyle(0);
    result->UpdateCaption();
    EXPECT_EQ(result->GetCaption(), c.caption);
    EXPECT_EQ(result->Synopsis().Style(), 6);
  }
}

TEST_F(TaskResultsTest, WritesTheResultsFileAsTheGoldenFileAndCopiesDeeply) {
  auto result = MakeRef<TTaskResult>();
  result->Name = "Nightly";
  result->Unique = "00000000908DE640";
  result->Start = DateNow();
  // Dates count in days, so 2.0 / 86400 is two seconds.
  result->Finish = result->Start + 2.0 / 86400;
  TSynopsis* heading = result->Synopsis().AddNode("<b>Import into new storage</b>", 1);
  // AddText escapes plain text, while the markup given to AddNode above is kept as it is; that is
  // why this line reads back with entities.
  heading->AddText("Imported 3 <hits> & more", 16);
  result->UpdateCaption();
  const std::string file = InFolder("00000000908DE640.Results");
  result->SaveToFile(file);
  const std::string bytes = ReadTaskFile(file);
  EXPECT_EQ(bytes, GoldenBytes("app/data/two-lines.Results", bytes));

  auto loaded = MakeRef<TTaskResult>();
  loaded->LoadFromFile(file);
  EXPECT_EQ(loaded->Unique, "00000000908DE640");
  EXPECT_NEAR(loaded->GetDuration() * 86400, 2.0, 1e-3);  // stored to the millisecond
  ASSERT_EQ(loaded->Synopsis().Count(), 1);
  EXPECT_EQ(loaded->Synopsis().GetChild(0)->GetChild(0)->Name(),
            "Imported 3 &lt;hits&gt; &amp; more");

  auto copy = MakeRef<TTaskResult>();
  copy->Assign(loaded.get());
  // Changing the source after Assign shows whether the copy shares its nodes: it must still hold
  // the old text.
  loaded->Synopsis().GetChild(0)->GetChild(0)->SetName("changed");
  EXPECT_EQ(copy->Synopsis().GetChild(0)->GetChild(0)->Name(),
            "Imported 3 &lt;hits&gt; &amp; more");

  {
    SCOPED_TRACE("a cut file raises");
    // The temporary stream closes at the end of this statement, so the short file is complete on
    // disk before it is loaded.
    std::ofstream(InFolder("cut.Results"), std::ios::binary) << bytes.substr(0, bytes.size() - 40);
    auto cut = MakeRef<TTaskResult>();
    EXPECT_ANY_THROW(cut->LoadFromFile(InFolder("cut.Results")));
  }
}

// Lines stored as nil are left out of a results file with one warning
// naming it; a synopsis stored as nil reads as one without lines.
TEST_F(TaskResultsTest, LinesStoredAsNilAreLeftOutWithOneWarning) {
  TRecordingContext context;
  const std::string golden = ReadTaskFile((TestDataFolder() / "app/data/two-lines.Results").string());
  const std::string empty = "<item name=\"Item[5]\">\r\n</item>\r\n";
  std::string bytes = golden;
  // Two empty items go in here and one on the next line, which makes the 3 of the warning. Their
  // index 5 keeps the search for Item[0] from finding an inserted item.
  bytes.insert(bytes.rfind("<item name=\"Item[0]\">"), empty + empty);  // beside the text
  bytes.insert(bytes.find("<item name=\"Item[0]\">"), empty);           // beside the heading
  const std::string file = InFolder("empty-lines.Results");
  std::ofstream(file, std::ios::binary) << bytes;
  auto loaded = MakeRef<TTaskResult>();
  loaded->LoadFromFile(file);
  ASSERT_EQ(loaded->Synopsis().Count(), 1);
  ASSERT_EQ(loaded->Synopsis().GetChild(0)->Count(), 1);
  EXPECT_EQ(loaded->Synopsis().GetChild(0)->GetChild(0)->Parent(),
            loaded->Synopsis().GetChild(0));
  ASSERT_EQ(context.problems.size(), 1u);
  EXPECT_EQ(context.problems[0], "The results file " + file +
                                     " holds 3 empty items (stored without its object): left out.");

  const std::size_t synopsis = golden.find("<object name=\"Synopsis\"");
  // The last closing tag ends the result, the one before it the synopsis. The 11 added to this
  // position below skips that tag's 9 characters and the 2 of its line break.
  const std::size_t end = golden.rfind("</object>", golden.rfind("</object>") - 1);
  const std::string nil_file = InFolder("nil-synopsis.Results");
  std::ofstream(nil_file, std::ios::binary)
      << golden.substr(0, synopsis) + "<nil name=\"Synopsis\"></nil>\r\n" + golden.substr(end + 11);
  auto no_lines = MakeRef<TTaskResult>();
  no_lines->LoadFromFile(nil_file);
  EXPECT_EQ(no_lines->Synopsis().Count(), 0);
  no_lines->UpdateCaption();
  EXPECT_EQ(no_lines->Name, "Nightly");
}

TEST_F(TaskResultsTest, ClearKeepsTheNameAsCaptionAndForgetsTheRun) {
  auto result = MakeRef<TTaskResult>();
  result->Name = "Nightly";
  result->Start = DateNow();
  result->Finish = result->Start;
  result->Synopsis().AddLine("line", 0);
  result->Clear();
  EXPECT_EQ(result->Synopsis().Count(), 0);
  EXPECT_EQ(result->GetCaption(), "Nightly");
  EXPECT_EQ(result->Start, 0);
  EXPECT_EQ(result->Finish, 0);

  auto results = MakeRef<TTaskResults>();
  // The list takes over the released result, so the local reference no longer holds it.
  results->Add(result.release());
  results->SaveToFile(InFolder("list.Results"));
  auto loaded = MakeRef<TTaskResults>();
  loaded->LoadFromFile(InFolder("list.Results"));
  ASSERT_EQ(loaded->Count(), 1);
  EXPECT_EQ(loaded->GetResult(0)->Name, "Nightly");
}

}  // namespace
