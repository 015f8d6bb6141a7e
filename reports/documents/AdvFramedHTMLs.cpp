/*
 * Splits one sequence of document calls over a root page, a contents page and a series of content
 * pages. Open fixes the folder prefix first, since the root page and the names of the other files
 * are built from it. Content goes to the current page together with the pending style, while
 * sections go to both the contents and the page. One page writer is closed and reopened under a
 * new name by PageBreak. The trail and the section depth grow and shrink together, and the trail
 * supplies the links in nested headings.
 */
#include "reports/documents/AdvFramedHTMLs.h"

#include <algorithm>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/volumes/AfsEntities.h"

TAdvFramedHTML::TAdvFramedHTML()
    : contents_(MakeRef<TFrameTOC>()),
      page_(MakeRef<TFramePage>()),
      trail_(MakeRef<TAdvStringMatch>()) {}

void TAdvFramedHTML::SetImages(TAdvStringMatch* images) {
  images_ = TRef<TAdvStringMatch>::Linked(images);
  if (images_) images_->SetSorted(true);
  // The contents page gets a plain pointer, so `images_` must hold the match for as long as that
  // page uses it.
  contents_->SetImages(images);
}

void TAdvFramedHTML::SetFilesFolder(bool files_folder) {
  files_folder_ = files_folder;
  contents_->SetFilesFolder(files_folder);
  page_->SetFilesFolder(files_folder);
}

void TAdvFramedHTML::SetAnchors(bool anchors) {
  anchors_ = anchors;
  contents_->SetAnchors(anchors);
  page_->SetAnchors(anchors);
}

void TAdvFramedHTML::WriteRootPage() {
  // The prefix ends up inside src attributes, so it is encoded for them; file names elsewhere use
  // it unencoded.
  const std::string files = EncodeHTMLAttribute(files_path_);
  std::string page = "<html>\r\n  <frameset cols=\"200,*\">\r\n";
  page += "    <frame name=\"toc\" src=\"" + files + "toc.html\"></frame>\r\n";
  page += "    <frame name=\"content\" src=\"" + files + "page1.html\"></frame>\r\n";
  page += "    <noframes>\r\n";
  page += "      A frame-capable browser is required to view this report.\r\n";
  page += "    </noframes>\r\n  </frameset>\r\n</html>";
  auto file = MakeRef<TAfsFile>();
  file->SetVolume(Volume());
  file->OpenFile(FileName(), kAfsModeCreate, kAfsShareRead);
  file->Stream()->Write(page.data(), static_cast<int32_t>(page.size()));
  file->Close();
}

void TAdvFramedHTML::Open() {
  TAdvDocument::Open();
  files_path_ = files_folder_ ? PathExcludeExtension(FileName()) + "_files/" : "";
  // The prefix also serves in links, which need forward slashes: "sub\R.html" gives
  // "sub/R_files/".
  std::replace(files_path_.begin(), files_path_.end(), '\\', '/');
  page_number_ = 1;
  section_depth_ = 0;
  trail_->Clear();
  WriteRootPage();

  contents_->SetTitle(Title() + " - Table of Contents");
  contents_->SetStyleSheet(StyleSheet());
  contents_->SetVolume(Volume());
  contents_->SetFileName(files_path_ + "toc.html");
  contents_->Open();

  page_->SetTitle(Title());
  page_->SetStyleSheet(StyleSheet());
  page_->SetVolume(Volume());
  // With no page open yet, this writes no "Next Page" link and just opens page1.html. The title,
  // stylesheet and volume must be set before it.
  PageBreak();
}

void TAdvFramedHTML::Close() {
  contents_->Close();
  if (page_->Active()) page_->Close();
  TAdvDocument::Close();
}

TFramePage& TAdvFramedHTML::StyledPage() {
  // Taking the style clears it here, and setting it on the page replaces whatever style an earlier
  // operation left there.
  page_->Style(TakeStyle());
  return *page_;
}

