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

// What a result column holds, from its SQL type.
enum class OdbcColumnKind : unsigned char { kText, kInteger, kReal, kNumeric, kDateTime, kOther };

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
  // As Open, for a forward-only, read-only cursor that fetches
  // `rows_per_fetch` rows at a time into buffers bound once per column (a
  // value longer than kCursorValueBytes - 1 bytes is cut there). Rows are
  // then read by NextRow, Kind, IsNull and Value, not by Next and Text.
  static constexpr int kCursorValueBytes = 32768;
  void OpenCursor(const std::string& connection, int timeout_seconds, const std::string& command,
                  const std::vector<std::string>& parameters, int rows_per_fetch);
  // The cursor's next row (a fetch when the rows fetched are used up);
  // false at the end.
  bool NextRow();
  OdbcColumnKind Kind(int column) const;
  // The current row's column holds NULL.
  bool IsNull(int column) const;
  // The current row's value as text (empty for NULL), valid until the next
  // fetch.
  std::string_view Value(int column) const;
  // Frees the statement and disconnects; nothing when closed.
  void Close();

 private:
  // Open's body; a cursor when rows_per_fetch is above 0.
  void Run(const std::string& connection, int timeout_seconds, const std::string& command,
           const std::vector<std::string>& parameters, int rows_per_fetch);
  void BindCursorColumns();

  struct Handles;
  std::unique_ptr<Handles> handles_;
};

}  // namespace platform
