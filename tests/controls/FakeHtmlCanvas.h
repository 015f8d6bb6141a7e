#pragma once

// A canvas with fixed metrics for the renderer's tests: every character is
// 10 pixels wide in the normal and italic fonts, 12 in bold and the hovered
// link, and every line 16 high. Draws are written down as text.

#include <string>
#include <string_view>

#include "controls/HtmlCanvases.h"

class TFakeHtmlCanvas : public THtmlCanvas {
 public:
  static constexpr int32_t kHeight = 16;

  void SetFonts(std::string_view face, int32_t height) override {
    face_ = face;
    height_ = height;
    ++font_changes;
  }
  void SelectFont(THtmlFont font) override { font_ = font; }
  THtmlExtent TextExtent(std::string_view text) override {
    return {Utf8Length(text) * CharWidth(), kHeight};
  }
  THtmlExtent TextExtentFit(std::string_view text, int32_t max_width, int32_t& fit) override {
    const int32_t length = Utf8Length(text);
    fit = max_width < 0 ? 0 : std::min(length, max_width / CharWidth());
    return {length * CharWidth(), kHeight};
  }
  // "<font letter>[!]text@left,top,right,bottom" per draw, one a line; "!" for
  // a single line with an ellipsis; the colour when it is not the text colour.
  void DrawText(std::string_view text, const TRect& rect, TColor color, bool single_line) override {
    static constexpr char kFonts[] = {'n', 'b', 'i', 'h'};
    draws += kFonts[static_cast<int>(font_)];
    if (single_line) draws += '!';
    draws += std::string(text) + "@" + std::to_string(rect.left) + "," + std::to_string(rect.top) +
             "," + std::to_string(rect.right) + "," + std::to_string(rect.bottom);
    if (color != text_color) draws += " c" + std::to_string(color);
    draws += "\n";
  }
  void Begin() override { ++begun; }
  void End() override { ++ended; }

  TColor text_color = clWindowText;
  std::string draws;
  int font_changes = 0;
  int begun = 0;
  int ended = 0;

 private:
  int32_t CharWidth() const {
    return font_ == THtmlFont::Bold || font_ == THtmlFont::HoverLink ? 12 : 10;
  }

  std::string face_;
  int32_t height_ = 0;
  THtmlFont font_ = THtmlFont::Normal;
};
