#pragma once

// The access layer of Microsoft SQL Server, through the FreeTDS ODBC driver.
// Catalogue procedures get their names as bound parameters; a table named in
// a statement is quoted part by part. Integrated login is asked of the
// driver (Trusted_Connection) and works only where the driver can do it.

#include "model/inputs/DbLayers.h"

class TMsSqlLayer : public TDbLayer {
  ADV_CLASS(TMsSqlLayer, TDbLayer)

  std::string GetName() const override { return "Microsoft SQL Server"; }
  // With a user: UID and PWD; without: Trusted_Connection. DATABASE when
  // set. The protocol version is named (SQL Server 2012 and later): left to
  // the driver, it tries one version after another against a server that
  // does not answer, and the login time-out does not hold.
  std::string GetConnectionString() const override;
  bool UsesOwners() const override { return true; }
  bool OffersIntegratedLogin() const override { return true; }
  // Leaves out master, model, msdb and tempdb.
  void ListDatabases(std::vector<std::string>& list) override;
  // "[owner].[name]" of each user table and view, the database set for the
  // call.
  void ListTables(std::string_view database, std::vector<std::string>& list) override;
  // The database is not used: the table is in the layer's.
  int64_t CountRows(std::string_view database, std::string_view table) override;
  int64_t EstimateSize(std::string_view database, std::string_view table) override;
  void ListColumns(std::string_view database, std::string_view table,
                   std::vector<std::string>& list) override;
  bool HasColumn(std::string_view table, std::string_view column) override;
  // "[name]" with every "]" doubled; an "[owner].[name]" text has each part
  // quoted again; the empty name stays empty.
  std::string QuoteName(std::string_view name) const override;

 private:
  // The table's "TABLE_TYPE" by sp_tables; empty when not found.
  std::string TableType(const TSqlTableName& table);
  int64_t CountAll(const TSqlTableName& table);
  std::string QuotedTable(const TSqlTableName& table) const;
  // sp_columns rows of the table, optionally for one column.
  void Columns(const TSqlTableName& table, std::string_view column,
               const std::function<void(TDataSet&)>& row);
};

// `name` with the characters that sp_tables and sp_columns read as pattern
// characters ("[", "_", "%") put in brackets, so that they match themselves.
std::string EscapeCataloguePattern(std::string_view name);
