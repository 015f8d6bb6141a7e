// The list view at a million rows: a full repaint must cost the same at the
// top, middle and end of 100 and of 1,000,000 rows (only visible rows are
// asked for), within 8 ms for 1000 x 700 pixels and six markup columns; a
// Shift range, select all and clear must be range operations, within 50
// microseconds each at a million rows.

#include <memory>
#include <string>

#include <QImage>
#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"

namespace {

// Cells as the views fill them: counts, a URL link, emphasis, a date.
void FillRow(int32_t row, TQelItem& item) {
  TQelCaptions& captions = *item.Captions();
  captions.Add("<b>" + std::to_string(row + 1) + "</b>");
  captions.Add("<a 42>www.example.com/products/index.html</a>");
  captions.Add("1,234,567");
  captions.Add("<b>Mozilla/5.0</b> (X11; Linux x86_64)");
  captions.Add("12.5 %");
  captions.Add("Mon 14 Dec 2026 &lt;local&gt;");
}

struct Bench {
  explicit Bench(int32_t count) {
    view = std::make_unique<TQelView>();
    const int32_t widths[] = {80, 260, 100, 260, 80, 200};
    for (int32_t i = 0; i < 6; ++i) {
      TQelColumn* column = view->Columns()->AddColumn();
      column->Width = widths[i];
      column->Header = "<b>Column " + std::to_string(i + 1) + "</b>";
      column->Footer = "Total";
    }
    view->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
      ++data_calls;
      FillRow(row, item);
    };
    view->SetOnSelect([this](TQelView*, int32_t) { ++selects; });
    view->resize(1000, 700);
    view->SetItemCount(count);
    view->show();
    view->UpdateScrollBars();
  }
  std::unique_ptr<TQelView> view;
  int64_t data_calls = 0;
  int64_t selects = 0;
};

// Args: rows, place (0 top, 1 middle, 2 end).
void BM_QelViewRepaint(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  Bench bench(count);
  bench.view->SetTopRow(static_cast<int32_t>(state.range(1)) * (count / 2));
  QImage image(bench.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  bench.view->viewport()->render(&image);  // fonts and tables made once
  bench.data_calls = 0;
  const int64_t allocations = counting_new::Allocations();
  for (auto _ : state) {
    bench.view->viewport()->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  const double paints = static_cast<double>(state.iterations());
  state.counters["rows_asked"] = static_cast<double>(bench.data_calls) / paints;
  state.counters["allocs"] =
      static_cast<double>(counting_new::Allocations() - allocations) / paints;
}
BENCHMARK(BM_QelViewRepaint)
    ->ArgsProduct({{100, 1000000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// Shift-clicks to the last and the first row in turn: each deselects the
// old range and selects the new one from the anchor.
void BM_QelViewShiftRange(benchmark::State& state) {
  Bench bench(1000000);
  bench.view->SetMultiSelect(true);
  bench.view->SelectAt(500000, false, false, true);
  bool to_end = true;
  for (auto _ : state) {
    bench.view->SelectAt(to_end ? 999999 : 0, true, false, true);
    to_end = !to_end;
  }
  benchmark::DoNotOptimize(bench.view->Selected().Count());
  state.counters["selects"] = static_cast<double>(bench.selects) / state.iterations();
}
BENCHMARK(BM_QelViewShiftRange)->Unit(benchmark::kMicrosecond);

// Select all as an owner does it: one range inside a selection update.
void BM_QelViewSelectAll(benchmark::State& state) {
  Bench bench(1000000);
  for (auto _ : state) {
    bench.view->BeginSelect();
    bench.view->SelectRange(0, 999999);
    bench.view->EndSelect();
    state.PauseTiming();
    bench.view->ClearSelection(false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_QelViewSelectAll)->Unit(benchmark::kMicrosecond);

// Clearing a million selected rows, repainting them (no OnDeselect handler:
// with one, each row is reported on its own).
void BM_QelViewClear(benchmark::State& state) {
  Bench bench(1000000);
  for (auto _ : state) {
    state.PauseTiming();
    bench.view->BeginSelect();
    bench.view->SelectRange(0, 999999);
    bench.view->EndSelect();
    state.ResumeTiming();
    bench.view->ClearSelection(true);
  }
}
BENCHMARK(BM_QelViewClear)->Unit(benchmark::kMicrosecond);

}  // namespace
