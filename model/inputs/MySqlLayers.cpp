/*
 * Answers questions about databases, tables and columns by querying information_schema, and builds
 * the driver's connection string. Values to search for are bound as parameters, while SQL text is
 * put together only from fixed pieces. Row counts and sizes share one lookup, TableNumber, and
 * come from the server's table statistics without reading the table itself.
 */
#include "model/inputs/MySqlLayers.h"

#include "model/inputs/DataSets.h"
#include "platform/OdbcQueries.h"

std::string TMySqlLayer::GetConnectionString() const {
  // This part ends with a semicolon so that the time-outs can be appended directly.
  std::string text = "DRIVER=" + platform::OdbcQuoteValue(SqlDriverName(TSqlKind::MySql)) + ";" +
                     ServerPart() + ";DATABASE=" + platform::OdbcQuoteValue(Database()) +
                     ";UID=" + platform::OdbcQuoteValue(User()) +
                     ";PWD=" + platform::OdbcQuoteValue(Password()) + ";";
  // This driver leaves the login time-out of the connection handle aside: a
  // server that takes the connection and then says nothing would hold the
  // reader for ever. The time-out is given here, for the connection and for
  // every read and write.
  if (Timeout() > 0) {
    const std::string seconds = std::to_string(Timeout());
    text += "CONN_TIMEOUT=" + seconds + ";READ_TIMEOUT=" + seconds + ";WRITE_TIMEOUT=" + seconds + ";";
  }
  return text;
}

void TMySqlLayer::ListDatabases(std::vector<std::string>& list) {
  list.clear();
  Query("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA ORDER BY SCHEMA_NAME", {},
        [&](TDataSet& row) { list.push_back(row.Field("SCHEMA_NAME")); });
}

void TMySqlLayer::ListTables(std::string_view database, std::vector<std::string>& list) {
  list.clear();
  Query(
      "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? "
      "ORDER BY TABLE_NAME",
      {std::string(database)}, [&](TDataSet& row) { list.push_back(row.Field("TABLE_NAME")); });
}

// `field` becomes part of the statement, since a column name cannot be bound as a parameter; it
// must be a fixed name from the code, as both callers pass, and never outside text. The same name
// then picks the value from the row. A table that is not found gives 0.
int64_t TMySqlLayer::TableNumber(std::string_view database, std::string_view table,
                                 const char* field) {
  int64_t value = 0;
  Query(std::string("SELECT ") + field +
            " FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ?",
        {std::string(database), std::string(table)},
        [&](TDataSet& row) { value = LeadingInteger(row.Field(field)); });
  return value;
}

int64_t TMySqlLayer::CountRows(std::string_view database, std::string_view table) {
  return TableNumber(database, table, "TABLE_ROWS");
}

int64_t TMySqlLayer::EstimateSize(std::string_view database, std::string_view table) {
  return TableNumber(database, table, "DATA_LENGTH");
}

void TMySqlLayer::ListColumns(std::string_view database, std::string_view table,
                              std::vector<std::string>& list) {
  list.clear();
  // Sorted by position, the columns come in the order of the table's definition, not by name.
  Query(
      "SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? AND "
      "TABLE_NAME = ? ORDER BY ORDINAL_POSITION",
      {std::string(database), std::string(table)},
      [&](TDataSet& row) { list.push_back(row.Field("COLUMN_NAME")); });
}

bool TMySqlLayer::HasColumn(std::string_view table, std::string_view column) {
  bool found = false;
  // DATABASE() has to stand in the statement itself, as a bound value would be compared as the
  // plain text "DATABASE()". The parameter for the schema is therefore added only when its marker
  // is there, and before the table and the column, because markers are filled in order.
  const std::string schema = Database().empty() ? "DATABASE()" : "?";
  std::vector<std::string> parameters;
  if (!Database().empty()) parameters.push_back(Database());
  parameters.emplace_back(table);
  parameters.emplace_back(column);
  Query("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " + schema +
            " AND TABLE_NAME = ? AND COLUMN_NAME = ?",
        parameters, [&](TDataSet&) { found = true; });
  return found;
}

std::string TMySqlLayer::QuoteName(std::string_view name) const {
  // A name "a`b" becomes "`a``b`"; the empty name gives just the two enclosing backquotes.
  std::string quoted = "`";
  for (char c : name) {
    quoted += c;
    if (c == '`') quoted += '`';
  }
  quoted += '`';
  return quoted;
}
