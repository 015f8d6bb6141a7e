// The task pad's painting: the background gradient, then each visible group
// (shaded title, description, actions).

#include <QCursor>
#include <QPaintEvent>
#include <QPainter>

#include "controls/QelImageLists.h"
#include "controls/QtHtmlCanvases.h"
#include "controls/TaskPads.h"
#include "foundation/gui/Painters.h"
#include "foundation/gui/QtColors.h"
#include "foundation/gui/QtRects.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// Draws one line, centred vertically, and shortens text that is too wide with an ellipsis at its
// end, so it never runs past the box.
void DrawLine(QPainter& painter, const QFont& font, TColor color, const TRect& box,
              const std::string& text) {
  painter.setFont(font);
  painter.setPen(ToQColor(color));
  const QRect rect = ToQRect(box);
  const QString elided =
      painter.fontMetrics().elidedText(ToQString(text), Qt::ElideRight, rect.width());
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
}

}  // namespace

void TQelTaskpad::paintEvent(QPaintEvent*) {
  GuardQtCall("TQelTaskpad.Paint", [&] {
    // Each description adds its link regions during this paint. Without the clearing, those of
    // earlier scroll positions would pile up and answer clicks in the wrong places.
    regions_->Clear();
    // Has to come before the metrics and the first group are taken, since it settles the offset,
    // the heights and whether the bar shows.
    Relayout();
    QPainter painter(this);
    const TTaskPadMetrics metrics = Metrics();
    const TRect client = MakeRect(0, 0, metrics.client_width, metrics.client_height);
    PaintGradientV(painter, client, color_, DarkenColor(color_, 50, true));
    canvas_->SetPainter(&painter);
    const TTaskPadLayout layout(groups_, metrics);
    // Carries the top along instead of asking GroupTop for each group, with the same result:
    // margin 16 and offset 40 start at -24, a folded group of 28 ends at 4, and the next one
    // starts at 20.
    int32_t top = metrics.margin_outer - offset_;
    for (int32_t i = 0; i < groups_.Count(); ++i) {
      if (!groups_.GetItem(i)->Visible) continue;
      top = PaintGroup(painter, layout, i, top) + metrics.margin_outer;
    }
    // The painter dies with this block while the canvas lives on, so later measuring must not find
    // it there.
    canvas_->SetPainter(nullptr);
  });
}

int32_t TQelTaskpad::PaintGroup(QPainter& painter, const TTaskPadLayout& layout, int32_t index,
                                int32_t top) {
  TQelGroup& group = *groups_.GetItem(index);
  const int32_t mi = margin_inner_;
  const TRect title = layout.TitleBox(top);
  PaintShadedRect(painter, title, header_.Background);
  TRect text = MakeRect(title.left + 2 * mi, title.top + mi, title.right - mi, title.bottom - mi);
  if (buttons_) {
    // With the title's right edge at 184, inner margin 4 and a button 16 wide, the button starts
    // at 160 and the text ends at 156.
    const int32_t x = title.right - 2 * mi - buttons_->Width();
    const int32_t y = title.top + (RectHeight(title) - buttons_->Height()) / 2;
    buttons_->Draw(painter, x, y, group.Expanded ? 1 : 0, true);
    text.right -= buttons_->Width() + 2 * mi;
  }
  DrawLine(painter, HeaderFont(), header_.Color, text, group.Name);
  if (!group.Expanded) return title.bottom;

  int32_t bottom = title.bottom;
  if (!group.Description.empty()) {
    const TRect area = layout.DescriptionArea(title.bottom);
    // Stored again so that hit tests use the height just painted.
    group.DescriptionHeight = PaintDescription(painter, group, area);
    bottom += group.DescriptionHeight;
  }
  const int32_t visible = group.Actions.VisibleCount();
  // Adds up to the same height as GroupHeight. A group without visible actions still gets a strip
  // of two inner margins.
  const TRect box = MakeRect(title.left, bottom, title.right,
                             bottom + layout.LineHeight() * visible + 2 * mi);
  PaintActions(painter, group, box, index == hot_.group);
  return box.bottom;
}

int32_t TQelTaskpad::PaintDescription(QPainter& painter, const TQelGroup& group,
                                      const TRect& area) {
  const int32_t mi = margin_inner_;
  THtmlRenderer& renderer = *renderer_;
  // Measured before drawing because the background has to be filled first, and its height is known
  // only from the renderer's Extent.
  const int32_t height = MeasureDescription(renderer, group.Description, area, mi);
  // Widened by the margins DescriptionArea took off, so the background lines up with the title
  // box's sides and starts at its bottom.
  const TRect filled = MakeRect(area.left - 2 * mi, area.top - 2 * mi, area.right + 2 * mi,
                                renderer.Extent.bottom + mi);
  painter.fillRect(ToQRect(filled), ToQColor(body_.Background));
  const QPoint mouse = mapFromGlobal(QCursor::pos());
  // With the pointer outside the pad, the corner stands in for it. It lies in the outer margin,
  // away from the links.
  renderer.Mouse = rect().contains(mouse) ? TPoint{mouse.x(), mouse.y()} : TPoint{0, 0};
  renderer.Draw = true;
  renderer.Render();
  // One renderer serves all groups, so the regions are copied out before the next group uses it.
  regions_->AddCopies(*renderer.Regions());
  return height;
}

void TQelTaskpad::PaintActions(QPainter& painter, const TQelGroup& group, const TRect& box,
                               bool hot) {
  const int32_t mi = margin_inner_;
  const int32_t line = Metrics().line_height;
  painter.fillRect(ToQRect(box), ToQColor(body_.Background));
  int32_t top = box.top + mi;
  // A disabled pad (its dock is busy) shows every action disabled.
  const bool pad_enabled = isEnabled();
  for (int32_t i = 0; i < group.Actions.Count(); ++i) {
    const TQelAction& action = *group.Actions.GetItem(i);
    if (!action.Visible) continue;
    // The same line ActionLine computes for hit tests. Change the two together, or clicks will
    // miss the drawn actions.
    TRect text = MakeRect(box.left + 2 * mi, top, box.right - mi, top + line);
    QFont font = BodyFont();
    font.setUnderline(hot && hot_.action == i && action.Enabled && pad_enabled);
    TColor color = pad_enabled ? body_.Color : clGrayText;
    if (images_) {
      const int32_t y = top + (line - images_->Height()) / 2;
      images_->Draw(painter, text.left, y, action.Image,
                    pad_enabled && group.Enabled && action.Enabled);
      // With the box at 16, inner margin 4 and images 16 wide, the image starts at 24 and the name
      // at 44.
      text.left += images_->Width() + mi;
      if (!action.Enabled) color = clGrayText;
    }
    DrawLine(painter, font, color, text, action.Name);
    top += line;
  }
}
