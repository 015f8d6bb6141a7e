/*
 * Checks how the two axes of a vertical bar chart choose steps, format values, turn labels and
 * wrap text. The fixture makes one chart of fixed size for each test, and the tests call the axis
 * methods directly, without drawing. An axis keeps its fields between calls, so a loop that reuses
 * one sets or resets them in each round.
 */
#include "reports/charts/GraphicAxes.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "reports/charts/GraphicBarCharts.h"
#include "tests/reports/charts/ChartTesting.h"

namespace {

// Holds the chart that owns both axes; they measure text through it, so it has to stay alive while
// they are used.
class GraphicAxes : public testing::Test {
 protected:
  void SetUp() override {
    // Fonts need the application, so it comes before the chart.
    EnsureGuiApplication();
    chart_ = MakeRef<TGraphicVBarChart>();
    chart_->SetBitmapSize(520, 400);
  }
  TRef<TGraphicVBarChart> chart_;
};

TEST_F(GraphicAxes, NiceStepAndFitSteps) {
  struct Case {
    int32_t intervals;
    double maximum;
    bool integral;
    double step;
    int32_t steps;
    double fitted;
  };
  // The maximum is divided by the intervals and the step rounded up to a round number: 370 / 10 =
  // 37 becomes 40, and 90 / 4 = 22.5 becomes 25. One interval keeps the maximum itself as the
  // step. A maximum of 0 gives a step of 0, yet still one step, so nothing divides by zero later
  // in the count.
  const Case cases[] = {
      {10, 370, false, 40, 10, 400},  {10, 1, false, 0.1, 10, 1},
      {5, 1000, false, 200, 5, 1000}, {1, 370, false, 370, 1, 370},
      {10, 0, false, 0, 1, 0},        {10, 7, true, 1, 7, 7},
      {4, 90, false, 25, 4, 100},
      // Whole steps: two hits are 0, 1, 2; whole kilobytes step by one.
      {10, 2, true, 1, 2, 2},         {10, 3 * 1024, true, 1024, 3, 3 * 1024},
      {10, 12, true, 2, 6, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maximum);
    TGraphicChartNumberedAxis& axis = chart_->ValueAxis();
    axis.Integral = c.integral;
    // Whole steps are whole multiples of the unit: 3072 / 10 is about 307, below one unit of 1024,
    // so the step becomes 1024.
    axis.ValueUnit = c.maximum == 3 * 1024 ? 1024 : 1;
    double step = axis.NiceStep(c.intervals, c.maximum);
    EXPECT_NEAR(step, c.step, 1e-9);
    // FitSteps raises its second argument to the top of the axis, 370 to 400 for instance, so it
    // gets a copy.
    double maximum = c.maximum;
    EXPECT_EQ(axis.FitSteps(step, maximum), c.steps);
    EXPECT_NEAR(maximum, c.fitted, 1e-9);
  }
}

TEST_F(GraphicAxes, FormatValueDecimalsAndEvents) {
  TGraphicChartNumberedAxis& axis = chart_->ValueAxis();
  struct Case {
    double maximum, value;
    bool integral;
    const char* text;
  };
  // The maximum, not the value, sets the decimals: none at 400, two at 5, three at 0.05. Halves
  // round up, as 1234.5 and 2.5 show.
  const Case cases[] = {
      {400, 40, false, "40"},       {400, 0, false, "0"},           {5, 2.5, false, "2.50"},
      {0.5, 0.25, false, "0.25"},   {0.05, 0.025, false, "0.025"}, {12345, 1234.5, false, "1,235"},
      {5, 2.5, true, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    axis.Integral = c.integral;
    EXPECT_EQ(axis.FormatValue(c.maximum, c.value), c.text);
  }
  // The last case left the axis integral, which would turn 2.5 into 3.
  axis.Integral = false;
  axis.OnFormat = [](TGraphicChartAxis&, std::string& text) { text += " KB"; };
  EXPECT_EQ(axis.FormatValue(5, 2.5), "2.50 KB");
  axis.OnFormatValue = [](TGraphicChartAxis&, std::string& text) { text = "<" + text + ">"; };
  // OnFormat is still set, but its suffix is missing: OnFormatValue takes its place.
  EXPECT_EQ(axis.FormatValue(400, 40), "<40>");
}

TEST_F(GraphicAxes, RotatedLabelsSnapToFortyFiveOrNinety) {
  constexpr double kPi = std::numbers::pi;
  for (int length : {3, 8, 12, 16, 24, 40, 80}) {
    for (int count : {5, 10, 25, 60}) {
      SCOPED_TRACE(std::to_string(length) + " x " + std::to_string(count));
      TGraphicChartNamedAxis& axis = chart_->CategoryAxis();
      axis.Reset();
      for (int i = 0; i < count; ++i) axis.Labels.push_back(std::string(length, 'W'));
      axis.Measure(60);
      double degrees = axis.Angle * 180 / kPi;
      // Angles just short of 45 or 90 degrees must have snapped to them; the small tolerance
      // admits a 45 or 90 that the conversion from radians leaves slightly low.
      EXPECT_FALSE(degrees > 40.5 && degrees < 45 - 1e-9);
      EXPECT_FALSE(degrees > 75 && degrees < 90 - 1e-9);
      EXPECT_GT(axis.Size, 0);
    }
  }
  // Short labels in wide slots stand upright.
  TGraphicChartNamedAxis& axis = chart_->CategoryAxis();
  axis.Reset();
  axis.Labels = {"a", "b"};
  axis.Measure(60);
  EXPECT_EQ(axis.Angle, 0);
}

TEST_F(GraphicAxes, WrapTextKeepsLinesWithinWidth) {
  TGraphicChartNamedAxis& axis = chart_->CategoryAxis();
  // The width of a fifteen-letter host name forces the long address to break inside a word.
  int32_t width = chart_->TextWidth("www.example.com");
  const std::string texts[] = {"short", "one two three four five six seven",
                               "http://www.example.com/a/very/long/path/of/many/parts.html"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::string wrapped = axis.WrapText(text, width);
    std::string joined;
    std::size_t start = 0;
    while (start <= wrapped.size()) {
      std::size_t end = wrapped.find('\n', start);
      // On the last line end is npos; the count is then far too large and substr stops at the end
      // of the text.
      std::string line = wrapped.substr(start, end - start);
      // A line may keep the space it was broken at, hence the extra width.
      EXPECT_LE(chart_->TextWidth(line), width + chart_->TextWidth(" "));
      joined += line;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    std::string bare = text;
    // Breaks may swallow spaces, so both sides are compared without them.
    std::erase(bare, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, bare);  // nothing lost
  }
}

}  // namespace
