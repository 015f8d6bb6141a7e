/*
 * Runs the Word writer against a temporary folder and checks both its failures and the documents
 * it leaves there. The fixture wires folder, volume and writer together; a test then opens the
 * writer, sends it text and closes it, and the finished Sales.doc is looked at afterwards. What a
 * document says is judged by the text OfficeText returns for it, so tests that need it first
 * require LibreOffice. The failure tests empty PATH or name a file that does not exist.
 */
#include "reports/documents/AdvWords.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/WindowsVolumes.h"
#include "platform/Processes.h"
#include "tests/TestData.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/reports/documents/DocumentTesting.h"
#include "tests/reports/documents/WordTesting.h"

namespace {

using support_testing::ReadWholeFile;

using word_testing::OfficeText;

class WordWriter : public ::testing::Test {
 protected:
  // volume_ is built from folder_.Path(), so folder_ has to stay declared before it. The writer
  // gets its volume, file name, converter script and profile here, which lets a test go straight
  // to Open.
  WordWriter() : volume_(TWindowsVolume::CreateNamed(folder_.Path())), word_(MakeRef<TAdvWord>()) {
    volume_->SetMode(kAfsModeCreate);
    volume_->Open();
    word_->SetVolume(volume_.get());
    word_->SetFileName("Sales.doc");
    word_->SetConverterScript(word_testing::SourceWordConverter());
    word_->SetProfileFolder(word_testing::SharedOfficeProfile());
  }

  // Ends in a slash so that a file name can be appended directly.
  std::string Folder() const { return folder_.Path() + "/"; }

  support_testing::TTempFolder folder_;
  TRef<TWindowsVolume> volume_;
  TRef<TAdvWord> word_;
};

TEST_F(WordWriter, WithoutLibreOfficeOpenSaysWordIsNotInstalledAndWritesNothing) {
  // An empty PATH hides an installed LibreOffice, so the test behaves the same on every machine.
  // It lasts until the end of the test.
  support_testing::TEnvironmentScope no_path{{"PATH", std::string()}};
  try {
    word_->Open();
    ADD_FAILURE() << "no error";
  } catch (const EAdvWord& e) {
    EXPECT_EQ(e.MethodName(), "Open");
    // The bytes C2 AE are the registered sign in UTF-8. The underlying error text must also appear
    // inside the reason, so the user's message keeps the cause.
    EXPECT_TRUE(e.Reason().starts_with("Microsoft\xC2\xAE Word may not be correctly installed ("))
        << e.Reason();
    EXPECT_FALSE(e.UnderlyingText().empty());
    EXPECT_NE(e.Reason().find(e.UnderlyingText()), std::string::npos);
  }
  EXPECT_FALSE(word_->Active());
  // Close after a failed Open must neither throw nor leave a file behind; the folder is expected
  // to be empty.
  word_->Close();
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{});

  // PATH is still empty here, so this second Open meets both a missing program and a missing
  // script, and must again report EAdvWord.
  word_->SetConverterScript(Folder() + "missing.py");
  EXPECT_THROW(word_->Open(), EAdvWord);
}

// CI installs LibreOffice, so there a missing one fails the Word tests;
// elsewhere they are skipped with the reason.
TEST(WordTestingVerdict, WithoutLibreOfficeCiFailsAndOthersSkip) {
  // Only the exact value "true" counts as CI: "false" and an unset variable both lead to Skip.
  for (const std::optional<std::string>& ci :
       {std::optional<std::string>("true"), std::optional<std::string>("false"),
        std::optional<std::string>()}) {
    SCOPED_TRACE(ci.value_or("(unset)"));
    support_testing::TEnvironmentScope scope{{"PATH", std::string()}, {"CI", ci}};
    std::string reason;
    EXPECT_EQ(word_testing::LibreOfficeVerdict(reason),
              ci == "true" ? word_testing::TLibreOfficeVerdict::Fail
                           : word_testing::TLibreOfficeVerdict::Skip);
    EXPECT_NE(reason.find("soffice"), std::string::npos) << reason;
  }
}

