/*
 * Writes framed HTML reports into a folder, a report container and an MHT file, and compares the
 * pages with what a browser should get. A report is a root page with two frames, a table of
 * contents, and numbered content pages that nested sections start. The volume must be open before
 * the writer opens, and close after it, since the writer puts its files there. Most tests search
 * the pages for exact text; one compares a whole site with golden files and then parses it.
 */
#include "reports/documents/AdvFramedHTMLs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/MhtVolumes.h"
#include "foundation/volumes/VXRVolumes.h"
#include "foundation/volumes/WindowsVolumes.h"
#include "tests/TestData.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/reports/documents/DocumentTesting.h"

namespace {

using documents_testing::TScriptFiles;
using support_testing::ReadWholeFile;
using volumes_testing::ReadWholeEntity;

using TWrite = std::function<void(TAdvFramedHTML&)>;

using documents_testing::FileNames;
using documents_testing::FolderFiles;
using documents_testing::HaveXmllint;
using documents_testing::RunCommand;
using documents_testing::XPath;

// Prepares a writer named R.html, which puts its other files under R_files, with the three
// pictures for the table of contents. The sources are bitmaps, while the written pages refer to
// JPEG files.
class FramedWriter : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so folder_ must stay above files_, which is
  // made inside it.
  FramedWriter()
      : files_(folder_), framed_(MakeRef<TAdvFramedHTML>()), images_(MakeRef<TAdvStringMatch>()) {
    images_->Add("Expand", documents_testing::WriteImageFile(files_.sources + "expand.bmp", "BMP",
                                                             Qt::green));
    images_->Add("Collapse", documents_testing::WriteImageFile(files_.sources + "collapse.bmp",
                                                               "BMP", Qt::red));
    images_->Add("Document", documents_testing::WriteImageFile(files_.sources + "document.bmp",
                                                               "BMP", Qt::gray));
    framed_->SetImages(images_.get());
    framed_->SetFileName("R.html");
    framed_->SetTitle("Report");
  }

  // Writes into a folder volume at "site/" (opening and closing the writer
  // around `write` when asked); answers the path of that folder.
  std::string WriteToFolder(const TWrite& write, bool open_and_close = true) {
    // The same folder is used on each call, so a test that writes twice has to clear it in
    // between.
    const std::string site = folder_.MakeFolder("site/");
    auto volume = TWindowsVolume::CreateNamed(site);
    // The mode is set before Open, which would otherwise not know that the volume is to be
    // created.
    volume->SetMode(kAfsModeCreate);
    volume->Open();
    framed_->SetVolume(volume.get());
    if (open_and_close) framed_->Open();
    write(*framed_);
    if (open_and_close) framed_->Close();
    // Comes after the writer's Close, as closing still writes to the volume.
    volume->Close();
    return site;
  }

  support_testing::TTempFolder folder_;
  TScriptFiles files_;
  TRef<TAdvFramedHTML> framed_;
  TRef<TAdvStringMatch> images_;
};

// The root page byte for byte, with CRLF line ends and none after the last tag. It does not depend
// on the report's content, so the folder and the container tests share it.
const char kRootPage[] =
    "<html>\r\n"
    "  <frameset cols=\"200,*\">\r\n"
    "    <frame name=\"toc\" src=\"R_files/toc.html\"></frame>\r\n"
    "    <frame name=\"content\" src=\"R_files/page1.html\"></frame>\r\n"
    "    <noframes>\r\n"
    "      A frame-capable browser is required to view this report.\r\n"
    "    </noframes>\r\n"
    "  </frameset>\r\n"
    "</html>";

TEST_F(FramedWriter, WithoutSectionsWritesRootContentsAndOnePage) {
  const std::string site =
      WriteToFolder([](TAdvFramedHTML& framed) { framed.Paragraph("Nothing"); });
  // Two pictures go with the table of contents even when no section is listed; the third is
  // missing here.
  EXPECT_EQ(
      FolderFiles(site),
      (std::vector<std::string>{"R.html", "R_files/page1.html", "R_files/toc.html",
                                "R_files/toc_files/Image0.jpg", "R_files/toc_files/Image1.jpg"}));
  EXPECT_EQ(ReadWholeFile(site + "R.html"), kRootPage);
  const std::string contents = ReadWholeFile(site + "R_files/toc.html");
  // Without sections there is nothing to link to, but the paragraph still gets a first page, and
  // no link to a next one.
  EXPECT_EQ(contents.find("<a "), std::string::npos);
  EXPECT_NE(contents.find("<title>Report - Table of Contents</title>"), std::string::npos);
  const std::string page = ReadWholeFile(site + "R_files/page1.html");
  EXPECT_NE(page.find("<div>Nothing</div>\r\n</body>"), std::string::npos);
  EXPECT_EQ(page.find("Next Page"), std::string::npos);
}

