/*
 * Tests the row model behind the issue list without any window. SetInputs supplies the inputs,
 * Expand and Collapse choose whose issues are listed, and the tests call Refresh after such
 * changes, since rows are then addressed by number and one number may mean an input or an issue.
 * Lines, reports and exports lead from an issue's byte range back to the log text, which the tests
 * compare for a plain file and its gzip copy.
 */
#include "views/storages/IssueRows.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "model/inputs/CompressedFiles.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/Issues.h"
#include "model/loaders/Loaders.h"
#include "model/storage/Storages.h"
#include "tests/foundation/compression/CompressionSamples.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

// A log with three bad lines (one holding a NUL) and its gzip copy, each
// with the issues an import would have recorded at the lines' offsets.
const std::string kIssueLog = std::string("good 1\nbad one\ngood 2\nbad\0two\nbad three\n", 40);

struct TIssueFixture {
  support_testing::TTempFolder root;
  TRef<TGenericFolder> folder = MakeRef<TGenericFolder>();
  TRef<TInputs> inputs = MakeRef<TInputs>();
  TGenericFile* plain = nullptr;
  TGenericFile* zipped = nullptr;

  TIssueFixture() {
    root.Write("proxy.log", kIssueLog);
    root.Write("proxy.log.gz", samples::GzipMember(kIssueLog));
    folder->SetName(root.Path());
    folder->SetSearch(true);
    folder->SetMask("*");
    if (!folder->Verify()) std::abort();
    plain = AdvCast<TGenericFile>(folder->FindInput(root.Path() + "proxy.log"));
    // The cast to the gzip type relies on Verify having recognised the copy as compressed.
    zipped = AdvCast<TGZipFile>(folder->FindInput(root.Path() + "proxy.log.gz"));
    for (TGenericFile* input : {plain, zipped}) {
      // Start offsets are inclusive and end offsets exclusive, with the line end inside: "bad one"
      // and its LF fill bytes 7 to 14. Both inputs get the same ranges, as they hold the same
      // text.
      input->Issues()->Add("Bad one", TInputIssueStyle::Format, 7, 15);
      input->Issues()->Add(std::string("Bad\0two", 7), TInputIssueStyle::Date, 22, 30);
      input->Issues()->Add("another three", TInputIssueStyle::File, 30, 40);
      inputs->Add(AdvLink(input));
    }
  }
};

std::string IssueFileText(const std::string& path) {
  // Binary mode keeps line ends and the NUL unchanged for an exact comparison.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(IssueRows, RowsShowInputsThenTheIssuesOfExpandedOnesEscaped) {
  TIssueFixture f;
  f.plain->Issues()->Add("<b>tag & more</b>", TInputIssueStyle::Unknown, -1, -1);
  TIssueRows rows;
  rows.SetInputs(f.inputs.get());
  rows.Refresh(-1, 1);
  ASSERT_EQ(rows.Count(), 2);
  // The footer counts issues of collapsed inputs too: 4 in the plain file and 3 in the copy.
  EXPECT_EQ(rows.FooterText(), "Total: 7");
  rows.Expand(f.plain);
  rows.Refresh(-1, 1);
  // Row 0 is the plain input, rows 1 to 4 its issues and row 5 the collapsed copy.
  ASSERT_EQ(rows.Count(), 6);
  const TIssueRowCells input = rows.Cells(0);
  EXPECT_EQ(input.image, kIssueImageInput);
  // The state is 1 for an expanded input, 0 for a collapsed one and -1 for an issue row.
  EXPECT_EQ(input.state, 1);
  EXPECT_EQ(input.indent, 0);
  EXPECT_EQ(input.input, f.root.Path() + "proxy.log");
  EXPECT_EQ(input.issues, "4");
  EXPECT_EQ(rows.Cells(2).input, "Bad#0two");
  EXPECT_EQ(rows.Cells(4).input, "&lt;b&gt;tag &amp; more&lt;/b&gt;");
  EXPECT_EQ(rows.Cells(4).image, kIssueImageIssue);
  EXPECT_EQ(rows.Cells(4).indent, 1);
  EXPECT_EQ(rows.Cells(4).state, -1);
  EXPECT_EQ(rows.Cells(4).issues, "");
  EXPECT_EQ(rows.Cells(5).state, 0);
  // CurrentInputAt resolves an issue row to the input it belongs to, while InputAt answers only on
  // the input's own row.
  EXPECT_EQ(rows.CurrentInputAt(4), f.plain);
  EXPECT_EQ(rows.CurrentInputAt(5), f.zipped);
  EXPECT_EQ(rows.InputAt(4), nullptr);
  EXPECT_EQ(rows.IssueAt(0), nullptr);
  EXPECT_EQ(rows.CurrentInputAt(6), nullptr);
  rows.Collapse(f.plain);
  rows.Refresh(-1, 1);
  EXPECT_EQ(rows.Count(), 2);
  // An input whose issues were all dismissed leaves the list.
  f.zipped->Issues()->Clear();
  rows.Refresh(-1, 1);
  EXPECT_EQ(rows.Count(), 1);
  EXPECT_EQ(rows.FooterText(), "Total: 4");
}

