/*
 * Checks the data side of the charts and the painting helpers they use. The first tests work on
 * series, charts and colours alone; the last two paint into small images and read single pixels
 * back, which needs the GUI application to exist first.
 */
#include "reports/charts/AdvCharts.h"

#include <QPainter>
#include <gtest/gtest.h>

#include "reports/charts/GraphicBarCharts.h"
#include "reports/charts/GraphicCharts.h"
#include "tests/reports/charts/ChartTesting.h"

namespace {

TRef<TAdvChartSeries> SeriesOf(std::initializer_list<double> values) {
  auto series = MakeRef<TAdvChartSeries>();
  int i = 0;
  for (double value : values) series->Add("p" + std::to_string(i++), clNone, value);
  return series;
}

TEST(AdvCharts, StatisticsTable) {
  struct Case {
    std::initializer_list<double> values;
    double mean, maximum, minimum, deviation;
  };
  // The deviation divides by n - 1: the eight values have mean 5 and squared differences summing
  // to 32, and the root of 32/7 is 2.138. A single point has no such spread and gives its own
  // value, 10.
  const Case cases[] = {
      {{10}, 10, 10, 10, 10},
      {{2, 4, 4, 4, 5, 5, 7, 9}, 5, 9, 2, 2.138089935},
      {{60, 30, 10}, 33.333333333, 60, 10, 25.166114784},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mean);
    double mean = -1, maximum = -1, minimum = -1, deviation = -1;
    ASSERT_TRUE(SeriesOf(c.values)->Statistics(0, mean, maximum, minimum, deviation));
    EXPECT_NEAR(mean, c.mean, 1e-6);
    EXPECT_DOUBLE_EQ(maximum, c.maximum);
    EXPECT_DOUBLE_EQ(minimum, c.minimum);
    EXPECT_NEAR(deviation, c.deviation, 1e-6);
  }
  // An empty series answers false and must leave the caller's variables as they were.
  double untouched = 7;
  EXPECT_FALSE(MakeRef<TAdvChartSeries>()->Statistics(0, untouched, untouched, untouched,
                                                      untouched));
  EXPECT_EQ(untouched, 7);
}

TEST(AdvCharts, SeriesAndChartModel) {
  auto series = MakeRef<TAdvChartSeries>();
  EXPECT_EQ(series->AddPoint("a", clNone, 1, 2), 0);
  EXPECT_EQ(series->Add("b", clRed, 5), 1);
  // Add takes one value, and Value2 then equals it.
  EXPECT_EQ(series->Point(1).Value2, 5);
  EXPECT_EQ(series->High, 0x020000FF);
  auto chart = MakeRef<TAdvChart>();
  chart->SetTitle("Sites");
  chart->SetTitle("SITES");  // differs only in case: kept
  EXPECT_EQ(chart->Title(), "Sites");
  chart->AddSeries(series);
  auto adapter = MakeRef<TAdvChartAdapter>();
  adapter->SetChart(chart.get());
  EXPECT_EQ(adapter->GetSerieses().size(), 1u);
  adapter->Clear();
  EXPECT_TRUE(chart->GetSerieses().empty());
}

TEST(AdvCharts, BlendColourClampsAndMarksThePalette) {
  EXPECT_EQ(BlendColour(clRed, clBlue, 1), 0x020000FF);
  // The weight is the share of the first colour. Half of 255 rounds up to 0x80 in both blue and
  // red, and the top byte 0x02 marks the result.
  EXPECT_EQ(BlendColour(clRed, clBlue, 0.5), 0x02800080);
  EXPECT_EQ(BlendColour(clRed, clBlue, 3.0), 0x020000FF);    // weight clamped
  EXPECT_EQ(BlendColour(clRed, clBlue, -2.0), 0x02FF0000);
  EXPECT_EQ(HighlightColour(clBlack), 0x02808080);
}

TEST(AdvCharts, GradientFillBands) {
  EnsureGuiApplication();
  QImage image(4, 300, QImage::Format_RGB888);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter canvas(&image);
    TGraphicChart::GradientFill(canvas, {0, 0, 4, 300}, true, clBlack, clWhite);
  }
  // 256 bands from the bottom: the first black, the last white.
  EXPECT_EQ(PixelAt(image, 1, 299), clBlack);
  EXPECT_EQ(PixelAt(image, 1, 0), clWhite);
  // Row 150 lies 149 rows above the bottom, so its band is 149 * 256 / 300 = 127, rounded down.
  EXPECT_EQ(PixelAt(image, 1, 150), RGBColor(127, 127, 127));
  {
    QPainter canvas(&image);
    // A width of one pixel leaves room for a single band.
    TGraphicChart::GradientFill(canvas, {0, 0, 1, 300}, false, clBlack, clRed);
  }
  EXPECT_EQ(PixelAt(image, 0, 10), clRed);  // one band: "to"
}

TEST(AdvCharts, ValueBarOfOnePointRunsFromLowToMiddle) {
  EnsureGuiApplication();
  // One point of 10: mean 10, deviation 10; the low stop at the base, the
  // middle at the bar's end.
  QImage image(10, 101, QImage::Format_RGB888);
  image.fill(Qt::white);
  {
    QPainter canvas(&image);
    // At 10 pixels per unit, the low stop 10 - 10 = 0 lies at row 100, the mean 10 at row 0 and
    // the high stop 20 at row -100. The last is outside the bar, so its colour never appears.
    const int32_t stops[3] = {100, 0, -100};
    const TColor colours[3] = {kChartLow, kChartMiddle, kChartHigh};
    TGraphicChart::PaintValueBar(canvas, {0, 0, 10, 100}, true, stops, colours);
  }
  EXPECT_EQ(PixelAt(image, 5, 99), clBlue);
  EXPECT_EQ(PixelAt(image, 5, 0), clLime);
  EXPECT_EQ(PixelAt(image, 5, 100), clWhite);
}

}  // namespace
