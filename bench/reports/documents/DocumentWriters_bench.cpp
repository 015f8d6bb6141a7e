// Tables of a large report written by each single-file writer into a folder:
// rows per second, with the file system's writes included.

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/collections/AdvTables.h"
#include "foundation/volumes/WindowsVolumes.h"
#include "reports/documents/AdvHTMLs.h"
#include "reports/documents/AdvTextWriters.h"

namespace {

// Times the writing of one whole file per pass, from Open to Close, with the same code for three
// writer types. The table makes all its cells in its constructor and afterwards only moves a row
// index, so no pass pays for building the text. Table, volume and writer are reused by every pass,
// and the folder is removed once the loop is over.
constexpr int32_t kRows = 10000;

// Rows of a user summary: a name, a site (a link cell in HTML) and a count.
class TSummaryTable : public TAdvTable {
  ADV_CLASS(TSummaryTable, TAdvTable)

  TSummaryTable() {
    const char* titles[] = {"User", "Site", "Hits"};
    for (const char* title : titles) Columns()->AddColumn()->SetTitle(title);
    // Column 2 is "Hits"; it exists only after the loop above has added the titles.
    Columns()->GetColumn(2)->SetAlignment(TAdvAlignment::Right);
    for (int32_t i = 0; i < kRows; ++i) {
      // Sites repeat every 977 rows, and counts wrap below 100000: row 2703 gives 100011 % 100000
      // = 11.
      cells_.push_back({"user" + std::to_string(i) + "@example.com",
                        "www.site" + std::to_string(i % 977) + ".example.org",
                        std::to_string(i * 37 % 100000)});
    }
  }
  // Rewinds to row 0, without which a second pass over the same table would find no rows.
  void First() override {
    row_ = 0;
    SetRowClass("RowEven");
  }
  void Next() override { SetRowClass(++row_ % 2 ? "RowOdd" : "RowEven"); }
  bool More() override { return row_ < cells_.size(); }
  // Valid only while More() is true and for columns 0 to 2, as neither index is checked.
  std::string GetText(int32_t column) override { return cells_[row_][column]; }

 private:
  std::vector<std::vector<std::string>> cells_;
  std::size_t row_ = 0;
};

template <class Writer>
void BM_WriteTable(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "tallador-writers-bench/").string();
  auto volume = TWindowsVolume::CreateNamed(folder);
  volume->SetMode(kAfsModeCreate);
  volume->Open();
  auto table = MakeRef<TSummaryTable>();
  auto writer = MakeRef<Writer>();
  writer->SetVolume(volume.get());
  writer->SetFileName("table.out");
  for (auto _ : state) {
    writer->Open();
    writer->Style("Table").Table(*table);
    writer->Close();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  std::filesystem::remove_all(folder);
}

BENCHMARK_TEMPLATE(BM_WriteTable, TAdvHTML)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WriteTable, TAdvCSV)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WriteTable, TAdvPlainText)->Unit(benchmark::kMillisecond);

}  // namespace
