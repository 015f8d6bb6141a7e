/*
 * Writes a report as one Word 2003 XML file. Body elements collect as lines in body_ and are
 * flushed in blocks to a temporary part file, while contents_ gathers the table of contents in
 * memory, because its entries are known only once the sections have been written. Close joins the
 * pieces: head and styles, the body up to the marked page break, the contents, the rest of the
 * body and the closing tags. body_size_ is the count of valid bytes in the part file, and
 * contents_offset_ is the place where the contents go in. Open must come before the writing calls,
 * as it creates both buffers and the part file.
 */
#include "reports/documents/WordMLDocuments.h"

#include <algorithm>
#include <charconv>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include "foundation/collections/AdvTables.h"
#include "foundation/support/AdvPaths.h"
#include "reports/documents/AdvBase64s.h"

namespace {

constexpr std::string_view kWordNamespaces =
    "xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
    "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
    "xmlns:sl=\"http://schemas.microsoft.com/schemaLibrary/2003/core\" "
    "xmlns:aml=\"http://schemas.microsoft.com/aml/2001/core\" "
    "xmlns:wx=\"http://schemas.microsoft.com/office/word/2003/auxHint\" "
    "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:dt=\"uuid:C2F41010-65B3-11d1-A29F-00AA00C14882\"";

// Pixels to points as the word processor lays pictures out.
constexpr double kWordPixelsPerPoint = 1.375;

std::string WordStyleVal(std::string_view value) { return TXmlWriter::Attribute("w:val", value); }

// "<w:r><w:t>text</w:t></w:r>".
void WriteWordRun(TXmlWriter& lines, std::string_view text) {
  lines.OpenTag("w:r");
  lines.OpenTag("w:t");
  lines.AddText(text);
  lines.CloseTag("w:t");
  lines.CloseTag("w:r");
}

}  // namespace

TWordMLDocument::TWordMLDocument() : compressor_(MakeRef<TAdvImageCompressor>()) {
  compressor_->SetQuality(kPictureQuality);
}

// The new compressor must not be null, as it is used at once. It gets the same picture quality as
// the one it replaces.
void TWordMLDocument::SetCompressor(TRef<TAdvImageCompressor> compressor) {
  compressor_ = std::move(compressor);
  compressor_->SetQuality(kPictureQuality);
}

// Twelve digits with a single 1 at position `kind`: 0 gives "100000000000" and 6 gives
// "000000100000". A kind outside 0 to 11 leaves all zeros. Tables use 0 for the header, 1 for the
// footer, and 6 and 7 for alternating rows.
std::string TWordMLDocument::CnfStyle(int32_t kind) {
  std::string code(12, '0');
  if (kind >= 0 && kind <= 11) code[kind] = '1';
  return code;
}

// Joins the first depth_ counters. The counter after them numbers the next subsection and is left
// out: counters 2, 3, 1 at depth 2 give "2.3.".
std::string TWordMLDocument::SectionNumber() const {
  std::string number;
  for (int32_t level = 0; level < depth_ && level < static_cast<int32_t>(section_numbers_.size());
       ++level) {
    number += std::to_string(section_numbers_[level]) + ".";
  }
  return number;
}

