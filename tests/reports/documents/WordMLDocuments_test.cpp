/*
 * Drives the Word XML writer into a temporary folder and checks the finished report.doc as text.
 * Most tests pass a callback to Body, which opens the document, runs the callback, closes it and
 * cuts out what follows the contents; LinesWith then picks the lines to compare. Between them they
 * cover section numbers, table bands, escaping, pictures and what stays in memory while a long
 * table is written. The xmllint checks come after the plain comparisons, so a machine without the
 * tool skips only those.
 */
#include "reports/documents/WordMLDocuments.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/AdvEncodings.h"
#include "foundation/volumes/WindowsVolumes.h"
#include "tests/TestData.h"
#include "tests/reports/documents/DocumentTesting.h"
#include "tests/reports/documents/WordTesting.h"

namespace {

using documents_testing::RunCommand;
using documents_testing::TTestTable;
using support_testing::ReadWholeFile;

// A Word XML writer over a folder volume, with the stub compressor.
class WordMLWriter : public ::testing::Test {
 protected:
  WordMLWriter()
      : volume_(TWindowsVolume::CreateNamed(folder_.Path())), word_(MakeRef<TWordMLDocument>()) {
    volume_->SetMode(kAfsModeCreate);
    volume_->Open();
    word_->SetVolume(volume_.get());
    word_->SetFileName("report.doc");
    word_->SetCompressor(MakeRef<word_testing::TStubCompressor>());
  }

  // The lines written by `write` between Open and Close after the contents
  // (which go in at `write`'s first page break), without the document's
  // closing tags.
  template <class F>
  std::string Body(F&& write) {
    // Closing comes before reading, since the file is complete only then. A callback has to call
    // PageBreak itself, or there is no contents page for the cut to start from.
    word_->Open();
    write(*word_);
    word_->Close();
    const std::string file = ReadWholeFile(folder_ / "report.doc");
    const std::string page_break = "<w:br w:type=\"page\" />\r\n\t\t\t\t</w:r>\r\n\t\t\t</w:p>\r\n";
    // Searching from the contents title passes over any break written before it, and adding the
    // length of the break starts the cut on the line after it.
    const std::size_t start =
        file.find(page_break, file.find("Table of Contents")) + page_break.size();
    return file.substr(start, file.find("\t\t</wx:sect>") - start);
  }

  // Every line of `text` that holds `needle`, trimmed of its tabs.
  static std::vector<std::string> LinesWith(const std::string& text, const std::string& needle) {
    std::vector<std::string> found;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find("\r\n", at);
      // A last line without a line end runs to the end of the text; the step of two then passes
      // the size and ends the loop.
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      // Only leading tabs go. A tab inside the text stays, which the escaping test relies on.
      if (line.find(needle) != std::string::npos) found.push_back(line.substr(line.find_first_not_of('\t')));
      at = end + 2;
    }
    return found;
  }

  // The order matters: the constructor makes volume_ from the path of folder_, so the folder has
  // to be built first, and it is also destroyed last.
  support_testing::TTempFolder folder_;
  TRef<TWindowsVolume> volume_;
  TRef<TWordMLDocument> word_;
};

TEST_F(WordMLWriter, MatchesItsGoldenDocumentWhichIsWellFormedAscii) {
  const std::string logo = documents_testing::WriteImageFile(folder_ / "logo.png", "PNG");
  word_testing::WriteWordScript(*word_, logo);
  const std::string file = ReadWholeFile(folder_ / "report.doc");
  EXPECT_EQ(file, GoldenBytes("reports/documents/data/script.wordml", file));
  for (unsigned char c : file) ASSERT_LT(c, 0x80);
  // Just the logo this test wrote and the document: a working file left behind after Close would
  // show up here.
  EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"logo.png", "report.doc"}));
  if (!documents_testing::HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(RunCommand("xmllint --noout '" + (folder_ / "report.doc") + "'"), "");
  // The title keeps its characters through the references.
  EXPECT_NE(RunCommand("xmllint --xpath 'string(//*[local-name()=\"Title\"])' '" +
                       (folder_ / "report.doc") + "'")
                .find("\tVentes & <Marketing> \"2024\" caf\xC3\xA9\n"),
            std::string::npos);
}

