/*
 * Reads database rows in two ways: by field name after Open and Next, or by column number after
 * OpenCursor and NextRow. The ODBC class wraps a single query object and turns driver errors from
 * opening, stepping and reading a field into EDataSet, so callers of those need not know the
 * platform's exception. MakeDataSet is the way to get a data set and prefers an installed maker
 * over ODBC.
 */
#include "model/inputs/DataSets.h"

#include <utility>

#include "platform/OdbcQueries.h"

namespace {

class TOdbcDataSet : public TDataSet {
 public:
  void Open(const std::string& connection, int32_t timeout_seconds, const std::string& command,
            const std::vector<std::string>& parameters) override {
    try {
      query_.Open(connection, timeout_seconds, command, parameters);
    } catch (const platform::OdbcError& e) {
      throw EDataSet("Open", e.what());
    }
  }
  bool Next() override {
    try {
      return query_.Next();
    } catch (const platform::OdbcError& e) {
      throw EDataSet("Next", e.what());
    }
  }
  bool HasField(std::string_view name) const override { return query_.ColumnIndex(name) >= 0; }
  std::string Field(std::string_view name) override {
    const int column = query_.ColumnIndex(name);
    // Raised before any value is read, so a misspelt field cannot pass for an empty one.
    if (column < 0) throw EDataSet("Field", "Field '" + std::string(name) + "' not found");
    try {
      // NULL and an empty text look the same here; in cursor reading IsNull tells them apart.
      return query_.Text(column).value_or(std::string());
    } catch (const platform::OdbcError& e) {
      throw EDataSet("Field", e.what());
    }
  }
  void Close() override { query_.Close(); }

  void OpenCursor(const std::string& connection, int32_t timeout_seconds,
                  const std::string& command, const std::vector<std::string>& parameters) override {
    try {
      // With 50 rows to a fetch, a table of 120 rows arrives as 50, 50 and 20, while NextRow still
      // steps one row at a time.
      query_.OpenCursor(connection, timeout_seconds, command, parameters, kCursorRows);
    } catch (const platform::OdbcError& e) {
      throw EDataSet("Open", e.what());
    }
  }
  bool NextRow() override {
    try {
      return query_.NextRow();
    } catch (const platform::OdbcError& e) {
      throw EDataSet("Next", e.what());
    }
  }
  int ColumnCount() const override { return static_cast<int>(query_.ColumnNames().size()); }
  int ColumnIndex(std::string_view name) const override { return query_.ColumnIndex(name); }
  const std::string& ColumnName(int column) const override {
    // The checked at() throws std::out_of_range for a column past the end, and for a negative one
    // too, which the cast turns into a very large index.
    return query_.ColumnNames().at(static_cast<std::size_t>(column));
  }
  TDataColumnKind ColumnKind(int column) const override {
    // There is no default label, so a compiler that warns about unhandled enum values can point
    // out a kind added later; until it is mapped it reads as Other.
    switch (query_.Kind(column)) {
      case platform::OdbcColumnKind::kText: return TDataColumnKind::Text;
      case platform::OdbcColumnKind::kInteger: return TDataColumnKind::Integer;
      case platform::OdbcColumnKind::kReal: return TDataColumnKind::Real;
      case platform::OdbcColumnKind::kNumeric: return TDataColumnKind::Numeric;
      case platform::OdbcColumnKind::kDateTime: return TDataColumnKind::DateTime;
      case platform::OdbcColumnKind::kOther: break;
    }
    return TDataColumnKind::Other;
  }
  bool IsNull(int column) const override { return query_.IsNull(column); }
  std::string_view Value(int column) const override { return query_.Value(column); }

 private:
  platform::OdbcQuery query_;
};

TDataSetMaker& InstalledMaker() {
  // Made on first use, so it is ready even for a call during static initialisation. An empty
  // function means ODBC.
  static TDataSetMaker maker;
  return maker;
}

}  // namespace

// In this base just OpenCursor, NextRow and ColumnName raise. The other cursor calls answer as for
// a row without columns: count 0, index -1, kind Other, null and an empty value.
void TDataSet::OpenCursor(const std::string& /*connection*/, int32_t /*timeout_seconds*/,
                          const std::string& /*command*/,
                          const std::vector<std::string>& /*parameters*/) {
  throw EDataSet("OpenCursor", "This data set reads no cursor.");
}
bool TDataSet::NextRow() { throw EDataSet("NextRow", "This data set reads no cursor."); }
int TDataSet::ColumnCount() const { return 0; }
int TDataSet::ColumnIndex(std::string_view /*name*/) const { return -1; }
const std::string& TDataSet::ColumnName(int /*column*/) const {
  throw EDataSet("ColumnName", "This data set reads no cursor.");
}
TDataColumnKind TDataSet::ColumnKind(int /*column*/) const { return TDataColumnKind::Other; }
bool TDataSet::IsNull(int /*column*/) const { return true; }
std::string_view TDataSet::Value(int /*column*/) const { return {}; }

std::unique_ptr<TDataSet> MakeDataSet() {
  if (InstalledMaker()) return InstalledMaker()();
  return std::make_unique<TOdbcDataSet>();
}

TDataSetMaker SetDataSetMaker(TDataSetMaker maker) {
  // Passing the answer back in later restores the earlier state, also when that was no maker at
  // all.
  return std::exchange(InstalledMaker(), std::move(maker));
}
