#pragma once

// TAdvFramedHTML writes a report as a small web site inside one volume: a
// root page of two frames, the contents page "toc.html" on the left and the
// numbered pages "page1.html" and on to the right. For a root page R.html with
// FilesFolder on, the contents page, the pages and the stylesheet lie in
// "R_files/", and the pictures of each page in "R_files/<page>_files/"; with
// it off (one-file archives) everything lies beside the root page and picture
// names take a "_files_" prefix.
//
// Every section is an entry of the contents page that links to a bookmark of
// its page; a section below the first level starts a new page whose heading
// links back to the pages of the enclosing sections. Each page but the last
// ends with a link to the next.
//
// The root page (lines end with CR LF, the last has none):
//
//   <html>
//     <frameset cols="200,*">
//       <frame name="toc" src="R_files/toc.html"></frame>
//       <frame name="content" src="R_files/page1.html"></frame>
//       <noframes>
//         A frame-capable browser is required to view this report.
//       </noframes>
//     </frameset>
//   </html>

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvBooleans.h"
#include "foundation/collections/AdvStringMatches.h"
#include "reports/documents/AdvHTMLs.h"

// The contents page: one entry per section, a link to its bookmark, under a
// picture; collapsible sections after the first start folded and open with a
// click on their picture.
class TFrameTOC : public TAdvHTML {
  ADV_CLASS(TFrameTOC, TAdvHTML)

  TFrameTOC() = default;

  // The target of the next entry, set by the framed writer: the page, relative
  // to the contents page, and its bookmark.
  void SetCurrentPage(std::string_view page) { current_page_.assign(page); }
  void SetCurrentBookmark(std::string_view bookmark) { current_bookmark_.assign(bookmark); }
  // Collapsible sections begun since Open.
  int32_t SectionCount() const { return section_count_; }
  // The pictures "Expand", "Collapse" and "Document" to image files; not
  // owned (the framed writer holds it).
  void SetImages(TAdvStringMatch* images) { images_ = images; }

  void Open() override;
  void Close() override;
  // The entry: a link with the pending style to the current page and
  // bookmark, in the "content" frame.
  void Paragraph(std::string_view text) override;
  void BeginSectionWith(std::string_view title, bool collapsible) override;
  void EndSection() override;
  // The empty script, then toggleSection(image, section), which unfolds or
  // folds a section and switches its picture.
  void WriteScript() override;

 protected:
  ~TFrameTOC() override = default;

 private:
  // The image file of a picture name; "" when there is none.
  std::string ImageFile(std::string_view name) const;
  // The page-relative path of the stored copy of a picture.
  std::string ImagePath(std::string_view name);

  std::string current_page_;
  std::string current_bookmark_;
  int32_t section_count_ = 0;
  TRef<TAdvBooleans> collapsibles_;  // one flag per open section, while open
  TAdvStringMatch* images_ = nullptr;
};

// A content page; one writer reopened for every page.
class TFramePage : public TAdvHTML {
  ADV_CLASS(TFramePage, TAdvHTML)

  TFramePage() = default;

 protected:
  ~TFramePage() override = default;
};

class TAdvFramedHTML : public TAdvDocument {
  ADV_CLASS(TAdvFramedHTML, TAdvDocument)

  TAdvFramedHTML();

  TFrameTOC* Contents() const { return contents_.get(); }
  TFramePage* Page() const { return page_.get(); }
  TAdvStringMatch* Images() const { return images_.get(); }
  // Links the match (names "Expand", "Collapse", "Document" to image files),
  // sorts it and hands it to the contents page.
  void SetImages(TAdvStringMatch* images);
  bool FilesFolder() const { return files_folder_; }
  // Here and on both page writers.
  void SetFilesFolder(bool files_folder);
  bool Anchors() const { return anchors_; }
  void SetAnchors(bool anchors);
  // "<root page without extension>_files/" with FilesFolder on, else "".
  const std::string& FilesPath() const { return files_path_; }
  int32_t PageNumber() const { return page_number_; }
  int32_t SectionDepth() const { return section_depth_; }

  // Writes the root page and opens the contents page and page 1.
  void Open() override;
  // Closes the contents page and the last page.
  void Close() override;

  // Each takes this writer's pending style and calls the same operation on
  // the page with it.
  void Paragraph(std::string_view text) override;
  void Text(std::string_view text) override;
  void Table(TAdvTable& table) override;
  void Chart(TAdvChart& chart) override;
  void Image(const std::string& file) override;
  void ImageWith(const std::string& file, std::string_view attributes) override;
  void Graphic(const QImage& graphic) override;
  void Link(std::string_view text, std::string_view url, std::string_view anchor) override;
  void Anchor(std::string_view name) override;
  // Ends the page with a "Next Page" link and opens the next.
  void PageBreak() override;
  // A contents entry and a bookmarked heading; below the first level on a
  // new page, the heading led by links to the enclosing sections' pages.
  void BeginSectionWith(std::string_view title, bool collapsible) override;
  void EndSection() override;

 protected:
  ~TAdvFramedHTML() override = default;

 private:
  void WriteRootPage();
  // The page writer with this writer's pending style set.
  TFramePage& StyledPage();

  TRef<TFrameTOC> contents_;
  TRef<TFramePage> page_;
  TRef<TAdvStringMatch> images_;
  bool files_folder_ = true;
  bool anchors_ = true;
  std::string files_path_;
  int32_t page_number_ = 1;
  int32_t bookmark_number_ = 1;
  int32_t section_depth_ = 0;
  TRef<TAdvStringMatch> trail_;  // open sections' titles to their pages, in order
};
