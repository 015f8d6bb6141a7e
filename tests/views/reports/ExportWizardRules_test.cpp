// The export wizard's and the send dialog's rules by tables: the document
// format from the format frame's buttons and back, what each format offers,
// document names, the page flow, the values moved to and from the publish
// task, and the mail's body and transport.

#include "views/reports/ExportWizardRules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/PublishTasks.h"
#include "views/reports/EmailSendRules.h"

namespace {

// Checks the wizard's and the mail's rules as plain functions, with no window open. This helper
// builds the button state for the format tables from a main button and a kind of web document; the
// two are set independently, so a table can pair csv with loose, and an empty name leaves its
// group unchecked. The tables run from buttons to format and back, then on to options, names and
// page order. The last two tests apply values to real task objects and read them again.
TDocumentChoice Buttons(const char* main, const char* kind = "", bool compatibility = false) {
  const std::string m(main);
  const std::string k(kind);
  TDocumentChoice choice;
  choice.html = m == "html";
  choice.doc = m == "doc";
  choice.csv = m == "csv";
  choice.text = m == "text";
  choice.vxr = k == "vxr";
  choice.mht = k == "mht";
  choice.loose = k == "loose";
  choice.compatibility = compatibility;
  return choice;
}

// The main button decides first. The kind counts only under html and the compatibility flag only
// under doc, so leftovers from another choice change nothing: text with mht and compatibility is
// still 3.
TEST(ExportWizardRules, GivesTheFormatOfTheCheckedButtons) {
  struct Row {
    TDocumentChoice choice;
    uint8_t format;
  };
  // Under html, vxr gives 0, mht 4 and loose 6, and no kind at all falls back to 4. Without a main
  // button the result is 0, even when loose is checked.
  const std::vector<Row> rows = {
      {Buttons("html", "vxr"), 0},
      {Buttons("html", "mht"), 4},
      {Buttons("html", "loose"), 6},
      {Buttons("html", ""), 4},
      {Buttons("doc", "", true), 1},
      {Buttons("doc", "", false), 5},
      {Buttons("doc", "vxr", false), 5},
      {Buttons("csv", "loose"), 2},
      {Buttons("text", "mht", true), 3},
      {Buttons("", "loose"), 0},
      {Buttons("", ""), 0},
  };
  for (const Row& row : rows) {
    // The cast makes a failure print the number; a uint8_t would be streamed as a character.
    EXPECT_EQ(DocumentFormatOf(row.choice), row.format) << int(row.format);
  }
}

TEST(ExportWizardRules, ChecksTheButtonsOfAFormatAndReadsItBack) {
  struct Row {
    uint8_t format;
    bool word;
    TDocumentChoice choice;
    // Differs from format where the round trip is lossy: 1 without the converter comes back as 5,
    // and the unknown 9 comes back as 0.
    uint8_t read_back;
  };
  const std::vector<Row> rows = {
      {0, true, Buttons("html", "vxr"), 0},
      {1, true, Buttons("doc", "mht", true), 1},
      // Without the converter compatibility mode is not ticked: Word 2003 XML.
      {1, false, Buttons("doc", "mht", false), 5},
      {2, true, Buttons("csv", "mht"), 2},
      {3, false, Buttons("text", "mht"), 3},
      {4, false, Buttons("html", "mht"), 4},
      {5, true, Buttons("doc", "mht", false), 5},
      {6, false, Buttons("html", "loose"), 6},
      // An unknown format checks no main button.
      {9, true, Buttons("", "mht"), 0},
  };
  for (const Row& row : rows) {
    // Formats outside HTML still get mht checked as their kind, so a user who then switches to
    // HTML lands on format 4.
    const TDocumentChoice choice = DocumentChoiceFor(row.format, row.word);
    EXPECT_EQ(choice, row.choice) << int(row.format) << " word " << row.word;
    EXPECT_EQ(DocumentFormatOf(choice), row.read_back) << int(row.format);
  }
}

TEST(ExportWizardRules, EnablesSubChoicesOfTheCheckedButtonOnly) {
  // Compatibility needs both the doc button and the converter, which is the second argument. The
  // web kinds need only the html button, whatever the converter.
  EXPECT_TRUE(DocumentOptionStatesFor(Buttons("doc"), true).compatibility);
  EXPECT_FALSE(DocumentOptionStatesFor(Buttons("doc"), false).compatibility);
  EXPECT_FALSE(DocumentOptionStatesFor(Buttons("html"), true).compatibility);
  EXPECT_TRUE(DocumentOptionStatesFor(Buttons("html"), false).web_kinds);
  for (const char* other : {"doc", "csv", "text", ""}) {
    EXPECT_FALSE(DocumentOptionStatesFor(Buttons(other), true).web_kinds) << other;
  }
}

TEST(ExportWizardRules, RefusesInvalidFileNameCharacters) {
  for (const char* bad : {"a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"}) {
    EXPECT_TRUE(HasInvalidFileNameCharacters(bad)) << bad;
  }
  // An empty name passes here because it holds no bad character; the wizard deals with it
  // separately by disabling Next.
  for (const char* good : {"Weekly report", "report-%yyyy%", "a.b_c (d)", ""}) {
    EXPECT_FALSE(HasInvalidFileNameCharacters(good)) << good;
  }
  // Each refused character becomes one underscore and the rest stays, so the length is kept:
  // "Users: top 10" keeps its space after the underscore.
  EXPECT_EQ(FileNameFromTitle("Users: top 10"), "Users_ top 10");
  EXPECT_EQ(FileNameFromTitle("a/b\\c*d?e\"f<g>h|i"), "a_b_c_d_e_f_g_h_i");
}

TEST(ExportWizardRules, OffersThePublishOptionsOfEachFormat) {
  struct Row {
    uint8_t format;
    bool zip;
    bool executable, email, charts;
  };
  const std::vector<Row> rows = {
      {0, false, true, true, true},
      {1, false, false, true, true},
      {2, false, false, true, false},
      {3, true, false, true, false},
      {4, false, false, true, true},
      {5, false, false, true, true},
      // Loose HTML is many files: mail only carries it zipped.
      {6, false, false, false, true},
      {6, true, false, true, true},
  };
  for (const Row& row : rows) {
    // Zip matters only to mail, and there only for format 6: unzipped it is refused, zipped it is
    // allowed. The executable option is shown and enabled for format 0 alone.
    const TPublishOptionStates states = PublishOptionStatesFor(row.format, row.zip);
    EXPECT_EQ(states.executable_enabled, row.executable) << int(row.format);
    EXPECT_EQ(states.executable_visible, row.executable) << int(row.format);
    EXPECT_EQ(states.email_enabled, row.email) << int(row.format) << " zip " << row.zip;
    EXPECT_EQ(states.dynamic_charts_enabled, row.charts) << int(row.format);
  }
  EXPECT_EQ(DisplayCaptionFor(4),
            "Display the report using the default viewer (the web browser)");
  // The comparison takes in the space at the end, which stays when no viewer is named in brackets.
  EXPECT_EQ(DisplayCaptionFor(2), "Display the report using the default viewer ");
  EXPECT_EQ(DocumentExampleText("2024-06-03", "Weekly"), "eg. 2024-06-03 Weekly");
}

TEST(ExportWizardRules, LeadsFromPublishLocationAndEmail) {
  using P = TExportPage;
  // A bad name holds the page even with both targets on. After that Location comes before Email,
  // and with neither the road goes straight to the last page.
  EXPECT_EQ(PageAfterPublish("a:b", true, true), P::Stay);
  EXPECT_EQ(PageAfterPublish("ab", true, true), P::Location);
  EXPECT_EQ(PageAfterPublish("ab", false, true), P::Email);
  EXPECT_EQ(PageAfterPublish("ab", false, false), P::Last);
  // Either of the first two flags is enough to leave the page, and with both false it stays. The
  // third flag only picks between Email and Last.
  EXPECT_EQ(PageAfterLocation(true, false, true), P::Email);
  EXPECT_EQ(PageAfterLocation(true, false, false), P::Last);
  EXPECT_EQ(PageAfterLocation(false, false, false), P::Stay);
  EXPECT_EQ(PageAfterLocation(false, true, false), P::Last);
  // Going back asks in reverse order, Email before Location, so that Back undoes Next.
  EXPECT_EQ(PageBeforeLast(true, true), P::Email);
  EXPECT_EQ(PageBeforeLast(false, true), P::Location);
  EXPECT_EQ(PageBeforeLast(false, false), P::OwnBack);
  // One address in any of the three fields is enough, so a message with only a Bcc may go on.
  EXPECT_TRUE(EmailNextEnabled("", "", "b@example.org"));
  EXPECT_FALSE(EmailNextEnabled("", "", ""));

  TEmailSettings settings;
  // Missing settings hold the page just as settings that cannot send do.
  EXPECT_EQ(PageAfterEmail(nullptr), P::Stay);
  settings.Transport = 0;
  settings.Sender.clear();
  EXPECT_EQ(PageAfterEmail(&settings), P::Stay);
  settings.Sender = "reports@example.org";
  EXPECT_EQ(PageAfterEmail(&settings), P::Last);
  // The sender filled in above is still there, so the Stay below comes from the second transport's
  // own rule: no active session and no password.
  settings.Transport = 1;
  settings.UseActiveSession = false;
  settings.Password.clear();
  EXPECT_EQ(PageAfterEmail(&settings), P::Stay);
  settings.UseActiveSession = true;
  EXPECT_EQ(PageAfterEmail(&settings), P::Last);
}

TEST(ExportWizardRules, MovesTheValuesToAndFromThePublishTask) {
  auto task = MakeRef<TPublishTask>();
  TExportValues values;
  values.format = 2;
  values.document = "Users";
  values.prefix = false;
  values.executable = true;
  values.dynamic_charts = false;
  values.zip_compress = true;
  values.display = true;
  values.location = true;
  values.folder = "/srv/www/reports";
  values.extract = true;
  values.extract_visible = false;
  values.email = true;
  // The stray space and the two trailing commas test the splitting: two addresses must come out,
  // with no empty entries.
  values.to = "a@example.org, b@example.org,,";
  values.cc = "";
  values.bcc = " c@example.org ";
  values.subject = "Weekly";
  ApplyExportValues(values, *task);
  EXPECT_EQ(task->Format, 2);
  EXPECT_EQ(task->DocumentName, "Users");
  EXPECT_FALSE(task->Prefix);
  EXPECT_TRUE(task->Executable);
  EXPECT_FALSE(task->DynamicCharts);
  EXPECT_TRUE(task->ZipCompress);
  EXPECT_TRUE(task->Display().Enabled());
  EXPECT_TRUE(task->Location().Enabled());
  // The folder gains a closing slash when it is stored. An empty folder is the exception, tested
  // further down, since a slash alone would mean the root.
  EXPECT_EQ(task->Location().Folder, "/srv/www/reports/");
  EXPECT_FALSE(task->Location().Extract) << "hidden: saved false";
  EXPECT_TRUE(task->Email().Enabled());
  ASSERT_EQ(task->Email().Tos().Count(), 2);
  EXPECT_EQ(task->Email().Tos().GetString(1), "b@example.org");
  EXPECT_EQ(task->Email().Ccs().Count(), 0);
  EXPECT_EQ(task->Email().Bccs().GetString(0), "c@example.org");
  EXPECT_EQ(task->Email().Subject, "Weekly");

  values.extract_visible = true;
  values.folder = "";
  // This second call on the same task must replace the recipients, not add to them; otherwise the
  // list read back below would hold four addresses instead of two.
  ApplyExportValues(values, *task);
  EXPECT_TRUE(task->Location().Extract);
  EXPECT_EQ(task->Location().Folder, "") << "no folder does not become the root";

  const TExportValues back = ExportValuesOf(*task);
  EXPECT_EQ(back.to, "a@example.org,b@example.org");
  EXPECT_EQ(back.bcc, "c@example.org");
  EXPECT_EQ(back.format, 2);
  EXPECT_TRUE(back.extract);
}

TEST(EmailSendRules, FillsTheMessageAndRefusesAnUnknownTransport) {
  auto task = MakeRef<TEmailTask>();
  // A line from an earlier use, which must be gone once the message is filled.
  task->Body().Add("left over");
  FillReportEmail(*task, {"a@example.org,b@example.org", "", "c@example.org", "Users"},
                  "Tallador Ambertin", "03/06/2024");
  // The four lines are joined by breaks with none after the last.
  EXPECT_EQ(task->Body().GetAsText(), "Users\r\n---\r\nSent by Tallador Ambertin\r\n03/06/2024");
  EXPECT_EQ(task->Tos().Count(), 2);
  EXPECT_EQ(task->Bccs().GetString(0), "c@example.org");
  EXPECT_EQ(task->Subject, "Users");

  TEmailSettings settings;
  // Neither 0 nor 1, the two transports the settings dialog can choose, so the send ends with an
  // error before any mail goes out.
  settings.Transport = 7;
  const TSendOutcome outcome = SendConfirmedReportEmail(*task, settings, "");
  EXPECT_FALSE(outcome.sent);
  EXPECT_FALSE(outcome.cancelled) << "a failure is no cancel";
  EXPECT_EQ(outcome.error, "Unknown email transport style");
  // A fresh outcome already counts as cancelled, so a dialog closed before any send reports a
  // cancel without further work.
  const TSendOutcome untouched;
  EXPECT_TRUE(untouched.cancelled);
  EXPECT_FALSE(untouched.sent);
}

}  // namespace