// The line, report and export read through each input's own stream: the
// gzip copy's offsets are positions in its decompressed text.
TEST(IssueRows, LinesReportsAndExportsReadThroughTheInputsStream) {
  TIssueFixture f;
  TIssueRows rows;
  rows.SetInputs(f.inputs.get());
  rows.Expand(f.plain);
  rows.Expand(f.zipped);
  rows.Refresh(-1, 1);
  // Rows 0 to 3 are the plain input and its issues, rows 4 to 7 the copy and its issues.
  ASSERT_EQ(rows.Count(), 8);
  EXPECT_EQ(rows.Line(1), "bad one\n");
  EXPECT_EQ(rows.Line(6), "bad#0two\n");
  EXPECT_EQ(rows.Line(0), "");  // an input row has no line
  EXPECT_EQ(rows.Report(7),
            "GZip File: " + f.root.Path() + "proxy.log.gz\r\n\r\nIssue: another three\r\nLine: bad three\n");
  // On an input row the report covers the input's issues under one heading, each followed by an
  // empty line; on an issue row, as above, it holds that issue alone.
  const std::string whole = rows.Report(4);
  EXPECT_EQ(whole, "GZip File: " + f.root.Path() +
                       "proxy.log.gz\r\n\r\n"
                       "Issue: Bad one\r\nLine: bad one\n\r\n"
                       "Issue: Bad#0two\r\nLine: bad#0two\n\r\n"
                       "Issue: another three\r\nLine: bad three\n\r\n");
  const std::string out = f.root.Path() + "review.log";
  ASSERT_TRUE(rows.Export(out));
  // The export writes the raw bytes, so the NUL stays a NUL here, whereas Line shows it as #0. The
  // three lines make 8 + 8 + 10 = 26 bytes, once per input.
  const std::string lines = std::string("bad one\nbad\0two\nbad three\n", 26);
  EXPECT_EQ(IssueFileText(out), lines + lines);
  EXPECT_FALSE(rows.Export(f.root.Path() + "missing/review.log"));
}

// A gzip input with many issues, listed against the order of their
// offsets: the export holds every line once, in list order.
TEST(IssueRows, TheExportOfACompressedInputWithManyIssuesKeepsTheListOrder) {
  support_testing::TTempFolder root;
  std::string log;
  std::vector<std::pair<int64_t, int64_t>> ranges;
  for (int i = 0; i < 2000; ++i) {
    const std::string line = (i % 3 == 0 ? "bad " : "good ") + std::to_string(i) + "\n";
    if (i % 3 == 0) {
      // Taken before the line is appended, so the current size of the log is the line's start in
      // the uncompressed text.
      ranges.emplace_back(static_cast<int64_t>(log.size()),
                          static_cast<int64_t>(log.size() + line.size()));
    }
    log += line;
  }
  root.Write("mail.log.gz", samples::GzipMember(log));
  TRef<TGenericFolder> folder = MakeRef<TGenericFolder>();
  folder->SetName(root.Path());
  folder->SetSearch(true);
  folder->SetMask("*");
  ASSERT_TRUE(folder->Verify());
  auto* zipped = AdvCast<TGZipFile>(folder->FindInput(root.Path() + "mail.log.gz"));
  ASSERT_NE(zipped, nullptr);
  // Every other issue from the end, then the rest from the start.
  std::string expected;
  std::vector<std::size_t> listed;
  // The index is unsigned, so it is tested before it is decremented; a condition of k >= 0 would
  // not end. The 667 ranges give the odd indices from 665 down to 1, then the even ones from 0 to
  // 666, so the offsets run backwards first and forwards after, and one forward pass over the
  // stream cannot yield the list order.
  for (std::size_t k = ranges.size(); k-- > 0;) {
    if (k % 2 == 1) listed.push_back(k);
  }
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    if (k % 2 == 0) listed.push_back(k);
  }
  for (std::size_t k : listed) {
    zipped->Issues()->Add("bad", TInputIssueStyle::Format, ranges[k].first, ranges[k].second);
    expected += log.substr(static_cast<std::size_t>(ranges[k].first),
                           static_cast<std::size_t>(ranges[k].second - ranges[k].first));
  }
  TRef<TInputs> inputs = MakeRef<TInputs>();
  inputs->Add(AdvLink(static_cast<TInput*>(zipped)));
  TIssueRows rows;
  rows.SetInputs(inputs.get());
  rows.Refresh(-1, 1);
  const std::string out = root.Path() + "review.log";
  // The input was not expanded, so the export has to take in issues that no row shows.
  ASSERT_TRUE(rows.Export(out));
  EXPECT_EQ(IssueFileText(out), expected);
}

