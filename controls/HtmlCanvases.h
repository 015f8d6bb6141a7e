#pragma once

// What the markup renderer measures and draws on: four fonts of one face
// and height, text measured in UTF-8 characters, and text drawn into a
// rectangle. The Qt form (QtHtmlCanvases.h) paints with a QPainter; tests
// use a fake with fixed widths. Qt-free.

#include <cstdint>
#include <string_view>

#include "foundation/gui/Colors.h"
#include "foundation/support/AdvRectangles.h"

// The renderer's four fonts.
enum class THtmlFont : uint8_t { Normal, Bold, Italic, HoverLink };

struct THtmlExtent {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const THtmlExtent&, const THtmlExtent&) = default;
};

class THtmlCanvas {
 public:
  virtual ~THtmlCanvas() = default;

  // Around one Render: Begin remembers what the renderer changes on the
  // device (font, text colour), End restores it; End runs also on failure.
  virtual void Begin() {}
  virtual void End() {}

  // Makes the four fonts of the face and height current: normal, bold
  // (weight 700), italic, and the hovered link (weight 700, underlined). A
  // negative height is the character height in pixels, a positive one the
  // cell height; 0 keeps the canvas's default size. The canvas keeps the
  // fonts and their metrics until the face or height changes, so calling
  // this for every cell costs nothing.
  virtual void SetFonts(std::string_view face, int32_t height) = 0;
  virtual void SelectFont(THtmlFont font) = 0;

  // The size of `text` (UTF-8, one line, no prefix processing) in the
  // selected font.
  virtual THtmlExtent TextExtent(std::string_view text) = 0;
  // In `fit` the number of characters (not bytes) from the start of `text`
  // whose width is at most `max_width`; answers the height of the text and,
  // when all of it fits, its width (otherwise a width above `max_width`, so
  // that a long text need not be measured to its end).
  virtual THtmlExtent TextExtentFit(std::string_view text, int32_t max_width, int32_t& fit) = 0;

  // Draws `text` into `rect` in the selected font and `color` (resolved
  // here), on a transparent background, clipped to the rectangle. With
  // `single_line` the text stays on one line and ends with an ellipsis when
  // it does not fit.
  virtual void DrawText(std::string_view text, const TRect& rect, TColor color,
                        bool single_line) = 0;
};

// The byte length of the UTF-8 sequence that starts `text` (1 for a byte
// that starts no valid sequence; 0 for an empty text).
std::size_t Utf8SequenceLength(std::string_view text);
// Characters (UTF-8 sequences) in `text`; a byte that starts no valid
// sequence counts as one character.
int32_t Utf8Length(std::string_view text);
// The byte length of the first `characters` characters of `text` (all of it
// when it has fewer); never ends inside a sequence.
std::size_t Utf8Prefix(std::string_view text, int32_t characters);
