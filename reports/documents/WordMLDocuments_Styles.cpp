// TWordMLDocument: the document's properties, fonts and style list.

#include "reports/documents/WordMLDocuments.h"

namespace {

// Colours are 0xRRGGBB values, written out by ColourHex, so this one becomes "306080" in the style
// list.
constexpr uint32_t kWordHeadingBlue = 0x306080;
constexpr uint32_t kWordBorderGrey = 0xC0C0C0;
constexpr uint32_t kWordHeaderFill = 0xF0F0F0;
constexpr uint32_t kWordFirstBandFill = 0xFAF0F0;
constexpr uint32_t kWordSecondBandFill = 0xFFF7F7;
constexpr uint32_t kWordLinkBlue = 0x0000FF;
// Marks a style without a colour of its own. It lies outside the 24-bit range, so even white,
// 0xFFFFFF, stays usable as a real colour. Test for it before calling ColourHex, which would drop
// the high bits and return "FFFFFF".
constexpr uint32_t kWordNoColour = 0xFFFFFFFF;

// The font flags of a run.
constexpr int kWordBold = 1;
// Each flag is a separate bit, so a style combines them with |; bold and underline together are 5.
constexpr int kWordItalic = 2;
constexpr int kWordUnderline = 4;

// One row of the style tables below, turned into a w:style element by WriteWordParagraphStyle. The
// "none" values make it leave the element out, so the style takes that setting from Normal. Sizes
// are whole points, while before and after are in twentieths of a point: 240 is 12 points.
struct TWordParagraphStyle {
  const char* id;
  const char* name;
  bool is_default;
  const char* font;  // "" for none
  int points;        // 0 for none
  int flags;
  uint32_t colour;
  const char* justification;  // "" for none
  int before;
  int after;
  int outline;  // -1 for none
};

// Normal is the only default style and the only one to name a font; the others are based on it and
// inherit Verdana. Hyperlink and Subtitle give 0 points and so keep its 9 points too.
constexpr TWordParagraphStyle kWordLeadingStyles[] = {
    {"Normal", "Normal", true, "Verdana", 9, 0, kWordNoColour, "", 0, 0, -1},
    {"Hyperlink", "Hyperlink", false, "", 0, kWordUnderline, kWordLinkBlue, "", 0, 0, -1},
    {"TOC1", "TOC 1", false, "", 11, kWordBold, kWordHeadingBlue, "", 0, 160, -1},
    {"TOC2", "TOC 2", false, "", 10, kWordBold, kWordHeadingBlue, "", 0, 160, -1},
    {"TOC3", "TOC 3", false, "", 10, 0, kWordHeadingBlue, "", 0, 160, -1},
    {"Title", "Title", false, "", 24, kWordBold | kWordItalic, kWordHeadingBlue, "center", 240, 240, -1},
    {"TocTitle", "TOC Title", false, "", 20, kWordBold | kWordItalic, kWordHeadingBlue, "center", 240,
     240, -1},
    {"Subtitle", "Subtitle", false, "", 0, 0, kWordNoColour, "center", 0, 240, -1},
};

// The outline level counts from 0, so Heading1 has level 0 and Heading6 level 5. A row's id and
// level must stay in step, because the level is what gives a heading its place in Word's outline.
constexpr TWordParagraphStyle kWordHeadingStyles[] = {
    {"Heading1", "Heading 1", false, "", 14, kWordBold | kWordUnderline, kWordHeadingBlue, "", 360, 240, 0},
    {"Heading2", "Heading 2", false, "", 12, kWordBold | kWordItalic | kWordUnderline, kWordHeadingBlue,
     "", 360, 240, 1},
    {"Heading3", "Heading 3", false, "", 11, kWordBold | kWordUnderline, kWordHeadingBlue, "", 360, 240, 2},
    {"Heading4", "Heading 4", false, "", 10, kWordBold | kWordUnderline, kWordHeadingBlue, "", 360, 240, 3},
    {"Heading5", "Heading 5", false, "", 10, kWordBold | kWordUnderline, kWordHeadingBlue, "", 360, 240, 4},
    {"Heading6", "Heading 6", false, "", 10, kWordBold | kWordUnderline, kWordHeadingBlue, "", 360, 240, 5},
};

std::string WordVal(std::string_view value) { return TXmlWriter::Attribute("w:val", value); }

// Writes an element only for a flag that is set. A clear flag is not written as "off", so the
// setting is inherited; flags of 0 write nothing. The caller must have w:rPr open.
void WriteWordFontFlags(TXmlWriter& lines, int flags) {
  if (flags & kWordBold) lines.EmptyTag("w:b");
  if (flags & kWordItalic) lines.EmptyTag("w:i");
  if (flags & kWordUnderline) lines.EmptyTagWith("w:u", WordVal("single"));
}

// Turns one table row into a complete style: its identity first, then the paragraph properties,
// then the run properties. Every tag opened here is closed here, so the writer's depth is the same
// afterwards.
void WriteWordParagraphStyle(TXmlWriter& lines, const TWordParagraphStyle& style) {
  lines.OpenTagWith("w:style", std::string("w:type=\"paragraph\"") +
                                   (style.is_default ? " w:default=\"on\"" : "") + " " +
                                   TXmlWriter::Attribute("w:styleId", style.id));
  lines.EmptyTagWith("w:name", WordVal(style.name));
  lines.EmptyTagWith("w:basedOn", WordVal("Normal"));
  lines.OpenTag("w:pPr");
  lines.EmptyTagWith("w:pStyle", WordVal(style.id));
  // One non-zero value is enough to write both: Subtitle, with 0 and 240, gets an explicit
  // w:before="0".
  if (style.before != 0 || style.after != 0) {
    lines.EmptyTagWith("w:spacing", "w:before=\"" + std::to_string(style.before) + "\" w:after=\"" +
                                        std::to_string(style.after) + "\"");
  }
  // Level 0 is a real level, that of Heading1, so the test is against negative values and not
  // against zero.
  if (style.outline >= 0) lines.EmptyTagWith("w:outlineLvl", WordVal(std::to_string(style.outline)));
  if (*style.justification) lines.EmptyTagWith("w:jc", WordVal(style.justification));
  lines.CloseTag("w:pPr");
  lines.OpenTag("w:rPr");
  if (*style.font) lines.EmptyTagWith("wx:font", TXmlWriter::Attribute("wx:val", style.font));
  // w:sz counts half-points, so Normal's 9 points are written as 18 and Title's 24 as 48.
  if (style.points) lines.EmptyTagWith("w:sz", WordVal(std::to_string(style.points * 2)));
  WriteWordFontFlags(lines, style.flags);
  if (style.colour != kWordNoColour) {
    lines.EmptyTagWith("w:color", WordVal(TWordMLDocument::ColourHex(style.colour)));
  }
  lines.CloseTag("w:rPr");
  lines.CloseTag("w:style");
}

// Indent and cell margins shared by the base table style and the report's table styles; call it
// while w:tblPr is open. The unit dxa is a twentieth of a point, so 108 leaves 5.4 points at the
// left and right of a cell.
void WriteWordTableLayout(TXmlWriter& lines) {
  lines.EmptyTagWith("w:tblInd", "w:w=\"0\" w:type=\"dxa\"");
  lines.OpenTag("w:tblCellMar");
  lines.EmptyTagWith("w:top", "w:w=\"0\" w:type=\"dxa\"");
  lines.EmptyTagWith("w:left", "w:w=\"108\" w:type=\"dxa\"");
  lines.EmptyTagWith("w:bottom", "w:w=\"0\" w:type=\"dxa\"");
  lines.EmptyTagWith("w:right", "w:w=\"108\" w:type=\"dxa\"");
  lines.CloseTag("w:tblCellMar");
}

// The default table style, on which WriteWordTableStyle builds. Its id, "TableNormal", is repeated
// there in w:basedOn, so the two must change together.
void WriteWordNormalTableStyle(TXmlWriter& lines) {
  lines.OpenTagWith("w:style", "w:type=\"table\" w:default=\"on\" w:styleId=\"TableNormal\"");
  lines.EmptyTagWith("w:name", WordVal("Normal Table"));
  lines.EmptyTag("w:semiHidden");
  lines.OpenTag("w:rPr");
  lines.EmptyTagWith("wx:font", "wx:val=\"Times New Roman\"");
  lines.CloseTag("w:rPr");
  lines.OpenTag("w:tblPr");
  WriteWordTableLayout(lines);
  lines.CloseTag("w:tblPr");
  lines.CloseTag("w:style");
}

// Formats one conditional part of a table style, such as "firstRow": the run flags, a border on
// every side and inside, and the fill. Flags of 0 leave w:rPr empty.
void WriteWordTableStylePart(TXmlWriter& lines, std::string_view part, int flags, uint32_t fill) {
  lines.OpenTagWith("w:tblStylePr", TXmlWriter::Attribute("w:type", part));
  lines.OpenTag("w:rPr");
  WriteWordFontFlags(lines, flags);
  lines.CloseTag("w:rPr");
  lines.OpenTag("w:tcPr");
  lines.OpenTag("w:tcBorders");
  // The same attribute text serves all six sides. Here w:sz counts eighths of a point, so 4 draws
  // a line half a point wide.
  const std::string border = "w:val=\"single\" w:sz=\"4\" wx:bdrwidth=\"10\" w:space=\"0\" w:color=\"" +
                             TWordMLDocument::ColourHex(kWordBorderGrey) + "\"";
  for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
    lines.EmptyTagWith(side, border);
  }
  // "nil" means no line: the two diagonals of a cell stay undrawn.
  lines.EmptyTagWith("w:tl2br", WordVal("nil"));
  lines.EmptyTagWith("w:tr2bl", WordVal("nil"));
  lines.CloseTag("w:tcBorders");
  lines.EmptyTagWith("w:shd", "w:val=\"clear\" w:color=\"auto\" w:fill=\"" +
                                  TWordMLDocument::ColourHex(fill) + "\"");
  lines.CloseTag("w:tcPr");
  lines.CloseTag("w:tblStylePr");
}

