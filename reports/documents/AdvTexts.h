#pragma once

// TAdvText: the base of the writers that write one file into a volume. The
// file is made (or emptied) at Open and written through a 64 KB cache; it is
// complete after Close. Its own content operations write plain text: each
// paragraph a line, a section title after a page break, a link as its text
// and its url in angle brackets; tables, images and anchors leave nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/volumes/AfsEntities.h"
#include "reports/documents/AdvDocuments.h"

class TAdvText : public TAdvDocument {
  ADV_CLASS(TAdvText, TAdvDocument)

  static constexpr int32_t kCacheSize = 65536;

  TAdvText();

  // Opens FileName in Volume for writing (made or emptied) behind the cache.
  void Open() override;
  // Writes the cache out.
  void Flush() override;
  // Writes the cache out and closes the file.
  void Close() override;
  // Deletes FileName from Volume.
  void Discard() override;

  // Text, then a line end.
  void Paragraph(std::string_view text) override;
  // The text as it stands.
  void Text(std::string_view text) override;
  // Draws the chart and hands its picture to Graphic.
  void Chart(TAdvChart& chart) override;
  // The text, " <", the url and ">" on a line.
  void Link(std::string_view text, std::string_view url, std::string_view anchor) override;
  // PageBreak, then Paragraph(title).
  void BeginSectionWith(std::string_view title, bool collapsible) override;

  // Writes bytes to the file (through the cache). Raises "The document is not
  // open" before Open and after Close. Writers that bypass the cache override
  // it.
  virtual void WriteText(std::string_view text);
  // WriteText of the text, then CR LF.
  virtual void WriteLine(std::string_view text);

  // The text padded with blanks to `width` characters (UTF-8 characters,
  // not bytes): on the right for alignment 0, on the left for 1, for 2 half
  // the blanks (rounded down) before and the rest after; a longer text is not
  // cut. The result has one blank on each side.
  static std::string PadCell(std::string_view text, int32_t alignment, int32_t width);
  // The number of UTF-8 characters of a text.
  static int32_t TextLength(std::string_view text);
  // A part file of the volume, made (or emptied) for writing and reading
  // back: writers that put their pieces together at Close keep them there.
  static TRef<TAfsFile> CreatePartFile(TAfsVolume* volume, const std::string& name);

 protected:
  ~TAdvText() override;

  TAfsFile* File() const { return file_.get(); }

 private:
  TRef<TAfsFile> file_;
  TRef<TAdvCacheAdapter> cache_;  // over the file's stream while open
};
