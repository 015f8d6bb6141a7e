/*
 * Publishes small reports through a TPublishModule into a temporary folder and checks the files
 * left there, the synopsis lines and the mail sent. The fixture ties a task and settings to the
 * module; a test changes their fields and calls Run, which resets the module, writes the content
 * if the document could start, and finishes it. Finish turns failures into styled lines, so tests
 * look for lines there and expect exceptions only from direct ZipReport calls. A fixed clock and
 * controlled environment variables keep names, dates and display behaviour the same on every
 * machine.
 */
#include "reports/tasks/PublishModules.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/DateTimeFormats.h"
#include "foundation/volumes/MhtVolumes.h"
#include "foundation/volumes/ReportViewers.h"
#include "foundation/volumes/VXRVolumes.h"
#include "foundation/volumes/ZipVolumes.h"
#include "model/selection/Synopses.h"
#include "reports/documents/Documents.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportZips.h"
#include "tests/foundation/net/NetTesting.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/reports/documents/DocumentTesting.h"
#include "tests/reports/documents/WordTesting.h"

namespace {

namespace fs = std::filesystem;
using documents_testing::FileNames;
using documents_testing::FolderFiles;
using support_testing::ReadWholeFile;
using support_testing::TEnvironmentScope;
using support_testing::TRecordingUiServices;
using support_testing::TTempFolder;
using volumes_testing::ReadWholeEntity;

// 2026-03-04 10:00 UTC.
constexpr int64_t kPublishTestNow = 1772618400000;

// A copy of one synopsis line, which stays valid after the module is reset for the next run.
struct TPublishLine {
  std::string text;
  int style;
};

class PublishModules : public ::testing::Test {
 protected:
  PublishModules() {
    task_->DocumentName = "Sales";
    // Without the prefix, file names carry no date and tests can expect plain "Sales" with an
    // extension.
    task_->Prefix = false;
    // Display is off so that a run does not add a line about showing the report; the display test
    // turns it on again.
    task_->Display().SetEnabled(false);
    // The module keeps working with this same task object, so a test can change a field between
    // runs without setting the task again.
    module_->SetPublishTask(task_.get());
    module_->SetSettings(settings_.get());
    module_->SetReportsFolder(reports_);
    module_->SetStylesFolder(styles_);
    // The ampersand and angle brackets show whether a format escapes text: HTML and XML must,
    // plain text must not.
    module_->SetTitle("Sales & <Marketing>");
    module_->SetCompany("Vorlex Ltd");
    module_->SetReportDescription("Prepared by Tallador Ambertin");
    module_->SetProductTitle("Tallador Ambertin");
    module_->SetLogo("Tallador.bmp");
    // A scheduled run replaces an existing report without asking, so repeated runs in one test
    // need no answer.
    module_->SetScheduledRun(true);
    documents_testing::WriteImageFile(styles_ + "Tallador.bmp", "BMP");
  }

  // One report run: the title page, `filler` as a paragraph in a section,
  // and Finish, stopped first when asked.
  void Run(const std::string& filler = "Hits by user", bool stop = false) {
    // Drops the lines and the stop of the run before, which lets a test call Run several times.
    module_->Reset();
    // Content is written only when the document started, but Finish is called either way, so a
    // refused start goes through it too.
    if (module_->CanRun()) {
      module_->Heading("Users", true);
      module_->Description(filler);
      module_->EndSection();
      // Stopping after the content is written leaves a document that Finish could complete but
      // must not publish.
      if (stop) module_->Stop();
    }
    module_->Finish();
  }

