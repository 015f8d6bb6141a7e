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
};

using TDataSetMaker = std::function<std::unique_ptr<TDataSet>()>;

// A new data set of the installed kind.
std::unique_ptr<TDataSet> MakeDataSet();
// Installs a maker (none restores ODBC) and answers the one it replaces.
// Set it before threads use the layers.
TDataSetMaker SetDataSetMaker(TDataSetMaker maker);
