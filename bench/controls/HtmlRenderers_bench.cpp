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

// Renders every cell of `cells` per round into a 150 x `height` text box.
template <class Cells>
void RenderCells(benchmark::State& state, QPainter* painter, const Cells& cells,
                 int32_t height = 18) {
  TQtHtmlCanvas canvas(CellFont());
  canvas.SetPainter(painter);
  auto renderer = MakeRef<TQelViewRenderer>();
  renderer->Canvas = &canvas;
  renderer->FontName = "DejaVu Sans";
  renderer->FontHeight = -12;
  renderer->VAlign = TQelVAlign::Center;
  renderer->Draw = painter != nullptr;
  renderer->Bounds = MakeRect(3, 0, 153, height);
  renderer->Render();  // fonts made once, before measuring
  int64_t rendered = 0;
  const int64_t before = counting_new::Allocations();
  for (auto _ : state) {
    for (const std::string& cell : cells) {
      renderer->Text = cell;
      renderer->Bounds = MakeRect(3, 0, 153, height);
      renderer->Render();
      benchmark::DoNotOptimize(renderer->Extent);
    }
    rendered += static_cast<int64_t>(std::size(cells));
  }
  state.SetItemsProcessed(rendered);
  state.counters["allocs/cell"] = benchmark::Counter(
      static_cast<double>(counting_new::Allocations() - before) / static_cast<double>(rendered));
}

void BM_MeasureMarkupCell(benchmark::State& state) { RenderCells(state, nullptr, kCells); }
BENCHMARK(BM_MeasureMarkupCell);

void BM_DrawMarkupCell(benchmark::State& state) {
  QImage image(160, 20, QImage::Format_RGB32);
  QPainter painter(&image);
  RenderCells(state, &painter, kCells);
}
BENCHMARK(BM_DrawMarkupCell);

// One cell of range(0) bytes of words, one line high (cut with an ellipsis)
// and, with range(1), 200 pixels high (wrapped): the time grows with what
// shows, not with the whole text.
void BM_DrawLongCell(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += "word &amp; <b>bold</b> ";
  const std::array<std::string, 1> cells = {text};
  QImage image(160, 210, QImage::Format_RGB32);
  QPainter painter(&image);
  RenderCells(state, &painter, cells, state.range(1) ? 200 : 18);
}
BENCHMARK(BM_DrawLongCell)->ArgsProduct({{1000, 100000}, {0, 1}});

}  // namespace
