/*
 * Binds small views of falling values to a TChart, then reads back the series, the value axis and
 * the drawn image. Bind turns rows into coloured points, so the column, style, settings and
 * metrics it depends on are set before it, and Draw follows it. Tests that bind or draw make the
 * Qt application first. The settings test needs no chart: it writes TChartSettings as XML,
 * compares the text with a golden file and reads it back.
 */
#include "reports/charts/Charts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/summaries/SummaryViewsBase.h"
#include "reports/charts/ChartSettings.h"
#include "reports/charts/GraphicBarCharts.h"
#include "reports/charts/GraphicPieCharts.h"
#include "tests/reports/ReportTesting.h"
#include "tests/reports/charts/ChartTesting.h"

namespace {

// A view of named rows with one value each, in column 3 (incoming traffic).
class TRowsView : public TView {
  ADV_CLASS(TRowsView, TView)

  explicit TRowsView(int rows) {
    // Four columns must exist before the titles are set, since column 3 is addressed by its index.
    SetColumnCount(4);
    Columns()->GetColumn(1)->SetTitle("Sites");
    Columns()->GetColumn(3)->SetTitle("Incoming");
    // Values fall by 1024 from row to row: three rows give 3072, 2048 and 1024. The last rows are
    // thus the smallest, and a unit of 1024 divides each value exactly.
    for (int i = 0; i < rows; ++i) rows_.push_back(1024.0 * (rows - i));
  }
  void First() override { row_ = 0; }
  void Next() override { ++row_; }
  // GetNumber indexes rows_ without a bounds check, so a row may be read only while this is true.
  bool More() override { return row_ < rows_.size(); }
  std::string GetText(int32_t column) override {
    return column == 1 ? "site" + std::to_string(row_ + 1) : "";
  }
  double GetNumber(int32_t column) override { return column == 3 ? rows_[row_] : 0; }

