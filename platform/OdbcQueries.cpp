/*
 * Runs one SQL command over its own ODBC connection and hands out the result as text. Both ways of
 * opening go through Run, which connects, prepares, binds the parameters, executes and collects
 * the column labels. After Open, rows are stepped with Next and read piecewise with Text; after
 * OpenCursor, NextRow walks blocks of rows that the driver writes into bound buffers, read through
 * Kind, IsNull and Value. All state sits in one Handles object whose address the driver holds, and
 * Close releases it in order from statement to environment.
 */
#include "platform/OdbcQueries.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>

namespace platform {

// Lives on the heap behind a pointer that is kept for the query's lifetime, so the addresses given
// to the driver, such as that of `fetched`, stay good until the statement is freed.
struct OdbcQuery::Handles {
  SQLHENV environment = SQL_NULL_HENV;
  SQLHDBC connection = SQL_NULL_HDBC;
  SQLHSTMT statement = SQL_NULL_HSTMT;
  bool connected = false;
  std::vector<std::string> columns;
  // Bound parameter texts and their lengths; they must live until execution.
  std::vector<std::string> parameters;
  // One per parameter; the driver gets the address of each element, so the vector must not grow
  // after binding starts.
  std::vector<SQLLEN> lengths;
  // The cursor's column buffers: `width` bytes per row, row after row, and
  // each row's length or NULL indicator.
  struct Column {
    OdbcColumnKind kind = OdbcColumnKind::kOther;
    SQLLEN width = 0;
    std::vector<char> buffer;
    std::vector<SQLLEN> indicators;
  };
  std::vector<Column> bound;
  // Zero when no cursor is open, which makes NextRow answer false.
  SQLULEN rows_per_fetch = 0;
  SQLULEN fetched = 0;
  // The row within the fetched block, counted from 0.
  SQLULEN current = 0;
  bool at_end = false;
};

namespace {

// The diagnostics of a handle: "state: text" records joined by "; ".
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::string text;
  // At most eight records are taken. A message longer than the buffer arrives cut but still counts
  // as success, so it is kept.
  for (SQLSMALLINT record = 1; record <= 8; ++record) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN result = SQLGetDiagRec(type, handle, record, state, &native, message,
                                           sizeof message, &length);
    if (!SQL_SUCCEEDED(result)) break;
    if (!text.empty()) text += "; ";
    text += reinterpret_cast<const char*>(state);
    text += ": ";
    text += reinterpret_cast<const char*>(message);
  }
  return text.empty() ? "ODBC call failed" : text;
}

// SQL_NO_DATA passes as well: an update or delete that touches no row reports it from SQLExecute,
// and that is not a failure. The handle must be the one that holds the diagnostics, which for a
// failed allocation is the parent.
void Check(SQLRETURN result, SQLSMALLINT type, SQLHANDLE handle, const char* what) {
  if (SQL_SUCCEEDED(result) || result == SQL_NO_DATA) return;
  throw OdbcError(std::string(what) + ": " + Diagnostics(type, handle));
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

OdbcColumnKind KindOfSqlType(SQLSMALLINT type) {
  switch (type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_GUID:
      return OdbcColumnKind::kText;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT:
      return OdbcColumnKind::kInteger;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return OdbcColumnKind::kReal;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      return OdbcColumnKind::kNumeric;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
      return OdbcColumnKind::kDateTime;
    default:
      return OdbcColumnKind::kOther;
  }
}

// The bytes a value of the column needs as text, with its terminator: four
// per character of a text (UTF-8), two per byte of binary shown in hex.
SQLLEN CursorWidthOf(OdbcColumnKind kind, SQLULEN size) {
  const SQLULEN limit = OdbcQuery::kCursorValueBytes;
  switch (kind) {
    case OdbcColumnKind::kInteger:
      // The longest 64-bit value, -9223372036854775808, takes 20 characters and a terminator.
      return 32;
    case OdbcColumnKind::kReal:
    case OdbcColumnKind::kDateTime:
      return 64;
    case OdbcColumnKind::kNumeric:
      // The four extra bytes leave room for a sign, a decimal point, a leading zero and the
      // terminator; a precision of 10 gives 14.
      return static_cast<SQLLEN>(std::min<SQLULEN>(size + 4, limit));
    case OdbcColumnKind::kText:
      // A size of 0 means the driver gave no usable length, so the full limit is taken. Dividing
      // the limit rather than multiplying the size keeps a huge size from overflowing. A
      // 50-character column gets 201 bytes if the limit allows.
      return static_cast<SQLLEN>(size == 0 || size > limit / 4 ? limit : size * 4 + 1);
    case OdbcColumnKind::kOther:
      return static_cast<SQLLEN>(size == 0 || size > limit / 2 ? limit : size * 2 + 1);
  }
  return static_cast<SQLLEN>(limit);
}

}  // namespace