TEST_F(WordMLWriter, NumbersNestedSectionsAndListsThreeLevels) {
  const std::string body = Body([](TWordMLDocument& word) {
    word.PageBreak();
    for (const char* title : {"A", "B", "C", "D"}) word.BeginSection(title);
    // Closes D, C and B but leaves A open, so E becomes A's second child, 1.2. The two calls after
    // E close E and A, which makes F number 2.
    for (int i = 0; i < 3; ++i) word.EndSection();
    word.BeginSection("E");
    word.EndSection();
    word.EndSection();
    word.BeginSection("F");
    word.EndSection();
  });
  EXPECT_EQ(LinesWith(body, ". "),
            (std::vector<std::string>{"1. A", "1.1. B", "1.1.1. C", "1.1.1.1. D", "1.2. E", "2. F"}));
  EXPECT_EQ(LinesWith(body, "Heading4").size(), 1u);
  // D, at the fourth level, still gets its heading and bookmark in the body; only the contents
  // list below leaves it out, going from __toc_3 to __toc_5.
  EXPECT_EQ(LinesWith(body, "w:name=\"__toc_4\"").size(), 2u);
  const std::string file = ReadWholeFile(folder_ / "report.doc");
  const std::size_t styles_end = file.find("</w:styles>");
  // Looking for the first heading only after the styles keeps a style definition of that name from
  // ending the cut too early.
  const std::string contents =
      file.substr(styles_end, file.find("\"Heading1\"", styles_end) - styles_end);
  EXPECT_EQ(LinesWith(contents, "<w:hlink"),
            (std::vector<std::string>{"<w:hlink w:bookmark=\"__toc_1\">", "<w:hlink w:bookmark=\"__toc_2\">",
                                      "<w:hlink w:bookmark=\"__toc_3\">", "<w:hlink w:bookmark=\"__toc_5\">",
                                      "<w:hlink w:bookmark=\"__toc_6\">"}));
}

TEST_F(WordMLWriter, AlwaysWritesTheHeaderRowAndAlternatesBands) {
  auto rows = TTestTable::Make({{"A"}, {"B"}}, {{"1", "2"}, {"3", "4"}, {"5", "6"}});
  // Hiding the header has no effect on this writer: the first cnfStyle expected below is still the
  // header's. Hiding the footer does count, and picks the NoFooter table style.
  rows->Columns()->SetShowHeader(false);
  rows->Columns()->SetShowFooter(false);
  auto empty = TTestTable::Make({{"Only", TAdvAlignment::Left, "sum"}}, {});
  const std::string body = Body([&](TWordMLDocument& word) {
    word.PageBreak();
    word.Table(*rows);
    word.Table(*empty);
  });
  // In order: the header, then odd, even and odd bands for the three rows; then the header and
  // footer of the table that has no rows.
  EXPECT_EQ(LinesWith(body, "cnfStyle"),
            (std::vector<std::string>{
                "<w:cnfStyle w:val=\"100000000000\" />", "<w:cnfStyle w:val=\"000000100000\" />",
                "<w:cnfStyle w:val=\"000000010000\" />", "<w:cnfStyle w:val=\"000000100000\" />",
                "<w:cnfStyle w:val=\"100000000000\" />", "<w:cnfStyle w:val=\"010000000000\" />"}));
  EXPECT_EQ(LinesWith(body, "tblStyle"),
            (std::vector<std::string>{"<w:tblStyle w:val=\"VorlexTableNoFooter\" />",
                                      "<w:tblStyle w:val=\"VorlexTable\" />"}));
  EXPECT_EQ(LinesWith(body, "<w:gridCol").size(), 3u);
  // The mask has twelve places counted from 0, so 12 falls outside it and sets none.
  EXPECT_EQ(TWordMLDocument::CnfStyle(12), "000000000000");
}

