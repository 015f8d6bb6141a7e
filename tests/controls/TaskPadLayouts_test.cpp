/*
 * Checks the geometry of a task pad: group heights, scrolling, and which title or action lies
 * under a point. Most tests fill a TQelGroups, build a TTaskPadLayout from it with fixed metrics,
 * and compare the results with sums worked out by hand. Descriptions add a step: they have to be
 * measured through a renderer before the layout gives correct positions. The last test covers the
 * action list itself, with its lookup, copying and clicking.
 */
#include "controls/TaskPadLayouts.h"

#include <gtest/gtest.h>

#include "controls/HtmlRenderers.h"
#include "tests/controls/FakeHtmlCanvas.h"

namespace {

// T = 20, L = 16, inner margin 4, outer 16, a 200 x 300 client.
TTaskPadMetrics Metrics() {
  TTaskPadMetrics m;
  m.title_height = 20;
  m.line_height = 16;
  m.client_width = 200;
  m.client_height = 300;
  return m;
}

// Returns the new group, still held by the collection, so that a caller can fold or hide it or
// change its actions in the same statement.
TQelGroup* AddGroup(TQelGroups& groups, int actions, const char* description = "") {
  TQelGroup* group = groups.Add();
  group->Description = description;
  for (int i = 0; i < actions; ++i) group->Actions.Add()->Name = "a" + std::to_string(i);
  return group;
}

TEST(TaskPadLayouts, HeightsOfGroupsAndContent) {
  TQelGroups groups;
  const TTaskPadMetrics m = Metrics();
  EXPECT_EQ(TTaskPadLayout(groups, m).ContentHeight(), 0);
  EXPECT_FALSE(TTaskPadLayout(groups, m).Scroll(16).visible);
  AddGroup(groups, 3);
  TQelGroup* folded = AddGroup(groups, 5);
  folded->Expanded = false;
  AddGroup(groups, 2)->Visible = false;
  AddGroup(groups, 1)->Actions.GetItem(0)->Visible = false;
  const TTaskPadLayout layout(groups, m);
  // The title takes 20 plus a margin of 4 above and below, three action lines take 48, and the
  // body has two more margins of 4: 84 in all.
  EXPECT_EQ(layout.GroupHeight(0), 28 + 48 + 8);
  EXPECT_EQ(layout.GroupHeight(1), 28);  // folded: the title only
  EXPECT_EQ(layout.GroupHeight(2), 0);
  // Its only action is hidden, but the group is still open, so the body margins remain.
  EXPECT_EQ(layout.GroupHeight(3), 28 + 8);
  EXPECT_EQ(layout.ContentHeight(), 16 + (84 + 16) + (28 + 16) + (36 + 16));
  EXPECT_EQ(layout.GroupTop(1, 0), 16 + 84 + 16);
  EXPECT_EQ(layout.GroupTop(3, 10), 16 + 100 + 44 - 10);  // the hidden group takes no room
  EXPECT_EQ(layout.ClampOffset(500), 0);                  // all fits
}

TEST(TaskPadLayouts, ScrollBarWhenTheContentIsTaller) {
  TQelGroups groups;
  for (int i = 0; i < 4; ++i) AddGroup(groups, 4);
  const TTaskPadLayout layout(groups, Metrics());
  // Each group is 28 + 64 + 8 = 100 tall with a gap of 16 after it, so the content is 480, or 180
  // more than the client shows.
  ASSERT_EQ(layout.ContentHeight(), 16 + 4 * (100 + 16));
  const TTaskPadScroll scroll = layout.Scroll(16);
  EXPECT_TRUE(scroll.visible);
  EXPECT_EQ(scroll.max, 480 - 300);
  EXPECT_EQ(scroll.thumb, 168);  // (300 - 32) * 300 / 480 = 167.5, half to even
  EXPECT_EQ(layout.ClampOffset(-5), 0);
  EXPECT_EQ(layout.ClampOffset(1000), 180);
}

TEST(TaskPadLayouts, HitTestFindsTitlesAndActions) {
  TQelGroups groups;
  AddGroup(groups, 2);
  AddGroup(groups, 3)->Actions.GetItem(0)->Visible = false;
  const TTaskPadLayout layout(groups, Metrics());
  struct Case {
    int32_t x, y, title, group, action;
  };
  // Group 0: title 16..44, actions at 48 and 64, bottom 84; group 1 starts
  // at 100, its visible actions at 132 and 148.
  const Case cases[] = {
      {20, 16, 0, -1, -1},  {20, 43, 0, -1, -1},   {30, 50, -1, 0, 0},   {30, 64, -1, 0, 1},
      {22, 50, -1, 0, -1},  // left of the action lines
      {30, 81, -1, 0, -1},  // below the last action, inside the group
      {30, 90, -1, -1, -1}, {30, 100, 1, -1, -1}, {15, 20, -1, -1, -1}, {184, 20, -1, -1, -1},
      {30, 140, -1, 1, 1},  // the first visible action of group 1 is action 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // A title hit sets only title, and a hit in the body sets group, with action left at -1
    // between lines. Action indexes count hidden actions too. Edges are half-open: group 0 ends at
    // 84, so y = 81 is inside it and y = 90 is in the gap.
    const TTaskPadHit hit = layout.HitTest(c.x, c.y, 0);
    EXPECT_EQ(hit.title, c.title);
    EXPECT_EQ(hit.group, c.group);
    EXPECT_EQ(hit.action, c.action);
  }
}

TEST(TaskPadLayouts, DescriptionsAreMeasuredBeforeAnyPaint) {
  TQelGroups groups;
  // Two lines of 10-pixel characters in a 144-pixel wide area.
  AddGroup(groups, 2, "first line<br/>and a <a Go>link</a>");
  TFakeHtmlCanvas canvas;
  auto renderer = MakeRef<THtmlRenderer>();
  renderer->Canvas = &canvas;
  const TTaskPadMetrics m = Metrics();
  EXPECT_EQ(TTaskPadLayout(groups, m).HitTest(30, 50, 0).action, 0);  // unmeasured: wrong
  // This has to run before the layout is used. It stores a height of 40, which moves the first
  // action from 48 down to 88, so y = 50 now falls on the description.
  MeasureDescriptions(groups, m, *renderer);
  EXPECT_EQ(groups.GetItem(0)->DescriptionHeight, 2 * TFakeHtmlCanvas::kHeight + 8);
  const TTaskPadLayout layout(groups, m);
  EXPECT_EQ(layout.HitTest(30, 50, 0).action, -1);
  EXPECT_EQ(layout.HitTest(30, 48 + 40, 0).action, 0);
  EXPECT_EQ(layout.GroupHeight(0), 28 + 40 + 32 + 8);
}

TEST(TaskPadLayouts, ActionsAndGroupsCopyAndFind) {
  TQelActions actions;
  actions.Add()->Name = "Open";
  actions.Add()->Name = "open";
  actions.GetItem(0)->Visible = false;
  actions.GetItem(0)->Shortcut = 5;
  // Both names match when case is ignored, but the first is hidden, and the answer is the visible
  // one.
  EXPECT_EQ(actions.IndexOf("OPEN"), 1);
  EXPECT_EQ(actions.IndexOf("Close"), -1);
  EXPECT_EQ(actions.VisibleCount(), 1);
  TQelActions copy = actions;
  EXPECT_TRUE(copy.GetItem(0)->Visible);  // Visible and Shortcut are not copied
  EXPECT_EQ(copy.GetItem(0)->Shortcut, 0);
  int clicks = 0;
  TQelAction action;
  action.OnClick = [&](TQelAction*) { ++clicks; };
  action.Click();
  action.Enabled = false;
  // A disabled action swallows the click, so the count stays at one.
  action.Click();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