  std::vector<TPublishLine> Lines() const {
    std::vector<TPublishLine> lines;
    TSynopsis& synopsis = module_->Synopsis();
    for (int32_t i = 0; i < synopsis.Count(); ++i) {
      // The cast is unchecked and relies on the children of a synopsis being synopses themselves.
      auto* line = static_cast<TSynopsis*>(synopsis.GetObject(i));
      lines.push_back({line->Name(), line->Style()});
    }
    return lines;
  }
  // Each line ends in a newline, so an empty result means a run without lines. Failed checks print
  // this text to show what the module said.
  std::string AllLines() const {
    std::string text;
    for (const TPublishLine& line : Lines()) text += line.text + "\n";
    return text;
  }
  // Both the whole text and the style must match; a line with the right words in another style
  // does not count.
  bool HasLine(const std::string& text, int style) const {
    for (const TPublishLine& line : Lines()) {
      if (line.text == text && line.style == style) return true;
    }
    return false;
  }
  // Nothing but published files in the reports folder (no private folder
  // left behind).
  std::vector<std::string> ReportEntries() const {
    std::vector<std::string> names;
    // Throws if the folder does not exist, so a test that removes the folder must have it made
    // again before this call.
    for (const auto& entry : fs::directory_iterator(reports_)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted and expected lists must be written
    // in the same order.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Has to stay the first member: the environment and both folder paths are built from it, and
  // members are initialised in the order of declaration. It is also destroyed last.
  TTempFolder folder_;
  // With both display variables unset a run finds no display, even on a desktop machine. The
  // configuration folder is moved into the temporary one, so the user's own settings play no part.
  TEnvironmentScope environment_{{"XDG_CONFIG_HOME", folder_ / "config"},
                                 {"DISPLAY", std::nullopt},
                                 {"WAYLAND_DISPLAY", std::nullopt}};
  TFixedClock clock_{kPublishTestNow};
  // Takes clock_, which must therefore be declared before it.
  TClockScope clock_scope_{clock_};
  // The paths end in a slash, as tests append file names to them directly.
  std::string reports_ = folder_.MakeFolder("Reports/");
  std::string styles_ = folder_.MakeFolder("Styles/");
  TRef<TPublishTask> task_ = MakeRef<TPublishTask>();
  TRef<TEmailSettings> settings_ = MakeRef<TEmailSettings>();
  TRef<TPublishModule> module_ = MakeRef<TPublishModule>();
};

TEST_F(PublishModules, EachFormatIsPublishedUnderItsNameAndNothingElseIsLeft) {
  struct Case {
    uint8_t format;
    std::vector<std::string> entries;
  };
  for (const Case& c : {Case{0, {"Sales.vxr"}}, Case{2, {"Sales.csv"}}, Case{3, {"Sales.txt"}},
                        Case{4, {"Sales.mht"}}, Case{5, {"Sales.doc"}},
                        Case{6, {"Sales.html", "Sales_files"}}}) {
    SCOPED_TRACE(static_cast<int>(c.format));
    // Starting from an empty folder ties the entries found to this format alone.
    fs::remove_all(reports_);
    fs::create_directories(reports_);
    task_->Format = c.format;
    Run();
    EXPECT_EQ(ReportEntries(), c.entries);
    // A report that is published and goes nowhere else leaves no line.
    EXPECT_EQ(AllLines(), "");
    // The document is the first entry for format 6 too, as the dot in "Sales.html" sorts before
    // the underscore in "Sales_files".
    EXPECT_EQ(module_->PublishedFile(), reports_ + c.entries[0]);
    EXPECT_EQ(module_->Document(), nullptr);
  }
  // The last case was format 6, so its pages are still in the folder. The title must be escaped in
  // them.
  const std::string text = ReadWholeFile(reports_ + "Sales_files/page1.html");
  EXPECT_NE(text.find("Sales &amp; &lt;Marketing&gt;"), std::string::npos);
}

TEST_F(PublishModules, TheTitlePageHoldsTitleCompanyDescriptionAndDate) {
  task_->Format = 3;
  // Text from an earlier run has to be removed even though this test does not turn mail on;
  // otherwise a reused task would collect one body after another.
  task_->Email().Body().Add("left from the last run");
  Run("Hits by user");
  const std::string text = ReadWholeFile(reports_ + "Sales.txt");
  // Plain text keeps the title's special characters as they are and ends lines with CR LF. The
  // date is the fixed clock's.
  for (const char* part : {"Sales & <Marketing>\r\n", "Vorlex Ltd\r\n",
                           "Prepared by Tallador Ambertin\r\n", "4 March 2026\r\n",
                           "Users\r\n", "Hits by user\r\n"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(text.find(part), std::string::npos) << text;
  }
  EXPECT_EQ(task_->Email().Body().Count(), 0);
  EXPECT_EQ(AllLines(), "");
}

TEST_F(PublishModules, ANameThatIsNoPlainFileNameStartsNothing) {
  task_->Format = 6;
  // Covers a step to the parent, a subfolder, the two dot names, control characters and the empty
  // name.
  for (const char* name : {"../Sales", "sub/Sales", ".", "..", "Sa\x01les", "Sa\nles", ""}) {
    SCOPED_TRACE(name);
    task_->DocumentName = name;
    Run();
    EXPECT_FALSE(module_->Started());
    EXPECT_TRUE(ReportEntries().empty());
    // Stops here when the count differs, because the checks below index the first line.
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Lines()[0].text.starts_with("Unable to start the document <b>"));
    EXPECT_NE(Lines()[0].text.find("The report name is not a plain file name."),
              std::string::npos);
  }
  // "../Sales" taken from the reports folder would have ended up here, one level above it.
  EXPECT_FALSE(fs::exists(folder_ / "Sales.html"));
}

TEST_F(PublishModules, DatePatternsAndThePrefixMakeTheFileName) {
  task_->Format = 3;
  task_->Prefix = true;
  task_->DocumentName = "Sales %[yyyy-mm] <week>";
  // The prefix adds "2026-03-04 " in front and %[yyyy-mm] becomes 2026-03. The angle brackets are
  // no pattern and stay, as they are legal in a file name here.
  EXPECT_EQ(task_->GetFileName(), "2026-03-04 Sales 2026-03 <week>");
  Run();
  EXPECT_EQ(ReportEntries(), (std::vector<std::string>{"2026-03-04 Sales 2026-03 <week>.txt"}));
  // Expansion gives "2026/03", which still holds a slash, so the document does not start. The line
  // shows the expanded name, with its brackets escaped.
  task_->DocumentName = "%[yyyy/mm] <b>";
  Run();
  // Position 0 means that the line begins with this text; what follows it is left open.
  EXPECT_EQ(Lines()[0].text.find("Unable to start the document <b>2026-03-04 2026/03 &lt;b&gt;.</b>"),
            0u)
      << AllLines();
}

// The styles folder here has no converter, as an install without
// LibreOffice's converter would.
TEST_F(PublishModules, TheConvertedWordFormatWithoutItsConverterDoesNotStartAndSaysWhy) {
  task_->Format = 1;
  EXPECT_STREQ(task_->DocumentClass().name, "TCompatibleWordDocument");
  Run();
  // The converter is looked for before the document starts, so the run ends with a reason instead
  // of failing after the report has been written.
  EXPECT_FALSE(module_->Started());
  EXPECT_EQ(AllLines().find("Unable to start the document <b>Sales.</b> <i>Microsoft\xC2\xAE Word "
                            "may not be correctly installed (the converter " +
                            styles_ + "WordConverter.py is missing) </i>"),
            0u)
      << AllLines();
  EXPECT_TRUE(ReportEntries().empty());
}

TEST_F(PublishModules, AConvertedWordReportIsPublishedAndZipped) {
  WORD_TESTING_REQUIRE_LIBREOFFICE();
  word_testing::CopyWordStyles(styles_);
  task_->Format = 1;
  Run();
  EXPECT_EQ(AllLines(), "");
  EXPECT_EQ(ReportEntries(), std::vector<std::string>{"Sales.doc"});
  // Format 5 also writes a .doc, but one that begins with an XML declaration; these leading bytes
  // tell the converted file from it.
  EXPECT_EQ(ReadWholeFile(reports_ + "Sales.doc").substr(0, 4), "\xD0\xCF\x11\xE0");
  // With the loose document gone, the next list of entries shows whether the zipped run leaves one
  // beside its zip.
  fs::remove(reports_ + "Sales.doc");
  task_->ZipCompress = true;
  Run();
  EXPECT_EQ(ReportEntries(), std::vector<std::string>{"Sales.doc.zip"}) << AllLines();
  auto zip = TZipVolume::CreateNamed(reports_ + "Sales.doc.zip");
  zip->Open();
  EXPECT_EQ(FileNames(zip.get()), std::vector<std::string>{"Sales.doc"});
  // Read before Close, and used below both for its leading bytes and for the text that is read
  // back from it.
  const std::string document = ReadWholeEntity(zip.get(), "Sales.doc");
  zip->Close();
  EXPECT_EQ(document.substr(0, 4), "\xD0\xCF\x11\xE0");
  // Read back from the zip: the title page, the contents and the section.
  const std::string unzipped = folder_.MakeFolder("unzipped/");
  folder_.Write("unzipped/Sales.doc", document);
  const std::string text = word_testing::OfficeText(unzipped, "Sales.doc");
  for (const char* part : {"Sales & <Marketing>", "Vorlex Ltd", "Table of Contents\nUsers\t",
                           "\nUsers\nHits by user"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
}

// A conversion that fails after LibreOffice saved its document (here the
// template is missing) publishes nothing and keeps the older report.
TEST_F(PublishModules, AFailedConversionKeepsTheOlderReport) {
  WORD_TESTING_REQUIRE_LIBREOFFICE();
  word_testing::CopyWordStyles(styles_);
  fs::remove(styles_ + "Tallador.dot");
  // Stands where the new report would go, so any publishing would overwrite it.
  folder_.Write("Reports/Sales.doc", "the older report");
  task_->Format = 1;
  Run();
  EXPECT_EQ(ReadWholeFile(reports_ + "Sales.doc"), "the older report");
  EXPECT_EQ(ReportEntries(), std::vector<std::string>{"Sales.doc"});
  const std::vector<TPublishLine> lines = Lines();
  // Two lines are expected: the first gives the reason for the failure, the second says that
  // nothing was published.
  ASSERT_EQ(lines.size(), 2u) << AllLines();
  EXPECT_TRUE(lines[0].text.starts_with(
      "<b>The document may be damaged as there were problems completing it.</b> <i>"))
      << AllLines();
  // Only the template's name is looked for, so the rest of the reason can be worded in other ways.
  EXPECT_NE(lines[0].text.find("Tallador.dot"), std::string::npos) << AllLines();
  EXPECT_TRUE(HasLine("<b>Sales</b> has not been published as it was interrupted.", 10))
      << AllLines();
  // An empty name tells later steps and callers that this run has no published report, even though
  // an older one lies in the folder.
  EXPECT_EQ(module_->PublishedFile(), "");
}

// A converter that passes the check, then starts a second program in its
// process group, writes both ids beside itself and waits five minutes.
constexpr char kSleepingWordConverter[] = R"(#!/usr/bin/env python3
import os, subprocess, sys, time
if "--check" in sys.argv:
    sys.exit(0)
child = subprocess.Popen(["sleep", "300"])
ids = os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), "converter.ids")
with open(ids + ".new", "w") as f:
    f.write("%d %d\n" % (os.getpid(), child.pid))
os.rename(ids + ".new", ids)
time.sleep(300)
)";

// A process that still runs: listed, and not a zombie waiting to be reaped.
bool PublishTestProcessRuns(int pid) {
  // The second field is the program's name in parentheses and may itself hold spaces or
  // parentheses, so the search is for the last closing one. The state letter comes two characters
  // later: in "42 (sleep) S" the parenthesis is at 9 and the S at 11.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  // No readable entry means that the process is gone.
  if (!std::getline(stat, text)) return false;
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// The conversion runs as work the module polls: its status says so, and
// Stop ends the converter with everything it started, at once, and
// publishes nothing.
TEST_F(PublishModules, StopEndsAWordConversionWithItsProcessGroup) {
  // Takes the real converter's place under the name the module looks for, so this test needs no
  // LibreOffice.
  folder_.Write("Styles/WordConverter.py", kSleepingWordConverter);
  folder_.Write("Reports/Sales.doc", "the older report");
  task_->Format = 1;
  // The steps of Run are made by hand, because the idle callback has to be in place before Finish
  // and the time is taken around that call alone.
  module_->Reset();
  ASSERT_TRUE(module_->CanRun()) << AllLines();
  const std::string ids_file = styles_ + "converter.ids";
  std::vector<std::string> statuses;
  module_->SetOnIdle([&] {
    // Stores a status only when it differs from the last one stored, so many polls with the same
    // text add a single entry.
    if (statuses.empty() || statuses.back() != module_->Status()) {
      statuses.push_back(module_->Status());
    }
    // The script writes its ids under another name and renames the file when it is complete. Once
    // the file exists, both programs have started and both numbers can be read. The Stopping check
    // keeps later polls from stopping again.
    if (!module_->Stopping() && fs::exists(ids_file)) module_->Stop();
  });
  const auto start = std::chrono::steady_clock::now();
  module_->Finish();
  // Both programs would sleep for 300 seconds, so staying under 60 shows that the stop cut the
  // wait short.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.front(), "Converting to Word...");
  int converter = 0;
  int child = 0;
  std::ifstream(ids_file) >> converter >> child;
  // Ids of 0 would mean that the file was not read, and the process checks below would then pass
  // without proving anything.
  ASSERT_GT(converter, 0);
  ASSERT_GT(child, 0);
  // The group's child is reaped by whoever adopted it: give it a moment.
  for (int i = 0; i < 100 && PublishTestProcessRuns(child); ++i) {
    // At most 100 waits of 50 ms, about five seconds; after that the checks below decide.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_FALSE(PublishTestProcessRuns(converter));
  EXPECT_FALSE(PublishTestProcessRuns(child));
  EXPECT_TRUE(HasLine("<b>Sales</b> has not been published as it was interrupted.", 10))
      << AllLines();
  // A stop is reported only as an interruption, unlike a failed conversion, which also warns of
  // damage.
  EXPECT_EQ(AllLines().find("damaged"), std::string::npos) << AllLines();
  EXPECT_EQ(ReadWholeFile(reports_ + "Sales.doc"), "the older report");
  EXPECT_EQ(ReportEntries(), std::vector<std::string>{"Sales.doc"});
}

TEST_F(PublishModules, AWordXmlReportIsZippedAndReadsBack) {
  task_->Format = 5;
  task_->ZipCompress = true;
  Run();
  EXPECT_EQ(ReportEntries(), std::vector<std::string>{"Sales.doc.zip"}) << AllLines();
  auto zip = TZipVolume::CreateNamed(reports_ + "Sales.doc.zip");
  zip->Open();
  // The zip holds the document alone, as this format keeps its picture inside the XML and needs no
  // files folder.
  EXPECT_EQ(FileNames(zip.get()), std::vector<std::string>{"Sales.doc"});
  const std::string text = ReadWholeEntity(zip.get(), "Sales.doc");
  zip->Close();
  // The content is XML, so the title's special characters appear escaped here.
  EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"ASCII\""));
  for (const char* part : {"Sales &amp; &lt;Marketing&gt;", "1. Users", "Hits by user",
                           "<w:binData w:name=\"wordml://1.jpg\">"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
}

// "Replace it?" answered No keeps the old report; a scheduled run asks
// nothing and replaces it.
TEST_F(PublishModules, AnExistingReportIsReplacedOnlyWhenAllowed) {
  task_->Format = 6;
  const std::string old_page = folder_.Write("Reports/Sales.html", "old report");
  folder_.Write("Reports/Sales_files/page1.html", "old page");
  // No new report writes a page of this name, so it shows whether the old files folder is replaced
  // or merged into.
  folder_.Write("Reports/Sales_files/stale.html", "old extra");
  // The question is put only when the run is not scheduled.
  module_->SetScheduledRun(false);
  {
    // Takes the question in place of a real window. Its block ends before the second half, which
    // needs a recorder with no boxes yet.
    TRecordingUiServices ui;
    ui.answer = TModalResult::No;
    Run();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].message, "There already exists a report named Sales.  Replace it?");
  }
  EXPECT_EQ(ReadWholeFile(old_page), "old report");
  EXPECT_EQ(ReportEntries(), (std::vector<std::string>{"Sales.html", "Sales_files"}));
  // Answering No counts as a refused start: one line with the reason, and no part of the new
  // report is left behind.
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].text,
            "Unable to start the document <b>Sales.</b> <i>Document <b>Sales.html</b> cancelled "
            "by user. </i>");
  EXPECT_EQ(Lines()[0].style, 7);

