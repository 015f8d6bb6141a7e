// Database table rows read as hits. In memory: ISA 2004 proxy rows from a
// cursor held in memory through the format into one reused hit, with and
// without a timestamp column (whose rows are noted for the next read):
// rows per second and allocations per row. On the tests' MariaDB server: a
// million rows imported end to end, rows per second and the growth of the
// process's peak memory, which must stay flat as the table is read in
// chunks.

#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "loader/LoaderRegistry.h"
#include "loader/SqlColumnMaps.h"
#include "loader/SqlLoaders.h"
#include "model/ModelClasses.h"
#include "model/hits/Hits.h"
#include "model/inputs/DataSets.h"
#include "model/inputs/SQLServers.h"
#include "model/inputs/SQLTables.h"
#include "model/loaders/ImportProtocol.h"
#include "tests/model/inputs/MariaDbTesting.h"

namespace {

// Two benchmarks drive the SQL loader. The first swaps the process-wide data set maker for one
// that returns a TSqlBenchCursor over generated rows, so the table and format objects run with no
// server behind them, and puts the old maker back at the end. Each pass opens the query again and
// drains it through the format. The second fills a server table with one SQL script and runs
// ImportInput on it into a sink that keeps nothing. Both register the classes first and report an
// error when the hits do not match the rows.
constexpr int kSqlBenchRows = 20000;

// The columns of an ISA 2004 Standard proxy table, in the order the map
// selects them.
const std::array<const char*, 14> kIsaBenchColumns = {
    "logDate", "logTime", "ClientUserName", "ClientIP", "DestHost", "DestHostIP", "DestHostPort",
    "uri", "bytessent", "bytesrecvd", "processingtime", "resultcode", "objectsource", "protocol"};

// Rows held as texts one after another in one buffer, as a fetch leaves
// them, served a row at a time by column number; the catalogue asks answer
// the column names.
class TSqlBenchCursor : public TDataSet {
 public:
  explicit TSqlBenchCursor(const std::vector<std::array<std::string, 14>>& rows) {
    for (const char* name : kIsaBenchColumns) names_.emplace_back(name);
    for (const auto& row : rows) {
      for (const std::string& value : row) {
        // Each value is kept as an offset and a length, since pointers into the buffer would
        // dangle when appending makes it grow. The spans of all rows lie in one flat list, 14 to a
        // row.
        spans_.emplace_back(buffer_.size(), value.size());
        buffer_ += value;
      }
    }
    row_count_ = static_cast<int>(rows.size());
  }
  void Open(const std::string&, int32_t, const std::string&,
            const std::vector<std::string>&) override {
    // Back to before the first column name; Next must be called once before Field may index the
    // names.
    catalogue_ = -1;
  }
  bool Next() override { return ++catalogue_ < static_cast<int>(names_.size()); }
  bool HasField(std::string_view) const override { return true; }
  // The field asked for is ignored: whatever the catalogue query wants, the answer is the name of
  // the current column.
  std::string Field(std::string_view) override { return names_[catalogue_]; }
  void Close() override {}
  void OpenCursor(const std::string&, int32_t, const std::string&,
                  const std::vector<std::string>&) override {
    // The query text and its parameters are ignored, so every opening serves the same rows from
    // the start.
    row_ = -1;
  }
  bool NextRow() override { return ++row_ < row_count_; }
  int ColumnCount() const override { return static_cast<int>(names_.size()); }
  int ColumnIndex(std::string_view name) const override {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return static_cast<int>(i);
    return -1;
  }
  const std::string& ColumnName(int column) const override { return names_[column]; }
  TDataColumnKind ColumnKind(int column) const override {
    // Columns 0 and 1, logDate and logTime, are date-times; all others are text, the byte counts
    // and result code included.
    return column < 2 ? TDataColumnKind::DateTime : TDataColumnKind::Text;
  }
  bool IsNull(int) const override { return false; }
  std::string_view Value(int column) const override {
    // Row 2, column 3 is span 2 * 14 + 3 = 31. NextRow must have returned true first, as row_ is
    // -1 before that. The view stays valid for the cursor's life because the buffer is not changed
    // after construction.
    const auto& [at, length] = spans_[static_cast<std::size_t>(row_) * names_.size() + column];
    return std::string_view(buffer_).substr(at, length);
  }

