/*
 * Answers catalogue questions about a SQL Server database by running its stored procedures and
 * reading their result rows. Names travel in two forms: escaped as patterns for sp_tables and
 * sp_columns, and bracketed for statements and sp_spaceused. CountRows and EstimateSize first ask
 * for the table's type, because a view has to be counted while a table's figures can be looked up.
 * ListTables switches the layer's database for its one query and puts it back; the other table
 * methods work in the database that is set.
 */
#include "model/inputs/MsSqlLayers.h"

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvStrings.h"
#include "model/inputs/DataSets.h"
#include "platform/OdbcQueries.h"

namespace {

bool IsSystemDatabase(std::string_view name) {
  for (std::string_view system : {"master", "model", "msdb", "tempdb"}) {
    if (AsciiEqualsIgnoreCase(name, system)) return true;
  }
  return false;
}

// Only the closing bracket needs doubling, as it alone could end the quoted name: "a]b" becomes
// "[a]]b]".
std::string Bracketed(std::string_view part) {
  std::string quoted = "[";
  for (char c : part) {
    quoted += c;
    if (c == ']') quoted += ']';
  }
  quoted += ']';
  return quoted;
}

// The width a view's row is estimated at: 20 bytes per text column, the
// stated length of any other.
int64_t ColumnWidth(TDataSet& row) {
  const std::string type = row.Field("TYPE_NAME");
  for (std::string_view text : {"varchar", "char", "nchar", "nvarchar"}) {
    if (AsciiEqualsIgnoreCase(type, text)) return 20;
  }
  return LeadingInteger(row.Field("LENGTH"));
}

}  // namespace

