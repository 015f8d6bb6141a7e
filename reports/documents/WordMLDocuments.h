#pragma once

// TWordMLDocument writes a report as one Word 2003 XML document, needing no
// word processor: its own style list, a numbered and hyperlinked table of
// contents, numbered headings in nested sub-sections with bookmarks, tables
// with a table style, hyperlinks and JPEG pictures embedded as Base64. The
// contents are built in memory; the body goes to a part file beside the
// document (its name with ".b" for the extension) a block of lines at a time,
// so memory stays flat whatever the document's size. At Close the document is
// written: its head, the body up to the last page break (after the title
// page), the contents, the rest of the body; the part is then deleted.
//
// The file declares ASCII: every character past it is a character reference
// (TXmlWriter), and every attribute value is escaped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reports/documents/AdvImageCompressors.h"
#include "reports/documents/AdvTexts.h"
#include "reports/documents/XmlWriters.h"

class TWordMLDocument : public TAdvText {
  ADV_CLASS(TWordMLDocument, TAdvText)

  // Pictures are embedded as JPEG of this quality.
  static constexpr int32_t kPictureQuality = 95;

  TWordMLDocument();

  TAdvImageCompressor* Compressor() const { return compressor_.get(); }
  // Replaces the compressor (a test's stub with bytes that do not depend on
  // the JPEG library's version).
  void SetCompressor(TRef<TAdvImageCompressor> compressor);
  // The lines of the contents and the body's lines not yet in the part
  // (never more than about kBodyBlockLines); null outside Open..Close.
  TXmlWriter* ContentsLines() const { return contents_.get(); }
  TXmlWriter* BodyLines() const { return body_.get(); }
  // Body lines kept in memory before they go to the part.
  static constexpr int32_t kBodyBlockLines = 512;
  int32_t Depth() const { return depth_; }

  void Open() override;
  void Close() override;
  // The base's Discard, and the body part with it.
  void Discard() override;
  void Paragraph(std::string_view text) override;
  void Text(std::string_view text) override;
  void Table(TAdvTable& table) override;
  // Raises as the compressor's LoadFile for a file that is no picture.
  void Image(const std::string& file) override;
  void Graphic(const QImage& graphic) override;
  void Link(std::string_view text, std::string_view url, std::string_view anchor) override;
  void Anchor(std::string_view name) override;
  void PageBreak() override;
  void BeginSectionWith(std::string_view title, bool collapsible) override;
  void EndSection() override;

  // Six upper-case hex digits, red, green, blue, of a 0xRRGGBB value.
  static std::string ColourHex(uint32_t colour);
  // Twelve digits "0" with a "1" at place kind + 1; twelve zeros past 11.
  static std::string CnfStyle(int32_t kind);
  // The counters of levels 1 to the depth, each followed by ".".
  std::string SectionNumber() const;
  // A number of points with up to 15 significant digits and a "." whatever
  // the locale.
  static std::string PointNumber(double value);

 protected:
  // A writer dropped while open leaves no part behind.
  ~TWordMLDocument() override;

 private:
  // A paragraph of one styled run.
  void WriteStyledParagraph(TXmlWriter& lines, std::string_view style, std::string_view text);
  void WriteBreakParagraph(TXmlWriter& lines);
  void WriteCell(std::string_view text);
  void WriteRowStart(int32_t kind);
  // The pending body lines to the part, at the body's logical end.
  void FlushBody();
  // `length` bytes of the part from `from` to the document.
  void CopyBody(int64_t from, int64_t length);
  // Closes and deletes the body part, if any.
  void DropBodyPart();
  // Table's lines; Table undoes them when the source fails.
  void WriteTable(TAdvTable& table);
  // The parts before the body, into `lines`.
  static void WriteProperties(TXmlWriter& lines, std::string_view title);
  static void WriteFonts(TXmlWriter& lines);
  static void WriteStyles(TXmlWriter& lines);

  TRef<TAdvImageCompressor> compressor_;
  TRef<TXmlWriter> contents_;
  TRef<TXmlWriter> body_;
  TRef<TAfsFile> body_part_;
  // The body's bytes in the part (a failed table moves it back: what lies
  // past it is written over) and where the contents go in.
  int64_t body_size_ = 0;
  int64_t contents_offset_ = 0;
  std::vector<int32_t> section_numbers_;
  int32_t depth_ = 0;
  int32_t bookmarks_ = 0;
  int32_t annotations_ = 0;
  int32_t images_ = 0;
};