void TAdvFramedHTML::Paragraph(std::string_view text) { StyledPage().Paragraph(text); }
void TAdvFramedHTML::Text(std::string_view text) { StyledPage().Text(text); }
void TAdvFramedHTML::Table(TAdvTable& table) { StyledPage().Table(table); }
void TAdvFramedHTML::Chart(TAdvChart& chart) { StyledPage().Chart(chart); }
// The page reads the style of a picture without taking it; it is dropped
// here, so that the bookmark and heading of a following section do not take
// the picture's class.
void TAdvFramedHTML::Image(const std::string& file) {
  StyledPage().Image(file);
  page_->TakeStyle();
}

void TAdvFramedHTML::ImageWith(const std::string& file, std::string_view attributes) {
  StyledPage().ImageWith(file, attributes);
  page_->TakeStyle();
}

void TAdvFramedHTML::Graphic(const QImage& graphic) { StyledPage().Graphic(graphic); }

void TAdvFramedHTML::Link(std::string_view text, std::string_view url, std::string_view anchor) {
  StyledPage().Link(text, url, anchor);
}

void TAdvFramedHTML::Anchor(std::string_view name) { StyledPage().Anchor(name); }

void TAdvFramedHTML::PageBreak() {
  // `page_number_` is the number of the page about to open, so it reads 2 while page 1 is being
  // written. The link needs no folder because the pages lie side by side.
  const std::string name = "page" + std::to_string(page_number_) + ".html";
  if (page_->Active()) {
    page_->OpenTag("div", " align=\"center\"");
    page_->Style("NextPage").Link("Next Page", name, {});
    page_->CloseTag("div");
    page_->Close();
  }
  // The name changes only after the old page is closed. Bookmarks restart at 1 on each page, which
  // is enough because contents entries name the page as well.
  page_->SetFileName(files_path_ + name);
  ++page_number_;
  bookmark_number_ = 1;
  page_->Open();
}

void TAdvFramedHTML::BeginSectionWith(std::string_view title, bool collapsible) {
  // This comes before the bookmark and page name are read, so both belong to the new page. A
  // first-level section stays on the current page and takes its next bookmark number.
  if (++section_depth_ > 1) PageBreak();
  std::string style = TakeStyle();
  // Only the plain name gets the depth: "Heading" in a second-level section becomes "Heading2",
  // while other styles pass unchanged.
  if (AsciiEqualsIgnoreCase(style, "Heading")) style += std::to_string(section_depth_);
  const std::string bookmark = "bookmark" + std::to_string(bookmark_number_++);
  const std::string& page_file = page_->FileName();
  // The contents page lies in the same folder as the pages, so "R_files/page2.html" is linked as
  // "page2.html".
  const std::string page =
      page_file.starts_with(files_path_) ? page_file.substr(files_path_.size()) : page_file;

  // The target must be set before the entry is begun, because the entry links to the current page
  // and bookmark.
  contents_->SetCurrentPage(page);
  contents_->SetCurrentBookmark(bookmark);
  contents_->Style(style).BeginSectionWith(title, collapsible);

  // The heading: the enclosing sections' titles, each linking to its page,
  // then this section's title.
  page_->Anchor(bookmark);
  // The title is left empty because the heading is written by hand below, with the links in front.
  page_->BeginSectionWith({}, collapsible);
  page_->OpenTag("div", TAdvHTML::ClassAttribute(style));
  for (int32_t i = 0; i < trail_->Count(); ++i) {
    // The style is set again for each link and for the title, since it holds for one operation
    // only.
    page_->Style(style).Link(trail_->GetKey(i), trail_->GetValue(i), {});
    page_->Text(" - ");
  }
  page_->Style(style).Text(title);
  page_->CloseTag("div");
  // Added after the loop so that a section does not link to itself: with A and B open, C's heading
  // reads "A - B - C".
  trail_->Add(title, page);
}

void TAdvFramedHTML::EndSection() {
  page_->EndSection();
  contents_->EndSection();
  // Cutting the last entry removes the innermost section, as entries stand in opening order. The
  // page is not changed, so what follows continues on the nested section's page.
  if (trail_->Count() > 0) trail_->SetCount(trail_->Count() - 1);
  if (section_depth_ > 0) --section_depth_;
}