// Writes a table style with a bold header row and two alternating row fills. The 18 half-points
// set its text at 9 points.
void WriteWordTableStyle(TXmlWriter& lines, std::string_view id, std::string_view name,
                         bool with_footer) {
  lines.OpenTagWith("w:style", "w:type=\"table\" " + TXmlWriter::Attribute("w:styleId", id));
  lines.EmptyTagWith("w:name", WordVal(name));
  lines.EmptyTagWith("w:basedOn", WordVal("TableNormal"));
  lines.OpenTag("w:rPr");
  lines.EmptyTagWith("w:sz", WordVal("18"));
  lines.EmptyTagWith("w:color", WordVal(TWordMLDocument::ColourHex(kWordHeadingBlue)));
  lines.CloseTag("w:rPr");
  lines.OpenTag("w:tblPr");
  // A band is one row high, so band1Horz and band2Horz alternate with every row.
  lines.EmptyTagWith("w:tblStyleRowBandSize", WordVal("1"));
  WriteWordTableLayout(lines);
  lines.CloseTag("w:tblPr");
  WriteWordTableStylePart(lines, "firstRow", kWordBold, kWordHeaderFill);
  // Without this part the style says nothing special about a last row, which then looks like any
  // other row of its band.
  if (with_footer) WriteWordTableStylePart(lines, "lastRow", kWordBold, kWordHeaderFill);
  WriteWordTableStylePart(lines, "band1Horz", 0, kWordFirstBandFill);
  WriteWordTableStylePart(lines, "band2Horz", 0, kWordSecondBandFill);
  lines.CloseTag("w:style");
}

}  // namespace

