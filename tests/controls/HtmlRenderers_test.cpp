/*
 * Renders small markup texts onto a fake canvas and compares the draws it recorded, one line of
 * text for each. A line holds the font letter, a "!" if the run was cut, the text, its rectangle,
 * and for links "c" with the colour. In these tests a line is 16 high, and a character is 10 wide
 * in the normal and italic fonts and 12 in bold. The renderer works from the fields set before
 * Render and leaves its results in Extent, Truncated and Regions.
 */
#include "controls/HtmlRenderers.h"

#include <gtest/gtest.h>

#include "controls/QelViewRenderers.h"
#include "tests/controls/FakeHtmlCanvas.h"

namespace {

class HtmlRendererTest : public testing::Test {
 protected:
  HtmlRendererTest() {
    renderer_->Canvas = &canvas_;
    renderer_->LinkColor = clBlue;
  }

  // Renders `text` into `bounds` and answers the draws.
  std::string Render(std::string_view text, const TRect& bounds) {
    // The canvas only appends, so the draws of an earlier call would otherwise lead the answer.
    canvas_.draws.clear();
    renderer_->Text = text;
    renderer_->Bounds = bounds;
    renderer_->Render();
    return canvas_.draws;
  }

  // Declared before the renderer, which holds a plain pointer to it: members are destroyed in
  // reverse order, so the canvas outlives the renderer.
  TFakeHtmlCanvas canvas_;
  TRef<THtmlRenderer> renderer_ = MakeRef<THtmlRenderer>();
};

TEST_F(HtmlRendererTest, FontsSwitchAtTags) {
  struct Case {
    const char* text;
    const char* draws;
  };
  // Widths add up from run to run. In the first row "a " takes 2 * 10 = 20, "bold" 4 * 12 = 48 up
  // to 68, and " word" 5 * 10 = 50 up to 118. Entities are decoded once, so "&amp;amp;" is drawn
  // as "&amp;". Blanks at the start of the text are dropped but kept after a tag, the tag "u"
  // changes no font, and a tag cut by the end draws nothing.
  const Case cases[] = {
      {"a <b>bold</b> word", "na @0,0,20,16\nbbold@20,0,68,16\nn word@68,0,118,16\n"},
      // One level of memory: after </i> bold again, and still after </b>.
      {"<b>x<i>y</i>z</b>w", "bx@0,0,12,16\niy@12,0,22,16\nbz@22,0,34,16\nbw@34,0,46,16\n"},
      // Known by the first character, case-sensitively.
      {"<B>x</B><br />y<bold>z", "nx@0,0,10,16\nby@10,0,22,16\nbz@22,0,34,16\n"},
      {"&lt;a&gt; &amp;amp;", "n<a> &amp;@0,0,90,16\n"},
      {"  lead<u> x", "nlead@0,0,40,16\nn x@40,0,60,16\n"},
      {"cut <b", "ncut @0,0,40,16\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Render(c.text, MakeRect(0, 0, 400, 100)), c.draws);
  }
}

TEST_F(HtmlRendererTest, LinksMakeRegionsAndHover) {
  EXPECT_EQ(Render("<a Edit>change</a> now", MakeRect(0, 0, 400, 100)),
            "nchange@0,0,60,16 c" + std::to_string(clBlue) + "\nn now@60,0,100,16\n");
  ASSERT_EQ(renderer_->Regions()->Count(), 1);
  EXPECT_EQ(renderer_->Regions()->GetRegion(0)->Link, "a Edit");
  // The region covers just the six characters of the link, not the text behind it.
  EXPECT_EQ(renderer_->Regions()->GetRegion(0)->Rect, MakeRect(0, 0, 60, 16));

  // A tag inside the link ends it; the hovered run takes the hover font.
  renderer_->Mouse = TPoint{5, 5};
  // The mouse at 5,5 lies in the link's run from 0 to 24. The "x" after the link is bold again and
  // has no link colour.
  EXPECT_EQ(Render("<b><a Import>Im</a>x</b>", MakeRect(0, 0, 400, 100)),
            "hIm@0,0,24,16 c" + std::to_string(clBlue) + "\nbx@24,0,36,16\n");
  // Still one: the region of the render before is gone.
  EXPECT_EQ(renderer_->Regions()->Count(), 1);

  // Measuring alone still records the regions, and draws nothing.
  renderer_->Draw = false;
  EXPECT_EQ(Render("x <a One>one</a> <a Two>two</a>", MakeRect(0, 0, 400, 100)), "");
  ASSERT_EQ(renderer_->Regions()->Count(), 2);
  // "x " ends at 20, "one" at 50 and the blank at 60, so "two" covers 60 to 90.
  EXPECT_EQ(renderer_->Regions()->GetRegion(1)->Rect, MakeRect(60, 0, 90, 16));
}

TEST_F(HtmlRendererTest, WrapsAtBlanks) {
  struct Case {
    const char* text;
    int32_t width;
    const char* draws;
    TRect extent;
  };
  // The blank at a break is dropped. At width 75 "aaa bbb" takes 70 and " ccc" would end at 110,
  // so "ccc" starts the next line at y 16. At width 45 already "aaa bbb" is too wide, and each
  // word gets its own line.
  const Case cases[] = {
      {"aaa bbb ccc", 75, "naaa bbb@0,0,70,16\nnccc@0,16,30,32\n", MakeRect(0, 0, 70, 32)},
      {"aaa bbb ccc", 45, "naaa@0,0,30,16\nnbbb@0,16,30,32\nnccc@0,32,30,48\n", MakeRect(0, 0, 30, 48)},
      {"aa bbbbbbb", 45, "naa@0,0,20,16\nnbbbbbbb@0,16,45,32\n", MakeRect(0, 0, 45, 32)},
      // A word wider than an empty line is drawn cut; after text it moves on.
      {"bbbbbbbbbb", 45, "nbbbbbbbbbb@0,0,45,16\n", MakeRect(0, 0, 45, 16)},
      {"x<b>bbbbbbbbbb", 45, "nx@0,0,10,16\nbbbbbbbbbbb@0,16,45,32\n", MakeRect(0, 0, 45, 32)},
      // Characters, not bytes: four two-byte letters fit in 45 pixels.
      {"\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9", 45,
       "n\xC3\xA9\xC3\xA9\xC3\xA9@0,0,30,16\nn\xC3\xA9\xC3\xA9@0,16,20,32\n", MakeRect(0, 0, 30, 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Render(c.text, MakeRect(0, 0, c.width, 200)), c.draws);
    EXPECT_EQ(renderer_->Extent, c.extent);
    // Stays false even for a word cut at the right edge; only the cut with an ellipsis sets it.
    EXPECT_FALSE(renderer_->Truncated);
  }
}

TEST_F(HtmlRendererTest, OneLineCellIsCutWithAnEllipsis) {
  // The text needs 16 * 10 = 160 pixels and has 50, and a second line of 16 does not fit into a
  // height of 20.
  EXPECT_EQ(Render("a long text here", MakeRect(0, 0, 50, 20)), "n!a long text here@0,0,50,16\n");
  EXPECT_TRUE(renderer_->Truncated);
  EXPECT_FALSE(renderer_->MultiLine);
  EXPECT_EQ(renderer_->Extent, MakeRect(0, 0, 50, 16));
  // The walk stops at the cut: nothing after it is drawn.
  EXPECT_EQ(Render("a long text<b> more", MakeRect(0, 0, 50, 20)), "n!a long text@0,0,50,16\n");
}

TEST_F(HtmlRendererTest, LineBreakNeedsRoomForTwoMoreLines) {
  // The first line ends at 16, and two more would end at 48, inside the 49 given here. A height of
  // 32 would hold both lines exactly, yet the text is cut after the first.
  EXPECT_EQ(Render("line1<br/>line2", MakeRect(10, 0, 200, 49)),
            "nline1@10,0,60,16\nnline2@10,16,60,32\n");
  EXPECT_EQ(renderer_->Extent, MakeRect(10, 0, 60, 32));
  EXPECT_EQ(Render("line1<br/>line2", MakeRect(10, 0, 200, 32)), "n!line1@10,0,60,16\n");
  EXPECT_EQ(renderer_->Extent, MakeRect(10, 0, 60, 16));
}

TEST_F(HtmlRendererTest, NothingForEmptyTextOrBounds) {
  // Put there by hand to show that a render without text still empties the list.
  renderer_->Regions()->AddRegion("a old", MakeRect(0, 0, 1, 1));
  EXPECT_EQ(Render("", MakeRect(5, 6, 100, 100)), "");
  // With nothing drawn the extent shrinks to the top left corner of the bounds.
  EXPECT_EQ(renderer_->Extent, MakeRect(5, 6, 5, 6));
  EXPECT_EQ(renderer_->Regions()->Count(), 0);
  EXPECT_EQ(Render("text", MakeRect(5, 6, 5, 100)), "");
  // Each begin on the canvas has its end, also when there was nothing to draw.
  EXPECT_EQ(canvas_.begun, canvas_.ended);
}

TEST(QelViewRenderers, AlignsAfterMeasuring) {
  TFakeHtmlCanvas canvas;
  auto renderer = MakeRef<TQelViewRenderer>();
  renderer->Canvas = &canvas;
  renderer->Text = "abc";
  struct Case {
    TQelHAlign h;
    TQelVAlign v;
    const char* draws;
  };
  // "abc" is 30 by 16 in a box of 101 by 101. Right and bottom give 101 - 30 = 71 and 101 - 16 =
  // 85; centred, 71 / 2 and 85 / 2 are rounded down to 35 and 42.
  const Case cases[] = {
      {TQelHAlign::Left, TQelVAlign::Top, "nabc@0,0,30,16\n"},
      {TQelHAlign::Right, TQelVAlign::Bottom, "nabc@71,85,101,101\n"},
      {TQelHAlign::Center, TQelVAlign::Center, "nabc@35,42,65,58\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QelHAlignName(c.h));
    canvas.draws.clear();
    renderer->Bounds = MakeRect(0, 0, 101, 101);
    renderer->HAlign = c.h;
    renderer->VAlign = c.v;
    renderer->Render();
    EXPECT_EQ(canvas.draws, c.draws);
    // Render leaves Draw as the caller set it, true here and false below.
    EXPECT_TRUE(renderer->Draw);
  }
  canvas.draws.clear();
  renderer->Draw = false;
  renderer->Render();
  EXPECT_EQ(canvas.draws, "");
  EXPECT_FALSE(renderer->Draw);
}

}  // namespace

namespace {

TEST(HtmlCanvases, CountsUtf8Characters) {
  struct Case {
    std::string_view text;
    int32_t length;
    std::size_t first_two;  // bytes of the first two characters
  };
  const Case cases[] = {
      {"abc", 3, 2},
      {"\xC3\xA9\xE2\x82\xAC!", 3, 5},
      {"\xF0\x9F\x98\x80x", 2, 5},
      {"\xE2\x82", 2, 2},      // a cut sequence: each byte alone
      {"\xFF\xC3\xA9", 2, 3},  // a stray byte counts as one
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(Utf8Length(c.text), c.length);
    // A text shorter than two characters gives its whole length, 0 for the empty one.
    EXPECT_EQ(Utf8Prefix(c.text, 2), c.first_two);
  }
}

}  // namespace

namespace {

// Markup made of the characters that matter to the parser and the renderer,
// in every mix: nothing stalls, nothing leaves the bounds sideways.
TEST(HtmlRenderers, ArbitraryMarkupEndsInsideTheBounds) {
  // Picked byte by byte, so the two bytes of the last letter also turn up alone or in the wrong
  // order.
  static constexpr std::string_view kAlphabet = "<>/biaRr &lt;gt;amp x\xC3\xA9\x01";
  TFakeHtmlCanvas canvas;
  auto renderer = MakeRef<THtmlRenderer>();
  renderer->Canvas = &canvas;
  // A fixed seed gives the same 3000 texts in each run, so a failure can be repeated.
  uint32_t seed = 12345;
  // Unsigned arithmetic wraps without undefined behaviour; the shift keeps the upper bits, as the
  // low bits of such a generator repeat quickly.
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const uint32_t length = next() % 48;
    for (uint32_t i = 0; i < length; ++i) text += kAlphabet[next() % kAlphabet.size()];
    SCOPED_TRACE(testing::PrintToString(text));
    renderer->Text = text;
    // Widths run from 0 to 89 and heights from 0 to 69, so empty bounds occur too.
    renderer->Bounds = MakeRect(5, 5, 5 + static_cast<int32_t>(next() % 90), 5 + static_cast<int32_t>(next() % 70));
    renderer->AutoMultiLine = next() % 4 != 0;
    renderer->MultiLine = true;
    renderer->Render();
    EXPECT_LE(renderer->Extent.right, std::max(renderer->Bounds.right, renderer->Bounds.left));
    for (int32_t r = 0; r < renderer->Regions()->Count(); ++r) {
      const TRect& region = renderer->Regions()->GetRegion(r)->Rect;
      EXPECT_TRUE(IsRectEmpty(region) || (region.left >= renderer->Bounds.left &&
                                          region.right <= renderer->Bounds.right));
    }
  }
}

}  // namespace
