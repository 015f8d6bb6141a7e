/*
 * Computes the task pad's geometry from the groups and a copy of the metrics. GroupHeight is the
 * base: ContentHeight and GroupTop add it up, and HitTest walks the groups with both. Nothing is
 * cached, so a folded group or a new description height counts from the next call on. Expanded
 * heights rely on DescriptionHeight, which MeasureDescriptions has to store first.
 */
#include "controls/TaskPadLayouts.h"

#include <algorithm>
#include <cmath>

#include "controls/HtmlRenderers.h"

namespace {

// A description is measured to its full length, not cut at the pad's
// bottom: a group's height must not change as it scrolls into view.
constexpr int32_t kUnbounded = 1 << 24;

}  // namespace

int32_t TTaskPadLayout::DescriptionRoom(const TQelGroup& group) const {
  return group.Description.empty() ? 0 : group.DescriptionHeight;
}

int32_t TTaskPadLayout::GroupHeight(int32_t index) const {
  const TQelGroup& group = *groups_.GetItem(index);
  if (!group.Visible) return 0;
  int32_t height = m_.title_height + 2 * m_.margin_inner;
  if (group.Expanded) {
    height += DescriptionRoom(group) + m_.line_height * group.Actions.VisibleCount() +
              2 * m_.margin_inner;
  }
  return height;
}

int32_t TTaskPadLayout::ContentHeight() const {
  if (groups_.Count() == 0) return 0;
  int32_t height = m_.margin_outer;
  for (int32_t i = 0; i < groups_.Count(); ++i) {
    if (groups_.GetItem(i)->Visible) height += GroupHeight(i) + m_.margin_outer;
  }
  return height;
}

int32_t TTaskPadLayout::ClampOffset(int32_t offset) const {
  // Content shorter than the client area makes the inner result negative, and the outer max turns
  // that into 0: content 300 in a client of 400 gives -100, then 0.
  return std::max(0, std::min(offset, ContentHeight() - m_.client_height));
}

int32_t TTaskPadLayout::GroupTop(int32_t index, int32_t offset) const {
  int32_t top = m_.margin_outer - offset;
  for (int32_t i = 0; i < index; ++i) {
    if (groups_.GetItem(i)->Visible) top += GroupHeight(i) + m_.margin_outer;
  }
  return top;
}

TRect TTaskPadLayout::TitleBox(int32_t top) const {
  return MakeRect(m_.margin_outer, top, m_.client_width - m_.margin_outer,
                  top + m_.title_height + 2 * m_.margin_inner);
}

TRect TTaskPadLayout::ActionLine(int32_t index, int32_t top, int32_t visible_before) const {
  // Two of the three inner margins belong to the title box, the third is the space above the first
  // action.
  const int32_t line_top = top + m_.title_height + 3 * m_.margin_inner +
                           DescriptionRoom(*groups_.GetItem(index)) +
                           m_.line_height * visible_before;
  return MakeRect(2 * m_.margin_inner + m_.margin_outer, line_top,
                  m_.client_width - m_.margin_outer - m_.margin_inner, line_top + m_.line_height);
}

TRect TTaskPadLayout::DescriptionArea(int32_t title_bottom) const {
  return MakeRect(m_.margin_outer + 2 * m_.margin_inner, title_bottom + 2 * m_.margin_inner,
                  m_.client_width - m_.margin_outer - 2 * m_.margin_inner,
                  kUnbounded);
}

TTaskPadHit TTaskPadLayout::HitTest(int32_t x, int32_t y, int32_t offset) const {
  TTaskPadHit hit;
  if (x < m_.margin_outer || x >= m_.client_width - m_.margin_outer) return hit;
  const TPoint point{x, y};
  for (int32_t i = 0; i < groups_.Count(); ++i) {
    const TQelGroup& group = *groups_.GetItem(i);
    if (!group.Visible) continue;
    const int32_t top = GroupTop(i, offset);
    const int32_t title_bottom = top + m_.title_height + 2 * m_.margin_inner;
    // Both ranges leave out their lower edge, so a y equal to title_bottom belongs to the body and
    // never to both.
    if (y >= top && y < title_bottom) {
      hit.title = i;
      return hit;
    }
    if (y >= title_bottom && y < top + GroupHeight(i)) {
      hit.group = i;
      int32_t before = 0;
      for (int32_t a = 0; a < group.Actions.Count(); ++a) {
        if (!group.Actions.GetItem(a)->Visible) continue;
        // Hidden actions take no line, so `before` counts drawn lines while `a` stays the real
        // index: with action 0 hidden, a hit on the first line answers action 1.
        if (PointInRect(point, ActionLine(i, top, before++))) {
          hit.action = a;
          break;
        }
      }
      return hit;
    }
  }
  return hit;
}

TTaskPadScroll TTaskPadLayout::Scroll(int32_t arrow_height) const {
  TTaskPadScroll scroll;
  const int32_t content = ContentHeight();
  scroll.visible = m_.client_height < content;
  if (!scroll.visible) return scroll;
  scroll.max = content - m_.client_height;
  const double track = static_cast<double>(m_.client_height - 2 * arrow_height);
  // Client 400, content 800 and arrows of 17 give a track of 366 and a thumb of 183. Very long
  // content stops at 6.
  scroll.thumb = std::max<int32_t>(
      6, static_cast<int32_t>(std::nearbyint(track * m_.client_height / content)));
  return scroll;
}

int32_t MeasureDescription(THtmlRenderer& renderer, const std::string& text, const TRect& area,
                           int32_t margin_inner) {
  // Only measures. Text, Bounds and Extent stay set in the renderer, which PaintDescription uses
  // to draw the same text right afterwards.
  renderer.Draw = false;
  renderer.Text = text;
  renderer.Bounds = area;
  renderer.Render();
  return RectHeight(renderer.Extent) + 2 * margin_inner;
}

void MeasureDescriptions(TQelGroups& groups, const TTaskPadMetrics& metrics,
                         THtmlRenderer& renderer) {
  const TTaskPadLayout layout(groups, metrics);
  // Runs from the top down, because GroupTop adds up the stored heights of the groups above.
  for (int32_t i = 0; i < groups.Count(); ++i) {
    TQelGroup& group = *groups.GetItem(i);
    if (!group.Visible || !group.Expanded || group.Description.empty()) continue;
    const int32_t title_bottom = layout.GroupTop(i, 0) + metrics.title_height +
                                 2 * metrics.margin_inner;
    group.DescriptionHeight = MeasureDescription(
        renderer, group.Description, layout.DescriptionArea(title_bottom), metrics.margin_inner);
  }
}