// Fills the digits from the right, four bits at a time: 0x306080 yields 0, 8, 0, 6, 0, 3 from last
// to first. Leading zeros remain, so 0x0000FF gives "0000FF", and bits above the lowest 24 are
// ignored.
std::string TWordMLDocument::ColourHex(uint32_t colour) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex(6, '0');
  for (int i = 5; i >= 0; --i, colour >>= 4) hex[i] = kHex[colour & 0xF];
  return hex;
}

// The title goes through AddText, so a "&" or "<" in it cannot break the markup.
void TWordMLDocument::WriteProperties(TXmlWriter& lines, std::string_view title) {
  lines.OpenTag("o:DocumentProperties");
  lines.OpenTag("o:Title");
  lines.AddText(title);
  lines.CloseTag("o:Title");
  lines.CloseTag("o:DocumentProperties");
  lines.OpenTag("w:docPr");
  lines.EmptyTagWith("w:view", WordVal("normal"));
  lines.EmptyTagWith("w:zoom", "w:percent=\"100\"");
  lines.CloseTag("w:docPr");
}

void TWordMLDocument::WriteFonts(TXmlWriter& lines) {
  lines.OpenTag("w:fonts");
  lines.EmptyTagWith("w:defaultFonts",
                     "w:ascii=\"Verdana\" w:fareast=\"MS Mincho\" w:h-ansi=\"Verdana\" w:cs=\"Verdana\"");
  lines.CloseTag("w:fonts");
}

// Styles refer to one another by id, through w:basedOn, so renaming one means changing each
// reference to it as well.
void TWordMLDocument::WriteStyles(TXmlWriter& lines) {
  lines.OpenTag("w:styles");
  for (const TWordParagraphStyle& style : kWordLeadingStyles) WriteWordParagraphStyle(lines, style);
  WriteWordNormalTableStyle(lines);
  WriteWordTableStyle(lines, "VorlexTable", "Vorlex Table", true);
  WriteWordTableStyle(lines, "VorlexTableNoFooter", "Vorlex Table (No Footer)", false);
  for (const TWordParagraphStyle& style : kWordHeadingStyles) WriteWordParagraphStyle(lines, style);
  lines.CloseTag("w:styles");
}
