// Database table rows of outside bytes read by the SQL column maps: the first
// byte picks the map (by the registration order of the two loaders), the next
// five the kinds of the first five columns; the rest are rows, one a line,
// values split by tabs ("\N" is NULL), given to the map's columns in the order
// it selects them. The rows are read from the first, then again from the last
// row's time (rows at that time passed over by their hashes), then after a
// reset, through the recording data set a server is tested with.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/persistence/AdvFactories.h"
#include "fuzz/FuzzInputs.h"
#include "loader/LoaderRegistry.h"
#include "loader/SqlLoaders.h"
#include "model/ModelClasses.h"
#include "model/hits/Hits.h"
#include "model/inputs/SQLServers.h"
#include "model/inputs/SQLTables.h"
#include "model/loaders/ImportProtocol.h"
#include "tests/model/inputs/RecordingDataSet.h"

namespace {

class TSqlFuzzSink : public TImportSink {
 public:
  bool Accepts(THit& /*hit*/) override { return true; }
  int32_t AddHit(THit& /*hit*/) override { return 1; }
};

std::vector<std::string_view> SqlFuzzSplit(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

void SqlFuzzImport(TLoader& loader, TSQLTable& table) {
  THit hit;
  TSqlFuzzSink sink;
  TImportLimits limits;
  limits.ignore_issue_limit = true;
  ImportInput(loader, table, hit, sink, limits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  constexpr std::size_t kSettings = 6;
  if (size < kSettings) return 0;
  static const bool registered = [] {
    fuzzing::RegisterClassesOnce();
    RegisterModelClasses();
    RegisterLibraryClasses(Factory(), LoaderRows());
    return true;
  }();
  (void)registered;

  TRef<TBaseSQLLoader> loader;
  const int pick = data[0] % 12;
  if (pick < 10) {
    loader = MakeRef<TSqlLoader>();
  } else {
    loader = MakeRef<TNsureLoader>();
  }
  const int index = pick < 10 ? pick : pick - 10;
  loader->SetDefaultFormat(loader->FormatClasses().NameOf(loader->FormatClasses().GetClass(index)));

  sql_testing::TRecordingScope scope;
  auto server = MakeRef<TMsSqlServer>();
  server->SetName("fuzz");
  server->SetDatabase("logs");
  server->SetUsername("reader");
  server->SetIntegrated(false);
  auto owned = MakeRef<TSQLTable>();
  owned->SetName("[dbo].[Rows]");
  TSQLTable* table = owned.get();
  server->AddInput(owned.release());

  // The map's columns, all present: the first import records the
  // statements the table sends, which are then answered.
  auto probe = loader->DetectFormat(*table);
  std::vector<std::string> names;
  for (const std::string& name : probe->ColumnNames()) {
    if (!name.empty()) names.push_back(name);
  }
  loader->SetTimestampField(names.empty() ? std::string() : names.front());
  SqlFuzzImport(*loader, *table);
  for (const std::string& statement : scope.recording.statements) {
    const std::string command = statement.substr(0, statement.find(" | "));
    if (command.rfind("SELECT ", 0) == 0) continue;  // the catalogue's, not the rows'
    scope.recording.answers[command].clear();
    for (const std::string& name : names) {
      scope.recording.answers[command].push_back({{"COLUMN_NAME", name}});
    }
  }
  table->Reset();
  loader->Reset();
  SqlFuzzImport(*loader, *table);
  if (scope.recording.statements.empty()) return 0;
  const std::string& last = scope.recording.statements.back();
  const std::string query = last.substr(0, last.find(" | "));
  if (query.rfind("SELECT ", 0) != 0) return 0;

  // The selected columns, with their kinds, and the rows of outside bytes.
  std::vector<sql_testing::TColumn> columns;
  const std::string_view select =
      std::string_view(query).substr(7, query.find(" FROM ") - 7);
  for (std::string_view quoted : SqlFuzzSplit(select, ',')) {
    while (!quoted.empty() && quoted.front() == ' ') quoted.remove_prefix(1);
    if (quoted.size() < 2) continue;
    std::string name(quoted.substr(1, quoted.size() - 2));
    const auto kind = static_cast<TDataColumnKind>(
        columns.size() < 5 ? data[1 + columns.size()] % 6 : 0);
    columns.push_back({name, kind});
  }
  std::vector<sql_testing::TRow> rows;
  const std::string_view body(reinterpret_cast<const char*>(data + kSettings), size - kSettings);
  for (std::string_view line : SqlFuzzSplit(body, '\n')) {
    if (rows.size() >= 200) break;
    sql_testing::TRow row;
    const auto values = SqlFuzzSplit(line, '\t');
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string_view value = i < values.size() ? values[i] : std::string_view();
      row[columns[i].name] = value == "\\N" ? sql_testing::kNull : std::string(value);
    }
    rows.push_back(std::move(row));
  }
  scope.recording.columns[query] = columns;
  scope.recording.answers[query] = rows;

  table->Reset();
  loader->Reset();
  SqlFuzzImport(*loader, *table);
  // The next read asks from the last row's time on: the same rows answer,
  // and those read are passed over.
  const std::size_t order = query.find(" ORDER BY ");
  if (!table->LastRow().empty() && order != std::string::npos) {
    const std::size_t key = order + 10;
    const std::string incremental = query.substr(0, order) + " WHERE " +
                                    query.substr(key, query.rfind(" ASC") - key) + " >= ?" +
                                    query.substr(order);
    scope.recording.columns[incremental] = columns;
    scope.recording.answers[incremental] = rows;
    SqlFuzzImport(*loader, *table);
  }
  return 0;
}
