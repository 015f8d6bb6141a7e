/*
 * Drives a chart control with simulated mouse input and checks the clicks, hovers and repaints
 * that follow. The fixture shows a chart with three bars and finds points on them by hit testing,
 * so the tests need no fixed bar positions. Callbacks collect the reported points, and events are
 * processed before paints are counted, because Qt delivers them later.
 */
#include "controls/QelCharts.h"

#include <QScrollArea>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

#include "reports/charts/GraphicBarCharts.h"

namespace {

// A chart control of vertical columns 100, 400, 200 in a 520 by 400 parent.
struct ChartFixture {
  ChartFixture() {
    parent.resize(520, 400);
    // Owned by the parent widget, which deletes it.
    chart = new TQelChart(&parent);
    chart->SetChartType(TQelChartType::qctVBar);
    auto series = MakeRef<TAdvChartSeries>();
    for (double value : {100.0, 400.0, 200.0}) series->Add("item", clNone, value);
    chart->Chart()->AddSeries(series);
    chart->resize(520, 400);
    parent.show();
    // Hit tests and paint counts need a window that is really on screen and laid out.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QCoreApplication::processEvents();
  }
  // A point on the bar of `index` (found by hit testing the chart).
  QPoint OnBar(int32_t index) const {
    // Goes up from the bottom, where even the shortest bar is met. Each row is scanned from the
    // left, so the first hit is at the bar's left side, and 4 pixels more move the point off its
    // edge.
    for (int y = 399; y > 0; y -= 5) {
      for (int x = 0; x < 520; ++x) {
        int32_t series = -1, point = -1;
        chart->Chart()->HitTest(x, y, series, point);
        if (point == index) return {x + 4, y};
      }
    }
    // Not found; a caller that relies on the point has to check for it.
    return {-1, -1};
  }
  QWidget parent;
  TQelChart* chart;
};

TEST(QelCharts, SameTypeKeepsTheChart) {
  TQelChart chart;
  EXPECT_EQ(chart.Chart(), nullptr);
  chart.SetChartType(TQelChartType::qctPie);
  TGraphicChart* pie = chart.Chart();
  chart.SetChartType(TQelChartType::qctPie);
  // The same pointer: setting the type it already has does not build a new chart, so its series
  // would stay.
  EXPECT_EQ(chart.Chart(), pie);
  chart.SetChartType(TQelChartType::qctLine);
  EXPECT_NE(chart.Chart(), pie);
  // Tells Qt not to fill the background first, so painting has to cover the whole widget.
  EXPECT_TRUE(chart.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(QelCharts, ClicksOnlyWhenPressAndReleaseHitTheSamePoint) {
  ChartFixture fixture;
  std::vector<TSeriesPoint> clicks;
  fixture.chart->OnClick = [&clicks](TQelChart&, Qt::MouseButton, TSeriesPoint point) {
    clicks.push_back(point);
  };
  QPoint first = fixture.OnBar(0);
  QPoint second = fixture.OnBar(1);
  ASSERT_GE(first.x(), 0);
  ASSERT_GE(second.x(), 0);
  QTest::mousePress(fixture.chart, Qt::LeftButton, {}, first);
  QTest::mouseRelease(fixture.chart, Qt::LeftButton, {}, second);
  EXPECT_TRUE(clicks.empty());
  // Press and release agree here as well, but on no point, and that is no click.
  QTest::mousePress(fixture.chart, Qt::LeftButton, {}, {2, 2});
  QTest::mouseRelease(fixture.chart, Qt::LeftButton, {}, {2, 2});
  EXPECT_TRUE(clicks.empty());  // empty space
  QTest::mouseClick(fixture.chart, Qt::LeftButton, {}, second);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], (TSeriesPoint{0, 1}));
  QTest::mouseMove(fixture.chart, second);
  EXPECT_EQ(fixture.chart->cursor().shape(), Qt::PointingHandCursor);
}

TEST(QelCharts, HoverIsReportedButOnlyHotTrackingRepaints) {
  ChartFixture fixture;
  std::vector<TSeriesPoint> hovers;
  fixture.chart->OnMouseOver = [&hovers](TQelChart&, TSeriesPoint point) {
    hovers.push_back(point);
  };
  // Takes up paints still waiting from the fixture, which would otherwise be counted as caused by
  // the hover.
  QCoreApplication::processEvents();
  int32_t paints = fixture.chart->PaintCount();
  QTest::mouseMove(fixture.chart, fixture.OnBar(2));
  QTest::mouseMove(fixture.chart, {2, 2});
  QCoreApplication::processEvents();
  EXPECT_EQ(fixture.chart->PaintCount(), paints);
  ASSERT_EQ(hovers.size(), 2u);
  EXPECT_EQ(hovers[0], (TSeriesPoint{0, 2}));
  // Leaving the bar is reported too, with a default point.
  EXPECT_EQ(hovers[1], (TSeriesPoint{}));
  fixture.chart->HotTracking = true;
  QTest::mouseMove(fixture.chart, fixture.OnBar(0));
  QCoreApplication::processEvents();
  // With hot tracking on, the hovered bar becomes the selected point and the chart is painted
  // again.
  EXPECT_GT(fixture.chart->PaintCount(), paints);
  EXPECT_EQ(fixture.chart->Chart()->SelectedPoint, 0);
}

TEST(QelCharts, GrowsToTheChartsMinimumInsideAScrollArea) {
  QScrollArea area;
  area.resize(200, 150);
  auto* chart = new TQelChart;
  chart->SetChartType(TQelChartType::qctVBar);
  auto series = MakeRef<TAdvChartSeries>();
  // Forty long names push the chart's minimum width beyond the 200 pixels of the area.
  for (int i = 0; i < 40; ++i) series->Add("a long category name " + std::to_string(i), clNone, i);
  chart->Chart()->AddSeries(series);
  // The scroll area takes ownership of the chart.
  area.setWidget(chart);
  area.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
  QCoreApplication::processEvents();
  int32_t width = 0, height = 0;
  chart->Chart()->GetMinimumSize(width, height);
  EXPECT_GE(chart->width(), width);
  EXPECT_GE(chart->height(), height);
  EXPECT_GT(chart->width(), area.viewport()->width());
}

}  // namespace
