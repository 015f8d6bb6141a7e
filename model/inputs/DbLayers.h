#pragma once

// The SQL access layers: what the program asks a database server (its
// databases, tables, columns, row counts and sizes), for each kind of server.
// Every call opens its own data set on the layer's connection string with the
// layer's time-out, reads it and closes it. Names and values from the caller
// reach the server only as bound parameters or quoted by QuoteName.
//
// The ODBC driver of each kind is a setting (SetSqlDriverName), with the
// name Debian's packages register as its default.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvObjects.h"
#include "foundation/persistence/AdvFactories.h"

class TDataSet;

enum class TSqlKind : uint8_t { MsSql = 0, MySql = 1 };

// The ODBC driver name of a kind: "FreeTDS" and "MariaDB Unicode" unless set.
std::string SqlDriverName(TSqlKind kind);
void SetSqlDriverName(TSqlKind kind, std::string_view name);

class TDbLayer : public TAdvObject {
  ADV_CLASS(TDbLayer, TAdvObject)

  const std::string& Server() const { return server_; }
  const std::string& Database() const { return database_; }
  void SetDatabase(std::string_view database) { database_.assign(database); }
  const std::string& User() const { return user_; }
  const std::string& Password() const { return password_; }
  int32_t Timeout() const { return timeout_; }
  void SetTimeout(int32_t seconds) { timeout_ = seconds; }

  virtual std::string GetName() const { return {}; }
  // The ODBC connection string; every value brace-quoted.
  virtual std::string GetConnectionString() const { return {}; }
  // Stores the four texts and answers the connection string.
  virtual std::string Configure(std::string_view server, std::string_view database,
                                std::string_view user, std::string_view password);
  // Table names carry their owner ("[owner].[name]").
  virtual bool UsesOwners() const { return false; }
  // The server can log in as the current user without a password.
  virtual bool OffersIntegratedLogin() const { return false; }
  virtual void ListDatabases(std::vector<std::string>& list) { list.clear(); }
  virtual void ListTables(std::string_view database, std::vector<std::string>& list) {
    (void)database;
    list.clear();
  }
  virtual int64_t CountRows(std::string_view database, std::string_view table);
  virtual int64_t EstimateSize(std::string_view database, std::string_view table);
  virtual void ListColumns(std::string_view database, std::string_view table,
                           std::vector<std::string>& list) {
    (void)database;
    (void)table;
    list.clear();
  }
  virtual bool HasColumn(std::string_view table, std::string_view column);
  // The name quoted so that the server reads it as one name.
  virtual std::string QuoteName(std::string_view name) const { return std::string(name); }
  // The table's own name of a "[owner].[name]" text ("Hits" of
  // "[dbo].[Hits]"); a text without brackets as it is.
  static std::string TableNameOnly(std::string_view table);

  // The first row's value of `field` of `command` run with its parameters;
  // empty when no row comes back.
  std::string QueryValue(const std::string& command, const std::vector<std::string>& parameters,
                         std::string_view field) const;

  void Assign(const TAdvObject* source) override;

 protected:
  // Runs `command` with its parameters; `row` sees each row. The data set is
  // closed also when a row fails.
  void Query(const std::string& command, const std::vector<std::string>& parameters,
             const std::function<void(TDataSet&)>& row) const;
  // "SERVER=...;PORT=..." of the server name: a final ":digits" is the port.
  std::string ServerPart() const;

 private:
  std::string server_;
  std::string database_;
  std::string user_;
  std::string password_;
  int32_t timeout_ = 60;
};

// The factory of the layer classes by name, made on first use with both
// layers registered.
TAdvFactory& SqlLayerFactory();

// An owner-and-name text split into its parts: "[a]].b].[c]" gives "a].b" and
// "c", "[Hits]" no owner and "Hits". Any other text (one without brackets, or
// one that begins with "[" but is not well formed) is taken whole as the name.
struct TSqlTableName {
  std::string owner;
  std::string name;
};
TSqlTableName SplitTableName(std::string_view table);
// Whole digits of a text (blanks around allowed) as a 64-bit number; 0 when
// there are none.
int64_t LeadingInteger(std::string_view text);
