#pragma once

// Where the task pad puts its groups, and what lies under a point. A group
// is a title box T + 2 * inner margin high; expanded, its description and an
// action box (one line L high per visible action, inner margins above and
// below) follow. Groups are separated, and framed, by the outer margin.
// Qt-free: descriptions are measured through a THtmlCanvas.

#include <cstdint>

#include "controls/QelActions.h"
#include "foundation/support/AdvRectangles.h"

class THtmlRenderer;

struct TTaskPadMetrics {
  int32_t title_height = 0;  // T
  int32_t line_height = 0;   // L
  int32_t margin_inner = 4;
  int32_t margin_outer = 16;
  int32_t client_width = 0;
  int32_t client_height = 0;
};

struct TTaskPadHit {
  int32_t title = -1;   // group whose title is under the point
  int32_t group = -1;   // group whose actions area is under the point
  int32_t action = -1;  // action of `group` whose line is under the point
};

struct TTaskPadScroll {
  bool visible = false;
  int32_t max = 0;  // range 0..max
  int32_t thumb = 0;
};

class TTaskPadLayout {
 public:
  // `groups` borrowed for the life of the layout.
  TTaskPadLayout(const TQelGroups& groups, const TTaskPadMetrics& metrics)
      : groups_(groups), m_(metrics) {}

  int32_t LineHeight() const { return m_.line_height; }
  int32_t GroupHeight(int32_t index) const;
  int32_t ContentHeight() const;
  // `offset` clamped to 0..content - client height.
  int32_t ClampOffset(int32_t offset) const;
  // The top of group `index` scrolled by `offset`.
  int32_t GroupTop(int32_t index, int32_t offset) const;
  // The title box of a group whose top is `top`.
  TRect TitleBox(int32_t top) const;
  // The line of the action that is the `visible_before`-th visible action
  // of group `index`, whose top is `top`.
  TRect ActionLine(int32_t index, int32_t top, int32_t visible_before) const;
  // The area a description is drawn into below a title box ending at
  // `title_bottom`; its bottom is open.
  TRect DescriptionArea(int32_t title_bottom) const;
  // The title or action under the point; nothing outside the outer
  // margins.
  TTaskPadHit HitTest(int32_t x, int32_t y, int32_t offset) const;
  // The flat scroll bar for the client height; `arrow_height` is the
  // system's scroll arrow height.
  TTaskPadScroll Scroll(int32_t arrow_height) const;

 private:
  // The description's share of an expanded group's height.
  int32_t DescriptionRoom(const TQelGroup& group) const;

  const TQelGroups& groups_;
  TTaskPadMetrics m_;
};

// Measures the description of every visible expanded group with
// `renderer` (its canvas and fonts set by the caller) and stores the height
// it takes, so hit tests are right before the first paint.
void MeasureDescriptions(TQelGroups& groups, const TTaskPadMetrics& metrics,
                         THtmlRenderer& renderer);
// The height a description takes: the text measured into `area`, plus
// twice the inner margin.
int32_t MeasureDescription(THtmlRenderer& renderer, const std::string& text, const TRect& area,
                           int32_t margin_inner);
