/*
 * Runs the HTML writer against a temporary folder and compares the pages and pictures it leaves
 * there with expected bytes. The fixture opens a folder volume in create mode and ties the writer
 * to it, so a test only picks a file name and writes. Body wraps one page: it opens the writer,
 * runs the test's callback, closes it and then reads the file back, so the text compared is what
 * reached the disk. The link cell test needs no writer and calls the two free functions that
 * choose a link and its target.
 */
#include "reports/documents/AdvHTMLs.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "foundation/volumes/WindowsVolumes.h"
#include "tests/TestData.h"
#include "tests/reports/documents/DocumentTesting.h"

namespace {

using documents_testing::TScriptFiles;
using documents_testing::TTestTable;
using support_testing::ReadWholeFile;

// An HTML writer over a folder volume.
class HtmlWriter : public ::testing::Test {
 protected:
  HtmlWriter() : volume_(TWindowsVolume::CreateNamed(folder_.Path())), html_(MakeRef<TAdvHTML>()) {
    volume_->SetMode(kAfsModeCreate);
    volume_->Open();
    html_->SetVolume(volume_.get());
    html_->SetFileName("page1.html");
  }

  // The body of a page written by `write` between Open and Close.
  template <class F>
  std::string Body(F&& write) {
    html_->Open();
    write(*html_);
    html_->Close();
    // The path is asked of the writer, so a test that calls SetFileName before Body reads back its
    // own page.
    const std::string page = ReadWholeFile(folder_ / html_->FileName());
    // The 8 skips the opening tag and its line end: six characters plus CR LF. The search for the
    // closing tag runs from the end of the page.
    const std::size_t start = page.find("<body>\r\n") + 8;
    return page.substr(start, page.rfind("</body>") - start);
  }

  // The folder is declared first because the volume is built on its path. Members die in reverse
  // order, so the writer and the volume are released before the folder.
  support_testing::TTempFolder folder_;
  TRef<TWindowsVolume> volume_;
  TRef<TAdvHTML> html_;
};

TEST_F(HtmlWriter, MatchesItsGoldenPage) {
  WriteScript(*html_, TScriptFiles(folder_));
  const std::string page = ReadWholeFile(folder_ / "page1.html");
  EXPECT_EQ(page, GoldenBytes("reports/documents/data/script.html", page));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "Report.css"));
  // The logo is stored once, the metafile copied under its own extension.
  EXPECT_EQ(folder_.Entries(),
            (std::vector<std::string>{"Report.css", "page1.html", "page1_files", "sources"}));
  const std::string files = folder_ / "page1_files/";
  EXPECT_EQ(ReadWholeFile(files + "Image2.wmf"), ReadWholeFile(folder_ / "sources/drawing.wmf"));
  // Number 2 is absent here because the metafile took it: pictures share one running number
  // whatever their extension, which gives four in all. A JPEG starts with FF D8 FF.
  for (const char* jpeg : {"Image0.jpg", "Image1.jpg", "Image3.jpg"}) {
    SCOPED_TRACE(jpeg);
    EXPECT_EQ(ReadWholeFile(files + jpeg).substr(0, 3), "\xFF\xD8\xFF");
  }
  EXPECT_EQ(html_->ImageCount(), 4);
}

TEST_F(HtmlWriter, EncodesTextAndEveryAttribute) {
  // Plain text keeps its quotes, while attribute values below turn them into &quot;. A quote left
  // raw in an attribute would end the value early.
  EXPECT_EQ(TAdvHTML::EncodeText("a < b & c\r\nd \"q\" 'a' >"),
            "a &lt; b &amp; c<br>d \"q\" 'a' &gt;");
  EXPECT_EQ(Body([](TAdvHTML& html) {
              // Paragraph uses up the pending style, so the link and the anchor after it come out
              // without a class.
              html.Style("x\"><script>").Paragraph("<p>");
              html.Link("t", "page.html\" onclick=\"evil()", "a&b");
              html.Anchor("n\"m");
            }),
            "<div class=\"x&quot;&gt;&lt;script&gt;\">&lt;p&gt;</div>\r\n"
            "<a  href=\"page.html&quot; onclick=&quot;evil()#a&amp;b\">t</a>\r\n"
            "<a  name=\"n&quot;m\"></a>\r\n");
}

