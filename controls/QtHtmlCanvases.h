#pragma once

// The markup renderer's canvas on a QPainter: the four fonts and their
// metrics are made once per face and height and kept, texts are converted
// into a reused buffer, so measuring a cell allocates nothing of its own.
// Main thread only.

#include <cstdint>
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
  };
  void MakeFonts();
  const TFontSet& Current();
  // `text` into the reused buffer, one code point per UTF-8 character (a
  // stray byte as U+FFFD); offsets_[k] becomes the buffer length of the
  // first k characters.
  const QString& Convert(std::string_view text);

  QPainter* painter_ = nullptr;
  QPalette palette_;
  QFont base_;
  std::string face_;
  int32_t height_ = 0;
  std::vector<TFontSet> fonts_;  // by THtmlFont; empty until first needed
  THtmlFont selected_ = THtmlFont::Normal;
  QString buffer_;
  std::vector<int32_t> offsets_;
  QFont saved_font_;
  QPen saved_pen_;
};
