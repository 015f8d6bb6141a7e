/*
 * Checks the RTF writer by comparing the report.rtf it leaves in a temporary folder, byte for byte
 * or by telling fragments. The fixture ties the writer to a folder volume and gives it a stub
 * compressor, so picture bytes are predictable; one test puts the real compressor in its place.
 * Body opens the document, breaks the page, runs the test's callback, closes the document and
 * returns what follows the break. Much of the rest guards the syntax: escaped text, encoded link
 * targets, balanced groups and exact picture lengths.
 */
#include "reports/documents/AdvRTFs.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/WindowsVolumes.h"
#include "tests/TestData.h"
#include "tests/reports/documents/DocumentTesting.h"
#include "tests/reports/documents/WordTesting.h"

namespace {

using documents_testing::TTestTable;
using support_testing::ReadWholeFile;

// An RTF writer over a folder volume, with the stub compressor.
class RtfWriter : public ::testing::Test {
 protected:
  RtfWriter() : volume_(TWindowsVolume::CreateNamed(folder_.Path())), rtf_(MakeRef<TAdvRTF>()) {
    volume_->SetMode(kAfsModeCreate);
    volume_->Open();
    rtf_->SetVolume(volume_.get());
    rtf_->SetFileName("report.rtf");
    rtf_->SetCompressor(MakeRef<word_testing::TStubCompressor>());
  }

  // The whole file written by `write` between Open and Close, a page break
  // first so that everything lands in the body.
  template <class F>
  std::string Body(F&& write) {
    // A test may call this more than once: each run writes report.rtf afresh, and the writer keeps
    // its settings in between.
    rtf_->Open();
    rtf_->PageBreak();
    write(*rtf_);
    rtf_->Close();
    const std::string file = ReadWholeFile(folder_ / "report.rtf");
    // The search stops at the first break, the one written above, so breaks made by the callback
    // stay in the result. The 6 is the length of the control word and its blank.
    const std::size_t start = file.find("\\page ") + 6;
    return file.substr(start, file.size() - 1 - start);  // without the closing brace
  }

  support_testing::TTempFolder folder_;
  TRef<TWindowsVolume> volume_;
  TRef<TAdvRTF> rtf_;
};

TEST_F(RtfWriter, MatchesItsGoldenDocumentAndLeavesNoParts) {
  const std::string logo = documents_testing::WriteImageFile(folder_ / "logo.png", "PNG");
  word_testing::WriteWordScript(*rtf_, logo);
  const std::string file = ReadWholeFile(folder_ / "report.rtf");
  EXPECT_EQ(file, GoldenBytes("reports/documents/data/script.rtf", file));
  EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"logo.png", "report.rtf"}));
  // Every byte outside the pictures is 7-bit.
  std::string text = file;
  // A picture is \binN, one blank and N raw bytes, which may be above 0x7F and must go before the
  // scan below. For \bin5 abcde the digits start at 4 and the blank is at 5, so 5 + 1 + 5 = 11
  // characters are erased.
  for (std::size_t at; (at = text.find("\\bin")) != std::string::npos;) {
    const std::size_t blank = text.find(' ', at);
    text.erase(at, blank + 1 - at + std::stoul(text.substr(at + 4, blank - at - 4)));
  }
  // The unsigned type matters: as a signed char, a byte above 0x7F would be negative and pass the
  // test.
  for (unsigned char c : text) ASSERT_LT(c, 0x80) << text;
}

TEST_F(RtfWriter, EscapesEveryTextIntoSevenBits) {
  // Only CR LF becomes \par; a lone CR or LF stays. Code units above 32767 are written less 65536,
  // so D83D, 55357, gives -10179. The last text is given its length of 11 because it holds a zero
  // byte that would otherwise end it, and its literals are split so that the letters c, d and e
  // are not read as more hex digits.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a{b}c\\d", "a\\{b\\}c\\\\d"},
      {"one\r\ntwo\rthree\nfour", "one\\par two\rthree\nfour"},
      {"caf\xC3\xA9", "caf\\u233?"},
      {"\xE2\x82\xAC 5", "\\u8364? 5"},
      {"\xEF\xBF\xBD", "\\u-3?"},                       // U+FFFD, signed
      {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},       // U+1F600 as D83D DE00
      {"\x80\xE9", "\\u8364?\\u233?"},                   // stray bytes read as Windows-1252
      {"\\field{\\fldinst HYPERLINK x}", "\\\\field\\{\\\\fldinst HYPERLINK x\\}"},
      {std::string("a\tb\x01" "c\x1F" "d\x7F" "e\0f", 11), "a\\tab b\\'01c\\'1fd\\'7fe\\'00f"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(TAdvRTF::EscapeText(text), escaped) << text;
}

TEST_F(RtfWriter, WithoutSectionsHasNoContents) {
  rtf_->Open();
  rtf_->Style("Title").Paragraph("Title");
  rtf_->PageBreak();
  rtf_->Paragraph("body");
  rtf_->Close();
  const std::string file = ReadWholeFile(folder_ / "report.rtf");
  EXPECT_EQ(file.find("{ TOC "), std::string::npos);
  // The break follows the title group directly, with no contents between them. Title has a style
  // code, the unstyled paragraph has none, and the last brace closes the document.
  EXPECT_TRUE(file.ends_with("{\\s40 Title\\par}\\page { body\\par}}")) << file;
  EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"report.rtf"}));
}

