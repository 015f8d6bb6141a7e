#pragma once

// One SQL statement run through the system's ODBC driver manager: connect
// with a connection string, run a statement whose parameters are bound as
// texts (never pasted into it), read the rows by column, disconnect.
//
// Errors throw OdbcError with the driver's diagnostics (state and text); the
// connection string never appears in them.
//
// Threads: one query object belongs to one thread at a time.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class OdbcError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `value` as an ODBC connection-string value: in braces with every "}"
// doubled, so that ";", "=" and "}" in it cannot end the value.
std::string OdbcQuoteValue(std::string_view value);

class OdbcQuery {
 public:
  OdbcQuery();
  ~OdbcQuery();
  OdbcQuery(const OdbcQuery&) = delete;
  OdbcQuery& operator=(const OdbcQuery&) = delete;

  // Connects (login and statement time-out in seconds, 0 for none), runs
  // `command` with `parameters` bound to its "?" markers in order, and stands
  // before the first row. A query open before is closed first.
  void Open(const std::string& connection, int timeout_seconds, const std::string& command,
            const std::vector<std::string>& parameters);
  // Fetches the next row; false at the end (or for a statement without rows).
  bool Next();
  // The 0-based column of `name` (ignoring ASCII case), or -1.
  int ColumnIndex(std::string_view name) const;
  const std::vector<std::string>& ColumnNames() const;
  // The current row's value of a column as text; none for NULL.
  std::optional<std::string> Text(int column);
  // Frees the statement and disconnects; nothing when closed.
  void Close();

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

}  // namespace platform