// std::to_chars ignores the locale, so the decimal sign is a point as the style attribute needs.
// 100 / 1.375 comes out as 72.7272727272727, 15 significant digits.
std::string TWordMLDocument::PointNumber(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

// Removes the part file of a document that was neither closed nor discarded. An exception must not
// leave a destructor, so a failed removal is swallowed.
TWordMLDocument::~TWordMLDocument() {
  try {
    DropBodyPart();
  } catch (const std::exception&) {
  }
}

void TWordMLDocument::Open() {
  TAdvText::Open();
  contents_ = MakeRef<TXmlWriter>();
  body_ = MakeRef<TXmlWriter>();
  // A document opened again without a Close still has its old part file, which goes before the new
  // one is made.
  DropBodyPart();
  body_part_ = CreatePartFile(Volume(), PathExcludeExtension(FileName()) + ".b");
  body_size_ = contents_offset_ = 0;
  // One counter for the top level, starting at 1; BeginSectionWith adds one for each level below.
  section_numbers_.assign(1, 1);
  depth_ = bookmarks_ = annotations_ = images_ = 0;
  WriteStyledParagraph(*contents_, "TocTitle", "Table of Contents");
}

void TWordMLDocument::Discard() {
  DropBodyPart();
  TAdvText::Discard();
}

void TWordMLDocument::DropBodyPart() {
  if (!body_part_) return;
  // The member is emptied first, so if closing or deleting raises, a later call does not try the
  // same part again.
  TRef<TAfsFile> part = std::move(body_part_);
  const std::string name = part->Name();
  part->Close();
  if (Volume()) Volume()->Delete(name);
}

// Each line as the document holds it: inside w:wordDocument, w:body and
// wx:sect, so three tabs deeper.
void TWordMLDocument::FlushBody() {
  if (!body_ || !body_part_ || body_->Count() == 0) return;
  std::string block;
  for (int32_t i = 0; i < body_->Count(); ++i) {
    block += "\t\t\t";
    block += body_->Line(i);
    block += "\r\n";
  }
  auto* stream = body_part_->Stream();
  // The position is set each time because CopyBody moves it, and because Table may have set
  // body_size_ back, in which case this write covers the abandoned bytes.
  stream->SetPosition(body_size_);
  stream->Write(block.data(), static_cast<int32_t>(block.size()));
  body_size_ += static_cast<int64_t>(block.size());
  // Drops the lines but keeps the depth, since elements such as an open section or table continue
  // in the next block.
  body_->RollBack(0, body_->Depth());
}

// Copies in blocks of at most kCacheSize, so a long body is never in memory whole. It sees only
// flushed bytes, so FlushBody must run first. A length of 0 copies nothing, as for the front part
// of a document without a page break.
void TWordMLDocument::CopyBody(int64_t from, int64_t length) {
  auto* stream = body_part_->Stream();
  stream->SetPosition(from);
  std::string buffer(static_cast<std::size_t>(kCacheSize), '\0');
  while (length > 0) {
    const auto count = static_cast<int32_t>(std::min<int64_t>(length, kCacheSize));
    stream->Read(buffer.data(), count);
    WriteText(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    length -= count;
  }
}

void TWordMLDocument::WriteStyledParagraph(TXmlWriter& lines, std::string_view style,
                                           std::string_view text) {
  lines.OpenTag("w:p");
  lines.OpenTag("w:pPr");
  lines.EmptyTagWith("w:pStyle", WordStyleVal(style));
  lines.CloseTag("w:pPr");
  WriteWordRun(lines, text);
  lines.CloseTag("w:p");
}

void TWordMLDocument::Paragraph(std::string_view text) {
  WriteStyledParagraph(*body_, PendingStyle(), text);
}

void TWordMLDocument::Text(std::string_view text) { WriteStyledParagraph(*body_, PendingStyle(), text); }

void TWordMLDocument::WriteBreakParagraph(TXmlWriter& lines) {
  lines.OpenTag("w:p");
  lines.OpenTag("w:r");
  lines.EmptyTagWith("w:br", "w:type=\"page\"");
  lines.CloseTag("w:r");
  lines.CloseTag("w:p");
}

void TWordMLDocument::PageBreak() {
  WriteBreakParagraph(*body_);
  // Flushing makes body_size_ include the break just written, so the mark falls right behind it.
  // Each page break moves the mark, so the contents follow the last one; with none the mark stays
  // 0 and the contents come first.
  FlushBody();
  contents_offset_ = body_size_;
}

// Start and end carry the same id, which pairs them, and enclose nothing, so the bookmark is a
// point. The name gains a leading underscore that Link adds as well, so callers pass the same
// plain name to both.
void TWordMLDocument::Anchor(std::string_view name) {
  const std::string id = "aml:id=\"" + std::to_string(annotations_++) + "\"";
  const std::string bookmark = TXmlWriter::Attribute("w:name", "_" + std::string(name));
  body_->EmptyTagWith("aml:annotation", id + " w:type=\"Word.Bookmark.Start\" " + bookmark);
  body_->EmptyTagWith("aml:annotation", id + " w:type=\"Word.Bookmark.End\" " + bookmark);
}

void TWordMLDocument::Link(std::string_view text, std::string_view url, std::string_view anchor) {
  body_->OpenTag("w:p");
  // A url wins over an anchor; the anchor counts only when the url is empty.
  body_->OpenTagWith("w:hlink", url.empty()
                                    ? TXmlWriter::Attribute("w:bookmark", "_" + std::string(anchor))
                                    : TXmlWriter::Attribute("w:dest", url));
  body_->OpenTag("w:r");
  body_->OpenTag("w:rPr");
  body_->EmptyTagWith("w:rStyle", WordStyleVal("Hyperlink"));
  body_->CloseTag("w:rPr");
  body_->OpenTag("w:t");
  body_->AddText(text);
  body_->CloseTag("w:t");
  body_->CloseTag("w:r");
  body_->CloseTag("w:hlink");
  body_->CloseTag("w:p");
}

void TWordMLDocument::BeginSectionWith(std::string_view title, bool /*collapsible*/) {
  // The first section takes the counters from {1} to {1, 1} at depth 1 and is numbered "1."; a
  // section inside it makes them {1, 1, 1} and is "1.1.".
  ++depth_;
  section_numbers_.push_back(1);
  const std::string bookmark = "_toc_" + std::to_string(++bookmarks_);
  Anchor(bookmark);
  const std::string heading = SectionNumber() + " " + std::string(title);
  body_->OpenTag("wx:sub-section");
  WriteStyledParagraph(*body_, "Heading" + std::to_string(depth_), heading);
  // Deeper sections keep their numbered heading in the body but get no line in the contents.
  if (depth_ > 3) return;
  contents_->OpenTag("w:p");
  contents_->OpenTag("w:pPr");
  contents_->EmptyTagWith("w:pStyle", WordStyleVal("TOC" + std::to_string(depth_)));
  // The indent grows by 240 twips a level, so a third-level entry stands at 720.
  contents_->EmptyTagWith("w:ind", "w:left=\"" + std::to_string(depth_ * 240) + "\"");
  contents_->CloseTag("w:pPr");
  // The underscore repeats what Anchor put before the name; without it the link would miss its
  // bookmark.
  contents_->OpenTagWith("w:hlink", TXmlWriter::Attribute("w:bookmark", "_" + bookmark));
  WriteWordRun(*contents_, heading);
  contents_->CloseTag("w:hlink");
  contents_->CloseTag("w:p");
}

void TWordMLDocument::EndSection() {
  body_->CloseTag("wx:sub-section");
  if (depth_ <= 0) return;  // more ends than beginnings: nothing to count
  // Drops the counter of the ended section's children and raises its own level's. Ending "1.1."
  // turns {1, 1, 1} into {1, 2}, so the next section there is "1.2.".
  section_numbers_.resize(static_cast<std::size_t>(depth_));
  --depth_;
  ++section_numbers_[static_cast<std::size_t>(depth_)];
}

void TWordMLDocument::WriteRowStart(int32_t kind) {
  // Checked between rows, so a long table goes to the part file in blocks. A block may pass the
  // limit by the lines of one row. The w:tr opened here is closed by the caller.
  if (body_->Count() >= kBodyBlockLines) FlushBody();
  body_->OpenTag("w:tr");
  body_->OpenTag("w:trPr");
  body_->EmptyTagWith("w:cnfStyle", WordStyleVal(CnfStyle(kind)));
  body_->CloseTag("w:trPr");
}

void TWordMLDocument::WriteCell(std::string_view text) {
  body_->OpenTag("w:tc");
  body_->OpenTag("w:p");
  WriteWordRun(*body_, text);
  body_->CloseTag("w:p");
  body_->CloseTag("w:tc");
}

void TWordMLDocument::Table(TAdvTable& table) {
  // A source that fails part way leaves no half table: the document stays
  // well-formed for whoever finishes it.
  FlushBody();
  const int64_t size = body_size_;
  const int32_t depth = body_->Depth();
  try {
    WriteTable(table);
  } catch (...) {
    body_->RollBack(0, depth);
    // Rows already flushed remain in the part file but lie beyond the restored size: the next
    // flush writes over them, and CopyBody reads only up to body_size_.
    body_size_ = size;
    throw;
  }
}

void TWordMLDocument::WriteTable(TAdvTable& table) {
  const TAdvColumns& columns = *table.Columns();
  // Holds the source's own column indexes, since GetText expects those: with column 1 hidden, the
  // cells come from 0 and 2. The grid, header, rows and footer all run over this list, so their
  // cell counts agree.
  std::vector<int32_t> visible;
  for (int32_t i = 0; i < columns.Count(); ++i) {
    if (columns.GetColumn(i)->Visible()) visible.push_back(i);
  }
  body_->OpenTag("w:tbl");
  body_->OpenTag("w:tblPr");
  body_->EmptyTagWith("w:tblStyle",
                      WordStyleVal(columns.ShowFooter() ? "VorlexTable" : "VorlexTableNoFooter"));
  body_->EmptyTagWith("w:tblW", "w:w=\"0\" w:type=\"auto\"");
  body_->EmptyTagWith("w:tblLook", WordStyleVal("01E0"));
  body_->CloseTag("w:tblPr");
  body_->OpenTag("w:tblGrid");
  for (std::size_t i = 0; i < visible.size(); ++i) body_->EmptyTag("w:gridCol");
  body_->CloseTag("w:tblGrid");
  // The table style draws the first row as a header whatever ShowHeader says.
  WriteRowStart(0);
  for (int32_t i : visible) WriteCell(columns.GetColumn(i)->Title());
  body_->CloseTag("w:tr");
  int32_t row = 0;
  for (table.First(); table.More(); table.Next(), ++row) {
    WriteRowStart(row % 2 == 0 ? 6 : 7);
    for (int32_t i : visible) WriteCell(table.GetText(i));
    body_->CloseTag("w:tr");
  }
  if (columns.ShowFooter()) {
    WriteRowStart(1);
    for (int32_t i : visible) WriteCell(columns.GetColumn(i)->Footer());
    body_->CloseTag("w:tr");
  }
  body_->CloseTag("w:tbl");
}

void TWordMLDocument::Graphic(const QImage& graphic) {
  body_->OpenTag("w:p");
  body_->OpenTag("w:r");
  body_->OpenTag("w:pict");
  // The name ties the picture data to the v:imagedata that shows it, so the counter makes it
  // different for each picture in the document.
  const std::string name = "wordml://" + std::to_string(++images_) + ".jpg";
  compressor_->Compress(graphic);
  auto text = MakeRef<TJpegBuffer>();  // grows as it is written
  auto base64 = MakeRef<TAdvBase64>();
  base64->SetStream(text.get());
  // The compressor holds the bytes of its latest picture, so they are encoded before another
  // Compress can replace them.
  base64->Write(compressor_->Data(), compressor_->Size());
  body_->AddElement("w:binData", TXmlWriter::Attribute("w:name", name),
                    std::string_view(reinterpret_cast<const char*>(text->GetData()),
                                     static_cast<std::size_t>(text->GetSize())));
  // The size comes from the pixels of the picture: 110 pixels wide gives 80pt.
  body_->OpenTagWith("v:shape", "style=\"width:" + PointNumber(graphic.width() / kWordPixelsPerPoint) +
                                    "pt;height:" +
                                    PointNumber(graphic.height() / kWordPixelsPerPoint) + "pt\"");
  body_->EmptyTagWith("v:imagedata", TXmlWriter::Attribute("src", name) + " o:title=\"image\"");
  body_->CloseTag("v:shape");
  body_->CloseTag("w:pict");
  body_->CloseTag("w:r");
  body_->CloseTag("w:p");
}

void TWordMLDocument::Image(const std::string& file) {
  QImageReader reader(QFile::decodeName(QByteArray::fromStdString(file)));
  const QImage picture = reader.read();
  // Raised before Graphic writes anything, so an unreadable file leaves no half paragraph in the
  // body.
  if (picture.isNull()) Error("Image", "Unable to load image \"" + file + "\"");
  Graphic(picture.convertToFormat(QImage::Format_RGB32));
}

void TWordMLDocument::Close() {
  // Without buffers the document was never opened or is already closed, and only the inherited
  // Close is left to run.
  if (!body_) {
    TAdvText::Close();
    return;
  }
  auto lines = MakeRef<TXmlWriter>();
  lines->AddLine("<?xml version=\"1.0\" encoding=\"ASCII\" standalone=\"yes\" ?>");
  lines->AddLine("<?mso-application progid=\"Word.Document\"?>");
  lines->OpenTagWith("w:wordDocument", kWordNamespaces);
  WriteProperties(*lines, Title());
  WriteFonts(*lines);
  WriteStyles(*lines);
  lines->OpenTag("w:body");
  lines->OpenTag("wx:sect");
  for (int32_t i = 0; i < lines->Count(); ++i) WriteLine(lines->Line(i));
  // Brings the last lines into the part file, so that body_size_ covers the whole body before it
  // is split.
  FlushBody();
  // With the mark at 4000 of 10000 bytes, this copies the first 4000, the contents follow, and the
  // second copy takes the other 6000.
  CopyBody(0, contents_offset_);
  WriteBreakParagraph(*contents_);
  // Three tabs give the contents the same depth that FlushBody gives the body lines.
  for (int32_t i = 0; i < contents_->Count(); ++i) WriteLine("\t\t\t" + contents_->Line(i));
  CopyBody(contents_offset_, body_size_ - contents_offset_);
  // The head's lines are already written. The same writer is used on because it knows the open
  // elements, and only the lines added from here are still to go out.
  const int32_t tail = lines->Count();
  lines->CloseTag("wx:sect");
  lines->CloseTag("w:body");
  lines->CloseTag("w:wordDocument");
  for (int32_t i = tail; i < lines->Count(); ++i) WriteLine(lines->Line(i));
  contents_.reset();
  // With body_ gone, a second Close takes the short way at the top.
  body_.reset();
  DropBodyPart();
  TAdvText::Close();
}