  module_->SetScheduledRun(true);
  {
    TRecordingUiServices ui;
    Run();
    // A scheduled run may have nobody to answer, so it must not open a box.
    EXPECT_TRUE(ui.boxes.empty());
  }
  EXPECT_NE(ReadWholeFile(old_page), "old report");
  // The old folder went as a whole, including the page that the new report has no counterpart for.
  EXPECT_FALSE(fs::exists(reports_ + "Sales_files/stale.html"));
  EXPECT_TRUE(fs::exists(reports_ + "Sales_files/toc.html"));
  EXPECT_EQ(ReportEntries(), (std::vector<std::string>{"Sales.html", "Sales_files"}));
}

// A new report that cannot take the old one's place leaves the old one
// whole: its files folder, moved aside for the new one, comes back.
TEST_F(PublishModules, AReportThatCannotMoveIntoPlaceGivesTheOldFilesBack) {
  task_->Format = 6;
  // A folder holding a file where the document goes: the move is refused.
  folder_.Write("Reports/Sales.html/kept.txt", "in the way");
  folder_.Write("Reports/Sales_files/page1.html", "old page");
  folder_.Write("Reports/Sales_files/toc.html", "old contents");
  Run();
  EXPECT_TRUE(HasLine("<b>Sales</b> has not been published. <i>Unable to move the document into "
                      "place: 21: Is a directory </i>",
                      7))
      << AllLines();
  // A new report writes pages with these same names, so it takes the contents to show that the old
  // ones are back.
  EXPECT_EQ(ReadWholeFile(reports_ + "Sales_files/page1.html"), "old page");
  EXPECT_EQ(ReadWholeFile(reports_ + "Sales_files/toc.html"), "old contents");
  // The exact list rules out pages of the new report left among the old ones.
  EXPECT_EQ(FolderFiles(reports_ + "Sales_files"),
            (std::vector<std::string>{"page1.html", "toc.html"}));
  EXPECT_EQ(ReadWholeFile(reports_ + "Sales.html/kept.txt"), "in the way");
  // Nor does the folder that was moved aside remain under another name.
  EXPECT_EQ(ReportEntries(), (std::vector<std::string>{"Sales.html", "Sales_files"}));
}

