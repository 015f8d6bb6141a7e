/*
 * Writes a report as RTF through three files. The main file takes the header and the text up to
 * the first page break, one part file collects the table of contents as sections begin, and
 * another takes the text after that break. Close appends the contents and then the body to the
 * main file, so the contents can stand before sections that were not known when the document
 * started. WriteText picks the main or the body file by on_first_page_, and WriteContents feeds
 * the contents part.
 */
#include "reports/documents/AdvRTFs.h"

#include <QImage>
#include <QImageReader>
#include <QFile>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/threads/AdvPipes.h"
#include "reports/documents/WordCharacters.h"

namespace {

constexpr std::string_view kRtfHeader[] = {
    "{\\rtf1\\ansi\\ansicpg1252\\uc1",
    "{\\fonttbl{\\f0 Verdana;}}",
    "{\\colortbl;\\red0\\green0\\blue128;\\red255\\green255\\blue255;\\red0\\green0\\blue128;"
    "\\red255\\green255\\blue255;\\red0\\green0\\blue255;\\red255\\green255\\blue255;"
    "\\red0\\green0\\blue0;\\red240\\green240\\blue240;\\red0\\green0\\blue0;"
    "\\red240\\green240\\blue240;\\red0\\green0\\blue128;\\red250\\green240\\blue240;"
    "\\red0\\green0\\blue128;\\red255\\green247\\blue247;\\red150\\green150\\blue150;}",
    "{\\stylesheet{\\s1 Normal;\\cs3 Link;\\s21 Heading 1;\\s22 Heading 2;\\s23 Heading 3;"
    "\\s24 Heading 4;\\s25 Heading 5;\\s26 Heading 6;\\s27 Heading 7;\\s28 Heading 8;"
    "\\s29 Heading 9;\\s200 TOC Title;\\s210 TOC 1;\\s220 TOC 2;\\s230 TOC 3;"
    "\\s31 Column Heading;\\s32 Table Heading;\\s33 Table Text;\\s34 Table Row Even;"
    "\\s35 Table Row Odd;\\s40 Title;\\s41 Subtitle;\\s42 Body Text;\\s43 Chart;}}",
    "",
};

constexpr std::pair<std::string_view, std::string_view> kRtfStyleCodes[] = {
    {"Title", "\\s40"},  {"Subtitle", "\\s41"}, {"Description", "\\s42"}, {"Chart", "\\s43"},
    {"RowOdd", "\\s34"}, {"RowEven", "\\s35"},  {"Link", "\\cs3"},
};

// "\uN?" of one UTF-16 unit, N as a signed 16-bit number.
void AppendRtfUnicode(std::string& out, char32_t unit) {
  out += "\\u";
  out += std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit)));
  out += '?';
}

}  // namespace

TAdvRTF::TAdvRTF()
    : style_codes_(MakeRef<TAdvStringMatch>()), compressor_(MakeRef<TAdvImageCompressor>()) {}

TAdvRTF::~TAdvRTF() {
  // A writer dropped while open leaves no part files behind.
  for (TAfsFile* part : {contents_part_.get(), body_part_.get()}) {
    if (!part) continue;
    // An exception leaving a destructor would end the program, and a failure on one part must not
    // keep the other from being removed. After a normal Close both references are empty and the
    // loop does nothing.
    try {
      part->Close();
      if (Volume()) Volume()->Delete(part->Name());
    } catch (const std::exception&) {
    }
  }
}