TEST(IssueRows, UnreadableInputsAndBadOffsetsGiveNoLine) {
  TIssueFixture f;
  f.plain->Issues()->Clear();
  f.plain->Issues()->Add("reversed", TInputIssueStyle::Format, 15, 7);
  f.plain->Issues()->Add("unknown", TInputIssueStyle::Format, -1, 15);
  f.plain->Issues()->Add("past the end", TInputIssueStyle::Format, 400, 500);
  // An end past the log is cut to its length, so this range yields the whole text, while a start
  // past the end yields nothing. The shift needs a 64-bit operand, as 40 places exceed a 32-bit
  // int.
  f.plain->Issues()->Add("huge", TInputIssueStyle::Format, 0, int64_t{1} << 40);
  TIssueRows rows;
  rows.SetInputs(f.inputs.get());
  rows.Expand(f.plain);
  rows.Refresh(-1, 1);
  EXPECT_EQ(rows.Line(1), "");
  EXPECT_EQ(rows.Line(2), "");
  EXPECT_EQ(rows.Line(3), "");
  EXPECT_EQ(rows.Line(4), std::string("good 1\nbad one\ngood 2\nbad#0two\nbad three\n"));
  // Removed only after Refresh, so the copy and its three issues are still listed when the export
  // finds the file gone.
  std::filesystem::remove(f.root.Path() + "proxy.log.gz");
  const std::string out = f.root.Path() + "review.log";
  ASSERT_TRUE(rows.Export(out));
  EXPECT_EQ(IssueFileText(out), kIssueLog);  // only the whole-log issue; the gone input skipped
  // Inputs that are not streams show no line either.
  TInput other;
  TInputIssue issue;
  // The range itself is valid, so the empty result comes from the kind of input.
  issue.SetRange(0, 4);
  EXPECT_EQ(ReadIssueLine(other, issue), "");
}

TEST(IssueRows, AReportWithoutAFocusedIssueListsAtMostTen) {
  TIssueFixture f;
  // The copy now has 3 + 12 = 15 issues, enough to exceed the cap of ten. Both inputs are
  // collapsed, so row 1 is the copy.
  for (int i = 0; i < 12; ++i) f.zipped->Issues()->Add("more", TInputIssueStyle::Format, -1, -1);
  TIssueRows rows;
  rows.SetInputs(f.inputs.get());
  rows.Refresh(-1, 1);
  const std::string report = rows.Report(1);
  std::size_t issues = 0;
  for (std::size_t at = report.find("Issue: "); at != std::string::npos;
       at = report.find("Issue: ", at + 1)) {
    ++issues;
  }
  EXPECT_EQ(issues, 10u);
  TIssueRows none;
  EXPECT_EQ(none.Report(0), "");
}