TEST_F(PublishModules, AStoppedRunKeepsTheOldReportAndLeavesNoTemporaryFile) {
  for (uint8_t format : {0, 6}) {
    SCOPED_TRACE(static_cast<int>(format));
    // This removes the folder itself; writing the old report below brings it back.
    fs::remove_all(reports_);
    task_->Format = format;
    const std::string name = format == 0 ? "Sales.vxr" : "Sales.html";
    folder_.Write("Reports/" + name, "old report");
    Run("Hits by user", true);
    EXPECT_EQ(ReadWholeFile(reports_ + name), "old report");
    // The old report is the only entry, so the unfinished document and any working files are gone.
    EXPECT_EQ(ReportEntries(), std::vector<std::string>{name});
    EXPECT_TRUE(HasLine("<b>Sales</b> has not been published as it was interrupted.", 10))
        << AllLines();
    // The second run has no older report to protect and must leave the folder empty.
    fs::remove(reports_ + name);
    Run("Hits by user", true);
    EXPECT_TRUE(ReportEntries().empty());
  }
}

TEST_F(PublishModules, AZipHoldsTheDocumentAndItsFilesFolderAndReplacesThem) {
  task_->Format = 6;
  task_->ZipCompress = true;
  Run();
  // The loose document and its files folder are gone once they are in the zip.
  EXPECT_EQ(ReportEntries(), std::vector<std::string>{"Sales.html.zip"});
  // The published file is now the zip, which is what the mail test finds attached.
  EXPECT_EQ(module_->PublishedFile(), reports_ + "Sales.html.zip");
  EXPECT_EQ(AllLines(), "");
  auto zip = TZipVolume::CreateNamed(reports_ + "Sales.html.zip");
  zip->Open();
  const std::vector<std::string> names = FileNames(zip.get());
  // Looks for these names among the others, as the report may hold further pages.
  for (const char* name : {"Sales.html", "Sales_files/toc.html", "Sales_files/page1.html"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
  }
  // The document still points to its pages by relative path, so it works once the zip is unpacked
  // with its folders.
  EXPECT_NE(ReadWholeEntity(zip.get(), "Sales.html").find("Sales_files/toc.html"),
            std::string::npos);
  zip->Close();
}

TEST_F(PublishModules, ZipReportsStoreNoLinks) {
  const std::string document = folder_.Write("Zipped/Sales.html", "root");
  folder_.Write("Zipped/Sales_files/page1.html", "page");
  folder_.Write("secret.txt", "outside");
  fs::create_symlink(folder_ / "secret.txt", folder_ / "Zipped/Sales_files/leak.html");
  // This link leads to a folder above the one being zipped; following it would come round to the
  // same files again.
  fs::create_symlink(folder_.Path(), folder_ / "Zipped/Sales_files/up");
  ZipReport(document, folder_ / "Zipped/Sales.html.zip");
  auto zip = TZipVolume::CreateNamed(folder_ / "Zipped/Sales.html.zip");
  zip->Open();
  // The exact list shows that neither link is stored, either as an entry or through what it points
  // to.
  EXPECT_EQ(FileNames(zip.get()),
            (std::vector<std::string>{"Sales.html", "Sales_files/page1.html"}));
  EXPECT_EQ(ReadWholeEntity(zip.get(), "Sales_files/page1.html"), "page");
  zip->Close();
  // Nothing beside the zip but what was there: no temporary file.
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder_ / "Zipped")) {
    entries.push_back(entry.path().filename().string());
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Sales.html", "Sales.html.zip", "Sales_files"}));
}