// The RTF golden, as the writer's output stands, reads in LibreOffice with
// its texts whole.
TEST_F(WordWriter, LibreOfficeReadsTheRtfGolden) {
  WORD_TESTING_REQUIRE_LIBREOFFICE();
  std::filesystem::copy_file(TestDataFolder() / "reports/documents/data/script.rtf",
                             Folder() + "script.rtf");
  const std::string text = OfficeText(Folder(), "script.rtf");
  // Several parts look like RTF themselves. Were the braces and backslash of {\b bold} not
  // escaped, a reader would take them as a group with a bold switch and the characters would
  // vanish from the text. E2 82 AC is the euro sign in UTF-8.
  for (const char* part :
       {"Sales & <Marketing> {\\b bold}", "Users & Hosts", "<b>d\xC3\xA9sir\xC3\xA9</b>",
        "\\field{x}", "https://example.org/a?b=1&c=\"2\" \\* x", "\xE2\x82\xAC",
        "Fourth level {deep}", "Last words"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
}

TEST_F(WordWriter, ConvertsTheReportIntoAWordDocumentThatKeepsItsTexts) {
  WORD_TESTING_REQUIRE_LIBREOFFICE();
  const std::string logo = documents_testing::WriteImageFile(Folder() + "logo.png", "PNG");
  word_testing::WriteWordScript(*word_, logo);
  const std::string document = ReadWholeFile(Folder() + "Sales.doc");
  // These four bytes begin an OLE compound file, the container of binary Word documents. RTF
  // stored under a .doc name would start with "{\rtf" and fail here.
  EXPECT_EQ(document.substr(0, 4), "\xD0\xCF\x11\xE0");
  // The exact list also proves that the conversion leaves no intermediate file in the folder.
  EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"Sales.doc", "logo.png"}));
  const std::string text = OfficeText(Folder(), "Sales.doc");
  for (const char* part : {"Sales & <Marketing> {\\b bold}", "<b>d\xC3\xA9sir\xC3\xA9</b>",
                           "\\field{x}", "javascript://alert(1)", "\"><script>alert(1)</script>",
                           "\xE2\x82\xAC", "Fourth level {deep}"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
  // The contents carry real page numbers, not the -1 the RTF leaves.
  EXPECT_NE(text.find("Protocols\t2"), std::string::npos) << text;
  EXPECT_EQ(text.find("\t-1"), std::string::npos) << text;
}

// The contents LibreOffice makes list every heading of the first three
// levels with its page, the first section too; a fourth level is left out
// as the contents field asks ("1-3").
TEST_F(WordWriter, TheUpdatedContentsListEverySectionOfTheFirstThreeLevels) {
  WORD_TESTING_REQUIRE_LIBREOFFICE();
  word_->SetStyleSheet(word_testing::SourceWordTemplate());
  word_->SetTitle("Sales");
  auto table = documents_testing::TTestTable::Make({{"User"}, {"Hits"}}, {{"alice", "12"}});
  word_->Open();
  word_->Style("Title").Paragraph("Sales");
  word_->Style("Subtitle").Paragraph("Prepared for the contents");
  word_->PageBreak();
  const std::vector<std::pair<int, std::string>> sections = {
      {1, "First users"}, {2, "Their sites"}, {3, "Their pages"}, {4, "Fourth level"},
      {2, "Their hours"}, {1, "Protocols"},   {1, "Last section"}};
  // Counts the sections now open. Before a heading of level n, sections are closed until n - 1
  // remain: going from "Fourth level" (4) to "Their hours" (2) closes three and leaves one open,
  // the parent of the new section.
  int depth = 0;
  for (const auto& [level, title] : sections) {
    for (; depth >= level; --depth) word_->EndSection();
    word_->Style("Heading").BeginSectionWith(title, true);
    ++depth;
    word_->Style("Description").Paragraph("About " + title);
    word_->Style("Table").Table(*table);
  }
  for (; depth > 0; --depth) word_->EndSection();
  word_->Close();

  const std::string text = OfficeText(Folder(), "Sales.doc");
  const std::size_t contents = text.find("Table of Contents");
  ASSERT_NE(contents, std::string::npos) << text;
  // In the body a heading stands alone on its line, while in the contents a tab follows the title.
  // The newline after "First users" therefore skips the contents entry and finds where the body
  // begins, so that listed holds the contents alone.
  const std::size_t body = text.find("\nFirst users\n", contents);
  ASSERT_NE(body, std::string::npos) << text;
  const std::string listed = text.substr(contents, body - contents);
  for (const auto& [level, title] : sections) {
    SCOPED_TRACE(title);
    const std::size_t entry = listed.find("\n" + title + "\t");
    // The fourth level is searched by its bare title, without newline and tab, so it may not
    // appear in the contents in any form.
    if (level > 3) {
      EXPECT_EQ(listed.find(title), std::string::npos) << listed;
      continue;
    }
    ASSERT_NE(entry, std::string::npos) << listed;
    // entry points at the newline before the title, so the page number starts after that newline,
    // the title and the tab: for "Protocols", 9 + 2 = 11 characters on. A first digit from 1 to 9
    // rules out both 0 and a minus sign.
    const char page = listed[entry + title.size() + 2];
    EXPECT_TRUE(page >= '1' && page <= '9') << listed;
  }
  EXPECT_EQ(listed.find("-1"), std::string::npos) << listed;
}

TEST_F(WordWriter, AMissingTemplateFailsAfterTheDocumentIsSaved) {
  WORD_TESTING_REQUIRE_LIBREOFFICE();
  word_->SetStyleSheet(Folder() + "missing.dot");
  word_->SetTitle("Sales");
  word_->Open();
  word_->Style("Title").Paragraph("Sales");
  word_->PageBreak();
  word_->BeginSection("Users");
  word_->EndSection();
  try {
    // The missing template is noticed in Close, not in Open, so all the operations before it must
    // succeed.
    word_->Close();
    ADD_FAILURE() << "no error";
  } catch (const EAdvWord& e) {
    EXPECT_EQ(e.MethodName(), "Close");
    EXPECT_NE(e.Reason().find("missing.dot"), std::string::npos) << e.Reason();
  }
  // Although Close threw, the file is already in binary Word form and is the only one in the
  // folder.
  EXPECT_EQ(ReadWholeFile(Folder() + "Sales.doc").substr(0, 4), "\xD0\xCF\x11\xE0");
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"Sales.doc"});
}

}  // namespace