 private:
  std::string buffer_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  int row_count_ = 0;
  std::vector<std::string> names_;
  int catalogue_ = -1;
  int row_ = -1;
};

std::vector<std::array<std::string, 14>> IsaBenchRows() {
  std::vector<std::array<std::string, 14>> rows;
  char time[32];
  for (int i = 0; i < kSqlBenchRows; ++i) {
    // One second per row, so times rise strictly: i = 3725 gives 01:02:05 and 3725 % 7 * 100 = 100
    // milliseconds. The 20000 rows end at 05:33:19, within one day, so the fixed logDate fits them
    // all.
    std::snprintf(time, sizeof time, "2024-03-04 %02d:%02d:%02d.%03d", i / 3600 % 24, i / 60 % 60,
                  i % 60, i % 7 * 100);
    // The values must stand in the order of kIsaBenchColumns, because position alone ties a value
    // to its column name.
    rows.push_back({"2024-03-04 00:00:00", time, i % 5 ? "CORP\\user" + std::to_string(i % 50) : "anonymous",
                    "10.0." + std::to_string(i % 200) + "." + std::to_string(i % 250 + 1),
                    "site" + std::to_string(i % 300) + ".example", "192.0.2." + std::to_string(i % 250),
                    "80", "http://site" + std::to_string(i % 300) + ".example/path/" + std::to_string(i) + "?q=1",
                    std::to_string(300 + i % 1000), std::to_string(5000 + i % 20000),
                    std::to_string(i % 900), i % 11 ? "200" : "404", i % 3 ? "Internet" : "VCache",
                    "http"});
  }
  return rows;
}

void RegisterSqlBenchClasses() {
  // The initializer of a function-local static runs once per process, however often the two
  // benchmarks are entered.
  static const bool registered = [] {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterLibraryClasses(Factory(), LoaderRows());
    return true;
  }();
  (void)registered;
}

void BM_SqlIsa2004RowsFromMemory(benchmark::State& state) {
  RegisterSqlBenchClasses();
  // Static, so the rows are built once although the library may call this function several times
  // while it settles the iteration count.
  static const auto rows = IsaBenchRows();
  const TDataSetMaker saved =
      SetDataSetMaker([] { return std::make_unique<TSqlBenchCursor>(rows); });
  auto server = MakeRef<TMsSqlServer>();
  server->SetName("bench");
  server->SetDatabase("logs");
  server->SetUsername("reader");
  server->SetIntegrated(false);
  auto owned = MakeRef<TSQLTable>();
  owned->SetName("[dbo].[WebProxyLog]");
  TSQLTable* table = owned.get();
  // The raw pointer was taken beforehand because release() empties the handle as its reference
  // goes to the server.
  server->AddInput(owned.release());
  auto loader = MakeRef<TSqlLoader>();
  loader->SetDefaultFormat("ISA 2004 Standard Proxy");
  if (state.range(0) != 0) loader->SetTimestampField("logTime");
  table->Open();
  TFormat* format = loader->FormatFor(*table);
  format->Open();
  auto hit = MakeRef<THit>();
  int64_t read = 0;
  int64_t hits = 0;
  int64_t bytes = 0;
  int64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Rewinding and reopening the query are kept out of both the time and the allocation count;
    // only the row loop below is measured.
    table->Reset();
    table->OpenQuery();
    const int64_t before = counting_new::Allocations();
    state.ResumeTiming();
    while (format->More()) {
      hits += format->ReadHitCounted(*hit, bytes);
      ++read;
    }
    allocations += counting_new::Allocations() - before;
  }
  // No return here: the closing calls and the restoring of the maker below must run after an error
  // too.
  if (hits != read) state.SkipWithError("a row gave no hit");
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(read), benchmark::Counter::kIsRate);
  state.counters["allocs/row"] = static_cast<double>(allocations) / static_cast<double>(read);
  format->Close();
  table->Close();
  // Without this, later benchmarks in the same process would still be given the maker of in-memory
  // rows.
  SetDataSetMaker(saved);
}
BENCHMARK(BM_SqlIsa2004RowsFromMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

class TSqlBenchSink : public TImportSink {
 public:
  bool Accepts(THit&) override { return true; }
  // Nothing is stored, so the sink adds nothing per row to the memory growth being measured.
  int32_t AddHit(THit&) override { return 1; }
};

int64_t PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives this in kilobytes. It is a high-water mark that never falls, so memory use below
  // an earlier peak of the process does not show up as growth.
  return usage.ru_maxrss;
}