TEST_F(PublishModules, AZipThatCannotBeWrittenLeavesItsSourcesAndNoFile) {
  const std::string document = folder_.Write("Zipped/Sales.html", "root");
  folder_.Write("Zipped/Sales_files/page1.html", "page");
  // Called directly, ZipReport throws; within a run the module turns failures into lines instead.
  EXPECT_THROW(ZipReport(document, folder_ / "missing/Sales.html.zip"), EAdvanced);
  // The missing target folder is not made on the way to the failure.
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
  // The sources are untouched, and no half-written zip lies beside them.
  EXPECT_EQ(FolderFiles(folder_ / "Zipped"),
            (std::vector<std::string>{"Sales.html", "Sales_files/page1.html"}));
}

TEST_F(PublishModules, ALocationGetsACopyAZipOrTheExtractedFiles) {
  struct Case {
    uint8_t format;
    bool zip;
    bool extract;
    std::vector<std::string> files;
    const char* line;
  };
  // The brackets are legal in the folder name but must be escaped in the synopsis line.
  const std::string target = folder_ / "Shared <copies>";
  for (const Case& c :
       {Case{3, false, false, {"Sales.txt"}, "copied"},
        Case{3, true, false, {"Sales.txt.zip"}, "copied"},
        Case{0, false, true, {"Sales.html", "Sales_files/toc.html"}, "extracted"},
        Case{6, false, false, {"Sales.html", "Sales_files/toc.html"}, "copied"}}) {
    SCOPED_TRACE(std::to_string(c.format) + (c.zip ? " zipped" : "") + c.line);
    // With the target gone, each run has to make the folder itself, and copies from the case
    // before cannot satisfy the checks.
    fs::remove_all(target);
    task_->Format = c.format;
    task_->ZipCompress = c.zip;
    task_->Location().SetEnabled(true);
    task_->Location().Folder = target;
    // Extraction unpacks the single container of format 0 into pages; the other cases copy what
    // was published, zipped or loose.
    task_->Location().Extract = c.extract;
    Run();
    const std::vector<std::string> copied = FolderFiles(target);
    // Each expected file must be there, but others may be too, as only some of the pages are
    // listed.
    for (const std::string& file : c.files) {
      EXPECT_NE(std::find(copied.begin(), copied.end(), file), copied.end()) << file;
    }
    // Extraction speaks of "document files" and a copy of "document". The folder gains a closing
    // slash, although the task gave none, and its brackets appear as entities.
    const std::string line = std::string("Successfully <b>") + c.line +
                             (c.extract ? "</b> document files to <b>" : "</b> document to <b>") +
                             folder_.Path() + "Shared &lt;copies&gt;/</b>.";
    EXPECT_TRUE(HasLine(line, 18)) << AllLines();
  }
  // A plain file already has the target's name, so no folder can be made there.
  folder_.Write("blocked", "a file");
  task_->Location().Folder = folder_ / "blocked";
  task_->Location().Extract = false;
  task_->Format = 3;
  Run();
  EXPECT_TRUE(HasLine("<b>Failed to copy the document to " + folder_ / "blocked/" +
                          ".</b> Target folder could not be created. <i>Target folder could not "
                          "be created. </i>",
                      7))
      << AllLines();
}

