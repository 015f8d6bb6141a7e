#pragma once

// The markup renderer's canvas on a QPainter: the four fonts and their
// metrics are made once per face and height and kept. Text is measured as
// the sum of its characters' advances (kerning is off in the fonts, so the
// drawn text agrees), from a per-font table of the first 256 code points, so
// measuring a cell allocates nothing and shapes nothing. Main thread only.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <string>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QPen>
#include <QString>

#include "controls/HtmlCanvases.h"

class QPainter;

class TQtHtmlCanvas final : public THtmlCanvas {
 public:
  // `base` gives the face and size used while SetFonts names none.
  explicit TQtHtmlCanvas(const QFont& base = QFont());

  // The painter drawn on; none measures only. Borrowed: set it for one
  // paint and clear it afterwards. The painter's font and pen are changed
  // by DrawText and restored by EndPaint.
  void SetPainter(QPainter* painter) { painter_ = painter; }
  // The palette that system colours are resolved against.
  void SetPalette(const QPalette& palette) { palette_ = palette; }
  // The face and size used when SetFonts gets no face or height 0.
  void SetBaseFont(const QFont& base);

  void SetFonts(std::string_view face, int32_t height) override;
  void SelectFont(THtmlFont font) override;
  THtmlExtent TextExtent(std::string_view text) override;
  THtmlExtent TextExtentFit(std::string_view text, int32_t max_width, int32_t& fit) override;
  void DrawText(std::string_view text, const TRect& rect, TColor color, bool single_line) override;
  // Keep and restore the painter's font and pen.
  void Begin() override;
  void End() override;

 private:
  struct TFontSet {
    QFont font;
    QFontMetrics metrics;
    std::array<int32_t, 256> latin1{};  // advances; -1 until first asked
    std::unordered_map<char32_t, int32_t> others;
  };
  // The advance of one character of `font`.
  static int32_t Advance(TFontSet& font, char32_t code);
  void MakeFonts();
  TFontSet& Current();
  // `text` into the reused buffer, one code point per UTF-8 character (a
  // stray byte as U+FFFD).
  const QString& Convert(std::string_view text);

  QPainter* painter_ = nullptr;
  QPalette palette_;
  QFont base_;
  std::string face_;
  int32_t height_ = 0;
  std::vector<TFontSet> fonts_;  // by THtmlFont; empty until first needed
  THtmlFont selected_ = THtmlFont::Normal;
  QString buffer_;
  QFont saved_font_;
  QPen saved_pen_;
};
