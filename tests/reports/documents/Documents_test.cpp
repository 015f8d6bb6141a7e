/*
 * Publishes one fixed script through the report document classes and checks the files that result.
 * CreateDocument turns a format number into a document; the fixture's Publish names it, gives it
 * styles and lets WriteScript open, fill and close it. The tests then read the output back from
 * disk, through a volume or with xmllint, and try what a finished document can still do: extract,
 * display, pack and copy.
 */
#include "reports/documents/Documents.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/MhtVolumes.h"
#include "foundation/volumes/VXRVolumes.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/reports/documents/DocumentTesting.h"

namespace {

namespace fs = std::filesystem;
using documents_testing::FileNames;
using documents_testing::FolderFiles;
using documents_testing::HaveXmllint;
using documents_testing::RunCommand;
using documents_testing::TScriptFiles;
using documents_testing::WriteScript;
using documents_testing::XPath;
using support_testing::ReadWholeFile;
using support_testing::TEnvironmentScope;
using support_testing::TTempFolder;
using volumes_testing::ReadWholeEntity;

TEST(ReportDocumentFormats, NumbersGiveTheirClassesExtensionsAndStyleSheets) {
  struct Case {
    uint8_t format;
    const char* class_name;
    const char* extension;
    const char* style_sheet;
  };
  for (const Case& c : {Case{0, "TWebDocument", ".vxr", "Site.css"},
                        Case{1, "TCompatibleWordDocument", ".doc", "Tallador.dot"},
                        Case{2, "TExcelDocument", ".csv", ""},
                        Case{3, "TTextDocument", ".txt", ""},
                        Case{4, "TMhtDocument", ".mht", "Site.css"},
                        Case{5, "TXmlWordDocument", ".doc", ""},
                        Case{6, "TLooseHtmlDocument", ".html", "Site.css"}}) {
    SCOPED_TRACE(c.class_name);
    EXPECT_STREQ(DocumentClassOf(c.format).name, c.class_name);
    TRef<TDocument> document = CreateDocument(c.format);
    // Every format is given the same report style, but only the HTML ones (0, 4 and 6) return it
    // as their style sheet. Format 1 answers with its own template name, and 2, 3 and 5 with an
    // empty name.
    document->SetReportStyle("Site.css");
    EXPECT_STREQ(document->ClassType().name, c.class_name);
    EXPECT_EQ(document->FormatNumber(), c.format);
    EXPECT_EQ(document->GetExtension(), c.extension);
    EXPECT_EQ(document->GetStyleSheetName(), c.style_sheet);
    EXPECT_EQ(document->Images().Count(), 3);
    // Image keys are found whatever their case.
    EXPECT_EQ(document->Images().IndexByKey("COLLAPSE"), document->Images().IndexByKey("Collapse"));
  }
}

TEST(ReportDocumentFormats, UnknownNumbersAreRefusedByName) {
  struct Case {
    uint8_t format;
    const char* message;
  };
  // 7 is the first number after the known formats 0 to 6, and 255 is the largest a uint8_t can
  // hold.
  for (const Case& c :
       {Case{7, "Unknown publish format 7."}, Case{255, "Unknown publish format 255."}}) {
    SCOPED_TRACE(c.format);
    try {
      CreateDocument(c.format);
      ADD_FAILURE() << "no error";
    } catch (const EAdvanced& e) {
      EXPECT_EQ(e.Reason(), c.message);
    }
  }
}

class ReportDocuments : public ::testing::Test {
 protected:
  // Writes the script into `name` in the folder "reports/" through the
  // document of `format`.
  TRef<TDocument> Publish(uint8_t format, const std::string& name) {
    // File name and styles are set before WriteScript, because the script opens the document
    // itself. It also closes it, so the output is complete on return and the document handed back
    // is no longer open.
    TRef<TDocument> document = CreateDocument(format);
    document->SetFileName(reports_ + name);
    document->SetStylesFolder(files_.sources);
    document->SetReportStyle("Report.css");
    WriteScript(*document, files_);
    return document;
  }

