#pragma once

// TAdvRTF writes a report as one RTF document: a fixed font, colour table and
// style sheet, a table of contents of Word fields after the title page,
// bookmarked headings, bordered and shaded tables, hyperlink fields and JPEG
// pictures. The contents are only known at the end, so the writer keeps three
// streams: the document file (header and title page), a contents part and a
// body part (everything after the first page break), named after FileName
// with ".a" and ".b"; Close joins them and deletes the parts. The report side
// always breaks the page after the title page.
//
// Texts are UTF-8. The file is 7-bit: "\", "{" and "}" are escaped, CR LF
// becomes "\par ", a tab "\tab ", the other controls but line ends "\'hh",
// and every other character past ASCII a "\uN?" (N signed 16 bits;
// characters past U+FFFF as their surrogate pair), so the header's code page
// 1252 stays true. Field targets are quoted and percent-encoded, braces too
// (PercentEncodeFieldTarget), so log text can neither add field switches nor
// end a group.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/AdvStringMatches.h"
#include "foundation/collections/AdvTables.h"
#include "foundation/volumes/AfsEntities.h"
#include "reports/documents/AdvImageCompressors.h"
#include "reports/documents/AdvTexts.h"

class TAdvRTF : public TAdvText {
  ADV_CLASS(TAdvRTF, TAdvText)

  // Cell right edges are this many twips wide in all, shared by the columns.
  static constexpr int32_t kTableWidth = 8000;

  TAdvRTF();

  // Table rows carry style codes; true from construction.
  bool UseStyles() const { return use_styles_; }
  void SetUseStyles(bool use) { use_styles_ = use; }
  // Table cells carry background colours; true from construction.
  bool UseShading() const { return use_shading_; }
  void SetUseShading(bool use) { use_shading_ = use; }

  // Style names to RTF style codes, filled at Open.
  TAdvStringMatch* StyleCodes() const { return style_codes_.get(); }
  // The code of a style name; empty for a name without one.
  std::string StyleCode(std::string_view style) const;
  TAdvImageCompressor* Compressor() const { return compressor_.get(); }
  // Replaces the compressor (a test's stub with bytes that do not depend on
  // the JPEG library's version).
  void SetCompressor(TRef<TAdvImageCompressor> compressor) { compressor_ = std::move(compressor); }
  bool OnFirstPage() const { return on_first_page_; }
  bool HasContents() const { return has_contents_; }
  int32_t Depth() const { return depth_; }

  // Ignored while Active.
  void Open() override;
  void Close() override;

  void Paragraph(std::string_view text) override;
  void Text(std::string_view text) override;
  void Table(TAdvTable& table) override;
  void Image(const std::string& file) override;
  void Graphic(const QImage& graphic) override;
  void Link(std::string_view text, std::string_view url, std::string_view anchor) override;
  void Anchor(std::string_view name) override;
  void PageBreak() override;
  void BeginSectionWith(std::string_view title, bool collapsible) override;
  void EndSection() override;

  // To the document file while on the first page, else to the body part;
  // never through the base's cache.
  void WriteText(std::string_view text) override;
  // To the contents part when it is open.
  void WriteContents(std::string_view text);

  // See above.
  static std::string EscapeText(std::string_view text);
  // A HYPERLINK field of the quoted target with the escaped text as result.
  static std::string HyperlinkField(std::string_view target, std::string_view text);
  // The bookmark group Anchor writes.
  static std::string Bookmark(std::string_view name);

 protected:
  ~TAdvRTF() override;

 private:
  // A paragraph of the pending style: `lead` (RTF) before the escaped text.
  void WriteParagraph(std::string_view lead, std::string_view text);
  // The compressor's bytes as a picture group.
  void WritePicture(const QImage& picture);
  // The row definition lines, each column with `shading`.
  void WriteRowDefinition(std::string_view row, std::string_view shading);
  void WriteCell(TAdvAlignment alignment, std::string_view content);
  // Appends a part to the document file, then closes and deletes it.
  void AppendPart(TAfsFile& part, bool keep);

  bool use_styles_ = true;
  bool use_shading_ = true;
  bool on_first_page_ = true;
  bool has_contents_ = false;
  int32_t depth_ = 0;
  int32_t bookmark_ = 1;
  TRef<TAdvStringMatch> style_codes_;
  TRef<TAdvImageCompressor> compressor_;
  TRef<TAfsFile> contents_part_;
  TRef<TAfsFile> body_part_;
  std::vector<int32_t> columns_;  // the visible columns while a table is written
  std::vector<int32_t> edges_;    // their right edges
};
