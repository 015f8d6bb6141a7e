#include <gtest/gtest.h>

#include "model/inputs/MsSqlLayers.h"
#include "model/inputs/MySqlLayers.h"
#include "tests/model/inputs/RecordingDataSet.h"

using sql_testing::TRecordingScope;

TEST(SqlLayers, NamesAreQuotedAndSplitPartByPart) {
  struct Case {
    const char* text;
    const char* only;
    const char* ms_quoted;
  };
  for (const Case& c : {Case{"[dbo].[Hits]", "Hits", "[dbo].[Hits]"},
                        Case{"[a]].b].[c]]]", "c]", "[a]].b].[c]]]"},
                        Case{"[Hits]", "Hits", "[Hits]"},
                        Case{"[x]; DROP TABLE y --", "[x]; DROP TABLE y --", "[[x]]; DROP TABLE y --]"},
                        Case{"plain.name", "plain.name", "[plain.name]"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TDbLayer::TableNameOnly(c.text), c.only);
    EXPECT_EQ(TMsSqlLayer().QuoteName(c.text), c.ms_quoted);
  }
  EXPECT_EQ(TMsSqlLayer().QuoteName(""), "");
  EXPECT_EQ(TMySqlLayer().QuoteName("a`b"), "`a``b`");
  EXPECT_EQ(EscapeCataloguePattern("a_b%[c"), "a[_]b[%][[]c");
}

TEST(SqlLayers, ConnectionStringsBraceQuoteEveryValue) {
  TMySqlLayer my;
  EXPECT_EQ(my.Configure("db.example:3307", "web", "ann", "p;w}d"),
            "DRIVER={MariaDB Unicode};SERVER={db.example};PORT={3307};DATABASE={web};UID={ann};"
            "PWD={p;w}}d};CONN_TIMEOUT=60;READ_TIMEOUT=60;WRITE_TIMEOUT=60;");
  my.SetTimeout(0);  // none: the driver's own
  EXPECT_EQ(my.GetConnectionString().find("TIMEOUT"), std::string::npos);
  TMsSqlLayer ms;
  EXPECT_EQ(ms.Configure("sql1", "", "", ""), "DRIVER={FreeTDS};SERVER={sql1};Trusted_Connection=Yes");
  EXPECT_EQ(ms.Configure("sql1", "logs", "sa", "x}y"),
            "DRIVER={FreeTDS};SERVER={sql1};UID={sa};PWD={x}}y};DATABASE={logs}");
  SetSqlDriverName(TSqlKind::MsSql, "ODBC Driver 18 for SQL Server");
  EXPECT_EQ(ms.GetConnectionString().substr(0, 44), "DRIVER={ODBC Driver 18 for SQL Server};SERVE");
  SetSqlDriverName(TSqlKind::MsSql, "FreeTDS");
  EXPECT_EQ(ms.GetName(), "Microsoft SQL Server");
  EXPECT_EQ(my.GetName(), "MySQL Server");
  EXPECT_TRUE(ms.UsesOwners());
  EXPECT_FALSE(my.UsesOwners());
}

TEST(SqlLayers, MsSqlCataloguesGoThroughBoundParameters) {
  TRecordingScope scope;
  auto& answers = scope.recording.answers;
  answers["exec sp_databases"] = {{{"DATABASE_NAME", "master"}}, {{"DATABASE_NAME", "weblogs"}},
                                  {{"DATABASE_NAME", "TempDB"}}};
  answers["exec sp_tables"] = {
      {{"TABLE_OWNER", "dbo"}, {"TABLE_NAME", "Hits]x"}, {"TABLE_TYPE", "TABLE"}},
      {{"TABLE_OWNER", "sys"}, {"TABLE_NAME", "objects"}, {"TABLE_TYPE", "VIEW"}},
      {{"TABLE_OWNER", "dbo"}, {"TABLE_NAME", "sysfiles"}, {"TABLE_TYPE", "SYSTEM TABLE"}}};
  answers["exec sp_tables @table_name = ?, @table_owner = ?"] = {{{"TABLE_TYPE", "TABLE"}}};
  answers["exec sp_spaceused @objname = ?"] = {{{"rows", " 5000000000 "}, {"data", "1234 KB"}}};
  answers["exec sp_columns @table_name = ?, @table_owner = ?, @column_name = ?"] = {
      {{"COLUMN_NAME", "logTime"}}};
  TMsSqlLayer layer;
  layer.Configure("sql1", "logs", "sa", "pw");
  std::vector<std::string> list;
  layer.ListDatabases(list);
  EXPECT_EQ(list, std::vector<std::string>{"weblogs"});
  layer.ListTables("weblogs", list);
  EXPECT_EQ(list, std::vector<std::string>{"[dbo].[Hits]]x]"});
  EXPECT_NE(scope.recording.connections[1].find("DATABASE={weblogs}"), std::string::npos);
  EXPECT_EQ(layer.Database(), "logs");
  EXPECT_EQ(layer.CountRows("ignored", "[dbo].[Hits]]x]"), 5000000000LL);
  EXPECT_EQ(layer.EstimateSize("ignored", "[dbo].[Hits]]x]"), 1234 * 1024);
  EXPECT_TRUE(layer.HasColumn("[dbo].[Hits]]x]", "log_Time"));
  const std::vector<std::string> expected = {
      "exec sp_databases",
      "exec sp_tables",
      "exec sp_tables @table_name = ?, @table_owner = ? | Hits]x | dbo",
      "exec sp_spaceused @objname = ? | [dbo].[Hits]]x]",
      "exec sp_tables @table_name = ?, @table_owner = ? | Hits]x | dbo",
      "exec sp_spaceused @objname = ? | [dbo].[Hits]]x]",
      "exec sp_columns @table_name = ?, @table_owner = ?, @column_name = ? | Hits]x | dbo | "
      "log[_]Time",
  };
  EXPECT_EQ(scope.recording.statements, expected);
}

TEST(SqlLayers, MsSqlViewsAreCountedAndSizedByTheirColumns) {
  TRecordingScope scope;
  auto& answers = scope.recording.answers;
  answers["exec sp_tables @table_name = ?, @table_owner = ?"] = {{{"TABLE_TYPE", "VIEW"}}};
  answers["SELECT COUNT_BIG(*) AS rows FROM [dbo].[Web]]View]"] = {{{"rows", "10"}}};
  answers["exec sp_columns @table_name = ?, @table_owner = ?"] = {
      {{"COLUMN_NAME", "a"}, {"TYPE_NAME", "nvarchar"}, {"LENGTH", "510"}},
      {{"COLUMN_NAME", "b"}, {"TYPE_NAME", "int"}, {"LENGTH", "4"}}};
  TMsSqlLayer layer;
  EXPECT_EQ(layer.CountRows("", "[dbo].[Web]]View]"), 10);
  EXPECT_EQ(layer.EstimateSize("", "[dbo].[Web]]View]"), 10 * 24);
  std::vector<std::string> columns;
  layer.ListColumns("", "[dbo].[Web]]View]", columns);
  EXPECT_EQ(columns, (std::vector<std::string>{"a", "b"}));
}