std::string TAdvRTF::EscapeText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size() + 16);
  char32_t previous = 0;
  ForEachWordCharacter(text, [&](char32_t c) {
    if (c == '\n' && previous == '\r') {
      // The CR was copied as an ordinary character one step earlier, so it is the last byte and
      // can be turned into the backslash of \par. A CR or LF outside such a pair is copied
      // unchanged.
      escaped.back() = '\\';  // the CR written just before
      escaped += "par ";
    } else if (c == '\\' || c == '{' || c == '}') {
      escaped += '\\';
      escaped += static_cast<char>(c);
    } else if (c == '\t') {
      escaped += "\\tab ";
    } else if ((c < 0x20 && c != '\r' && c != '\n') || c == 0x7F) {
      // Other controls as hex escapes: raw, a reader may take them for the
      // document's own bytes.
      static constexpr char kRtfHexDigits[] = "0123456789abcdef";
      // Two hex digits, so 0x0B becomes \'0b.
      escaped += "\\'";
      escaped += kRtfHexDigits[c >> 4];
      escaped += kRtfHexDigits[c & 0x0F];
    } else if (c < 0x80) {
      escaped += static_cast<char>(c);
    } else if (c < 0x10000) {
      AppendRtfUnicode(escaped, c);
    } else {
      AppendRtfUnicode(escaped, 0xD800 + ((c - 0x10000) >> 10));
      AppendRtfUnicode(escaped, 0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    previous = c;
  });
  return escaped;
}

// Both arguments go in as they are, so the caller escapes the text and supplies the target with
// its quotes and switches.
std::string TAdvRTF::HyperlinkField(std::string_view target, std::string_view text) {
  return "{\\field{\\*\\fldinst { HYPERLINK " + std::string(target) + " }}{\\fldrslt {" +
         std::string(text) + "}}}";
}

std::string TAdvRTF::StyleCode(std::string_view style) const {
  const int32_t index = style_codes_->IndexByKey(style);
  return index < 0 ? std::string() : style_codes_->GetValue(index);
}

void TAdvRTF::Open() {
  // Opening an open document changes nothing, so its part files and counters are kept.
  if (Active()) return;
  TAdvText::Open();
  depth_ = 0;
  bookmark_ = 1;
  on_first_page_ = true;
  has_contents_ = false;
  const std::string stem = PathExcludeExtension(FileName());
  // The parts lie beside the document under its name: r.rtf uses r.a and r.b. They must exist
  // before the contents heading is written below, since WriteContents drops text when it has no
  // part.
  contents_part_ = CreatePartFile(Volume(), stem + ".a");
  body_part_ = CreatePartFile(Volume(), stem + ".b");
  for (std::string_view line : kRtfHeader) WriteLine(line);
  // Cleared first, as the writer can be opened again and would otherwise add the same styles
  // twice.
  style_codes_->Clear();
  for (const auto& [name, code] : kRtfStyleCodes) style_codes_->Add(name, code);
  // Leaves two groups open, the field and its result. The section entries go inside them, and
  // Close ends both.
  WriteContents(
      "{\\s200 Table of Contents}{\\field\\fldedit{\\*\\fldinst { TOC \\\\o \"1-3\" \\\\h \\\\z "
      "}}{\\fldrslt\r\n");
}

void TAdvRTF::WriteText(std::string_view text) {
  if (on_first_page_) {
    if (!Active()) Error("WriteText", "The document is not open");
    // Lengths are passed explicitly, so picture bytes that include zeros pass through whole. Once
    // the first page is over, text is dropped if there is no body part.
    File()->Stream()->Write(text.data(), static_cast<int32_t>(text.size()));
  } else if (body_part_) {
    body_part_->Stream()->Write(text.data(), static_cast<int32_t>(text.size()));
  }
}

void TAdvRTF::WriteContents(std::string_view text) {
  if (contents_part_) {
    contents_part_->Stream()->Write(text.data(), static_cast<int32_t>(text.size()));
  }
}

void TAdvRTF::Paragraph(std::string_view text) { WriteParagraph({}, text); }

// The lead is RTF already and is written unescaped, while the text is escaped. A Heading style
// takes its number from the section depth, so depth 2 gives \s22; other styles come from the
// table.
void TAdvRTF::WriteParagraph(std::string_view lead, std::string_view text) {
  const std::string style = TakeStyle();
  const std::string code =
      AsciiEqualsIgnoreCase(style, "Heading") ? "\\s2" + std::to_string(depth_) : StyleCode(style);
  WriteText("{" + code + " " + std::string(lead) + EscapeText(text) + "\\par}");
}

void TAdvRTF::Text(std::string_view text) {
  const std::string code = StyleCode(TakeStyle());
  if (code.empty()) {
    WriteText(EscapeText(text));
  } else {
    // The blank ends the control word: a text beginning with a digit would
    // otherwise run into the style number.
    WriteText("{" + code + " " + EscapeText(text) + "}");
  }
}

void TAdvRTF::PageBreak() {
  // The break itself still belongs to the first page's file; only what follows goes to the body
  // part. Later breaks find the flag already cleared.
  WriteText("\\page ");
  on_first_page_ = false;
}

void TAdvRTF::Anchor(std::string_view name) { WriteText(Bookmark(name)); }

std::string TAdvRTF::Bookmark(std::string_view name) {
  const std::string escaped = EscapeText(name);
  // Start and end stand together, so the bookmark marks a point and encloses no text.
  return "{\\*\\bkmkstart " + escaped + "}{\\*\\bkmkend " + escaped + "}";
}

// Without a URL the field uses the \l switch to reach a bookmark in this document; otherwise URL
// and anchor share one quoted target, joined by #. The backslash is doubled because RTF would read
// a single one as a control word.
void TAdvRTF::Link(std::string_view text, std::string_view url, std::string_view anchor) {
  std::string target;
  if (url.empty()) {
    target = "\\\\l \"" + PercentEncodeFieldTarget(anchor) + "\"";
  } else {
    target = "\"" + PercentEncodeFieldTarget(url);
    if (!anchor.empty()) target += "#" + PercentEncodeFieldTarget(anchor);
    target += "\"";
  }
  // Taken only to clear it, so the style doesn't pass to the next text.
  TakeStyle();
  WriteText(HyperlinkField(target, EscapeText(text)));
}

void TAdvRTF::BeginSectionWith(std::string_view title, bool /*collapsible*/) {
  // The same name goes into the contents entry, its page reference and the heading, which ties the
  // three together. The first section uses bookmark1.
  const std::string bookmark = "bookmark" + std::to_string(bookmark_++);
  ++depth_;
  has_contents_ = true;
  // Each entry is a plain paragraph of the contents field's result: a
  // "\fldrslt" of its own would end that result after the first entry
  // for readers other than Word, and an update would drop that entry.
  WriteContents("{\\s2" + std::to_string(depth_) + "0\\li0\\tqr\\tldot\\tx8296{\\field"
                "\\fldedit{\\*\\fldinst { HYPERLINK \\\\l \"" + bookmark +
                "\" }}{\\fldrslt{" + EscapeText(title) +
                "}\\tab{\\field{\\*\\fldinst{\\lang1024\\langfe1024\\noproof\\webhidden  PAGEREF \"" +
                bookmark + "\" \\\\h }}{\\fldrslt{\\lang1024\\langfe1024\\noproof\\webhidden "
                "-1}}}}}\\par}\r\n");
  // The bookmark inside the heading's group: a paragraph that begins
  // before its style is set keeps the plain style in LibreOffice, and a
  // heading without its heading style is left out of the contents.
  WriteParagraph(Bookmark(bookmark), title);
}

// Pairs with BeginSectionWith, as the depth forms the style number of the headings that follow.
void TAdvRTF::EndSection() { --depth_; }

void TAdvRTF::Image(const std::string& file) {
  // Raises for a missing or unreadable file before anything is written. The file is then read a
  // second time because the compressor offers only encoded bytes, not the width and height.
  compressor_->LoadFile(file);
  QImageReader reader(QFile::decodeName(QByteArray::fromStdString(file)));
  WritePicture(reader.read());
}

void TAdvRTF::Graphic(const QImage& graphic) {
  compressor_->Compress(graphic);
  WritePicture(graphic);
}

void TAdvRTF::WritePicture(const QImage& picture) {
  const std::string code = StyleCode(TakeStyle());
  // \bin announces how many raw bytes follow its single closing blank, so the size must match the
  // data exactly and nothing may come between them. A 640 by 480 picture of 12000 bytes gives
  // \picw640\pich480\bin12000 and that blank.
  const std::string size = "\\picw" + std::to_string(picture.width()) + "\\pich" +
                           std::to_string(picture.height()) + "\\bin" +
                           std::to_string(compressor_->Size()) + " ";
  WriteText((code.empty() ? "{\\qc" : "{" + code) + "{\\pict\\jpegblip" + size);
  WriteText(std::string_view(reinterpret_cast<const char*>(compressor_->Data()),
                             static_cast<std::size_t>(compressor_->Size())));
  WriteText("}\\par}");
}

void TAdvRTF::AppendPart(TAfsFile& part, bool keep) {
  if (keep) {
    // The part's position stands at its end after writing, so it goes back to the start before
    // copying.
    part.Stream()->SetPosition(0);
    TAdvPipe::CreatePipe(part.Stream(), File()->Stream())->CopyAll();
  }
  // The part is removed whether or not it was copied. The name is fetched first and the file
  // closed before it is deleted.
  const std::string name = part.Name();
  part.Close();
  Volume()->Delete(name);
}

void TAdvRTF::Close() {
  // Ends the two groups that Open left in the contents part, so this comes before the part is
  // copied.
  WriteContents("}}\\pard\\par ");
  // Written while the body part is still held, because WriteText would drop it after the first
  // page once that part is gone.
  if (Active()) WriteText("}");
  if (contents_part_) {
    // Moving the reference out empties the member, so neither a second Close nor the destructor
    // handles the part again. A document without sections discards its contents part.
    TRef<TAfsFile> part = std::move(contents_part_);
    AppendPart(*part, has_contents_);
  }
  if (body_part_) {
    TRef<TAfsFile> part = std::move(body_part_);
    AppendPart(*part, true);
  }
  // Comes last, since both parts are copied into the file that this call closes.
  TAdvText::Close();
}
