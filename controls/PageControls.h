#pragma once

// A tab widget whose page area is enlarged over the tab frame's border (3
// pixels at the top, 2 at the other sides), with a published colour.
// Main thread only.

#include <QTabWidget>

#include "foundation/gui/Colors.h"
#include "foundation/support/AdvRectangles.h"

class TQelPageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit TQelPageControl(QWidget* parent = nullptr);

  TColor Color() const;
  void SetColor(TColor value);
  // Whether the colour follows the parent's.
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool value);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void EnlargePages();
  bool parent_color_ = true;
};

// The page area of a tab control's `area`, enlarged by the control's rule.
TRect EnlargedPageArea(const TRect& area);