// Wraps a value in braces for a connection string, so that a ';' inside does not end it. A closing
// brace is doubled: a}b becomes {a}}b}.
std::string OdbcQuoteValue(std::string_view value) {
  std::string quoted = "{";
  for (char c : value) {
    quoted += c;
    if (c == '}') quoted += '}';
  }
  quoted += '}';
  return quoted;
}

OdbcQuery::OdbcQuery() : handles_(std::make_unique<Handles>()) {}

OdbcQuery::~OdbcQuery() { Close(); }

void OdbcQuery::Open(const std::string& connection, int timeout_seconds,
                     const std::string& command, const std::vector<std::string>& parameters) {
  Run(connection, timeout_seconds, command, parameters, 0);
}

void OdbcQuery::OpenCursor(const std::string& connection, int timeout_seconds,
                           const std::string& command, const std::vector<std::string>& parameters,
                           int rows_per_fetch) {
  // At least one row, because zero tells Run to open without a cursor.
  Run(connection, timeout_seconds, command, parameters, std::max(rows_per_fetch, 1));
}

void OdbcQuery::Run(const std::string& connection, int timeout_seconds,
                    const std::string& command, const std::vector<std::string>& parameters,
                    int rows_per_fetch) {
  // Ends whatever an earlier run left open, so one object can be used for several commands in
  // turn.
  Close();
  Handles& h = *handles_;
  try {
    Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.environment), SQL_HANDLE_ENV,
          SQL_NULL_HANDLE, "Environment");
    // The version has to be declared before a connection can be allocated from the environment.
    SQLSetEnvAttr(h.environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                  0);
    Check(SQLAllocHandle(SQL_HANDLE_DBC, h.environment, &h.connection), SQL_HANDLE_ENV,
          h.environment, "Connection");
    // Zero or less leaves the driver's default. The login timeout must be set before connecting;
    // the same number later limits the query.
    if (timeout_seconds > 0) {
      SQLSetConnectAttr(h.connection, SQL_ATTR_LOGIN_TIMEOUT,
                        reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout_seconds)), 0);
    }
    // A copy, since the ODBC call takes a pointer to non-const characters; the command text below
    // is copied for the same reason.
    std::string text = connection;
    Check(SQLDriverConnect(h.connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                           static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr,
                           SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, h.connection, "Connect");
    // Recorded apart from the handle, as Close may disconnect only a connection that was really
    // made.
    h.connected = true;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, h.connection, &h.statement), SQL_HANDLE_DBC,
          h.connection, "Statement");
    if (timeout_seconds > 0) {
      SQLSetStmtAttr(h.statement, SQL_ATTR_QUERY_TIMEOUT,
                     reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout_seconds)), 0);
    }
    if (rows_per_fetch > 0) {
      // Forward-only and read-only before the statement is prepared; the
      // rows fetched at once and where their count goes.
      SQLSetStmtAttr(h.statement, SQL_ATTR_CURSOR_TYPE,
                     reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_CURSOR_FORWARD_ONLY)), 0);
      SQLSetStmtAttr(h.statement, SQL_ATTR_CONCURRENCY,
                     reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_CONCUR_READ_ONLY)), 0);
      h.rows_per_fetch = static_cast<SQLULEN>(rows_per_fetch);
      Check(SQLSetStmtAttr(h.statement, SQL_ATTR_ROW_BIND_TYPE,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_BIND_BY_COLUMN)), 0),
            SQL_HANDLE_STMT, h.statement, "Cursor");
      Check(SQLSetStmtAttr(h.statement, SQL_ATTR_ROW_ARRAY_SIZE,
                           reinterpret_cast<SQLPOINTER>(h.rows_per_fetch), 0),
            SQL_HANDLE_STMT, h.statement, "Cursor");
      // The driver stores the row count of each fetch here; NextRow depends on it to know where
      // the block ends.
      SQLSetStmtAttr(h.statement, SQL_ATTR_ROWS_FETCHED_PTR, &h.fetched, 0);
    }
    std::string sql = command;
    Check(SQLPrepare(h.statement, reinterpret_cast<SQLCHAR*>(sql.data()),
                     static_cast<SQLINTEGER>(sql.size())),
          SQL_HANDLE_STMT, h.statement, "Prepare");
    // Both vectors reach their full size before the first bind. Binding only records addresses,
    // and the driver reads the texts at SQLExecute.
    h.parameters = parameters;
    h.lengths.assign(parameters.size(), 0);
    for (std::size_t i = 0; i < h.parameters.size(); ++i) {
      h.lengths[i] = static_cast<SQLLEN>(h.parameters[i].size());
      // Drivers may refuse a column size of zero, so an empty text is declared as size 1; its real
      // length, 0, still goes through `lengths`.
      const SQLULEN size = h.parameters[i].empty() ? 1 : h.parameters[i].size();
      Check(SQLBindParameter(h.statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                             SQL_C_CHAR, SQL_VARCHAR, size, 0, h.parameters[i].data(),
                             static_cast<SQLLEN>(h.parameters[i].size()), &h.lengths[i]),
            SQL_HANDLE_STMT, h.statement, "Bind");
    }
    Check(SQLExecute(h.statement), SQL_HANDLE_STMT, h.statement, "Execute");
    SQLSMALLINT count = 0;
    SQLNumResultCols(h.statement, &count);
    for (SQLSMALLINT column = 1; column <= count; ++column) {
      SQLCHAR name[256] = {};
      SQLSMALLINT length = 0;
      SQLColAttribute(h.statement, column, SQL_DESC_LABEL, name, sizeof name, &length, nullptr);
      h.columns.emplace_back(reinterpret_cast<const char*>(name));
    }
    if (rows_per_fetch > 0) BindCursorColumns();
  } catch (...) {
    // A failure at any step releases what was made so far, so the caller gets the exception and a
    // closed query.
    Close();
    throw;
  }
}