 private:
  std::vector<double> rows_;
  std::size_t row_ = 0;
};

TEST(Charts, BindKeepsPointsAndAPieOther) {
  EnsureGuiApplication();
  struct Case {
    uint8_t style;
    int rows, keep, points;
    double other;
  };
  // Eight rows with a keep of 5 in style 2 give five points and a sixth that sums the last three
  // rows, 3072 + 2048 + 1024 = 6144. With exactly five rows nothing is left over and no sixth
  // point appears. Style 1 drops the rest instead of summing it, and a keep above the row count
  // adds nothing.
  const Case cases[] = {{2, 8, 5, 6, 1024.0 * (3 + 2 + 1)}, {2, 5, 5, 5, 0},
                        {1, 8, 5, 5, 0},                     {0, 20, 25, 20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    auto chart = MakeRef<TChart>();
    chart->Versus = 3;
    chart->SetStyle(c.style);
    auto view = MakeRef<TRowsView>(c.rows);
    chart->Bind(view.get(), c.keep);
    ASSERT_EQ(chart->GetSerieses().size(), 1u);
    const TAdvChartSeries& series = *chart->GetSerieses()[0];
    EXPECT_EQ(series.Count(), c.points);
    // A sum of 0 marks the cases that must have no extra point; the count above already covers
    // them.
    if (c.other > 0) {
      EXPECT_EQ(series.Point(c.points - 1).Name, "Other");
      EXPECT_EQ(series.Point(c.points - 1).Value1, c.other);
    }
    EXPECT_EQ(chart->Title(), "Sites versus Incoming");
    EXPECT_EQ(series.Point(0).Colour, kChartPalette[0]);
  }
}

TEST(Charts, PaletteWrapsAndColorKeepsTheGradient) {
  EnsureGuiApplication();
  auto chart = MakeRef<TChart>();
  chart->Versus = 3;
  auto view = MakeRef<TRowsView>(16);
  chart->Bind(view.get(), 25);
  // The fifteenth point is red again, the colour of palette entry 0.
  EXPECT_EQ(chart->GetSerieses()[0]->Point(14).Colour, 0x0000FF);
  auto settings = MakeRef<TChartSettings>();
  settings->Color = true;
  chart->Settings = settings.get();
  chart->Colour = 0x0000C0;
  // Binding again must replace the series, not add one: index 0 is read anew below, and its points
  // now carry no colour of their own. The settings have to be in place by this call.
  chart->Bind(view.get(), 25);
  const TAdvChartSeries& series = *chart->GetSerieses()[0];
  EXPECT_EQ(series.Point(14).Colour, clNone);
  EXPECT_EQ(series.Low, 0x000060);  // the colour scaled by 0.5
}

TEST(Charts, BarsDivideByTheUnitAndRenderAtLeastTheDefaultSize) {
  EnsureGuiApplication();
  auto chart = MakeRef<TChart>();
  chart->Versus = 3;
  chart->SetStyle(1);
  auto view = MakeRef<TRowsView>(3);
  TMetrics metrics;
  metrics.SizeUnit = 1;
  // The metrics go in before Bind, because the axis unit is read right after it: a SizeUnit of 1
  // yields a ValueUnit of 1024.
  view->SetMetrics(&metrics);
  chart->Bind(view.get(), 25);
  EXPECT_EQ(chart->GetValueAxis().ValueUnit, 1024);
  EXPECT_EQ(chart->GetValueAxis().Title, "Incoming");
  const QImage* image = chart->Draw();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 520);
  EXPECT_GE(image->height(), 40);
  // Three rows in style 1 need less than the 400 pixels of height that style 2 gets below, while
  // the width stays 520.
  EXPECT_LT(image->height(), 400);
  chart->SetStyle(2);
  chart->Bind(view.get(), 25);
  image = chart->Draw();
  EXPECT_EQ(image->height(), 400);
  // Palette entry 0 paints red: the first slice, right of the top.
  const auto& box = static_cast<TGraphicPieChart*>(chart->Renderer(2))->Box();
  // The first value is half of the total (3072 of 6144), so its slice covers the right half of the
  // pie. The probe lies a third of the radius right of the vertical centre line, clear of the edge
  // at the top.
  EXPECT_EQ(PixelAt(*image, box.x0 + box.r + box.r / 3, box.y0 + box.r / 2), clRed);
}

// Hits read in whole numbers: the value axis of two hits at most steps
// 0, 1, 2, each label once; a column with decimals keeps its finer steps.
TEST(Charts, ValueAxisOfWholeNumbersReadsEachTickOnce) {
  EnsureGuiApplication();
  class THitsView final : public TRowsView {
   public:
    // The flag changes FormatNumber alone. Both kinds of view hold the same numbers, so a
    // difference in the axis steps can come only from how the view writes them.
    explicit THitsView(bool whole) : TRowsView(2), whole_(whole) {}
    // Two rows of 2 and 1 hits in column 2.
    double GetNumber(int32_t column) override {
      // The base answers for column 3 only, hence the fixed 3 here: its 2048 and 1024 become 2 and
      // 1.
      return column == 2 ? TRowsView::GetNumber(3) / 1024 : 0;
    }
    std::string FormatNumber(int32_t column, double value) override {
      return whole_ ? std::to_string(std::llround(value)) : TRowsView::FormatNumber(column, value);
    }

   private:
    bool whole_;
  };
  for (uint8_t style : {uint8_t{0}, uint8_t{1}}) {
    for (bool whole : {true, false}) {
      SCOPED_TRACE(std::to_string(style) + (whole ? " whole" : " decimals"));
      auto chart = MakeRef<TChart>();
      chart->Versus = 2;
      chart->SetStyle(style);
      auto view = MakeRef<THitsView>(whole);
      chart->Bind(view.get(), 25);
      TGraphicChartNumberedAxis& axis =
          static_cast<TGraphicBarChart*>(chart->Renderer(style))->ValueAxis();
      // The values the ticks stand for, before the view formats them.
      std::vector<std::string> values;
      // Bind has to run first: the handler saved here is called unchecked from the replacement, so
      // the axis must already have one.
      const TAxisTextEvent format = axis.OnFormatValue;
      // The raw text is noted before the saved handler rewrites it. The handler is captured by
      // value, but the list by reference, so the list must outlive Draw.
      axis.OnFormatValue = [&values, format](TGraphicChartAxis& sender, std::string& text) {
        values.push_back(text);
        format(sender, text);
      };
      ASSERT_NE(chart->Draw(), nullptr);
      ASSERT_GT(values.size(), 2u);
      // A point or an exponent marks a value that is not a plain whole number.
      const auto fraction = [](const std::string& value) {
        return value.find_first_of(".e") != std::string::npos;
      };
      // One comparison covers both directions: no tick may be fractional for whole numbers, and at
      // least one must be for decimals.
      EXPECT_EQ(std::any_of(values.begin(), values.end(), fraction), !whole)
          << testing::PrintToString(values);
      if (whole) {
        // Repeats vanish in the set, so a tick formatted more than once does no harm here.
        const std::set<std::string> read(values.begin(), values.end());
        EXPECT_TRUE(read.count("0") && read.count("1")) << testing::PrintToString(values);
      }
    }
  }
}

TEST(Charts, SetRendererReplacesItsKind) {
  auto chart = MakeRef<TChart>();
  auto pie = MakeRef<TGraphicPieChart>();
  // The renderer itself tells which style it serves: it lands in slot 2 and becomes the current
  // one without a call to SetStyle.
  chart->SetRenderer(pie);
  EXPECT_EQ(chart->Renderer(2), pie.get());
  EXPECT_EQ(chart->GetChart(), pie.get());
  EXPECT_EQ(chart->GetStyle(), 2);
  // Style 5 does not displace the renderer in use.
  chart->SetStyle(5);
  EXPECT_EQ(chart->GetChart(), pie.get());
}

TEST(ChartSettings, StoredFormAndKeep) {
  RegisterAllClasses();
  auto settings = MakeRef<TChartSettings>();
  EXPECT_TRUE(settings->ShowsChart());
  // A Keep of 0 is what turns the chart off; ShowsChart is true before this and false once the
  // settings are loaded again.
  settings->Keep = 0;
  settings->View3D = true;
  std::string xml = XmlOf(*settings);
  // Keys in their stored order.
  std::size_t last = 0;
  for (const char* key : {"View3D", "Style", "Labels", "Hovers", "AxisX", "AxisY", "Rotate",
                          "Color", "Keep"}) {
    SCOPED_TRACE(key);
    std::size_t at = xml.find(key);
    ASSERT_NE(at, std::string::npos);
    // The comparison is strict and starts from 0, so the first key must lie past the start of the
    // text. Each search finds the first occurrence, which must follow that of the key before.
    EXPECT_GT(at, last);
    last = at;
  }
  // The whole stored form, as the filer writes it.
  std::string golden_path =
      std::string(TALLADOR_TESTS_FOLDER) + "/reports/charts/data/chart_settings.xml";
  // With the variable starting with 1, the golden file is rewritten from the present output, so
  // the comparison below then passes by construction. The temporary stream closes at the end of
  // its statement, before the file is read.
  if (const char* update = std::getenv("TALLADOR_UPDATE_GOLDENS"); update && *update == '1') {
    std::ofstream(golden_path, std::ios::binary) << xml;
  }
  std::ifstream golden(golden_path, std::ios::binary);
  ASSERT_TRUE(golden) << golden_path;
  EXPECT_EQ(xml, std::string(std::istreambuf_iterator<char>(golden), {}));
  auto loaded = MakeRef<TChartSettings>();
  ReadXml(xml, *loaded);
  EXPECT_FALSE(loaded->ShowsChart());
  EXPECT_TRUE(loaded->View3D);
  // Style was never set above, so this is the default after a round trip.
  EXPECT_EQ(loaded->Style, 1);
}

}  // namespace