TEST(IssueRows, SortingByNameSortsIssuesByMessageAndByCountKeepsTheirOrder) {
  struct Case {
    int32_t column;
    int32_t direction;
    const char* first_input;
    const char* issues_of_first;
  };
  // Column 0 sorts inputs and issues by text, column 1 sorts the inputs by issue count and leaves
  // the issues in stored order. The text order ignores case, since "another" comes before "Bad",
  // and it compares the raw message: the NUL sorts before the space, whereas the # shown in its
  // place would sort after it in byte order.
  const Case cases[] = {
      {0, 1, "proxy.log", "another three|Bad#0two|Bad one|"},
      {0, -1, "proxy.log.gz", "zzz|Bad one|Bad#0two|another three|"},
      {1, 1, "proxy.log", "Bad one|Bad#0two|another three|"},
      {1, -1, "proxy.log.gz", "Bad one|Bad#0two|another three|zzz|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " " + std::to_string(c.direction));
    // Each case starts from the stored order again; the copy has 4 issues.
    TIssueFixture g;
    g.zipped->Issues()->Add("zzz", TInputIssueStyle::Format, -1, -1);
    TIssueRows rows;
    rows.SetInputs(g.inputs.get());
    rows.Expand(g.plain);
    rows.Expand(g.zipped);
    rows.Refresh(c.column, c.direction);
    ASSERT_NE(rows.InputAt(0), nullptr);
    EXPECT_EQ(rows.InputAt(0)->Name(), g.root.Path() + c.first_input);
    std::string messages;
    // Stops at the next input's row, where IssueAt gives null, so only the first input's messages
    // are gathered.
    for (int32_t row = 1; rows.IssueAt(row); ++row) {
      messages += rows.Cells(row).input + "|";
    }
    EXPECT_EQ(messages, c.issues_of_first);
  }
}

TEST(IssueRows, DismissingHelpFoldersAndSupportFactsFollowTheFocusedRow) {
  TIssueFixture f;
  TIssueRows rows;
  rows.SetInputs(f.inputs.get());
  rows.Expand(f.plain);
  rows.Refresh(-1, 1);
  // Help topics by the focused row: the input, then each issue's style.
  const int32_t topics[] = {kIssueTopicInput, kIssueTopicFormat, kIssueTopicDate, kIssueTopicFile,
                            kIssueTopicInput, -1};
  for (int32_t row = 0; row < 6; ++row) EXPECT_EQ(rows.HelpTopic(row), topics[row]) << row;
  f.plain->Issues()->GetInputIssue(0)->SetStyle(TInputIssueStyle::Unknown);
  // The new style shows without a Refresh, as the topic is read from the issue itself.
  EXPECT_EQ(rows.HelpTopic(1), kIssueTopicUnknown);
  EXPECT_EQ(rows.FolderAt(0), f.root.Path());
  // An issue row has no folder; a file's row gives the folder that holds it, and the folder input
  // below gives its own path.
  EXPECT_EQ(rows.FolderAt(1), "");
  TIssueRows folders;
  TRef<TInputs> tops = MakeRef<TInputs>();
  f.folder->Issues()->Add("cannot list", TInputIssueStyle::File, -1, -1);
  tops->Add(AdvLink(f.folder.get()));
  folders.SetInputs(tops.get());
  folders.Refresh(-1, 1);
  EXPECT_EQ(folders.FolderAt(0), f.root.Path());
  EXPECT_EQ(folders.Cells(0).image, kIssueImageContainer);

  // Dismiss: the focused issue, then the whole current input.
  EXPECT_TRUE(rows.Dismiss(2));
  EXPECT_EQ(f.plain->Issues()->Count(), 2);
  // Row 2 was the second issue, so the third moves up to index 1.
  EXPECT_EQ(f.plain->Issues()->GetIssue(1)->Message(), "another three");
  // Row numbers have shifted after the dismissal, so the rows are rebuilt before the next one is
  // addressed.
  rows.Refresh(-1, 1);
  EXPECT_TRUE(rows.Dismiss(0));
  EXPECT_EQ(f.plain->Issues()->Count(), 0);
  EXPECT_FALSE(rows.Dismiss(9));
  // The copy's three issues are still there, so there is something to dismiss; without inputs the
  // answer is false.
  EXPECT_TRUE(rows.DismissAll());
  EXPECT_EQ(f.inputs->GetIssueTotal(), 0);
  TIssueRows empty;
  EXPECT_FALSE(empty.DismissAll());

  struct Case {
    const char* body;
    bool storage;
    const char* expected;
  };
  TRef<TStorage> storage = MakeRef<TStorage>();
  storage->SetPath("/data/Proxy.Storage");
  // Asked from the storage, so the expected text does not fix the name of a format.
  const std::string loader = storage->Loader()->FormatName();
  // An existing Loader line is replaced together with all that follows it, so the facts do not
  // pile up when they are added again to the same body. The null entry marks the case whose text
  // is put together from the loader's name.
  const Case cases[] = {
      {"Version: 4.3\r", false, "Version: 4.3\rLoader: Unknown\rStorage: Unknown\r"},
      {"Version: 4.3\rLoader: old\rmore\r", false, "Version: 4.3\rLoader: Unknown\rStorage: Unknown\r"},
      {"", true, nullptr},
  };
  for (const Case& c : cases) {
    std::string body = c.body;
    // The same rows serve each case, so the storage is set every time; null makes both facts read
    // Unknown.
    rows.SetStorage(c.storage ? storage.get() : nullptr);
    rows.AddSupportFacts(body);
    if (c.expected) {
      EXPECT_EQ(body, c.expected);
    } else {
      EXPECT_EQ(body, "Loader: " + loader + "\rStorage: /data/Proxy.Storage\r");
    }
  }
}

}  // namespace