  // Must stay the first member: the settings folder, the script's files and the reports folder are
  // all made from it, and members are built in the order they are declared.
  TTempFolder folder_;
  // No report viewer is installed in this settings folder.
  TEnvironmentScope environment_{{"XDG_CONFIG_HOME", folder_ / "config"}};
  // The sources lie in "sources/", apart from "reports/", so a listing of the reports folder shows
  // only what the writers made.
  TScriptFiles files_{folder_};
  std::string reports_ = folder_.MakeFolder("reports/");
};

TEST_F(ReportDocuments, AContainerStartsAtItsRootPageWithThePagesInItsFilesFolder) {
  TRef<TDocument> document = Publish(0, "Sales.vxr");
  EXPECT_EQ(fs::directory_iterator(reports_)->path().filename(), "Sales.vxr");
  auto volume = TTalladorVolume::CreateNamed(reports_ + "Sales.vxr");
  volume->Open();
  // The root page sits at the top of the container and is its index; the other pages lie under
  // "Sales_files/".
  EXPECT_EQ(volume->Index(), "Sales.html");
  const std::vector<std::string> names = FileNames(volume.get());
  for (const char* name : {"Sales.html", "Sales_files/toc.html", "Sales_files/page1.html",
                           "Sales_files/page5.html", "Sales_files/Report.css"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
  }
  EXPECT_NE(ReadWholeEntity(volume.get(), "Sales_files/toc.html").find("#bookmark"),
            std::string::npos);
  volume->Close();

  // The cast holds because format 0 creates a TWebDocument.
  auto& web = static_cast<TWebDocument&>(*document);
  web.ExtractTo(folder_ / "out");
  std::vector<std::string> extracted = FolderFiles(folder_ / "out");
  std::vector<std::string> stored;
  for (const std::string& name : names) {
    // The volume lists an entry ".index" that extraction does not write out, so it is left out of
    // the comparison. Both lists come sorted from their helpers and can be compared as they are.
    if (name != ".index") stored.push_back(name);
  }
  EXPECT_EQ(extracted, stored);
  EXPECT_EQ(ReadWholeFile(folder_ / "out/Sales_files/Report.css"),
            ReadWholeFile(files_.style_sheet));
}

TEST_F(ReportDocuments, AContainerWithoutAViewerSaysSoWhenShownOrPacked) {
  TRef<TDocument> document = Publish(0, "Sales.vxr");
  auto& web = static_cast<TWebDocument&>(*document);
  const std::string not_installed =
      "Unable to view the document because some components are not correctly installed.";
  // The actions capture web by reference and run inside this test, while document still keeps the
  // object alive.
  for (auto [what, action] : std::vector<std::pair<const char*, std::function<void()>>>{
           {"Display", [&] { web.Display(); }},
           {"MakeExe", [&] { web.MakeExe(reports_ + "Sales.exe"); }}}) {
    SCOPED_TRACE(what);
    try {
      action();
      ADD_FAILURE() << "no error";
    } catch (const EAdvanced& e) {
      EXPECT_EQ(e.Reason(), not_installed);
    }
  }
  // MakeExe has to fail before it creates its target, so no partial program file remains.
  EXPECT_FALSE(fs::exists(reports_ + "Sales.exe"));
}

TEST_F(ReportDocuments, AnMhtFileHoldsEveryPageBesideTheRootWithoutBookmarks) {
  Publish(4, "Sales.mht");
  EXPECT_EQ(FolderFiles(reports_), (std::vector<std::string>{"Sales.mht"}));
  const std::string text = ReadWholeFile(reports_ + "Sales.mht");
  EXPECT_TRUE(text.starts_with("Subject: Sales.html\r\n")) << text.substr(0, 80);
  // The empty line ends the message headers, so this sentence opens the body, ahead of the parts.
  EXPECT_NE(text.find("\r\n\r\nThis report was generated by Vorlex software\r\n"),
            std::string::npos);
  auto volume = TMhtVolume::CreateNamed(reports_ + "Sales.mht");
  volume->Open();
  const std::vector<std::string> names = FileNames(volume.get());
  // Unlike in the container, the pages carry no "Sales_files/" prefix: they stand beside the root
  // page.
  for (const char* name : {"Sales.html", "toc.html", "page1.html", "Report.css"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
  }
  // Looks for any '#', so no link in the contents may carry a bookmark, whereas the container's
  // contents must have them.
  EXPECT_EQ(ReadWholeEntity(volume.get(), "toc.html").find('#'), std::string::npos);
  volume->Close();
}

// The HTML pages parse and show the figures the text report shows.
TEST_F(ReportDocuments, LooseHtmlPagesParseAndHoldTheTextReportsFigures) {
  // All three formats write into one folder under the same base name; only the loose HTML brings a
  // "Sales_files/" folder with it.
  Publish(6, "Sales.html");
  Publish(3, "Sales.txt");
  Publish(2, "Sales.csv");
  const std::vector<std::string> files = FolderFiles(reports_);
  for (const char* name : {"Sales.html", "Sales.txt", "Sales.csv", "Sales_files/toc.html",
                           "Sales_files/page1.html", "Sales_files/Report.css"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(files.begin(), files.end(), name), files.end());
  }
  // The plain formats keep no pictures.
  for (const std::string& name : files) {
    EXPECT_FALSE(name.ends_with(".jpg") && !name.starts_with("Sales_files/")) << name;
  }
  const std::string text = ReadWholeFile(reports_ + "Sales.txt");
  const std::string csv = ReadWholeFile(reports_ + "Sales.csv");
  // The spaces around each value make sure that it stands by itself: "12" inside a longer number
  // would not match.
  EXPECT_NE(text.find(" alice "), std::string::npos);
  EXPECT_NE(text.find(" 12 "), std::string::npos);
  EXPECT_NE(csv.find("\"alice\",\"www.example.com\",\"12\""), std::string::npos);

  // Skipping leaves the test at this point, so the checks that need no parser come first and still
  // count.
  if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  for (const std::string& name : files) {
    if (!name.starts_with("Sales_files/") || !name.ends_with(".html")) continue;
    SCOPED_TRACE(name);
    // RunCommand joins the error output to the standard output, so an empty string means the
    // parser had no complaint at all.
    EXPECT_EQ(RunCommand("xmllint --html --noout '" + reports_ + name + "'"), "");
  }
  const std::string page = reports_ + "Sales_files/page1.html";
  // Row 1 holds the column titles, so tr[2] is alice's row and tr[3] is bob's, with 7 hits. If
  // several tables match, string() takes the first node in the page, which belongs to the users
  // table.
  EXPECT_EQ(XPath(page, "string(//tr[2]/td[1])"), "alice");
  EXPECT_EQ(XPath(page, "string(//tr[2]/td[3])"), "12");
  EXPECT_EQ(XPath(page, "string(//tr[3]/td[3])"), "7");
}

TEST_F(ReportDocuments, CopyToTakesTheFilesFolderOnlyForLooseHtml) {
  TRef<TDocument> html = Publish(6, "Sales.html");
  TRef<TDocument> text = Publish(3, "Sales.txt");
  // Nothing has made "copies/new" before, so CopyTo must create both levels itself.
  html->CopyTo(folder_ / "copies/new/Weekly.html");
  text->CopyTo(folder_ / "copies/new/Weekly.txt");
  std::vector<std::string> expected;
  for (const std::string& name : FolderFiles(reports_)) {
    if (name == "Sales.html") {
      expected.push_back("Weekly.html");
    } else if (name == "Sales.txt") {
      expected.push_back("Weekly.txt");
    } else if (name.starts_with("Sales_files/")) {
      // 12 is the length of "Sales_files/", so "Sales_files/page1.html" is expected as
      // "Weekly_files/page1.html". Building the list from the real folder keeps the test
      // independent of the number of pages.
      expected.push_back("Weekly_files/" + name.substr(12));
    }
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderFiles(folder_ / "copies/new"), expected);
  EXPECT_EQ(ReadWholeFile(folder_ / "copies/new/Weekly.txt"), ReadWholeFile(reports_ + "Sales.txt"));
}

TEST_F(ReportDocuments, CopyToAFolderThatCannotBeMadeSaysSo) {
  TRef<TDocument> text = Publish(3, "Sales.txt");
  // A plain file takes the name the target folder would need, so creating that folder must fail.
  folder_.Write("blocked", "a file where the folder should be");
  try {
    text->CopyTo(folder_ / "blocked/Sales.txt");
    ADD_FAILURE() << "no error";
  } catch (const EAdvanced& e) {
    EXPECT_EQ(e.Reason(), "Target folder could not be created.");
    // The error names Open as its method, although the caller used CopyTo.
    EXPECT_EQ(e.MethodName(), "Open");
  }
}

}  // namespace
