#pragma once

// The data sets through which the SQL access layers talk to a database: one
// statement with its parameters bound (never pasted into its text), read row
// by row by field name. The default data set goes through the system's ODBC
// driver manager; tests install a recording one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvExceptions.h"

// What a column holds, from its SQL type: the row readers read a date from
// text, from Unix seconds in a numeric or from a date-time column.
enum class TDataColumnKind : uint8_t { Text, Integer, Real, Numeric, DateTime, Other };

// A database failure: the driver's diagnostics, never the connection string.
ADV_EXCEPTION(EDataSet, EAdvanced);

class TDataSet {
 public:
  virtual ~TDataSet() = default;
  // Connects, runs `command` with `parameters` bound to its "?" markers in
  // order and stands before the first row.
  virtual void Open(const std::string& connection, int32_t timeout_seconds,
                    const std::string& command, const std::vector<std::string>& parameters) = 0;
  // The next row; false at the end.
  virtual bool Next() = 0;
  virtual bool HasField(std::string_view name) const = 0;
  // The current row's value of a field as text (empty for NULL); a missing
  // field raises EDataSet.
  virtual std::string Field(std::string_view name) = 0;
  virtual void Close() = 0;

  // Cursor reading, for reading a whole table: OpenCursor runs the command
  // as Open does, forward-only and read-only, fetching kCursorRows rows at a
  // time into buffers kept for the life of the data set. Rows are then read
  // by NextRow and by column number. The base raises EDataSet for all.
  static constexpr int kCursorRows = 50;
  virtual void OpenCursor(const std::string& connection, int32_t timeout_seconds,
                          const std::string& command, const std::vector<std::string>& parameters);
  // The next row; false at the end.
  virtual bool NextRow();
  virtual int ColumnCount() const;
  // The column of that name, ignoring ASCII case; -1 when none.
  virtual int ColumnIndex(std::string_view name) const;
  virtual const std::string& ColumnName(int column) const;
  virtual TDataColumnKind ColumnKind(int column) const;
  virtual bool IsNull(int column) const;
  // The current row's value as text (empty for NULL); valid until NextRow.
  virtual std::string_view Value(int column) const;
};

using TDataSetMaker = std::function<std::unique_ptr<TDataSet>()>;

// A new data set of the installed kind.
std::unique_ptr<TDataSet> MakeDataSet();
// Installs a maker (none restores ODBC) and answers the one it replaces.
// Set it before threads use the layers.
TDataSetMaker SetDataSetMaker(TDataSetMaker maker);
