#include "platform/OdbcQueries.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>

namespace platform {

struct OdbcQuery::Handles {
  SQLHENV environment = SQL_NULL_HENV;
  SQLHDBC connection = SQL_NULL_HDBC;
  SQLHSTMT statement = SQL_NULL_HSTMT;
  bool connected = false;
  std::vector<std::string> columns;
  // Bound parameter texts and their lengths; they must live until execution.
  std::vector<std::string> parameters;
  std::vector<SQLLEN> lengths;
};

namespace {

// The diagnostics of a handle: "state: text" records joined by "; ".
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::string text;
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

}  // namespace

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
  Close();
  Handles& h = *handles_;
  try {
    Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.environment), SQL_HANDLE_ENV,
          SQL_NULL_HANDLE, "Environment");
    SQLSetEnvAttr(h.environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                  0);
    Check(SQLAllocHandle(SQL_HANDLE_DBC, h.environment, &h.connection), SQL_HANDLE_ENV,
          h.environment, "Connection");
    if (timeout_seconds > 0) {
      SQLSetConnectAttr(h.connection, SQL_ATTR_LOGIN_TIMEOUT,
                        reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout_seconds)), 0);
    }
    std::string text = connection;
    Check(SQLDriverConnect(h.connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                           static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr,
                           SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, h.connection, "Connect");
    h.connected = true;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, h.connection, &h.statement), SQL_HANDLE_DBC,
          h.connection, "Statement");
    if (timeout_seconds > 0) {
      SQLSetStmtAttr(h.statement, SQL_ATTR_QUERY_TIMEOUT,
                     reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout_seconds)), 0);
    }
    std::string sql = command;
    Check(SQLPrepare(h.statement, reinterpret_cast<SQLCHAR*>(sql.data()),
                     static_cast<SQLINTEGER>(sql.size())),
          SQL_HANDLE_STMT, h.statement, "Prepare");
    h.parameters = parameters;
    h.lengths.assign(parameters.size(), 0);
    for (std::size_t i = 0; i < h.parameters.size(); ++i) {
      h.lengths[i] = static_cast<SQLLEN>(h.parameters[i].size());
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
  } catch (...) {
    Close();
    throw;
  }
}

bool OdbcQuery::Next() {
  Handles& h = *handles_;
  if (h.statement == SQL_NULL_HSTMT || h.columns.empty()) return false;
  const SQLRETURN result = SQLFetch(h.statement);
  if (result == SQL_NO_DATA) return false;
  Check(result, SQL_HANDLE_STMT, h.statement, "Fetch");
  return true;
}

int OdbcQuery::ColumnIndex(std::string_view name) const {
  for (std::size_t i = 0; i < handles_->columns.size(); ++i) {
    if (SameText(handles_->columns[i], name)) return static_cast<int>(i);
  }
  return -1;
}

const std::vector<std::string>& OdbcQuery::ColumnNames() const { return handles_->columns; }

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
    const std::size_t got = (length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(sizeof buffer))
                                ? sizeof buffer - 1
                                : static_cast<std::size_t>(length);
    value.append(buffer, got);
    if (result == SQL_SUCCESS) break;
  }
  return value;
}

void OdbcQuery::Close() {
  Handles& h = *handles_;
  if (h.statement != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h.statement);
  if (h.connected) SQLDisconnect(h.connection);
  if (h.connection != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, h.connection);
  if (h.environment != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, h.environment);
  h = Handles{};
}

}  // namespace platform
