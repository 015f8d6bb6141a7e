/*
 * Checks the layout of captions written in a small HTML subset: which runs of text come out, where
 * they stand, and which rectangles their links cover. The layout asks a metrics object for text
 * sizes, so TFixedMetrics replaces real fonts with fixed widths and the expected positions can be
 * worked out by hand. Lay() runs one layout in a box 100 high, and Describe() and Positions() turn
 * the runs into short strings to compare.
 */
#include "foundation/widgets/HTMLLabelLayout.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Every character is 10 pixels wide (12 in bold), every line 16 high.
class TFixedMetrics : public THTMLLabelMetrics {
 public:
  int TextWidth(std::string_view text, bool bold, bool) const override {
    int chars = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as \xC3\xA9 counts as
    // one character.
    for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return chars * (bold ? 12 : 10);
  }
  int TextHeight(bool, bool) const override { return 16; }
};

THTMLLayout Lay(std::string_view caption, int width, bool word_wrap = false,
                THTMLAlignment alignment = THTMLAlignment::Left, bool measuring = false) {
  THTMLLayoutOptions options;
  options.word_wrap = word_wrap;
  options.alignment = alignment;
  options.measuring = measuring;
  return LayoutHTMLCaption(caption, {0, 0, width, 100}, TFixedMetrics(), options);
}

// The runs as "text" with "*" for bold, "/" for italic and "@id" inside a
// link, separated by "|".
std::string Describe(const THTMLLayout& layout) {
  std::string out;
  for (const THTMLRun& run : layout.runs) {
    if (!out.empty()) out += '|';
    out += run.text;
    if (run.bold) out += '*';
    if (run.italic) out += '/';
    // The "@" is written even when the id is empty, so "<a>x</a>" gives "x@" and differs from
    // plain text.
    if (run.in_link) out += "@" + run.link_id;
  }
  return out;
}

// The runs as "text@x,y" separated by "|".
std::string Positions(const THTMLLayout& layout) {
  std::string out;
  for (const THTMLRun& run : layout.runs) {
    if (!out.empty()) out += '|';
    out += run.text + "@" + std::to_string(run.x) + "," + std::to_string(run.y);
  }
  return out;
}