std::string EscapeCataloguePattern(std::string_view name) {
  std::string escaped;
  // A closing bracket means nothing without an opening one and is copied as it is: "web_log"
  // becomes "web[_]log", which no longer matches "web1log".
  for (char c : name) {
    if (c == '[' || c == '_' || c == '%') {
      escaped += '[';
      escaped += c;
      escaped += ']';
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string TMsSqlLayer::GetConnectionString() const {
  std::string text =
      "DRIVER=" + platform::OdbcQuoteValue(SqlDriverName(TSqlKind::MsSql)) + ";" + ServerPart();
  // The values are quoted because a semicolon inside a password, for example, would otherwise end
  // its attribute and begin another.
  if (!User().empty()) {
    text += ";UID=" + platform::OdbcQuoteValue(User()) + ";PWD=" + platform::OdbcQuoteValue(Password());
  } else {
    text += ";Trusted_Connection=Yes";
  }
  if (!Database().empty()) text += ";DATABASE=" + platform::OdbcQuoteValue(Database());
  text += ";TDS_Version=7.4";
  return text;
}

void TMsSqlLayer::ListDatabases(std::vector<std::string>& list) {
  list.clear();
  Query("exec sp_databases", {}, [&](TDataSet& row) {
    std::string name = row.Field("DATABASE_NAME");
    if (!IsSystemDatabase(name)) list.push_back(std::move(name));
  });
}

void TMsSqlLayer::ListTables(std::string_view database, std::vector<std::string>& list) {
  list.clear();
  // A copy, because SetDatabase replaces the value. It is put back on both ways out; otherwise a
  // failed listing would leave later calls asking in the wrong database.
  const std::string saved = Database();
  SetDatabase(database);
  try {
    Query("exec sp_tables", {}, [&](TDataSet& row) {
      const std::string owner = row.Field("TABLE_OWNER");
      // The server's own objects are left out by type and by owner, since the views of sys and
      // INFORMATION_SCHEMA are not of type "SYSTEM TABLE".
      if (AsciiEqualsIgnoreCase(row.Field("TABLE_TYPE"), "SYSTEM TABLE") ||
          AsciiEqualsIgnoreCase(owner, "sys") || AsciiEqualsIgnoreCase(owner, "INFORMATION_SCHEMA")) {
        return;
      }
      list.push_back(Bracketed(owner) + "." + Bracketed(row.Field("TABLE_NAME")));
    });
  } catch (...) {
    SetDatabase(saved);
    throw;
  }
  SetDatabase(saved);
}

std::string TMsSqlLayer::TableType(const TSqlTableName& table) {
  std::string type;
  std::vector<std::string> parameters = {EscapeCataloguePattern(table.name)};
  std::string command = "exec sp_tables @table_name = ?";
  if (!table.owner.empty()) {
    command += ", @table_owner = ?";
    parameters.push_back(EscapeCataloguePattern(table.owner));
  }
  // Without a matching row the type stays empty, which the callers treat like a table, not a view.
  Query(command, parameters, [&](TDataSet& row) { type = row.Field("TABLE_TYPE"); });
  return type;
}

std::string TMsSqlLayer::QuotedTable(const TSqlTableName& table) const {
  return table.owner.empty() ? Bracketed(table.name)
                             : Bracketed(table.owner) + "." + Bracketed(table.name);
}

int64_t TMsSqlLayer::CountAll(const TSqlTableName& table) {
  int64_t rows = 0;
  // COUNT_BIG gives a 64-bit result, where COUNT would fail beyond the 32-bit range. The alias is
  // the field name read below.
  Query("SELECT COUNT_BIG(*) AS rows FROM " + QuotedTable(table), {},
        [&](TDataSet& row) { rows = LeadingInteger(row.Field("rows")); });
  return rows;
}

int64_t TMsSqlLayer::CountRows(std::string_view /*database*/, std::string_view table) {
  const TSqlTableName parts = SplitTableName(table);
  if (AsciiEqualsIgnoreCase(TableType(parts), "VIEW")) return CountAll(parts);
  int64_t rows = 0;
  // The procedure parses its argument as an object name, so it gets the bracketed form; a dot
  // inside a name then does not split it.
  Query("exec sp_spaceused @objname = ?", {QuotedTable(parts)},
        [&](TDataSet& row) { rows = LeadingInteger(row.Field("rows")); });
  return rows;
}

int64_t TMsSqlLayer::EstimateSize(std::string_view /*database*/, std::string_view table) {
  const TSqlTableName parts = SplitTableName(table);
  if (AsciiEqualsIgnoreCase(TableType(parts), "VIEW")) {
    // The estimate is rows times the summed column widths: two nvarchar columns and one of length
    // 4 make 44 bytes, so 1000 rows count as 44000.
    int64_t width = 0;
    Columns(parts, {}, [&](TDataSet& row) { width += ColumnWidth(row); });
    return CountAll(parts) * width;
  }
  int64_t size = 0;
  Query("exec sp_spaceused @objname = ?", {QuotedTable(parts)},
        [&](TDataSet& row) { size = LeadingInteger(row.Field("data")) * 1024; });
  return size;
}

void TMsSqlLayer::Columns(const TSqlTableName& table, std::string_view column,
                          const std::function<void(TDataSet&)>& row) {
  // The markers are bound by position, so each optional condition adds its text and its parameter
  // together.
  std::string command = "exec sp_columns @table_name = ?";
  std::vector<std::string> parameters = {EscapeCataloguePattern(table.name)};
  if (!table.owner.empty()) {
    command += ", @table_owner = ?";
    parameters.push_back(EscapeCataloguePattern(table.owner));
  }
  if (!column.empty()) {
    command += ", @column_name = ?";
    parameters.push_back(EscapeCataloguePattern(column));
  }
  Query(command, parameters, row);
}

void TMsSqlLayer::ListColumns(std::string_view /*database*/, std::string_view table,
                              std::vector<std::string>& list) {
  list.clear();
  Columns(SplitTableName(table), {}, [&](TDataSet& row) { list.push_back(row.Field("COLUMN_NAME")); });
}

bool TMsSqlLayer::HasColumn(std::string_view table, std::string_view column) {
  if (column.empty()) return false;
  bool found = false;
  Columns(SplitTableName(table), column, [&](TDataSet&) { found = true; });
  return found;
}

std::string TMsSqlLayer::QuoteName(std::string_view name) const {
  if (name.empty()) return {};
  if (name[0] == '[') {
    const TSqlTableName parts = SplitTableName(name);
    // Text that SplitTableName took apart is quoted again by its parts. Text it gave back
    // unchanged is a plain name that happens to begin with a bracket and is quoted whole below.
    if (parts.name != name) return QuotedTable(parts);
  }
  return Bracketed(name);
}