TEST_F(HtmlWriter, WritesTablesWithoutHeaderAndFooter) {
  auto table = TTestTable::Make(
      {{"A", TAdvAlignment::Left, "", "30%"}, {"B", TAdvAlignment::Right, "", "70%"}},
      {{"1", "2"}, {"3", "4"}});
  // With both switched off the first data row follows the column group directly. Shading counts
  // data rows from zero, so the first is RowEven.
  table->Columns()->SetShowHeader(false);
  table->Columns()->SetShowFooter(false);
  EXPECT_EQ(Body([&](TAdvHTML& html) { html.Table(*table); }),
            "<table  width=\"100%\" border=\"0\" cellpadding=\"2\" cellspacing=\"1\">\r\n"
            "<colgroup>\r\n"
            "<col width=\"30%\" align=\"left\">\r\n"
            "<col width=\"70%\" align=\"right\">\r\n"
            "</colgroup>\r\n"
            "<tr class=\"RowEven\">\r\n<td>1</td>\r\n<td>2</td>\r\n</tr>\r\n"
            "<tr class=\"RowOdd\">\r\n<td>3</td>\r\n<td>4</td>\r\n</tr>\r\n"
            "</table>\r\n");
}

TEST(HtmlLinkCells, LinkOnlyTheSchemesReportsUse) {
  struct Case {
    std::string title, text;
    bool link;
    std::string href;
  };
  const Case cases[] = {
      {"Site", "www.example.com", true, "http://www.example.com"},
      {"Top sites", "https://a.example/x", true, "https://a.example/x"},
      {"Site Port", "80", false, ""},
      {"URL", "ftp://files.example/", true, "ftp://files.example/"},
      {"url", "ftp://files.example/", false, ""},
      {"Referrer", "http://b.example/", true, "http://b.example/"},
      {"Referrer", "https://b.example/", false, ""},
      {"Site", "javascript://%0Aalert(1)", false, ""},
      {"URL", "data://text/html,x", false, ""},
      {"URL", "NEWS://comp.lang", true, "NEWS://comp.lang"},
      {"Site", "gopher://g.example", true, "gopher://g.example"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + " " + c.text);
    std::string href;
    // The && means the target is worked out only when the title and text pass the first check. The
    // address is compared only for cells that do link.
    EXPECT_EQ(IsLinkCell(c.title, c.text) && LinkCellTarget(c.text, href), c.link);
    if (c.link) {
      EXPECT_EQ(href, c.href);
    }
  }
}

TEST_F(HtmlWriter, StoresAnImageOnceAcrossReopenedPages) {
  const std::string logo = documents_testing::WriteImageFile(folder_ / "logo.png", "PNG");
  // The picture folder takes its name from the page and sits beside it, so the src is relative to
  // the page and leaves out R_files.
  html_->SetFileName("R_files/page1.html");
  EXPECT_EQ(Body([&](TAdvHTML& html) { html.Style("Logo").Image(logo); }),
            "<span class=\"Logo\"><img src=\"page1_files/Image0.jpg\"></span>\r\n");
  // ImageWith reads the style without taking it: "Logo" is still pending.
  html_->SetFileName("R_files/page2.html");
  // The second page points at the copy stored for the first, so no folder is made for it. The
  // missing picture still gets its tag, with an empty src, and does not raise the count.
  EXPECT_EQ(Body([&](TAdvHTML& html) {
              html.Image(logo);
              html.ImageWith(folder_ / "missing.gif", "id=\"x\"");
            }),
            "<span class=\"Logo\"><img src=\"page1_files/Image0.jpg\"></span>\r\n"
            "<span class=\"Logo\"><img src=\"\" id=\"x\"></span>\r\n");
  EXPECT_EQ(html_->ImageCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "R_files/page2_files"));
}

TEST_F(HtmlWriter, WithoutFilesFolderStoresPicturesBesideThePage) {
  // Without the folder its name becomes a prefix: page1_files/Image0.jpg turns into
  // page1_files_Image0.jpg, next to the page.
  html_->SetFilesFolder(false);
  QImage graphic(8, 8, QImage::Format_RGB32);
  graphic.fill(Qt::white);
  EXPECT_EQ(Body([&](TAdvHTML& html) { html.Style("Chart").Graphic(graphic); }),
            "<div class=\"Chart\"><img src=\"page1_files_Image0.jpg\" id=\"\"></div>\r\n");
  EXPECT_EQ(ReadWholeFile(folder_ / "page1_files_Image0.jpg").substr(0, 3), "\xFF\xD8\xFF");
}

TEST_F(HtmlWriter, HeadingStylesCarryTheSectionDepth) {
  // The depth is appended to the style name, whose case is kept: Heading at depth 1 gives
  // Heading1, heading at depth 2 gives heading2. Ending the inner section returns to depth 1, so
  // the text after it is Heading1 again.
  EXPECT_EQ(Body([](TAdvHTML& html) {
              html.Style("Heading").BeginSection("One");
              html.Style("heading").BeginSectionWith("Two", true);
              html.EndSection();
              html.Style("Heading").Text("Back");
              html.EndSection();
              html.PageBreak();
            }),
            "<div class=\"Heading1\">One</div>\r\n"
            "<div class=\"heading2\">Two</div>\r\n"
            "<span class=\"Heading1\">Back</span>\r\n"
            "<br style=\"page-break-before:always\">\r\n");
}

}  // namespace