TEST_F(PublishModules, DisplayIsSkippedWithoutADisplayAndFailsClearlyWithoutAViewer) {
  task_->Format = 0;
  task_->Display().SetEnabled(true);
  Run();
  // A missing display is a note in style 18, the style of a successful copy, and not a failure in
  // style 7.
  EXPECT_TRUE(HasLine("<b>Sales</b> was not shown, as there is no display.", 18)) << AllLines();
  // With a display named, the run goes on to look for a viewer, and none is registered yet.
  TEnvironmentScope display{{"DISPLAY", ":99"}};
  Run();
  EXPECT_TRUE(HasLine("<b>Failed to launch document.</b> <i>Unable to view the document because "
                      "some components are not correctly installed. </i>",
                      7))
      << AllLines();
  // The failure to show the report does not undo its publication.
  EXPECT_EQ(ReportEntries(), std::vector<std::string>{"Sales.vxr"});

  // The other formats open in the desktop's program, from where they were
  // published.
  task_->Format = 3;
  // Records what would be opened, so no program starts on the machine running the test.
  TRecordingUiServices ui;
  Run();
  EXPECT_EQ(ui.opened, std::vector<std::string>{reports_ + "Sales.txt"});
  EXPECT_EQ(AllLines(), "");
}

// A registered viewer's stub makes the program; without one the failure is
// a line and the report stays published.
TEST_F(PublishModules, AnExecutableIsTheStubFollowedByTheContainer) {
  task_->Format = 0;
  task_->Executable = true;
  Run();
  // The first run comes before a viewer is registered, so there is no stub to build the program
  // from.
  EXPECT_TRUE(HasLine("<b>Failed to create report as an executable.</b> <i>Unable to view the "
                      "document because some components are not correctly installed. </i>",
                      7))
      << AllLines();
  EXPECT_EQ(ReportEntries(), std::vector<std::string>{"Sales.vxr"});

  // The library itself is not written; its path alone leads to the stub, which lies in the same
  // folder.
  const std::string library = folder_ / "viewer/libVxReportBho.so";
  std::string stub(2048, '\x90');
  // Read low byte first, these four bytes are 8 * 256 = 2048, the length of the stub and so the
  // place where the container begins. The explicit length of 4 is needed because a plain C string
  // would end at the first zero byte.
  stub.replace(TVXRVolume::kBaseOffsetPosition, 4, std::string("\x00\x08\x00\x00", 4));
  const std::string stub_path = folder_.Write("viewer/VxReportStub", stub);
  fs::permissions(stub_path, fs::perms::owner_all);
  volumes_testing::RegisterReportViewer(library);
  Run();
  EXPECT_EQ(AllLines(), "");
  // The program is the stub byte for byte, then the container, and the container also stays
  // published as a file of its own.
  EXPECT_EQ(ReadWholeFile(reports_ + "Sales.exe"), stub + ReadWholeFile(reports_ + "Sales.vxr"));
}

