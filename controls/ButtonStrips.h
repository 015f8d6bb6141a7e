#pragma once

// A stack of large buttons under a grip; a click on the grip folds it into a
// row of icons at the right (with the caption as a hint), and back. The
// geometry (ItemAt, NeededHeight, ItemRect) needs no display. Main thread
// only.

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "foundation/gui/Colors.h"
#include "foundation/support/AdvRectangles.h"

class QLabel;

struct TVorButtonStripItem {
  int32_t Value = 0;  // the image index
  std::string Caption;
};

// Answered by ItemAt left of a collapsed strip's icons.
inline constexpr int32_t kButtonStripNone = INT32_MAX;
inline constexpr int32_t kButtonStripGrip = 6;

class TVorButtonStrip : public QWidget {
  Q_OBJECT
 public:
  explicit TVorButtonStrip(QWidget* parent = nullptr);

  TVorButtonStripItem& AddItem(const std::string& caption, int32_t value);
  const TVorButtonStripItem& GetItem(int32_t index) const { return items_.at(index); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

  bool Collapsed() const { return collapsed_; }
  void SetCollapsed(bool collapsed);
  int32_t ButtonHeight() const { return button_height_; }
  void SetButtonHeight(int32_t height);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  // The icons, drawn by Value; none: captions only. Borrowed.
  void SetImages(const std::vector<QPixmap>* images);

  // -1 on the grip, kButtonStripNone left of a collapsed strip's icons,
  // else the index under the point (which may be past the last item).
  int32_t ItemAt(int32_t x, int32_t y) const;
  int32_t NeededHeight() const;
  // Sets the height to the needed one.
  void AdjustHeight();
  TRect ItemRect(int32_t index) const;

  std::function<void(QObject* sender, int32_t button)> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool IsItem(int32_t index) const { return index >= 0 && index < Count(); }
  void PaintGrip(QPainter& canvas);
  void PaintItem(QPainter& canvas, int32_t index);
  void SetHot(int32_t hot);
  void ShowHint(int32_t index);

  std::vector<TVorButtonStripItem> items_;
  const std::vector<QPixmap>* images_ = nullptr;
  TColor color_ = clBtnFace;
  int32_t button_height_ = 19;
  bool collapsed_ = false;
  int32_t pressed_ = -1;
  int32_t hot_ = -1;
  QLabel* hint_;
};