TEST_F(RtfWriter, SpreadsColumnsAndAlternatesShadingWhateverTheRowStyle) {
  auto table = TTestTable::Make({{"A"}, {"B", TAdvAlignment::Right}, {"C", TAdvAlignment::Center}, {"D"}},
                                {{"1", "2", "3", "4"}, {"5", "6", "7", "8"}, {"9", "10", "11", "12"}});
  table->Columns()->SetShowHeader(false);
  table->Columns()->SetShowFooter(false);
  const std::string body = Body([&](TAdvRTF& rtf) { rtf.Table(*table); });
  const std::string border = "\\clbrdrt\\brdrs\\brdrcf15\\clbrdrl\\brdrs\\brdrcf15"
                             "\\clbrdrb\\brdrs\\brdrcf15\\clbrdrr\\brdrs\\brdrcf15";
  auto row = [&](const char* shading, const char* style, const std::string& cells) {
    std::string text = "\\trowd\\trleft-108\\trgaph108\\trautofit0\r\n";
    // Each \cellx gives the right edge of a cell, not its width: four columns without widths share
    // 8000 evenly, so the edges step by 2000.
    for (int edge : {2000, 4000, 6000, 8000}) {
      text += border + shading + "\\cellx" + std::to_string(edge) + "\r\n";
    }
    return text + "{\\intbl" + style + "\r\n" + cells + "\\row}\r\n";
  };
  // Shading and paragraph style alternate together, starting with 12 and \s35. Left-aligned cells
  // are bare text, while right and centred ones get their own group so that the alignment ends
  // with the cell.
  EXPECT_EQ(body, row("\\clcbpat12", "\\s35", "1\\cell {\\qr 2\\cell}{\\qc 3\\cell}4\\cell ") +
                      row("\\clcbpat14", "\\s34", "5\\cell {\\qr 6\\cell}{\\qc 7\\cell}8\\cell ") +
                      row("\\clcbpat12", "\\s35", "9\\cell {\\qr 10\\cell}{\\qc 11\\cell}12\\cell ") +
                      "\\pard \r\n \\par \r\n");

  rtf_->SetUseShading(false);
  rtf_->SetUseStyles(false);
  const std::string plain = Body([&](TAdvRTF& rtf) { rtf.Table(*table); });
  EXPECT_EQ(plain.find("clcbpat"), std::string::npos);
  // The shortened code matches both row styles, \s34 and \s35.
  EXPECT_EQ(plain.find("\\s3"), std::string::npos);
}

TEST_F(RtfWriter, LinksOnlyKnownSchemesWithQuotedEncodedTargets) {
  auto table = TTestTable::Make({{"URL"}}, {{"www.a.com/x y"}, {"javascript://x"},
                                            {"http://h/\" \\l \"x"}});
  table->Columns()->SetShowHeader(false);
  table->Columns()->SetShowFooter(false);
  // In the table the target is encoded but the shown text keeps its blank. The javascript cell
  // gets no field and stays plain text.
  const std::string body = Body([&](TAdvRTF& rtf) {
    rtf.Table(*table);
    rtf.Link("t", "http://a/\"b\"", "");
    rtf.Link("u", "", "here");
  });
  EXPECT_NE(body.find("{\\field{\\*\\fldinst { HYPERLINK \"http://www.a.com/x%20y\" }}"
                      "{\\fldrslt {\\cs3 www.a.com/x y}}}\\cell "),
            std::string::npos);
  EXPECT_NE(body.find("{\\intbl\\s34\r\njavascript://x\\cell "), std::string::npos) << body;
  // Encoding the quotes and the backslash keeps the address one quoted argument. Left raw, the
  // first quote would end it and the \l after it would read as a switch of the field.
  EXPECT_NE(body.find("HYPERLINK \"http://h/%22%20%5Cl%20%22x\" }}"), std::string::npos);
  EXPECT_NE(body.find("{\\field{\\*\\fldinst { HYPERLINK \"http://a/%22b%22\" }}{\\fldrslt {t}}}"),
            std::string::npos);
  // With no address the anchor alone becomes the target, through the \l switch, whose backslash is
  // doubled inside the field.
  EXPECT_TRUE(body.ends_with("{\\field{\\*\\fldinst { HYPERLINK \\\\l \"here\" }}{\\fldrslt {u}}}"));
}

