// The Reports dock's Qt-free rules: which files of the folder are listed,
// their kinds, the four sorts, the order and outcome of deleting, the task
// pad, the locations and the questions.

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/support/FileTesting.h"
#include "views/reports/ReportFiles.h"
#include "views/reports/ReportsDockStates.h"

namespace {

namespace fs = std::filesystem;

// Keeps the order of the entries and drops only the folder, so a listing or a sort can be compared
// with a short list of names wherever the files lie.
std::vector<std::string> ReportFileNamesOf(const std::vector<TReportFile>& files) {
  std::vector<std::string> names;
  for (const TReportFile& file : files) names.push_back(fs::path(file.path).filename().string());
  return names;
}

// Only the last extension decides: "Week.VXR" is the same kind as "Week.vxr", while "Week.vxr.bak"
// is Unknown. Image, type text and container flag are separate answers that need not agree: ".vxe"
// has image 3 and is a container, yet its type is Unknown, and ".htm" is not treated like ".html".
TEST(ReportRules, TheKindsTableIgnoresCase) {
  struct TCase {
    const char* path;
    int32_t image;
    const char* type;
    bool container;
  } const cases[] = {
      {"/r/Week.vxr", 3, "HTML Report (VXR)", true},
      {"/r/Week.VXR", 3, "HTML Report (VXR)", true},
      {"/r/Week.vxe", 3, "Unknown", true},
      {"/r/Week.Html", 3, "HTML Report", true},
      {"/r/Week.htm", 0, "Unknown", false},
      {"/r/Week.doc", 1, "Microsoft Word Report", false},
      {"/r/Week.rtf", 0, "Microsoft Word Report", false},
      {"/r/Week.RTF", 0, "Microsoft Word Report", false},
      {"/r/Week.csv", 2, "CSV Report", false},
      {"/r/Week.xls", 0, "Microsoft Excel Report", false},
      {"/r/Week.txt", 5, "Text Report", false},
      {"/r/Week.exe", 4, "Executable", false},
      {"/r/Week.mht", 6, "HTML Report (MHT)", false},
      {"/r/Week.ZIP", 7, "Compressed Report", false},
      {"/r/Week", 0, "Unknown", false},
      {"/r/Week.vxr.bak", 0, "Unknown", false},
      {"/r.vxr/Week", 0, "Unknown", false},  // the folder's dot is no extension
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.path);
    const TReportKind kind = ReportKindOf(each.path);
    EXPECT_EQ(kind.image, each.image);
    EXPECT_EQ(kind.type, each.type);
    EXPECT_EQ(kind.Container(), each.container);
  }
}

// The entries to be left out all end in ".vxr", so their extension cannot be the reason. What
// rules them out is the leading dot, lying in a sub-folder, or being a folder, a link or a pipe.
TEST(ReportRules, OnlyTheFolderOwnRegularVisibleFilesAreListed) {
  support_testing::TTempFolder folder;
  folder.Write("Week.vxr", "12345");
  folder.Write("notes.txt", "1");
  folder.Write(".hidden.vxr", "x");
  folder.Write("Old/Inner.vxr", "x");  // a sub-folder and its file
  fs::create_directory(folder / "Empty.vxr");
  fs::create_symlink(folder / "Week.vxr", folder / "Link.vxr");
  // Without the pipe its case would pass untested, so the test stops if it cannot be made.
  ASSERT_EQ(mkfifo((folder / "Pipe.vxr").c_str(), 0600), 0);

  std::vector<std::string> names = ReportFileNamesOf(ListReportFiles(folder.Path()));
  // Sorting here makes the check independent of the order of the listing. In byte order the
  // capital "W" comes before "n", hence "Week.vxr" first.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Week.vxr", "notes.txt"}));
  // 5 bytes of "Week.vxr" and 1 of "notes.txt" give 6. A link that was followed would add another
  // 5.
  EXPECT_EQ(TotalReportSize(ListReportFiles(folder.Path())), 6);
  // A folder that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(ListReportFiles(folder / "missing").empty());
}

