/*
 * Lays the tab widget's page stack slightly over the tab frame and gives the control its own
 * background colour. Resizing, showing, layout requests and style changes run the base class first
 * and EnlargePages afterwards, because the base handling can put the pages back at their normal
 * size. The colour is kept in the palette, and setting one ends following the parent's.
 */
#include "controls/PageControls.h"

#include <QEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

#include "foundation/gui/QtColors.h"
#include "foundation/gui/QtRects.h"

TRect EnlargedPageArea(const TRect& area) {
  return MakeRect(area.left - 2, area.top - 3, area.right + 2, area.bottom + 2);
}

TQelPageControl::TQelPageControl(QWidget* parent) : QTabWidget(parent) {}

TColor TQelPageControl::Color() const { return FromQColor(palette().color(QPalette::Window)); }

void TQelPageControl::SetColor(TColor value) {
  QPalette colors = palette();
  colors.setColor(QPalette::Window, ToQColor(value));
  setPalette(colors);
  setAutoFillBackground(true);
  parent_color_ = false;
}

void TQelPageControl::SetParentColor(bool value) {
  parent_color_ = value;
  if (value) {
    // A default QPalette sets no roles, so the colours are inherited again. Passing false leaves
    // the current palette alone.
    setPalette(QPalette());
    setAutoFillBackground(false);
  }
}

void TQelPageControl::resizeEvent(QResizeEvent* event) {
  QTabWidget::resizeEvent(event);
  EnlargePages();
}

void TQelPageControl::showEvent(QShowEvent* event) {
  QTabWidget::showEvent(event);
  EnlargePages();
}

bool TQelPageControl::event(QEvent* event) {
  const bool result = QTabWidget::event(event);
  // The tab widget lays its pages out again on these; enlarge after it.
  if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange) {
    EnlargePages();
  }
  return result;
}

void TQelPageControl::EnlargePages() {
  auto* pages = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
  if (!pages) return;
  const TRect area = FromQRect(pages->geometry());
  // Only once per layout: the tab widget's own rectangle is the base.
  QStyleOptionTabWidgetFrame option;
  initStyleOption(&option);
  const TRect base = FromQRect(style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this));
  // The target comes from the style's rectangle, not the current geometry, so repeated calls
  // cannot grow the pages: a base of (2, 25, 298, 198) gives (0, 22, 300, 200) each time.
  if (area == EnlargedPageArea(base)) return;
  pages->setGeometry(ToQRect(EnlargedPageArea(base)));
}
