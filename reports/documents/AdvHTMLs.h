#pragma once

// TAdvHTML writes one HTML page into a volume. Every element stands on a line
// of its own, lines end with CR LF and nothing is indented:
//
//   <html>
//   <head>
//   <meta charset="utf-8">
//   <title>Title</title>
//   <link rel="stylesheet" href="Report.css" type="text/css">   (a stylesheet)
//   <script>
//   </script>
//   </head>
//   <body>
//   ... the content ...
//   </body>
//   </html>
//
// A styled element's attribute text begins with its class attribute, empty
// when no style is pending, and every further attribute follows with a blank
// in front: <div class="Heading1">, <a  name="bookmark1"></a>. Other tags
// (img, col, th, td, link) list their attributes one blank apart. Texts are
// escaped for element content (EncodeText) and every attribute value for a
// quoted attribute; the page declares UTF-8.
//
// Pictures are stored as JPEG files in the same volume, in a folder named
// after the page ("page1_files/Image0.jpg") or beside it with a name prefix
// ("page1_files_Image0.jpg"), and referenced by paths relative to the page.
// Images are numbered across every page one writer writes, and an image file
// is stored once per writer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/AdvStringMatches.h"
#include "reports/documents/AdvImageCompressors.h"
#include "reports/documents/AdvTexts.h"

class TAdvHTML : public TAdvText {
  ADV_CLASS(TAdvHTML, TAdvText)

  TAdvHTML();

  // Links carry "#" and their anchor; true from construction.
  bool Anchors() const { return anchors_; }
  void SetAnchors(bool anchors) { anchors_ = anchors; }
  // Pictures go into a folder named after the page (true, from construction)
  // or beside it with a "_files_" prefix.
  bool FilesFolder() const { return files_folder_; }
  void SetFilesFolder(bool files_folder) { files_folder_ = files_folder; }
  // The depth of the open sections; 0 at Open.
  int32_t HeadingDepth() const { return heading_depth_; }
  // Pictures stored so far; never reset.
  int32_t ImageCount() const { return image_count_; }
  // Image files to the volume paths of their stored copies; kept across
  // reopening.
  TAdvStringMatch* ImageCache() const { return image_cache_.get(); }
  TAdvImageCompressor* Compressor() const { return compressor_.get(); }

  // The pending style, which is cleared; "Heading" (any case) comes with the
  // heading depth appended ("Heading1").
  std::string TakeStyle() override;

  // Writes the head (see above) and opens the body. FileName is used with '/'
  // from here on.
  void Open() override;
  // Closes body and page when open, then the file.
  void Close() override;

  // A div with the class and the text; nothing for an empty text.
  void Paragraph(std::string_view text) override;
  // A span with the class and the text when a style is pending; else the text
  // alone on a line.
  void Text(std::string_view text) override;
  void Table(TAdvTable& table) override;
  // The chart's picture in a centred div.
  void Chart(TAdvChart& chart) override;
  void Image(const std::string& file) override { ImageWith(file, {}); }
  // A span (class: the pending style, read without taking it) holding an img
  // of the stored copy of `file`, with `attributes` after its src.
  void ImageWith(const std::string& file, std::string_view attributes) override;
  // The picture stored as a JPEG file, in a div with the class.
  void Graphic(const QImage& graphic) override;
  void Link(std::string_view text, std::string_view url, std::string_view anchor) override;
  void Anchor(std::string_view name) override;
  // A br that starts a new printed page.
  void PageBreak() override;
  // Heading depth + 1, then Paragraph(title); the flag is not used.
  void BeginSectionWith(std::string_view title, bool collapsible) override;
  void EndSection() override;

  // '&', '<' and '>' escaped, every CR LF as "<br>"; quotes stay.
  static std::string EncodeText(std::string_view text);
  // The attribute class="<style>"; empty for no style.
  static std::string ClassAttribute(std::string_view style);

  // Copies a file of the ordinary file system into the page's folder of the
  // volume under `target`, unless a file of that name is there; deletes the
  // source afterwards when asked.
  virtual void CopyFile(const std::string& source, const std::string& target, bool delete_source);
  // The volume path of the next picture (see above); counts it.
  virtual std::string NextImageName();
  // An empty script element.
  virtual void WriteScript();
  // The volume path of the stored copy of an image file: cached, else stored
  // as JPEG; a file that is no picture is copied as it is under the next
  // image name with its own extension (not cached); a missing file gives "".
  virtual std::string StoreImage(const std::string& file);

  // Tag lines: "<name>" or "<name attributes>", "</name>", and an element
  // "<name attributes>content</name>" on one line.
  void OpenTag(std::string_view name, std::string_view attributes = {});
  void CloseTag(std::string_view name);
  void Element(std::string_view name, std::string_view attributes, std::string_view content);
  // TakeStyle as a class attribute.
  std::string TakeClass() { return ClassAttribute(TakeStyle()); }

  // The page's folder in the volume, with its last '/' ("" at the root).
  std::string PageFolder() const;
  // A volume path relative to the page's folder.
  std::string RelativeToPage(const std::string& path) const;

 protected:
  ~TAdvHTML() override = default;

  // The bytes of the compressor's buffer as a new file of the volume.
  void WriteImageFile(const std::string& name);
  // Copies a file of the ordinary file system to `name` in the volume.
  void CopyIntoVolume(const std::string& source, const std::string& name);

 private:
  // The opening tag into line_.
  void StartTag(std::string_view name, std::string_view attributes);
  void WriteCell(const std::string& title, const std::string& text);

  bool anchors_ = true;
  bool files_folder_ = true;
  int32_t heading_depth_ = 0;
  int32_t image_count_ = 0;
  TRef<TAdvStringMatch> image_cache_;
  TRef<TAdvImageCompressor> compressor_;
  std::vector<int32_t> columns_;  // the visible columns, while a table is written
  std::string line_;              // scratch
};

// A link cell's target: the text when it has one of the schemes the reports
// link to (http, https, ftp, gopher, news), "http://" and the text when it has
// no "://"; false for any other scheme, which stays plain text.
bool LinkCellTarget(std::string_view text, std::string& href);
// A column whose cells are links: its title, lower-cased, holds "site" but
// not "site port", or the title holds "URL"; or the cell begins "http://".
bool IsLinkCell(std::string_view title, std::string_view text);