TEST_F(FramedWriter, TopLevelSectionsShareAPageWithTheirOwnBookmarks) {
  for (bool anchors : {true, false}) {
    SCOPED_TRACE(anchors);
    // The writer is reused for the second pass, so opening it again must start the pages and
    // bookmarks from 1, as the same names are expected both times.
    framed_->SetAnchors(anchors);
    const std::string site = WriteToFolder([](TAdvFramedHTML& framed) {
      framed.Style("Heading").BeginSection("One");
      framed.EndSection();
      framed.Style("Heading").BeginSection("Two");
      framed.EndSection();
    });
    const std::string contents = ReadWholeFile(site + "R_files/toc.html");
    // With anchors the links are page1.html#bookmark1 and page1.html#bookmark2; without them both
    // are plain page1.html. The style "Heading" gains the depth of the section and becomes
    // Heading1.
    const std::string target = anchors ? "page1.html#bookmark" : "page1.html";
    EXPECT_NE(contents.find("<a class=\"Heading1\" href=\"" + target + (anchors ? "1" : "") +
                            "\" target=\"content\">One</a>"),
              std::string::npos);
    EXPECT_NE(contents.find("<a class=\"Heading1\" href=\"" + target + (anchors ? "2" : "") +
                            "\" target=\"content\">Two</a>"),
              std::string::npos);
    const std::string page = ReadWholeFile(site + "R_files/page1.html");
    EXPECT_NE(page.find("<a  name=\"bookmark1\"></a>\r\n<div class=\"Heading1\">\r\n"
                        "<span class=\"Heading1\">One</span>\r\n</div>\r\n"),
              std::string::npos);
    // The bookmarks are in the page in both passes: turning anchors off changes the links, not
    // their targets.
    EXPECT_NE(page.find("<a  name=\"bookmark2\"></a>"), std::string::npos);
    // A second section at the top level stays on the page of the first.
    EXPECT_FALSE(std::filesystem::exists(site + "R_files/page2.html"));
    // Clears the site so that files of the first pass cannot satisfy the checks of the second.
    std::filesystem::remove_all(site);
  }
}

TEST_F(FramedWriter, NestedSectionsStartPagesLedByTheirTrail) {
  const std::string site = WriteToFolder([](TAdvFramedHTML& framed) {
    framed.Style("Heading").BeginSection("Users");
    framed.Style("Heading").BeginSection("Sites");
    framed.Style("Heading").BeginSection("Pages");
    framed.EndSection();
    framed.EndSection();
    framed.EndSection();
  });
  const std::string third = ReadWholeFile(site + "R_files/page3.html");
  // The third level starts page 3, headed by links to the pages of the two outer sections and then
  // its own title as plain text. Bookmarks count anew on each page, so this is bookmark1, and the
  // whole trail has the style of depth 3.
  EXPECT_NE(third.find("<a  name=\"bookmark1\"></a>\r\n"
                       "<div class=\"Heading3\">\r\n"
                       "<a class=\"Heading3\" href=\"page1.html\">Users</a>\r\n - \r\n"
                       "<a class=\"Heading3\" href=\"page2.html\">Sites</a>\r\n - \r\n"
                       "<span class=\"Heading3\">Pages</span>\r\n</div>\r\n"),
            std::string::npos);
  // Every page but the last links to the next one, once.
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const std::string page = ReadWholeFile(site + "R_files/page" + std::to_string(n) + ".html");
    const std::string next = "<div  align=\"center\">\r\n<a class=\"NextPage\" href=\"page" +
                             std::to_string(n + 1) + ".html\">Next Page</a>\r\n</div>\r\n";
    const std::size_t at = page.find("Next Page");
    // Pages 1 and 2 must have the link; page 3 is the last and must not.
    EXPECT_EQ(at != std::string::npos, n < 3);
    if (n < 3) {
      // Joined with the closing tag, the search also proves that the link is the last thing on the
      // page.
      EXPECT_NE(page.find(next + "</body>"), std::string::npos);
      EXPECT_EQ(page.find("Next Page", at + 1), std::string::npos);
    }
  }
}