// A table source that fails part way leaves nothing of its table: the
// document that is finished afterwards stays well-formed.
TEST_F(WordMLWriter, ATableWhoseSourceFailsLeavesNoPartOfIt) {
  // Two rows; the second cannot be read.
  class TBreakingTable : public TAdvTable {
   public:
    void First() override { row_ = 0; }
    void Next() override { ++row_; }
    bool More() override { return row_ < 2; }
    std::string GetText(int32_t /*column*/) override {
      // The first row has been read by now, so the writer already holds a header and a row that it
      // must drop.
      if (row_ == 1) throw std::runtime_error("the source broke");
      return "lost";
    }

   private:
    int row_ = 0;
  };
  auto breaking = TRef<TBreakingTable>(new TBreakingTable());
  breaking->Columns()->AddColumn()->SetTitle("A");
  auto rows = TTestTable::Make({{"A"}}, {{"kept"}});
  const std::string body = Body([&](TWordMLDocument& word) {
    word.PageBreak();
    word.Style("Heading").BeginSection("Broken");
    // Caught inside the callback, so the same document goes on with a good table, the section's
    // end and Close.
    EXPECT_THROW(word.Table(*breaking), std::runtime_error);
    word.Table(*rows);
    word.EndSection();
  });
  EXPECT_EQ(LinesWith(body, "<w:tbl>").size(), 1u);
  EXPECT_EQ(LinesWith(body, "</w:tbl>").size(), 1u);
  EXPECT_EQ(LinesWith(body, "kept").size(), 1u);
  EXPECT_TRUE(LinesWith(body, "lost").empty());
  if (!documents_testing::HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(RunCommand("xmllint --noout '" + folder_ / "report.doc" + "'"), "");
}

TEST_F(WordMLWriter, EscapesAttributesAndMakesTextsSevenBit) {
  const std::string body = Body([](TWordMLDocument& word) {
    word.PageBreak();
    word.Style("x\"y").Paragraph("\xE2\x82\xAC <b>&\x01\tok \xF0\x9F\x98\x80 \xE9");
    // Has no Style call of its own, yet the style of the paragraph before still applies, hence two
    // w:pStyle lines below.
    word.Text("still styled");
    word.Link("t", "http://a/\"><x", "");
    word.Link("u", "", "a\"b");
    word.Anchor("n<m");
  });
  EXPECT_EQ(LinesWith(body, "w:pStyle"),
            (std::vector<std::string>{"<w:pStyle w:val=\"x&quot;y\" />", "<w:pStyle w:val=\"x&quot;y\" />"}));
  // The bytes E2 82 AC are U+20AC, written as 8364, and the four-byte character is U+1F600,
  // written as 128512. The control 01 is dropped, the tab is kept, and the stray byte E9, which is
  // not UTF-8, becomes 233.
  EXPECT_EQ(LinesWith(body, "&#8364;"),
            (std::vector<std::string>{"&#8364; &lt;b&gt;&amp;\tok &#128512; &#233;"}));
  // With an empty address the link goes to a bookmark. Its name gets a leading underscore, as the
  // anchor's does below, so that the two match.
  EXPECT_EQ(LinesWith(body, "<w:hlink"),
            (std::vector<std::string>{"<w:hlink w:dest=\"http://a/&quot;&gt;&lt;x\">",
                                      "<w:hlink w:bookmark=\"_a&quot;b\">"}));
  EXPECT_EQ(LinesWith(body, "aml:annotation")[0],
            "<aml:annotation aml:id=\"0\" w:type=\"Word.Bookmark.Start\" w:name=\"_n&lt;m\" />");
}

// Whatever a log held, the document is well-formed XML: every byte value,
// the two code points XML has no character for (U+FFFE, U+FFFF), in the
// title, a paragraph, a cell, a link and a section title.
TEST_F(WordMLWriter, EveryByteValueLeavesTheDocumentWellFormed) {
  std::string every_byte;
  // The counter is an int because an 8-bit one could never reach 256, and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  // The literal is split because b and c are hex digits: joined up, they would be read as part of
  // the \x escape before them.
  const std::string noncharacters = "a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c";
  auto table = TTestTable::Make({{every_byte}}, {{every_byte}, {noncharacters}});
  word_->SetTitle(every_byte + noncharacters);
  const std::string body = Body([&](TWordMLDocument& word) {
    word.PageBreak();
    word.Style("Heading").BeginSection(noncharacters);
    word.Paragraph(every_byte + noncharacters);
    word.Table(*table);
    word.Link(noncharacters, "http://a/" + every_byte, "");
    word.EndSection();
  });
  EXPECT_EQ(body.find("&#65534;"), std::string::npos);
  EXPECT_EQ(body.find("&#65535;"), std::string::npos);
  // 65533 is U+FFFD, the replacement character, which stands in for both code points.
  EXPECT_NE(body.find("a&#65533;b&#65533;c"), std::string::npos);
  if (!documents_testing::HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(RunCommand("xmllint --noout '" + folder_ / "report.doc" + "'"), "");
}

// A table of many rows (a hits export) goes to the body part as it is
// written: the lines kept in memory stay within a block, and the document
// holds every row with the contents after the title page.
TEST_F(WordMLWriter, KeepsTheBodyInAPartSoMemoryStaysFlat) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 5000; ++i) rows.push_back({"row " + std::to_string(i)});
  auto table = TTestTable::Make({{"Hit"}}, rows);
  int32_t kept = 0;
  const std::string body = Body([&](TWordMLDocument& word) {
    word.Paragraph("title page");
    word.PageBreak();
    word.Style("Heading").BeginSection("Hits");
    word.Table(*table);
    // Read while the document is still open, straight after the table, when the most lines would
    // be waiting if rows were held back.
    kept = word.BodyLines()->Count();
    word.EndSection();
  });
  // At one line or more per row, 5000 rows kept in memory would grow with the table; the limit
  // here does not depend on the row count.
  EXPECT_LE(kept, TWordMLDocument::kBodyBlockLines + 16);
  EXPECT_EQ(LinesWith(body, "row ").size(), 5000u);
  EXPECT_EQ(LinesWith(body, "row 4999").size(), 1u);
  const std::string file = ReadWholeFile(folder_ / "report.doc");
  EXPECT_LT(file.find("title page"), file.find("Table of Contents"));
  EXPECT_LT(file.find("Table of Contents"), file.find("\trow 0\r\n"));
  // The part that took the body during writing is gone once the document is closed.
  EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"report.doc"}));
  if (!documents_testing::HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(RunCommand("xmllint --noout '" + folder_ / "report.doc" + "'"), "");
}