bool OdbcQuery::Next() {
  Handles& h = *handles_;
  // A command without result columns, such as an insert, has nothing to fetch; SQLFetch would
  // report an error for it.
  if (h.statement == SQL_NULL_HSTMT || h.columns.empty()) return false;
  const SQLRETURN result = SQLFetch(h.statement);
  if (result == SQL_NO_DATA) return false;
  Check(result, SQL_HANDLE_STMT, h.statement, "Fetch");
  return true;
}

// Gives each column one text buffer for a whole block of rows. Run calls it after execution, when
// the columns can be described and before the first fetch.
void OdbcQuery::BindCursorColumns() {
  Handles& h = *handles_;
  h.bound.resize(h.columns.size());  // the buffers of an earlier cursor reused
  for (std::size_t i = 0; i < h.columns.size(); ++i) {
    SQLCHAR name[256] = {};
    SQLSMALLINT name_length = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    const auto number = static_cast<SQLUSMALLINT>(i + 1);
    Check(SQLDescribeCol(h.statement, number, name, sizeof name, &name_length, &type, &size,
                         &digits, &nullable),
          SQL_HANDLE_STMT, h.statement, "Describe");
    Handles::Column& column = h.bound[i];
    column.kind = KindOfSqlType(type);
    column.width = CursorWidthOf(column.kind, size);
    // Assigning clears old contents but reuses the memory when it is large enough. With a width of
    // 201 and 100 rows this is 20100 bytes, and row 3 starts at byte 603.
    column.buffer.assign(static_cast<std::size_t>(column.width) * h.rows_per_fetch, '\0');
    column.indicators.assign(h.rows_per_fetch, SQL_NULL_DATA);
    Check(SQLBindCol(h.statement, number, SQL_C_CHAR, column.buffer.data(), column.width,
                     column.indicators.data()),
          SQL_HANDLE_STMT, h.statement, "Bind");
  }
}