// Sends the same reports by mail to an SMTP server that records them. Each test gets its own
// recorder, so the messages counted are those of that test.
class PublishModulesByMail : public PublishModules {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test's body from running, so nothing is sent to a server that is
    // not there.
    if (!server_.Ready()) GTEST_SKIP() << "the SMTP recorder did not start";
    const std::string address = server_.Address();
    settings_->Transport = 0;
    // Splits "host:port" at the first colon: for "host:2525" the colon is at 4, which gives "host"
    // and 2525.
    settings_->Server = address.substr(0, address.find(':'));
    settings_->Port = std::stoi(address.substr(address.find(':') + 1));
    settings_->Sender = "reports@example.com";
    task_->Email().SetEnabled(true);
    task_->Email().Tos().Add("boss@example.com");
    task_->Email().Subject = "Weekly";
    task_->Format = 3;
  }

  // The attachment of the only message, decoded.
  std::string Attachment(const std::string& data) const {
    const std::string marker = "Content-Transfer-Encoding: base64\r\n\r\n";
    const std::size_t start = data.find(marker);
    // Without a base64 part the answer is empty, which then fails the comparison with the
    // published file.
    if (start == std::string::npos) return "";
    // The encoded text ends at the empty line before the next boundary, which starts with two
    // dashes.
    const std::size_t end = data.find("\r\n\r\n--", start + marker.size());
    std::string text = data.substr(start + marker.size(), end - start - marker.size());
    // Encoded text is broken into lines in a message; the breaks are taken out before decoding.
    std::erase(text, '\r');
    std::erase(text, '\n');
    return Base64Decode(text);
  }

  net_testing::TSmtpRecorder server_;
};

TEST_F(PublishModulesByMail, TheReportIsAttachedWithTheSentByLines) {
  task_->Email().HtmlBody = true;
  // The ampersand must reach the server unescaped, although the body is HTML.
  task_->Email().Ccs().Add("a&b@example.com");
  Run();
  // Has to stop the test when there is no message, as the next line takes the first one.
  ASSERT_EQ(server_.Messages().size(), 1u) << AllLines();
  const std::string data = server_.Data(server_.Messages()[0]);
  EXPECT_EQ(Attachment(data), ReadWholeFile(reports_ + "Sales.txt"));
  EXPECT_NE(data.find("filename=\"Sales.txt\""), std::string::npos);
  EXPECT_NE(data.find("Content-Type: text/html\r\n"), std::string::npos);
  // The date is expected through the same formatter and the fixed clock, so the check does not
  // depend on how this format writes a date.
  EXPECT_NE(data.find("\r\n\r\nSent by Tallador Ambertin\r\n" +
                      FormatDateTime("ddddd", DateNow()) + "\r\n"),
            std::string::npos)
      << data;
  // The copy address is passed to the server as a recipient like any other.
  EXPECT_NE(server_.Envelope(server_.Messages()[0]).find("TO a&b@example.com"),
            std::string::npos);
  // The line names the To address and leaves out the copy.
  EXPECT_TRUE(HasLine("Successfully <b>emailed</b> document to <b>boss@example.com</b>.", 17))
      << AllLines();
}

// A limit of 1000 bytes mails a report of 1000 bytes, not one of 1001.
TEST_F(PublishModulesByMail, AConvertedWordReportIsAttachedAsItIs) {
  WORD_TESTING_REQUIRE_LIBREOFFICE();
  word_testing::CopyWordStyles(styles_);
  task_->Format = 1;
  Run();
  ASSERT_EQ(server_.Messages().size(), 1u) << AllLines();
  const std::string data = server_.Data(server_.Messages()[0]);
  const std::string document = ReadWholeFile(reports_ + "Sales.doc");
  EXPECT_EQ(document.substr(0, 4), "\xD0\xCF\x11\xE0");
  // The binary document must survive encoding and decoding without a changed byte.
  EXPECT_EQ(Attachment(data), document);
}