// A million rows on the tests' MariaDB server, imported as the program
// does; the time column makes the table read in chunks.
void BM_SqlMillionRowsFromMariaDb(benchmark::State& state) {
  RegisterSqlBenchClasses();
  mariadb_testing::TMariaDb server;
  if (!server.Ready()) {
    state.SkipWithError("no MariaDB server");
    return;
  }
  // Must agree with seq_1_to_1000000 in the script below, as the import is checked against this
  // number.
  constexpr int kRows = 1000000;
  // Rows come from MariaDB's sequence table, 37 ms apart: seq 1 is at 00:00:00.037 and the last at
  // 10:16:40.000. DATETIME(3) holds these milliseconds exactly, so no two rows share a time.
  if (!server.Sql("CREATE DATABASE bench; USE bench;\n"
                  "CREATE TABLE proxy (logTime DATETIME(3), ClientIP VARCHAR(16), "
                  "ClientUserName VARCHAR(32), DestHost VARCHAR(64), uri VARCHAR(128), "
                  "protocol VARCHAR(8), resultcode INT, bytessent INT, bytesrecvd INT, "
                  "KEY (logTime)) ENGINE=MyISAM;\n"
                  "INSERT INTO proxy SELECT TIMESTAMPADD(MICROSECOND, seq * 37000, "
                  "'2024-01-01 00:00:00'), CONCAT('10.0.', seq % 200, '.', seq % 250 + 1), "
                  "CONCAT('user', seq % 50), CONCAT('site', seq % 300, '.example'), "
                  "CONCAT('http://site', seq % 300, '.example/p/', seq), 'http', "
                  "IF(seq % 11, 200, 404), 300 + seq % 1000, 5000 + seq % 20000 "
                  "FROM seq_1_to_1000000;\n")) {
    state.SkipWithError("the table could not be made");
    return;
  }
  int64_t read = 0;
  int64_t growth = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto input = MakeRef<TMySqlServer>();
    input->SetName(server.Server());
    input->SetDatabase("bench");
    input->SetUsername(mariadb_testing::kUser);
    input->SetPassword(mariadb_testing::kPassword);
    input->SetIntegrated(false);
    auto owned = MakeRef<TSQLTable>();
    owned->SetName("proxy");
    TSQLTable* table = owned.get();
    input->AddInput(owned.release());
    auto loader = MakeRef<TSqlLoader>();
    loader->SetDefaultFormat("Microsoft Proxy SQL");
    loader->SetTimestampField("logTime");
    auto hit = MakeRef<THit>();
    TSqlBenchSink sink;
    // Taken after the loader, hit and sink exist, so that only what the import itself adds is
    // counted.
    const int64_t peak_before = PeakResidentKilobytes();
    state.ResumeTiming();
    const TImportOutcome outcome = ImportInput(*loader, *table, *hit, sink, TImportLimits{});
    state.PauseTiming();
    growth = std::max(growth, PeakResidentKilobytes() - peak_before);
    read += static_cast<int64_t>(outcome.hits);
    if (outcome.hits != kRows) {
      std::fprintf(stderr, "read %llu rows; %s\n", static_cast<unsigned long long>(outcome.hits),
                   table->Issues()->Count() ? table->Issues()->GetIssue(0)->Message().c_str() : "");
      state.SkipWithError("not every row was read");
      break;
    }
    // The timer must be running again when the pass ends, since the next one begins by pausing it.
    state.ResumeTiming();
  }
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(read), benchmark::Counter::kIsRate);
  state.counters["peak growth KB"] = static_cast<double>(growth);
}
// Wall-clock time makes the rate include waiting for the server, which this process's CPU time
// would leave out.
BENCHMARK(BM_SqlMillionRowsFromMariaDb)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
