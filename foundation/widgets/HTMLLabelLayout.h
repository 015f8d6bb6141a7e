#pragma once

// Layout of the HTML label's caption: a pure function from the caption, a
// rectangle and a font-metrics interface to the runs of text to draw and the
// rectangles of the links among them. No Qt here, so it is tested headless.
//
// Markup (everything else is text):
//   <b> </b>  <i> </i>   bold and italic, nesting by depth
//   <a ID> </a>          a link whose identifier is the text after "a "
//   <br>                 a line break (only with word wrap)
//   &lt; &gt;            "<" and ">"; no other entity is replaced
// A "<" that starts no tag of the subset is drawn as text; a closing tag
// outside the subset loses only its "<" (x</u>y shows x/u>y). Captions built
// from outside data must pass that data through HTMLLabelEscape, or the data
// could open links.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text measurement in device pixels, for one base font.
class THTMLLabelMetrics {
 public:
  virtual ~THTMLLabelMetrics() = default;
  // Width of `text` (UTF-8) in the base font with the given emphasis.
  virtual int TextWidth(std::string_view text, bool bold, bool italic) const = 0;
  // Height of a line of text in that font.
  virtual int TextHeight(bool bold, bool italic) const = 0;
};

// Edges in pixels; right and bottom lie just outside.
struct THTMLRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const THTMLRect&, const THTMLRect&) = default;
};

// A link drawn by the layout: its identifier and the rectangle of every piece
// of its text (a link broken over lines has several).
struct TLinkEntry {
  std::string ID;
  std::vector<THTMLRect> rects;

  // True when the point lies strictly inside one of the rectangles.
  bool Contains(int x, int y) const;
};

// One piece of text drawn at (x, y), its top left corner.
struct THTMLRun {
  std::string text;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool bold = false;
  bool italic = false;
  bool in_link = false;
  std::string link_id;  // of the link being drawn, when in_link
};

enum class THTMLAlignment : uint8_t { Left, Right, Center };

struct THTMLLayoutOptions {
  bool word_wrap = false;
  // Only Right changes anything, and only without word wrap: the caption is
  // then moved so that it ends at the rectangle's right edge.
  THTMLAlignment alignment = THTMLAlignment::Left;
  // Measuring lays out without cutting: without word wrap the rectangle's
  // right edge becomes the end of the text; with word wrap a word wider than
  // a line widens the rectangle to its end.
  bool measuring = false;
};

struct THTMLLayout {
  std::vector<THTMLRun> runs;
  // The links in the order their closing tags came; a link whose closing tag
  // is missing is drawn as a link but not listed.
  std::vector<TLinkEntry> links;
  // The given rectangle with its bottom at the last line's top plus the line
  // height, and its right edge changed as the options say.
  THTMLRect rect;
};

// Lays out `caption` (UTF-8) in `rect`; without word wrap a run that does
// not fit is cut with "..." (unless measuring).
THTMLLayout LayoutHTMLCaption(std::string_view caption, const THTMLRect& rect,
                              const THTMLLabelMetrics& metrics, const THTMLLayoutOptions& options);

// The identifier of the first link containing the point, empty when none.
std::string LinkAtPoint(const std::vector<TLinkEntry>& links, int x, int y);

// Index of the first link whose identifier equals `id` ignoring ASCII case,
// -1 when none.
int IndexOfLinkID(const std::vector<TLinkEntry>& links, std::string_view id);

// Text from outside (a file, storage or feed name) made safe to put into a
// caption: every "<" becomes "&lt;" and every ">" "&gt;", so that it opens
// no tag and no link and shows as it is (a "&lt;" or "&gt;" already in it
// shows as "<" or ">").
// Inline, so that Qt-free code that builds captions (the news markup of
// the application core) uses it without linking the widgets.
inline std::string HTMLLabelEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}
