// The task pad's mouse handling: hot and pressed titles, actions and links.

#include <QMouseEvent>

#include "controls/TaskPads.h"
#include "foundation/widgets/QtGuards.h"

void TQelTaskpad::MouseAt(int32_t x, int32_t y) {
  // Brings heights and offset up to date first, so the hit test works on the layout the next paint
  // will use.
  Relayout();
  const TTaskPadLayout layout(groups_, Metrics());
  const TTaskPadHit hit = layout.HitTest(x, y, offset_);
  // Outside the margins the hot link is left as it was.
  const TTaskPadMetrics m = Metrics();
  const bool inside = x >= m.margin_outer && x < m.client_width - m.margin_outer;
  // The regions were collected by the last paint, so links are found where they were last drawn.
  const int32_t link = inside ? regions_->RegionAt(x, y) : hot_link_;
  const TTaskPadHit old = hot_;
  const int32_t old_link = hot_link_;
  hot_ = hit;
  hot_link_ = link;

  bool hand = hit.title >= 0 || link >= 0;
  // An action under the point has the last word: a disabled one shows the arrow.
  if (hit.action >= 0) hand = groups_.GetItem(hit.group)->Actions.GetItem(hit.action)->Enabled;
  setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);

  // Repaints as little as the change allows: the group left and the group entered, then the one
  // group whose hot action moved, and the whole pad for a title or link.
  if (old.group != hit.group) {
    RepaintGroup(old.group);
    RepaintGroup(hit.group);
  } else if (old.action != hit.action) {
    RepaintGroup(hit.group);
  } else if (old_link != link || old.title != hit.title) {
    update();
  }
}

void TQelTaskpad::RepaintGroup(int32_t index) {
  // Callers pass hot groups, which are -1 when the pointer is over none.
  if (!groups_.ValidIndex(index)) return;
  const TTaskPadLayout layout(groups_, Metrics());
  const int32_t top = layout.GroupTop(index, offset_);
  InvalidateArea(MakeRect(0, top, width(), top + layout.GroupHeight(index)));
}

void TQelTaskpad::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  GuardQtCall("TQelTaskpad.MouseMove", [&] { MouseAt(at.x(), at.y()); });
  TQelControl::mouseMoveEvent(event);
}

void TQelTaskpad::leaveEvent(QEvent* event) {
  // A point left of the outer margin hits nothing, which clears the hot title and action.
  GuardQtCall("TQelTaskpad.MouseLeave", [&] { MouseAt(-1, -1); });
  TQelControl::leaveEvent(event);
}

void TQelTaskpad::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  GuardQtCall("TQelTaskpad.MouseDown", [&] {
    MouseAt(at.x(), at.y());
    // Taken after MouseAt has refreshed the hot state. Release acts only if the pointer is still
    // on the same item, so dragging away cancels a click.
    pressed_ = hot_;
    pressed_link_ = hot_link_;
  });
  TQelControl::mousePressEvent(event);
}

void TQelTaskpad::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint at = event->position().toPoint();
    GuardQtCall("TQelTaskpad.MouseUp", [&] { Release(at.x(), at.y()); });
    // Forgotten only now, because Release compares against both.
    pressed_ = TTaskPadHit();
    pressed_link_ = -1;
    update();
  }
  TQelControl::mouseReleaseEvent(event);
}

void TQelTaskpad::Release(int32_t x, int32_t y) {
  MouseAt(x, y);
  if (hot_.title >= 0 && hot_.title == pressed_.title) {
    TQelGroup* group = groups_.GetItem(hot_.title);
    if (group->Enabled) {
      group->Expanded = !group->Expanded;
      // The new height may change the offset and the bar at once. The repaint follows from
      // mouseReleaseEvent.
      Relayout();
    }
    return;
  }
  if (hot_.action >= 0 && hot_.action == pressed_.action && hot_.group == pressed_.group) {
    TQelGroup* group = groups_.GetItem(hot_.group);
    TQelAction* action = group->Actions.GetItem(hot_.action);
    if (group->Enabled && action->Enabled) action->Click();
    return;
  }
  const int32_t link = regions_->RegionAt(x, y);
  if (link >= 0 && link == pressed_link_) {
    DoLink(-1, HTMLLinkIdentifier(regions_->GetRegion(link)->Link));
  }
}