TEST_F(FramedWriter, OnlyTheFirstCollapsibleSectionIsShown) {
  const std::string site = WriteToFolder([](TAdvFramedHTML& framed) {
    framed.BeginSectionWith("A", true);
    framed.EndSection();
    framed.BeginSectionWith("B", true);
    framed.EndSection();
  });
  const std::string contents = ReadWholeFile(site + "R_files/toc.html");
  // The first section is open: its body has no hidden style and its entry has no picture to toggle
  // it.
  EXPECT_NE(contents.find("<div>\r\n<a  href=\"page1.html#bookmark1\" target=\"content\">A</a>\r\n"
                          "<span id=\"section0\" >\r\n</span>\r\n</div>\r\n"),
            std::string::npos);
  // The second starts hidden. Its number ties the picture, the body and the call together: img1
  // and section1 are both the element ids and the arguments of toggleSection.
  EXPECT_NE(
      contents.find("<div class=\"toc\">\r\n<span class=\"\"><img src=\"toc_files/Image1.jpg\" "
                    "id=\"img1\" onclick=\"toggleSection('img1','section1')\"></span>\r\n"
                    "<a  href=\"page1.html#bookmark2\" target=\"content\">B</a>\r\n"
                    "<span id=\"section1\" style=\"display:none\">\r\n</span>\r\n</div>\r\n"),
      std::string::npos);
  // Showing a body swaps in Image0, the counterpart of the Image1 that the hidden section starts
  // with.
  EXPECT_NE(
      contents.find("picture.src = \"toc_files/Image0.jpg\"; body.style.display = \"block\";"),
      std::string::npos);
}

// The script's site against the golden pages, then through the HTML parser:
// no message but the root page's end tags of its frames, and the hostile
// texts read back as they were given.
TEST_F(FramedWriter, MatchesItsGoldenSiteWhichParsesCleanly) {
  // The script opens and closes the writer itself, hence the false.
  const std::string site =
      WriteToFolder([&](TAdvFramedHTML& framed) { WriteScript(framed, files_); }, false);
  const std::vector<std::string> pages = {"R.html",
                                          "R_files/toc.html",
                                          "R_files/page1.html",
                                          "R_files/page2.html",
                                          "R_files/page3.html",
                                          "R_files/page4.html",
                                          "R_files/page5.html"};
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    const std::string bytes = ReadWholeFile(site + page);
    // The golden files lie in one folder, so "R_files/toc.html" is looked up as "toc.html".
    std::string golden = page.substr(page.rfind('/') + 1);
    EXPECT_EQ(bytes, GoldenBytes("reports/documents/data/framed/" + golden, bytes));
  }
  EXPECT_FALSE(std::filesystem::exists(site + "R_files/page6.html"));
  // The logo's style stays with the logo, not with the next bookmark.
  EXPECT_NE(ReadWholeFile(site + "R_files/page1.html")
                .find("<span class=\"Logo\"><img src=\"page1_files/Image0.jpg\"></span>\r\n"
                      "<a  name=\"bookmark1\"></a>\r\n"),
            std::string::npos);
  // The style sheet is copied beside the pages unchanged.
  EXPECT_EQ(ReadWholeFile(site + "R_files/Report.css"), ReadWholeFile(files_.style_sheet));

  // Skipping leaves the test at once, so the checks that need no parser have to stay above this
  // line.
  if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    std::string messages = RunCommand("xmllint --html --noout '" + site + page + "'");
    if (page == "R.html") {
      // Each "</frame>" is reported (two lines of context and a caret each).
      const std::string unexpected = "Unexpected end tag : frame";
      std::size_t count = 0;
      // Counts one message for each of the two closing frame tags, moving on by one character
      // after each match.
      for (std::size_t at = messages.find(unexpected); at != std::string::npos;
           at = messages.find(unexpected, at + 1)) {
        ++count;
      }
      EXPECT_EQ(count, 2u) << messages;
      std::string rest;
      // Goes through the messages line by line and keeps what the known errors do not explain.
      // Dropped are the error itself, the context line with the tag, and lines of nothing but
      // spaces and a caret.
      for (std::size_t start = 0; start < messages.size();) {
        std::size_t end = messages.find('\n', start);
        // The line includes its line break; a last line without one ends with the text, so the
        // loop always moves on and stops.
        end = end == std::string::npos ? messages.size() : end + 1;
        const std::string line = messages.substr(start, end - start);
        if (line.find(unexpected) == std::string::npos &&
            line.find("</frame>") == std::string::npos &&
            line.find_first_not_of(" ^\n") != std::string::npos) {
          rest += line;
        }
        start = end;
      }
      EXPECT_EQ(rest, "");
    } else {
      EXPECT_EQ(messages, "");
    }
  }
  const std::string page1 = site + "R_files/page1.html";
  const std::string page3 = site + "R_files/page3.html";
  // The parser decodes entities, so the title must come back with its ampersand, brackets and
  // quotes as they were given.
  EXPECT_EQ(XPath(page1, "string(//title)"), "Sales & <Marketing> \"2024\"");
  // One script is the page's own; markup from a title or a cell that came through unescaped would
  // add to the count.
  EXPECT_EQ(XPath(page1, "count(//script)"), "1");
  EXPECT_EQ(XPath(page1, "string(//td[2]/a/@href)"), "http://www.example.com");
  EXPECT_EQ(XPath(page1, "string(//tr[3]/td[1])"), "bob & \"carol\"");
  EXPECT_EQ(XPath(page1, "string(//tr[3]/td[2])"), "javascript://alert(1)");
  // The cell above keeps its javascript text, but must not become a link; the https address in the
  // next row does.
  EXPECT_EQ(XPath(page1, "count(//tr[3]/td[2]/a)"), "0");
  EXPECT_EQ(XPath(page1, "string(//tr[4]/td[2]/a/@href)"), "https://example.org/a?b=1&c=\"2\"");
  EXPECT_EQ(XPath(page3, "count(//script)"), "1");
  // A title that begins with a quote and a bracket could close the tag around it, yet has to
  // remain the text of the heading.
  EXPECT_EQ(XPath(page3, "string(//div[@class=\"Heading3\"]/span)"),
            "\"><script>alert(1)</script>");
  EXPECT_EQ(XPath(site + "R_files/page2.html", "string(//tr[2]/td[2]/a/@href)"),
            "http://\"><script>x</script>");
  EXPECT_EQ(XPath(site + "R_files/toc.html", "count(//script)"), "2");
}

