#pragma once

// The task pad at the left of every dock: a scrollable column of groups,
// each with a shaded title that folds it, an optional markup description
// whose links raise OnLink, and link-like actions that run their OnClick.
// Layout and hit tests are in TaskPadLayouts.h. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QFont>

#include "controls/HTMLRegions.h"
#include "controls/HtmlRenderers.h"
#include "controls/QelActions.h"
#include "controls/QelItems.h"
#include "controls/QelControls.h"
#include "controls/TaskPadLayouts.h"
#include "foundation/gui/Colors.h"

class QPainter;
class QScrollBar;
class TQelImageList;
class TQtHtmlCanvas;

// A font with a text colour and a background.
struct TQelFont {
  QFont Font;
  TColor Color = clWindowText;
  TColor Background = clWindow;

  // From another TQelFont: everything, Background too.
  void Assign(const TQelFont& source) { *this = source; }
  // From a plain font: Background stays.
  void Assign(const QFont& source) { Font = source; }
};

class TQelTaskpad : public TQelControl {
  Q_OBJECT
 public:
  using TQelLinkClick =
      std::function<void(TQelTaskpad* sender, int32_t group, const std::string& link)>;

  explicit TQelTaskpad(QWidget* parent = nullptr);
  ~TQelTaskpad() override;

  TColor Color() const { return color_; }  // top of the background gradient
  void SetColor(TColor value);
  // Action images and the fold buttons (0 collapsed, 1 expanded); borrowed,
  // they must outlive the pad. Setting repaints.
  TQelImageList* Images() const { return images_; }
  void SetImages(TQelImageList* images);
  TQelImageList* Buttons() const { return buttons_; }
  void SetButtons(TQelImageList* buttons);
  TQelScrollStyle ScrollStyle() const { return scroll_style_; }
  void SetScrollStyle(TQelScrollStyle value);
  const TQelFont& Header() const { return header_; }
  void SetHeader(const TQelFont& value);
  const TQelFont& Body() const { return body_; }
  void SetBody(const TQelFont& value);
  // The two fonts as drawn: what they leave unset (a face given without a
  // size) taken from the pad's own font.
  QFont HeaderFont() const;
  QFont BodyFont() const;
  int32_t MarginInner() const { return margin_inner_; }
  void SetMarginInner(int32_t value);
  int32_t MarginOuter() const { return margin_outer_; }
  void SetMarginOuter(int32_t value);
  TColor LinkColor() const { return link_color_; }
  void SetLinkColor(TColor value);
  // Whether Header and Body follow the face of the pad's font.
  bool ParentFont = true;

  // The groups; owned. Change them through the reference, then update().
  TQelGroups& Groups() { return groups_; }
  void SetGroups(const TQelGroups& groups);

  TQelLinkClick OnLink;

  // OnLink (self, group, link) when assigned.
  virtual void DoLink(int32_t group, const std::string& link);

  // The current metrics and layout; descriptions measured.
  TTaskPadMetrics Metrics() const;
  TTaskPadHit HotHit() const { return hot_; }
  int32_t HotLink() const { return hot_link_; }
  int32_t Offset() const { return offset_; }
  QScrollBar* ScrollBar() const { return scroll_bar_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Measures the descriptions and updates the scroll bar.
  void Relayout();
  void PrepareRenderer();
  // Hit test at (x, y); answers whether anything hot changed and repaints
  // what did.
  void MouseAt(int32_t x, int32_t y);
  void Release(int32_t x, int32_t y);
  void ScrollTo(int32_t offset);
  void RepaintGroup(int32_t index);
  int32_t PaintGroup(QPainter& painter, const TTaskPadLayout& layout, int32_t index, int32_t top);
  int32_t PaintDescription(QPainter& painter, const TQelGroup& group, const TRect& area);
  void PaintActions(QPainter& painter, const TQelGroup& group, const TRect& box, bool hot);

  TQelGroups groups_;
  TColor color_ = clAppWorkSpace;
  TQelImageList* images_ = nullptr;
  TQelImageList* buttons_ = nullptr;
  TQelScrollStyle scroll_style_ = TQelScrollStyle::Normal;
  TQelFont header_;
  TQelFont body_;
  int32_t margin_inner_ = 4;
  int32_t margin_outer_ = 16;
  TColor link_color_ = clBlue;

  QScrollBar* scroll_bar_;  // child
  int32_t offset_ = 0;
  TTaskPadHit hot_;
  int32_t hot_link_ = -1;
  TTaskPadHit pressed_;
  int32_t pressed_link_ = -1;
  TRef<THTMLRegions> regions_;
  TRef<THtmlRenderer> renderer_;
  std::unique_ptr<TQtHtmlCanvas> canvas_;
  bool repainting_ = false;  // inside Relayout's scroll bar update
};
