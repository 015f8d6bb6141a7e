#pragma once

// The hint that shows a cut-off cell's whole text: one tool-tip window over
// a rectangle, made when shown and destroyed when hidden. Main thread only.

#include <memory>
#include <string>

#include <QFont>

#include "foundation/gui/Colors.h"
#include "foundation/objects/AdvObjects.h"
#include "foundation/support/AdvRectangles.h"

class QLabel;

class TQelHint : public TAdvObject {
  ADV_CLASS(TQelHint, TAdvObject)

  TQelHint();

  std::string Text;  // plain text, shown as it is
  TRect Rect;        // global (screen) coordinates of the window
  TColor Color = clInfoBk;
  TColor FontColor = clInfoText;
  QFont Font;

  bool Visible() const { return visible_; }
  // The window, while shown; borrowed.
  QLabel* Window() const { return window_.get(); }

  // Shows the window over Rect with Text; Visible becomes true.
  void Show();
  // Destroys the window; Visible becomes false.
  void Hide();
  // The rectangle (at 0, 0) the window needs for `text` within `max_width`
  // pixels, wrapping at blanks and line breaks.
  TRect CalcRect(int32_t max_width, const std::string& text) const;

 protected:
  ~TQelHint() override;

 private:
  std::unique_ptr<QLabel> window_;
  bool visible_ = false;
};