TEST_F(PublishModulesByMail, AWordXmlReportIsAttachedAsItIs) {
  task_->Format = 5;
  Run();
  ASSERT_EQ(server_.Messages().size(), 1u) << AllLines();
  const std::string data = server_.Data(server_.Messages()[0]);
  // This format is text, yet it is attached as the same bytes, with no change to line ends or
  // encoding.
  EXPECT_EQ(Attachment(data), ReadWholeFile(reports_ + "Sales.doc"));
  EXPECT_NE(data.find("filename=\"Sales.doc\""), std::string::npos);
}

TEST_F(PublishModulesByMail, TheSizeLimitRefusesOnlyLargerReports) {
  // The first run only measures, so it must send nothing.
  task_->Email().SetEnabled(false);
  std::string filler = "x";
  Run(filler);
  // The size with a filler of one character; each further "x" adds one byte.
  const int64_t base = static_cast<int64_t>(fs::file_size(reports_ + "Sales.txt"));
  // A larger base would make the number of added characters below negative.
  ASSERT_LT(base, 1000);
  task_->Email().SetEnabled(true);
  module_->SetMaxEmailAttachmentSize(1000);
  for (int64_t size : {1000, 1001}) {
    SCOPED_TRACE(size);
    // The recorder keeps earlier messages, so each round compares with the count before it.
    const std::size_t before = server_.Messages().size();
    // Pads the report to the exact size: with a base of 200, 800 more characters give 1000 and 801
    // give 1001.
    Run(filler + std::string(static_cast<std::size_t>(size - base), 'x'));
    // Confirms the padding, since one byte too many or too few would test the wrong side of the
    // limit.
    ASSERT_EQ(fs::file_size(reports_ + "Sales.txt"), static_cast<uint64_t>(size));
    const bool refused = HasLine(
        "Report was not emailed as it exceeded the maximum allowed size. To change this value, go "
        "to Tools | Options | Email.",
        17);
    // The limit itself is still allowed: 1000 is mailed and 1001 is refused with a line.
    EXPECT_EQ(refused, size > 1000) << AllLines();
    EXPECT_EQ(server_.Messages().size(), before + (size > 1000 ? 0 : 1));
  }
}

TEST_F(PublishModulesByMail, LooseHtmlIsMailedOnlyZipped) {
  task_->Format = 6;
  Run();
  // Format 6 publishes a page and a folder, which do not fit into one attachment; zipping makes a
  // single file of them.
  EXPECT_TRUE(HasLine("Loose HTML documents can not be emailed unless compressed", 7))
      << AllLines();
  EXPECT_TRUE(server_.Messages().empty());
  task_->ZipCompress = true;
  Run();
  ASSERT_EQ(server_.Messages().size(), 1u) << AllLines();
  const std::string data = server_.Data(server_.Messages()[0]);
  EXPECT_NE(data.find("filename=\"Sales.html.zip\""), std::string::npos);
  EXPECT_EQ(Attachment(data), ReadWholeFile(reports_ + "Sales.html.zip"));
}

TEST_F(PublishModulesByMail, ARefusedRecipientIsAFailureLineWithTheReplyEscaped) {
  task_->Email().Tos().Clear();
  // The recorder refuses this recipient, and its reply is looked for in the line below.
  task_->Email().Tos().Add("reject@example.com");
  Run();
  EXPECT_TRUE(server_.Messages().empty());
  bool found = false;
  for (const TPublishLine& line : Lines()) {
    // The fixed opening, the server's words and the style are checked apart, so the rest of the
    // reply may vary.
    if (line.text.starts_with("<b>Failed to send the document by email.</b> <i>") &&
        line.text.find("No such user here") != std::string::npos && line.style == 7) {
      found = true;
    }
  }
  EXPECT_TRUE(found) << AllLines();
  // The report is still published although its mail failed.
  EXPECT_EQ(ReportEntries(), std::vector<std::string>{"Sales.txt"});
}

// The mail client's password reaches no line, whatever the failure.
TEST_F(PublishModules, TheMailClientPasswordNeverReachesTheSynopsis) {
  const std::string password = "Pa55-w0rd-never-shown";
  settings_->Transport = 1;
  settings_->UseActiveSession = false;
  settings_->MapiProfile = "Reports";
  settings_->Password = password;
  task_->Format = 3;
  task_->Email().SetEnabled(true);
  task_->Email().Tos().Add("boss@example.com");
  // No mail program on the path: the message cannot be sent.
  TEnvironmentScope path{{"PATH", folder_.MakeFolder("empty-bin")}};
  Run();
  const std::vector<TPublishLine> lines = Lines();
  // The send must really fail, as otherwise no error text would be made that could carry the
  // password.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const TPublishLine& line) {
    return line.text.starts_with("<b>Failed to send the document by email.</b>") &&
           line.style == 7;
  })) << AllLines();
  EXPECT_EQ(AllLines().find(password), std::string::npos);
  // Looks for the beginning alone as well, so a shortened password would be found too.
  EXPECT_EQ(AllLines().find("Pa55"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(reports_ + "Sales.txt").find(password), std::string::npos);

  // A transport number the module does not know is reported as a failed send, in the same style,
  // and does not throw out of Finish.
  settings_->Transport = 7;
  Run();
  EXPECT_TRUE(HasLine("<b>Failed to send the document by email.</b> <i>Unknown email transport "
                      "style </i>",
                      7))
      << AllLines();
}

}  // namespace