// Moves within the fetched block and calls the driver only when it is used up. With 250 rows in
// blocks of 100, the fetches bring 100, 100 and 50 rows, and a fourth finds the end.
bool OdbcQuery::NextRow() {
  Handles& h = *handles_;
  if (h.statement == SQL_NULL_HSTMT || h.rows_per_fetch == 0 || h.at_end) return false;
  // Before the first fetch both counters are 0, so this becomes 1 < 0 and falls through to fetch.
  // Text views from Value point into the buffers and are overwritten by that fetch.
  if (++h.current < h.fetched) return true;
  h.fetched = 0;
  h.current = 0;
  const SQLRETURN result = SQLFetch(h.statement);
  if (result == SQL_NO_DATA) {
    // Remembered so that further calls answer false without fetching past the end.
    h.at_end = true;
    return false;
  }
  Check(result, SQL_HANDLE_STMT, h.statement, "Fetch");
  if (h.fetched == 0) {
    h.at_end = true;
    return false;
  }
  return true;
}

OdbcColumnKind OdbcQuery::Kind(int column) const {
  return handles_->bound.at(static_cast<std::size_t>(column)).kind;
}

// Meaningful only while NextRow has answered true. A column number out of range throws, as in Kind
// and Value.
bool OdbcQuery::IsNull(int column) const {
  const Handles& h = *handles_;
  return h.bound.at(static_cast<std::size_t>(column)).indicators[h.current] == SQL_NULL_DATA;
}

// The view points into the cursor's buffer: it holds until the next fetch or reopening, and is not
// a copy. NULL and empty text both give an empty view, so IsNull tells them apart.
std::string_view OdbcQuery::Value(int column) const {
  const Handles& h = *handles_;
  const Handles::Column& bound = h.bound.at(static_cast<std::size_t>(column));
  const SQLLEN length = bound.indicators[h.current];
  if (length == SQL_NULL_DATA || h.fetched == 0) return {};
  // A value cut at the buffer's end reports its whole length (or none).
  const SQLLEN kept = (length == SQL_NO_TOTAL || length >= bound.width) ? bound.width - 1 : length;
  return {bound.buffer.data() + static_cast<std::size_t>(bound.width) * h.current,
          static_cast<std::size_t>(std::max<SQLLEN>(kept, 0))};
}

// Ignores ASCII case; when two columns carry the same label, the first is found. Columns count
// from 0 here, and from 1 in ODBC.
int OdbcQuery::ColumnIndex(std::string_view name) const {
  for (std::size_t i = 0; i < handles_->columns.size(); ++i) {
    if (SameText(handles_->columns[i], name)) return static_cast<int>(i);
  }
  return -1;
}

const std::vector<std::string>& OdbcQuery::ColumnNames() const { return handles_->columns; }

// Reads a value of any length in pieces, as each SQLGetData call continues where the last one
// stopped. NULL gives nullopt, while an empty text gives an empty string.
std::optional<std::string> OdbcQuery::Text(int column) {
  Handles& h = *handles_;
  std::string value;
  char buffer[4096];
  for (;;) {
    SQLLEN length = 0;
    const SQLRETURN result = SQLGetData(h.statement, static_cast<SQLUSMALLINT>(column + 1),
                                        SQL_C_CHAR, buffer, sizeof buffer, &length);
    if (result == SQL_NO_DATA) break;
    Check(result, SQL_HANDLE_STMT, h.statement, "Read");
    if (length == SQL_NULL_DATA) return std::nullopt;
    // The length reported is what was left before this call, so it can exceed the buffer; the
    // piece then holds 4095 bytes and a terminator. A value of 10000 bytes comes as 4095, 4095 and
    // 1810.
    const std::size_t got = (length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(sizeof buffer))
                                ? sizeof buffer - 1
                                : static_cast<std::size_t>(length);
    value.append(buffer, got);
    // A cut piece returns SQL_SUCCESS_WITH_INFO instead, and the loop goes on.
    if (result == SQL_SUCCESS) break;
  }
  return value;
}

// Can be called at any stage and repeatedly, since only handles that were made are released.
// Children go before parents: ODBC does not free a connection that is still connected, or an
// environment that still has connections.
void OdbcQuery::Close() {
  Handles& h = *handles_;
  if (h.statement != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h.statement);
  if (h.connected) SQLDisconnect(h.connection);
  if (h.connection != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, h.connection);
  if (h.environment != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, h.environment);
  // The cursor's buffers are kept for the next cursor of the same shape.
  std::vector<Handles::Column> buffers = std::move(h.bound);
  // Resets the handles to null and the row counters to zero, which a later Close and NextRow rely
  // on.
  h = Handles{};
  h.bound = std::move(buffers);
}

}  // namespace platform