// Whether every group of the RTF text `text` closes, and none closes before
// it opened (escaped braces and \'hh escapes aside).
bool RtfGroupsBalance(const std::string& text) {
  // Counts the open groups. A document's picture bytes are not skipped, so the text must hold no
  // \bin data.
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      // The character after a backslash is passed over, which drops escaped braces. For \'hh that
      // is the apostrophe, and the two hex digits left cannot be braces.
      ++i;
    } else if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}' && --depth < 0) {
      return false;
    }
  }
  return depth == 0;
}

// A logged address with a lone brace, in a table's link cell, a link and a
// bookmark link: the document's groups still balance, so a reader keeps what
// follows it.
TEST_F(RtfWriter, BracesInLinkTargetsLeaveTheGroupsBalanced) {
  // Left raw, the targets here and below would add two opening and three closing braces, so the
  // count could not end at zero.
  auto table = TTestTable::Make({{"URL"}}, {{"http://example.com/a{b"}, {"http://example.com/a}b"}});
  table->Columns()->SetShowHeader(false);
  table->Columns()->SetShowFooter(false);
  const std::string body = Body([&](TAdvRTF& rtf) {
    rtf.Table(*table);
    rtf.Link("t", "http://example.com/}x{", "");
    rtf.Link("u", "", "an}chor");
    rtf.Paragraph("after");
  });
  // The part cut out by Body has to balance by itself, since only the document's own group is open
  // at the page break.
  EXPECT_TRUE(RtfGroupsBalance(body)) << body;
  EXPECT_NE(body.find("HYPERLINK \"http://example.com/a%7Bb\""), std::string::npos) << body;
  EXPECT_NE(body.find("HYPERLINK \"http://example.com/a%7Db\""), std::string::npos) << body;
  EXPECT_NE(body.find("HYPERLINK \\\\l \"an%7Dchor\""), std::string::npos) << body;
  EXPECT_TRUE(RtfGroupsBalance(ReadWholeFile(folder_ / "report.rtf")));
}

TEST_F(RtfWriter, CentresPicturesWithoutAStyleCode) {
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  const std::string body = Body([&](TAdvRTF& rtf) {
    rtf.Style("Chart").Graphic(picture);
    rtf.Style("Logo").Graphic(picture);
  });
  // The stub bytes hold braces and a backslash to show that picture data is written unescaped.
  // They make 20 bytes, so the header reads \bin20.
  const std::string bytes = "\xFF\xD8\xFF stub 30x20 {\\}\xFF\xD9";
  const std::string picture_group = "{\\pict\\jpegblip\\picw30\\pich20\\bin" +
                                    std::to_string(bytes.size()) + " " + bytes + "}\\par}";
  // Chart has a style code, \s43, and Logo has none, so its group is centred with \qc instead.
  EXPECT_EQ(body, "{\\s43" + picture_group + "{\\qc" + picture_group);
}

TEST_F(RtfWriter, EmbedsTheRealCompressorsJpegBytes) {
  rtf_->SetCompressor(MakeRef<TAdvImageCompressor>());
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  const std::string body = Body([&](TAdvRTF& rtf) { rtf.Graphic(picture); });
  const std::string head = "{\\qc{\\pict\\jpegblip\\picw40\\pich30\\bin";
  // The offsets below build on this start, so the test stops here if it differs.
  ASSERT_TRUE(body.starts_with(head)) << body.substr(0, 80);
  const std::size_t blank = body.find(' ', head.size());
  const std::size_t count = std::stoul(body.substr(head.size(), blank - head.size()));
  // The announced count must fit exactly, because a reader uses it to find where the picture ends.
  // Past it only the end of the two groups remains, and the data itself ends with the JPEG end
  // marker FF D9.
  ASSERT_EQ(body.size(), blank + 1 + count + std::string("}\\par}").size());
  EXPECT_EQ(body.substr(blank + 1, 3), "\xFF\xD8\xFF");
  EXPECT_EQ(body.substr(blank + 1 + count - 2, 2), "\xFF\xD9");
}

}  // namespace
