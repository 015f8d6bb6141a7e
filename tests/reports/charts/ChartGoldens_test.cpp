// Every chart type drawn and compared with its golden PNG in data/ under a
// tolerance: a pixel differs when a channel is off by more than 48, and at
// most 1% of the pixels may differ (text rasterises a little differently
// from one font build to the next). The goldens are rewritten only when
// TALLADOR_UPDATE_GOLDENS=1 is set.

#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "reports/charts/GraphicBarCharts.h"
#include "reports/charts/GraphicLineCharts.h"
#include "reports/charts/GraphicPieCharts.h"
#include "tests/reports/charts/ChartTesting.h"

namespace {

constexpr int kChannelTolerance = 48;
constexpr double kShareTolerance = 0.01;

std::string GoldenPath(const std::string& name) {
  // The folder is a macro that the build must define as a string literal.
  return std::string(TALLADOR_TESTS_FOLDER) + "/reports/charts/data/" + name + ".png";
}

void Fill(TGraphicChart& chart, std::initializer_list<double> values, const char* prefix) {
  auto series = MakeRef<TAdvChartSeries>();
  int i = 0;
  for (double value : values) {
    // The second value grows with the position: 60, 30, 10, 2 get 60, 60, 30, 8, so the two values
    // differ from the second point on.
    series->AddPoint(std::string(prefix) + std::to_string(i), clNone, value, value * (i + 1));
    ++i;
  }
  chart.AddSeries(series);
  chart.SetTitle("Sites versus Hits");
  chart.Background = clWhite;
  // The goldens depend on this size. A change makes the size check fail until they are written
  // anew.
  chart.SetBitmapSize(520, 400);
}

struct Golden {
  const char* name;
  // A function and not a finished chart, because the table is initialised before main, when the
  // GUI application does not exist yet.
  std::function<TRef<TGraphicChart>()> make;
};

// The name is also the file name of the golden, so renaming an entry means renaming its PNG.
const Golden kGoldens[] = {
    {"columns_rotated",
     [] {
       auto chart = MakeRef<TGraphicVBarChart>();
       // Twelve columns with long labels in a width of 520 leave little room for each label.
       Fill(*chart, {120, 370, 45, 260, 90, 310, 15, 200, 180, 75, 330, 20},
            "www.some-long-site-name.example/");
       return TRef<TGraphicChart>(chart);
     }},
    {"bars",
     [] {
       auto chart = MakeRef<TGraphicHBarChart>();
       Fill(*chart, {120, 370, 45, 260, 90}, "a rather long category label number ");
       return TRef<TGraphicChart>(chart);
     }},
    {"pie_flat",
     [] {
       auto chart = MakeRef<TGraphicPieChart>();
       chart->View3D = false;
       Fill(*chart, {60, 30, 10, 2}, "slice ");
       return TRef<TGraphicChart>(chart);
     }},
    {"pie_3d_highlighted",
     [] {
       auto chart = MakeRef<TGraphicPieChart>();
       chart->Ratio = 0.667;
       Fill(*chart, {60, 30, 10, 2}, "slice ");
       chart->SelectedSeries = 0;
       // The selected point is the smallest slice, 2 of 102.
       chart->SelectedPoint = 3;
       return TRef<TGraphicChart>(chart);
     }},
    {"line_highlighted",
     [] {
       auto chart = MakeRef<TGraphicLineChart>();
       Fill(*chart, {10, 25, 40, 55, 70}, "p");
       chart->SelectedSeries = 0;
       chart->SelectedPoint = 2;
       return TRef<TGraphicChart>(chart);
     }},
    {"columns_all_zero",
     [] {
       auto chart = MakeRef<TGraphicVBarChart>();
       // With all values zero the largest value is zero too, so the chart has to be drawn without
       // a range to scale by.
       Fill(*chart, {0, 0, 0}, "zero ");
       return TRef<TGraphicChart>(chart);
     }},
};

TEST(ChartGoldens, EveryChartTypeMatchesItsGolden) {
  EnsureGuiApplication();
  const char* update = std::getenv("TALLADOR_UPDATE_GOLDENS");
  for (const Golden& golden : kGoldens) {
    SCOPED_TRACE(golden.name);
    TRef<TGraphicChart> chart = golden.make();
    const QImage& image = *chart->Draw();
    const QString path = QString::fromStdString(GoldenPath(golden.name));
    // Only the exact value "1" rewrites the files; "0" or an empty value still compares. A
    // rewriting run compares nothing.
    if (update && std::string(update) == "1") {
      ASSERT_TRUE(image.save(path, "PNG"));
      continue;
    }
    QImage expected(path);
    // A failed assertion returns from the test, so the goldens after this one are not compared in
    // that run.
    ASSERT_FALSE(expected.isNull()) << "missing golden " << path.toStdString();
    // A PNG may load in another pixel format; converting it lets both images be read as plain RGB.
    expected = expected.convertToFormat(QImage::Format_RGB888);
    // This must hold before the loop, which reads both images at the same coordinates.
    ASSERT_EQ(expected.size(), image.size());
    int64_t differing = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        QRgb a = image.pixel(x, y);
        QRgb b = expected.pixel(x, y);
        // One channel is enough to count the pixel, and a difference of exactly 48 still passes.
        if (std::abs(qRed(a) - qRed(b)) > kChannelTolerance ||
            std::abs(qGreen(a) - qGreen(b)) > kChannelTolerance ||
            std::abs(qBlue(a) - qBlue(b)) > kChannelTolerance) {
          ++differing;
        }
      }
    }
    // At 520 by 400 there are 208,000 pixels, so up to 2,080 may differ.
    EXPECT_LE(differing, kShareTolerance * image.width() * image.height());
  }
}

}  // namespace