TEST(ReportRules, SortsByEachColumnInBothDirections) {
  const std::vector<TReportFile> files = {
      {"/r/beta.txt", 300, 45000.5},    // Text Report
      {"/r/Alpha.vxr", 100, 45002.0},   // HTML Report (VXR)
      {"/r/gamma.doc", 200, 44000.25},  // Microsoft Word Report
      {"/r/delta.zip", 50, 45001.0},    // Compressed Report
  };
  // Direction 1 is ascending and -1 descending. The type column compares the type texts, so
  // Compressed, HTML, Microsoft and Text follow each other. Column -1 must leave the order of the
  // input as it is.
  struct TCase {
    int32_t column;
    int32_t direction;
    std::vector<std::string> expected;
  } const cases[] = {
      {kReportNameColumn, 1, {"Alpha.vxr", "beta.txt", "delta.zip", "gamma.doc"}},
      {kReportNameColumn, -1, {"gamma.doc", "delta.zip", "beta.txt", "Alpha.vxr"}},
      {kReportSizeColumn, 1, {"delta.zip", "Alpha.vxr", "gamma.doc", "beta.txt"}},
      {kReportSizeColumn, -1, {"beta.txt", "gamma.doc", "Alpha.vxr", "delta.zip"}},
      {kReportTypeColumn, 1, {"delta.zip", "Alpha.vxr", "gamma.doc", "beta.txt"}},
      // Ascending by time lists the oldest report first.
      {kReportModifiedColumn, 1, {"gamma.doc", "beta.txt", "delta.zip", "Alpha.vxr"}},
      {kReportModifiedColumn, -1, {"Alpha.vxr", "delta.zip", "beta.txt", "gamma.doc"}},
      {-1, 1, {"beta.txt", "Alpha.vxr", "gamma.doc", "delta.zip"}},  // no sort column
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(::testing::Message() << each.column << " " << each.direction);
    // The sort works in place, so each case needs a fresh copy. Otherwise the case without a sort
    // column would start from the order the case before it left.
    std::vector<TReportFile> sorted = files;
    SortReportFiles(sorted, each.column, each.direction);
    EXPECT_EQ(ReportFileNamesOf(sorted), each.expected);
  }
}

TEST(ReportRules, DeletesFromTheHighestRowAndTellsWhenAFileRemains) {
  // With 5 rows the valid numbers are 0 to 4: 7 and -1 are dropped and the second 4 is merged,
  // which leaves 4, 1, 0. Going downwards, removing a row does not shift the rows still to come.
  EXPECT_EQ(ReportRowsDescending({1, 4, 0, 4, 7, -1}, 5), (std::vector<int32_t>{4, 1, 0}));
  EXPECT_TRUE(ReportRowsDescending({}, 5).empty());

  support_testing::TTempFolder folder;
  const std::vector<std::string> paths = {folder.Write("a.vxr"), folder.Write("b.vxr"),
                                          folder.Write("c.vxr")};
  std::vector<std::string> order;
  // Takes the place of the real removal and leaves "b.vxr" alone to act as a file that cannot be
  // deleted. It returns nothing, so the failure has to be told from the file still being there.
  const auto recording = [&order](const std::string& path) {
    order.push_back(path);
    if (fs::path(path).filename() != "b.vxr") RemoveReportFile(path);
  };
  EXPECT_FALSE(DeleteReportFiles(paths, recording)) << "b.vxr remains";
  EXPECT_EQ(order, paths) << "every file is tried";
  // "c.vxr" comes after the failing file and is gone too: one failure does not end the run.
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"b.vxr"}));
  // Without a second argument the files are really removed, so the file left over above now goes.
  EXPECT_TRUE(DeleteReportFiles({paths[1]}));
  EXPECT_TRUE(folder.Entries().empty());
  EXPECT_TRUE(DeleteReportFiles({})) << "nothing to delete is no failure";
}

