#pragma once

// The renderer of the cell markup: measures, wraps and draws markup into a
// rectangle in one pass over the text, switching fonts at tags, and records
// where each link was drawn. It keeps no tree.
//
// Its rules (not those of an HTML engine):
// - a tag is known by its first character, case-sensitively: "b" bold
//   (unless the tag starts "br/", the last two in any case), "i" italic,
//   "/b" and "/i" back to the font current before the last opening b or i
//   (one level is remembered), "a" a link, "br/" a line break; every other
//   tag only ends a link;
// - text between tags is decoded (&lt; &gt; &amp;);
// - a link covers the text up to the next tag of any kind; its region's Link
//   is the whole tag text ("a Import").
// Texts come from the view's owner as they are drawn: owners pass outside
// text through EncodeHTML, so that it can open no tag and no link.
// Main thread only; Qt-free (it draws on a THtmlCanvas).

#include <cstdint>
#include <string>
#include <string_view>

#include "controls/HTMLRegions.h"
#include "controls/HtmlCanvases.h"
#include "foundation/gui/Colors.h"
#include "foundation/objects/AdvObjects.h"
#include "foundation/support/AdvRectangles.h"

class THtmlRenderer : public TAdvObject {
  ADV_CLASS(THtmlRenderer, TAdvObject)

  THtmlRenderer();

  // Where text is measured and drawn; borrowed, set before Render.
  THtmlCanvas* Canvas = nullptr;
  bool Draw = true;               // false: measure only
  TPoint Mouse{-1, -1};           // a link under it is drawn hovered; (-1, -1) none
  std::string Text;               // the markup
  TRect Bounds;                   // the area to fill
  TRect Extent;                   // output: the area used
  bool MultiLine = true;          // wrap at blanks; false: one line with an ellipsis
  bool AutoMultiLine = true;      // decide MultiLine from the room left
  TColor TextColor = clWindowText;
  TColor LinkColor = 0xFF0000;
  std::string FontName;           // face of the four fonts
  int32_t FontHeight = 0;         // as THtmlCanvas::SetFonts takes it
  bool Truncated = false;         // output: a single-line run did not fit

  // The links drawn (or measured) by the last Render; owned.
  THTMLRegions* Regions() const { return regions_.get(); }

  // Measures and, when Draw is set, draws Text into Bounds; fills Extent,
  // Regions and Truncated. Never fails on markup.
  virtual void Render();

 protected:
  ~THtmlRenderer() override;

 private:
  struct TWalk;
  void RenderRun(TWalk& walk, std::string_view run);
  void HandleTag(TWalk& walk, std::string_view tag);
  // Splits a run that does not fit on the line into the part drawn there
  // and the rest (for the next line).
  void SplitRun(TWalk& walk, std::string_view run, int32_t fit, std::string_view& part,
                std::string_view& rest);
  void DrawRun(TWalk& walk, std::string_view text);
  void NewLine(TWalk& walk);

  TRef<THTMLRegions> regions_;
  std::string decoded_;  // the current run decoded; reused from call to call
};
