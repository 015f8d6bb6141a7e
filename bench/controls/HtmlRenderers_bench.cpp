// Measuring and drawing markup cells as the list view does for every
// visible cell on every paint. Goal: 100,000 typical cells a second or more,
// and no allocation per cell beyond its link regions.

#include <array>
#include <string>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "controls/QelViewRenderers.h"
#include "controls/QtHtmlCanvases.h"

namespace {

// Cells as the views fill them: numbers, plain texts, emphasis, a link.
const std::array<std::string, 6> kCells = {
    "1,234,567",
    "www.example.com/products/index.html",
    "<b>Mozilla/5.0</b> (X11; Linux x86_64)",
    "12.5 %",
    "<a 42>/downloads/setup.exe</a>",
    "Mon 14 Dec 2026 &lt;local&gt;",
};

QFont CellFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  return font;
}

// Renders every cell of kCells per round into a 150 x 18 text box.
void RenderCells(benchmark::State& state, QPainter* painter) {
  TQtHtmlCanvas canvas(CellFont());
  canvas.SetPainter(painter);
  auto renderer = MakeRef<TQelViewRenderer>();
  renderer->Canvas = &canvas;
  renderer->FontName = "DejaVu Sans";
  renderer->FontHeight = -12;
  renderer->VAlign = TQelVAlign::Center;
  renderer->Draw = painter != nullptr;
  renderer->Bounds = MakeRect(3, 0, 153, 18);
  renderer->Render();  // fonts made once, before measuring
  int64_t cells = 0;
  const int64_t before = counting_new::Allocations();
  for (auto _ : state) {
    for (const std::string& cell : kCells) {
      renderer->Text = cell;
      renderer->Bounds = MakeRect(3, 0, 153, 18);
      renderer->Render();
      benchmark::DoNotOptimize(renderer->Extent);
    }
    cells += static_cast<int64_t>(kCells.size());
  }
  state.SetItemsProcessed(cells);
  state.counters["allocs/cell"] = benchmark::Counter(
      static_cast<double>(counting_new::Allocations() - before) / static_cast<double>(cells));
}

void BM_MeasureMarkupCell(benchmark::State& state) { RenderCells(state, nullptr); }
BENCHMARK(BM_MeasureMarkupCell);

void BM_DrawMarkupCell(benchmark::State& state) {
  QImage image(160, 20, QImage::Format_RGB32);
  QPainter painter(&image);
  RenderCells(state, &painter);
}
BENCHMARK(BM_DrawMarkupCell);

}  // namespace