// A title loses the folder and the last extension only, so "a.b.html" gives "a.b". The program's
// path replaces that extension in any case, or gains ".exe" where there is none.
TEST(ReportRules, NamesTitlesAndProgramsOfReports) {
  EXPECT_EQ(ReportTitle("/home/u/Reports/Week 1.vxr"), "Week 1");
  EXPECT_EQ(ReportTitle("/home/u/Reports/a.b.html"), "a.b");
  EXPECT_EQ(ReportExecutablePath("/home/u/Reports/Week.vxr"), "/home/u/Reports/Week.exe");
  EXPECT_EQ(ReportExecutablePath("/home/u/Reports/Week.HTML"), "/home/u/Reports/Week.exe");
  EXPECT_EQ(ReportExecutablePath("/home/u/Reports/Week"), "/home/u/Reports/Week.exe");
}

// Opening and deleting need a selection, e-mail needs exactly one report and the mail flag, and
// publishing and packaging need exactly one report that is a container. With two selected, a
// focused container is therefore not enough.
TEST(ReportRules, TheTaskPadFollowsTheSelection) {
  struct TCase {
    const char* name;
    TReportsView view;
    // Generate, e-mail, open, delete, delete all, publish, executable,
    // manage, open templates.
    std::vector<bool> visible;
  } const cases[] = {
      {"empty, no wizard or mail",
       {0, 0, false, false, false},
       {false, false, false, false, false, false, false, true, false}},
      {"rows, none selected",
       {3, 0, false, true, true},
       {true, false, false, false, true, false, false, true, false}},
      {"one report",
       {3, 1, false, true, true},
       {true, true, true, true, true, false, false, true, false}},
      {"one container",
       {3, 1, true, true, true},
       {true, true, true, true, true, true, true, true, false}},
      {"one container, no mail",
       {3, 1, true, true, false},
       {true, false, true, true, true, true, true, true, false}},
      {"two with a container focused",
       {3, 2, true, true, true},
       {true, false, true, true, true, false, false, true, false}},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.name);
    const TReportsPad pad = ReportsPadFor(each.view);
    // Copied into a vector so that one comparison covers the whole pad. The expected lists must
    // have kReportsActionCount entries in the order of the action constants.
    std::vector<bool> visible(pad.visible, pad.visible + kReportsActionCount);
    EXPECT_EQ(visible, each.visible);
  }
  EXPECT_STREQ(ReportsActionCaption(kReportsGenerate), "Generate a new report");
  EXPECT_STREQ(ReportsActionCaption(kReportsOpenTemplates), "Open templates");
}

// With three items, 0 leads home, 1 is the dock's root and the last, 2, is the guide. An empty
// question means that none is needed: opening asks from two reports on, deleting already from one.
TEST(ReportRules, LocationsAndQuestions) {
  EXPECT_EQ(ReportsLocationIndex(false, 3), 1);
  EXPECT_EQ(ReportsLocationIndex(true, 3), 2);
  EXPECT_EQ(ReportsLocationChoiceOf(0, 3), TReportsLocationChoice::Home);
  EXPECT_EQ(ReportsLocationChoiceOf(1, 3), TReportsLocationChoice::Root);
  EXPECT_EQ(ReportsLocationChoiceOf(2, 3), TReportsLocationChoice::Guide);

  EXPECT_EQ(ReportsDeleteQuestion(0), "");
  EXPECT_EQ(ReportsDeleteQuestion(1), "Are you sure you want to delete the selected report?");
  EXPECT_EQ(ReportsDeleteQuestion(3), "Are you sure you want to delete the 3 selected reports?");
  EXPECT_EQ(ReportsOpenQuestion(1), "");
  EXPECT_EQ(ReportsOpenQuestion(2),
            "Are you sure you want to open the 2 selected reports?\n"
            "(It may take some time to open multiple reports)");
}

}  // namespace