TEST(HTMLLabelLayout, ReadsTheMarkupSubset) {
  // At width 1000 nothing wraps or is cut, so just the parsing shows. "&lt;" and "&gt;" are
  // decoded, while "&amp;" stays as written. An unknown opening tag stays as text, with its "<" as
  // a run of its own; an unknown closing tag loses the "<". Links nest: after the inner one
  // closes, "z" belongs to A again.
  struct Case {
    const char* caption;
    const char* runs;
  } cases[] = {
      {"Click <a Help>here</a> now", "Click |here@Help| now"},
      {"a &lt; b", "a < b"},
      {"&amp; &gt;&lt;", "&amp; ><"},
      {"x</u>y", "x|/u>y"},
      {"<b>bold <i>both</i></b> plain", "bold *|both*/| plain"},
      {"<b>B</b><i>I</i>", "B*|I/"},
      {"a<p>b", "a|<|p>b"},
      {"a<b", "a|<|b"},
      {"a<b>", "a|<|b>"},
      {"a<br>b", "a|b"},
      {"</b>x<b>y</b>", "x|y*"},
      {"<a A>x<a B>y</a>z</a>", "x@A|y@A|z@A"},
      {"<a Open>unclosed", "unclosed@Open"},
      {"<a>x</a>", "x@"},
      {"<big>x", "x*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(Describe(Lay(c.caption, 1000)), c.runs);
  }
}

TEST(HTMLLabelLayout, EscapedOutsideTextShowsAsItIsAndOpensNoLink) {
  const std::string name = "<a Delete>x</a> <b>&";
  // Only the angle brackets are replaced; "&" stays, since the layout doesn't decode "&amp;"
  // either.
  EXPECT_EQ(HTMLLabelEscape(name), "&lt;a Delete&gt;x&lt;/a&gt; &lt;b&gt;&");
  const THTMLLayout layout = Lay("Storage <b>" + HTMLLabelEscape(name) + "</b>", 1000);
  // The star marks the whole second run as bold: the tags inside the name came out as text and
  // ended nothing.
  EXPECT_EQ(Describe(layout), "Storage |<a Delete>x</a> <b>&*");
  EXPECT_TRUE(layout.links.empty());
}

TEST(HTMLLabelLayout, ListsClosedLinksWithTheirRectangles) {
  THTMLLayout layout = Lay("Click <a Help>here</a> now", 1000);
  ASSERT_EQ(layout.links.size(), 1u);
  EXPECT_EQ(layout.links[0].ID, "Help");
  ASSERT_EQ(layout.links[0].rects.size(), 1u);
  // "Click " is 6 characters, so the link starts at 60; "here" adds 40 and ends at 100.
  EXPECT_EQ(layout.links[0].rects[0], (THTMLRect{60, 0, 100, 16}));
  // The bottom shrinks from the 100 passed in to the height of the single line.
  EXPECT_EQ(layout.rect.bottom, 16);

  // A point on an edge is outside.
  struct Hit {
    int x, y;
    const char* link;
  } hits[] = {{61, 1, "Help"}, {99, 15, "Help"}, {60, 8, ""}, {100, 8, ""},
              {80, 0, ""},     {80, 16, ""},     {30, 8, ""}};
  for (const Hit& h : hits) {
    SCOPED_TRACE(std::to_string(h.x) + "," + std::to_string(h.y));
    EXPECT_EQ(LinkAtPoint(layout.links, h.x, h.y), h.link);
  }
  // Ids are compared without regard to case but as a whole, so "Hel" doesn't find "Help".
  EXPECT_EQ(IndexOfLinkID(layout.links, "hELP"), 0);
  EXPECT_EQ(IndexOfLinkID(layout.links, "Hel"), -1);

  // Stray and unclosed links: only closed ones are listed, once each.
  layout = Lay("</a>x<a L>y</a><a M>z", 1000);
  ASSERT_EQ(layout.links.size(), 1u);
  EXPECT_EQ(layout.links[0].ID, "L");
  // "x" takes 0 to 10 and "y" 10 to 20, so 15 falls inside L.
  EXPECT_EQ(LinkAtPoint(layout.links, 15, 8), "L");
}

TEST(HTMLLabelLayout, WrapsAtBlanks) {
  // In the first case "aaa bbb" takes 70 and " ccc" would make 110, so the line breaks there and
  // the blank is dropped. In the second-line case with bold text, 50 plus 8 times 12 is 146, too
  // wide for 100. "Click here" fills exactly 100 and still fits; "to continue" needs 110 and is
  // split again, which gives three lines.
  struct Case {
    const char* caption;
    int width;
    const char* runs;
    int bottom;
  } cases[] = {
      {"aaa bbb ccc ddd", 100, "aaa bbb@0,0|ccc ddd@0,16", 32},
      {"aaa", 100, "aaa@0,0", 16},
      // A part without blanks that does not fit starts on the next line.
      {"12345<b>67890123</b>", 100, "12345@0,0|67890123@0,16", 32},
      // ... but never leaves a line empty.
      {"abcdefghijkl", 100, "abcdefghijkl@0,0", 16},
      // The break falls on the blank that starts the part.
      {"Click <a L>here</a> to continue", 100, "Click @0,0|here@60,0|to@0,16|continue@0,32", 48},
      // The first word does not fit the rest of the line: it moves down.
      {"aaaaa<i>bbbbbbb cc</i>", 100, "aaaaa@0,0|bbbbbbb cc@0,16", 32},
      // A first word wider than a line: the whole rest is drawn uncut.
      {"abcdefghijklmn opq", 100, "abcdefghijklmn opq@0,0", 32},
      {"a<br>b", 100, "a@0,0|b@0,16", 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const THTMLLayout layout = Lay(c.caption, c.width, true);
    EXPECT_EQ(Positions(layout), c.runs);
    EXPECT_EQ(layout.rect.bottom, c.bottom);
    // Outside measuring, the right edge stays as given, even when a word sticks out.
    EXPECT_EQ(layout.rect.right, c.width);
  }
}

TEST(HTMLLabelLayout, LinkBrokenOverLinesKeepsOneRectanglePerPiece) {
  const THTMLLayout layout = Lay("<a L>aaa bbb ccc</a>", 80, true);
  ASSERT_EQ(layout.links.size(), 1u);
  ASSERT_EQ(layout.links[0].rects.size(), 2u);
  // "aaa bbb" fills 70 of the 80 pixels and "ccc" moves down; the blank between them belongs to
  // neither rectangle.
  EXPECT_EQ(layout.links[0].rects[0], (THTMLRect{0, 0, 70, 16}));
  EXPECT_EQ(layout.links[0].rects[1], (THTMLRect{0, 16, 30, 32}));
}

TEST(HTMLLabelLayout, MeasuringWidensForTooLongWords) {
  THTMLLayout layout = Lay("abcdefghijklmn opq", 100, true, THTMLAlignment::Left, true);
  // The 14-letter word needs 140, so the width grows to that and not to the 180 of the whole
  // caption.
  EXPECT_EQ(layout.rect.right, 140);
  EXPECT_EQ(layout.rect.bottom, 16);

  layout = Lay("aaa bbb ccc ddd", 100, true, THTMLAlignment::Left, true);
  // Words that fit leave the width alone, and the text wraps into two lines.
  EXPECT_EQ(layout.rect.right, 100);
  EXPECT_EQ(layout.rect.bottom, 32);
}

TEST(HTMLLabelLayout, CutsWithAnEllipsisWithoutWordWrap) {
  // The dots count towards the width: 15 letters need 150, so 7 letters and three dots fill the
  // 100. After "abcde" 50 remain, enough for "f..." in bold at 48. The cut counts characters, not
  // bytes, so two-byte letters stay whole. With right alignment the runs end at 100, so "ab"
  // starts at 100 - 20 - 24 = 56, and a long text loses its beginning instead of its end.
  struct Case {
    const char* caption;
    THTMLAlignment alignment;
    const char* runs;
  } cases[] = {
      {"abcdefghijklmno", THTMLAlignment::Left, "abcdefg...@0,0"},
      {"abcdefghij", THTMLAlignment::Left, "abcdefghij@0,0"},
      {"abcde<b>fghij</b>", THTMLAlignment::Left, "abcde@0,0|f...@50,0"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x",
       THTMLAlignment::Left, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9...@0,0"},
      {"abc", THTMLAlignment::Right, "abc@70,0"},
      {"ab<b>cd</b>", THTMLAlignment::Right, "ab@56,0|cd@76,0"},
      {"abcdefghijklmno", THTMLAlignment::Right, "...ijklmno@0,0"},
      {"abc", THTMLAlignment::Center, "abc@0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(Positions(Lay(c.caption, 100, false, c.alignment)), c.runs);
  }
}

TEST(HTMLLabelLayout, MeasuringWithoutWordWrapTakesTheWholeText) {
  const THTMLLayout layout = Lay("abcde<b>fghij</b>xyz", 60, false, THTMLAlignment::Left, true);
  // 50 for "abcde", 60 for the bold part and 30 for "xyz": the 60 passed in doesn't limit the
  // measured width, and nothing is cut.
  EXPECT_EQ(layout.rect.right, 140);
  EXPECT_EQ(layout.rect.bottom, 16);
  EXPECT_EQ(Describe(layout), "abcde|fghij*|xyz");
  EXPECT_EQ(Lay("", 60, false, THTMLAlignment::Left, true).rect.right, 0);
}

TEST(HTMLLabelLayout, CutLinkKeepsTheDrawnWidth) {
  const THTMLLayout layout = Lay("<a L>abcdefghijklmno</a>", 100);
  ASSERT_EQ(layout.links.size(), 1u);
  // The rectangle covers the seven letters and the dots, 100 wide, and not the 150 of the full
  // link text.
  EXPECT_EQ(layout.links[0].rects[0], (THTMLRect{0, 0, 100, 16}));
}

}  // namespace