TEST_F(FramedWriter, FillsAReportContainerThatReadsBack) {
  const std::string path = folder_ / "R.vxr";
  {
    auto volume = TTalladorVolume::CreateNamed(path);
    volume->SetMode(kAfsModeCreate);
    volume->Open();
    // The index names the page a container opens with; it is saved while the volume is open and
    // read back below.
    volume->SaveIndex("R.html");
    framed_->SetVolume(volume.get());
    WriteScript(*framed_, files_);
    // The block ends after this, which also releases the local reference, so the container is
    // opened afresh from disk.
    volume->Close();
  }
  auto volume = TTalladorVolume::CreateNamed(path);
  volume->Open();
  EXPECT_EQ(volume->Index(), "R.html");
  const std::vector<std::string> names = FileNames(volume.get());
  // A sample from each kind of file: root, contents, last page, style sheet and pictures,
  // including a metafile that keeps its own format.
  for (const char* name : {"R.html", "R_files/toc.html", "R_files/page5.html", "R_files/Report.css",
                           "R_files/toc_files/Image0.jpg", "R_files/page1_files/Image1.jpg",
                           "R_files/page3_files/Image2.wmf"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
  }
  EXPECT_EQ(ReadWholeEntity(volume.get(), "R.html"), kRootPage);
  // A JPEG file begins with FF D8 FF, so this shows that the picture was stored as binary data and
  // not altered as text.
  EXPECT_EQ(ReadWholeEntity(volume.get(), "R_files/page1_files/Image1.jpg").substr(0, 3),
            "\xFF\xD8\xFF");
  volume->Close();
}

TEST_F(FramedWriter, PutsEverythingBesideTheRootInAnMhtFile) {
  const std::string path = folder_ / "R.mht";
  // With no folder for the files, names that held a path are flattened: page1_files/Image0.jpg
  // becomes page1_files_Image0.jpg.
  framed_->SetFilesFolder(false);
  framed_->SetAnchors(false);
  framed_->SetStyleSheet(files_.style_sheet);
  {
    auto volume = TMhtVolume::CreateNamed(path);
    volume->SetMode(kAfsModeCreate);
    volume->Open();
    framed_->SetVolume(volume.get());
    framed_->Open();
    framed_->Style("Logo").Image(files_.logo);
    framed_->Style("Heading").BeginSection("One");
    framed_->EndSection();
    framed_->Close();
    volume->Close();
  }
  auto volume = TMhtVolume::CreateNamed(path);
  volume->Open();
  // The contents have a third picture here, which the report without sections did not: the plain
  // section listed in them brings it in.
  EXPECT_EQ(FileNames(volume.get()),
            (std::vector<std::string>{"R.html", "Report.css", "page1.html",
                                      "page1_files_Image0.jpg", "toc.html", "toc_files_Image0.jpg",
                                      "toc_files_Image1.jpg", "toc_files_Image2.jpg"}));
  const std::string root = ReadWholeEntity(volume.get(), "R.html");
  EXPECT_NE(root.find("<frame name=\"toc\" src=\"toc.html\"></frame>"), std::string::npos);
  const std::string contents = ReadWholeEntity(volume.get(), "toc.html");
  EXPECT_NE(contents.find("href=\"page1.html\" target=\"content\">One</a>"), std::string::npos);
  // With anchors off no link in the contents may carry a fragment, so the character must not occur
  // at all.
  EXPECT_EQ(contents.find('#'), std::string::npos);
  EXPECT_NE(
      ReadWholeEntity(volume.get(), "page1.html").find("<img src=\"page1_files_Image0.jpg\">"),
      std::string::npos);
  volume->Close();
}

}  // namespace
