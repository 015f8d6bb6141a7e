// The bar, pie and line renderers: exact probes of their geometry and
// colours, and their hit tests.

#include <cmath>
#include <numbers>
#include <set>

#include <gtest/gtest.h>

#include "reports/charts/GraphicBarCharts.h"
#include "reports/charts/GraphicLineCharts.h"
#include "reports/charts/GraphicPieCharts.h"
#include "tests/reports/charts/ChartTesting.h"

namespace {

// Builds a chart with one series and a white background, not yet drawn. The points carry clNone,
// which leaves their colours to the renderer, and white then marks pixels that nothing was painted
// on.
template <class TChartClass>
TRef<TChartClass> ChartOf(std::initializer_list<double> values, int width = 520,
                          int height = 400) {
  EnsureGuiApplication();
  auto chart = MakeRef<TChartClass>();
  auto series = MakeRef<TAdvChartSeries>();
  int i = 0;
  for (double value : values) series->Add("Item " + std::to_string(i++), clNone, value);
  chart->AddSeries(series);
  chart->SetTitle("Sites versus Hits");
  chart->Background = clWhite;
  chart->SetBitmapSize(width, height);
  return chart;
}

// The first (series, point) hit scanning a row or column through the chart.
TEST(GraphicRenderers, BarsAreHitOnTheirBarsOnly) {
  for (bool vertical : {true, false}) {
    SCOPED_TRACE(vertical);
    TRef<TGraphicBarChart> chart =
        vertical ? TRef<TGraphicBarChart>(ChartOf<TGraphicVBarChart>({100, 400, 0}))
                 : TRef<TGraphicBarChart>(ChartOf<TGraphicHBarChart>({100, 400, 0}));
    chart->Draw();
    const QImage& image = *chart->GetGraphic();
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    std::set<int32_t> hit;
    // The outer loop goes across the bars pixel by pixel, the inner one along them in steps of 3,
    // so a narrow bar is not stepped over. For horizontal bars the two coordinates change places.
    for (int a = 0; a < (vertical ? 520 : 400); ++a) {
      for (int b = 0; b < (vertical ? 400 : 520); b += 3) {
        int32_t series = -1, point = -1;
        int x = vertical ? a : b;
        int y = vertical ? b : a;
        chart->HitTest(x, y, series, point);
        if (point < 0) continue;
        EXPECT_EQ(series, 0);
        hit.insert(point);
        // A hit must lie on paint, outline or fill, so the hit area may not reach beyond the drawn
        // bar.
        EXPECT_NE(PixelAt(image, x, y), clWhite) << x << "," << y;
      }
    }
    EXPECT_EQ(hit, (std::set<int32_t>{0, 1}));  // the bar of 0 is not drawn
  }
}

TEST(GraphicRenderers, AllZeroBarsDrawNoBars) {
  auto chart = ChartOf<TGraphicVBarChart>({0, 0, 0});
  chart->Draw();
  int32_t series = -1, point = -1;
  // One row of pixels low in the plot is enough, as a column standing on the base would cross it.
  for (int x = 0; x < 520; x += 2) {
    chart->HitTest(x, 300, series, point);
    EXPECT_EQ(point, -1);
  }
}

TEST(GraphicRenderers, ColumnOfTheMaximumReachesTheLastLabel) {
  // 370 rounds the axis up to 400: the column of 400 spans the plot, the one
  // of 200 half of it, both from the same base.
  auto chart = ChartOf<TGraphicVBarChart>({200, 400, 370});
  chart->Draw();
  const QImage& image = *chart->GetGraphic();
  // Finds the upper outline of a column: the first black pixel from the top with a coloured one,
  // neither black nor white, right below it.
  auto top_of = [&image](int x) {
    for (int y = 0; y < image.height(); ++y) {
      if (PixelAt(image, x, y) == clBlack && PixelAt(image, x, y + 1) != clBlack &&
          PixelAt(image, x, y + 1) != clWhite) {
        return y;
      }
    }
    return -1;
  };
  // Finds the lowest coloured pixel, coming from the bottom of the image; the pixel above it must
  // not be white, which passes over single specks.
  auto bottom_of = [&image](int x) {
    for (int y = image.height() - 1; y >= 0; --y) {
      if (PixelAt(image, x, y) != clWhite && PixelAt(image, x, y) != clBlack &&
          PixelAt(image, x, y - 1) != clWhite) {
        return y;
      }
    }
    return -1;
  };
  int32_t s = -1, p = -1;
  int x200 = -1, x400 = -1;
  for (int x = 0; x < 520 && (x200 < 0 || x400 < 0); ++x) {
    // The row at y = 310 is low enough to cut both columns. The first hit on each is moved 5
    // pixels to the right, off the outline and into the fill.
    chart->HitTest(x, 390 - 80, s, p);
    if (p == 0 && x200 < 0) x200 = x + 5;
    if (p == 1 && x400 < 0) x400 = x + 5;
  }
  ASSERT_GE(x200, 0);
  ASSERT_GE(x400, 0);
  int base = bottom_of(x400);
  int full = base - top_of(x400);
  int half = base - top_of(x200);
  // Both heights are taken from the same base. Outlines and rounding cost a pixel or so, doubled
  // for the half column, hence the tolerance of 3.
  EXPECT_NEAR(half * 2, full, 3);
  // Two pixels down is past the outline and still at the top of the gradient, where red is nearly
  // full and blue nearly absent.
  TColor top = PixelAt(image, x400, top_of(x400) + 2);  // high colour at the top
  EXPECT_GT(GetRValue(top), 240);
  EXPECT_LT(GetBValue(top), 10);
}

TEST(GraphicRenderers, PieSlicesFollowTheEllipsePoints) {
  constexpr double kPi = std::numbers::pi;
  for (double ratio : {1.0, 0.667}) {
    SCOPED_TRACE(ratio);
    auto chart = ChartOf<TGraphicPieChart>({60, 30, 10});
    chart->View3D = false;
    chart->Ratio = ratio;
    chart->Draw();
    const QImage& image = *chart->GetGraphic();
    const auto& box = chart->Box();
    double cx = box.x0 + box.r;
    // The box is as wide as two radii, but the vertical radius is the horizontal one times the
    // ratio.
    double cy = box.y0 + box.r * ratio;
    // Slices of 216, 108 and 36 degrees from the top, clockwise: the middle
    // of each, halfway out, has its colour; the 10 weighs 0.3 on green.
    struct Probe {
      // Degrees from the top, negative when clockwise. The slices end at -216, -324 and -360, so
      // their middles are -108, -270 and -342.
      double angle;
      TColor colour;
    };
    const Probe probes[] = {{-108, clRed},
                            {-270, BlendColour(clLime, clBlue, 30 / (100 / 3.0)) & 0xFFFFFF},
                            {-342, BlendColour(clLime, clBlue, 10 / (100 / 3.0)) & 0xFFFFFF}};
    for (const Probe& probe : probes) {
      SCOPED_TRACE(probe.angle);
      TPoint edge = TGraphicPieChart::PiePoint(box, probe.angle);
      int x = static_cast<int>(std::lround(cx + (edge.x - cx) * 0.5));
      int y = static_cast<int>(std::lround(cy + (edge.y - cy) * 0.5));
      EXPECT_EQ(PixelAt(image, x, y), probe.colour);
      int32_t series = -1, point = -1;
      chart->HitTest(x, y, series, point);
      EXPECT_EQ(series, 0);
      // The index comes from the address, so the loop variable must remain a reference into the
      // array.
      EXPECT_EQ(point, &probe - probes);
    }
    // The slice edges pass through the ellipse points: black along them.
    for (double angle : {0.0, -216.0, -324.0}) {
      SCOPED_TRACE(angle);
      TPoint edge = TGraphicPieChart::PiePoint(box, angle);
      // The fractions stay off the centre, where the edges meet, and off the rim, whose outline is
      // black as well.
      for (double f : {0.3, 0.6, 0.9}) {
        int x = static_cast<int>(std::lround(cx + (edge.x - cx) * f));
        int y = static_cast<int>(std::lround(cy + (edge.y - cy) * f));
        bool black = false;
        // Rounding can put the point beside a thin line, so its eight neighbours count too.
        for (int dx = -1; dx <= 1; ++dx) {
          for (int dy = -1; dy <= 1; ++dy) black |= PixelAt(image, x + dx, y + dy) == clBlack;
        }
        EXPECT_TRUE(black) << x << "," << y;
      }
    }
    // Both start at 0, a valid hit, so a miss passes only if HitTest writes -1 itself.
    int32_t series = 0, point = 0;
    chart->HitTest(static_cast<int>(cx + box.r + 3), static_cast<int>(cy), series, point);
    EXPECT_EQ(point, -1);
    (void)kPi;
  }
}

TEST(GraphicRenderers, OnePointPieIsWhollyHigh) {
  // A single value is at once the mean and the maximum; the high colour must win over the middle
  // one.
  auto chart = ChartOf<TGraphicPieChart>({5});
  chart->View3D = false;
  chart->Draw();
  const auto& box = chart->Box();
  EXPECT_EQ(PixelAt(*chart->GetGraphic(), box.x0 + box.r / 2, box.y0 + box.r), clRed);
}

TEST(GraphicRenderers, AllZeroLineChartAndItsHitTest) {
  auto chart = ChartOf<TGraphicLineChart>({0, 0});
  // Nothing is asserted here: the chart only has to draw without failing on a range of zero.
  chart->Draw();  // a maximum of 0 taken as 1
  auto line = ChartOf<TGraphicLineChart>({10, 20, 40});
  // The point is changed in place after the series was added, which counts as long as Draw has not
  // run.
  line->GetSerieses()[0]->Point(1).Value1 = 15;
  line->Draw();
  // Scan for the marker of point 2 and check the 8-pixel rule around it.
  int32_t series = -1, point = -1;
  int found_x = -1, found_y = -1;
  // Goes column by column from the left, so the first hit is the leftmost pixel of the marker's
  // area. The break leaves the inner loop only; the outer one stops through its condition.
  for (int x = 0; x < 520 && found_x < 0; ++x) {
    for (int y = 0; y < 400; ++y) {
      line->HitTest(x, y, series, point);
      if (point == 2) {
        found_x = x;
        found_y = y;
        break;
      }
    }
  }
  ASSERT_GE(found_x, 0);
  // Twenty pixels to the left is outside the 8-pixel reach of this marker and must not fall to
  // point 1 either.
  line->HitTest(found_x - 20, found_y, series, point);
  EXPECT_EQ(point, -1);
}

}  // namespace
