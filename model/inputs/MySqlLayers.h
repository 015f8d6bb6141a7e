#pragma once

// The access layer of MySQL and MariaDB servers, through their ODBC driver.
// Catalogue questions read information_schema with bound parameters.

#include "model/inputs/DbLayers.h"

class TMySqlLayer : public TDbLayer {
  ADV_CLASS(TMySqlLayer, TDbLayer)

  std::string GetName() const override { return "MySQL Server"; }
  // With a time-out: CONN_TIMEOUT, READ_TIMEOUT and WRITE_TIMEOUT of that
  // many seconds.
  std::string GetConnectionString() const override;
  void ListDatabases(std::vector<std::string>& list) override;
  void ListTables(std::string_view database, std::vector<std::string>& list) override;
  // The server's row count of the table (an estimate for some engines).
  int64_t CountRows(std::string_view database, std::string_view table) override;
  // The table's data length in bytes.
  int64_t EstimateSize(std::string_view database, std::string_view table) override;
  void ListColumns(std::string_view database, std::string_view table,
                   std::vector<std::string>& list) override;
  // In the layer's database (the connection's when none is set).
  bool HasColumn(std::string_view table, std::string_view column) override;
  // Between backquotes, every backquote in it doubled.
  std::string QuoteName(std::string_view name) const override;

 private:
  int64_t TableNumber(std::string_view database, std::string_view table, const char* field);
};