TEST_F(WordMLWriter, NamesPicturesInOrderAndSizesThemInPoints) {
  QImage wide(55, 11, QImage::Format_RGB32);
  wide.fill(Qt::red);
  QImage odd(10, 3, QImage::Format_RGB32);
  odd.fill(Qt::blue);
  const std::string body = Body([&](TWordMLDocument& word) {
    word.PageBreak();
    word.Graphic(wide);
    word.Graphic(odd);
  });
  EXPECT_EQ(LinesWith(body, "v:imagedata"),
            (std::vector<std::string>{"<v:imagedata src=\"wordml://1.jpg\" o:title=\"image\" />",
                                      "<v:imagedata src=\"wordml://2.jpg\" o:title=\"image\" />"}));
  // Each pixel is 8/11 of a point: 55 by 11 gives 40 by 8, and 10 by 3 gives 7.27 by 2.18, written
  // with 15 significant digits.
  EXPECT_EQ(LinesWith(body, "<v:shape"),
            (std::vector<std::string>{"<v:shape style=\"width:40pt;height:8pt\">",
                                      "<v:shape style=\"width:7.27272727272727pt;height:2.18181818181818pt\">"}));
}

TEST_F(WordMLWriter, EmbedsTheRealCompressorsJpegAsBase64) {
  // Takes the place of the fixture's stub before Body opens the document, so the picture holds
  // real JPEG data.
  word_->SetCompressor(MakeRef<TAdvImageCompressor>());
  EXPECT_EQ(word_->Compressor()->Quality(), TWordMLDocument::kPictureQuality);
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  const std::string body = Body([&](TWordMLDocument& word) {
    word.PageBreak();
    word.Graphic(picture);
  });
  const std::vector<std::string> data = LinesWith(body, "<w:binData");
  ASSERT_EQ(data.size(), 1u);
  const std::string open = "<w:binData w:name=\"wordml://1.jpg\">";
  ASSERT_TRUE(data[0].starts_with(open));
  // The 12 is the length of the closing binData tag, which ends the same line as the base64 text.
  const std::string text = data[0].substr(open.size(), data[0].size() - open.size() - 12);
  // Base64 turns four characters into at most three bytes, so a buffer as long as the text is
  // large enough; it is then cut to the count the decoder returns.
  std::string bytes(text.size(), '\0');
  bytes.resize(Base64DecodeBuffer(text.data(), bytes.data(), text.size()));
  EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
  // The end marker shows that the picture was embedded whole, not just its beginning.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
}

}  // namespace
