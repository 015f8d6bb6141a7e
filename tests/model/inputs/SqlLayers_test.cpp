/*
 * Pins down how the Microsoft SQL Server and MySQL layers quote names, build connection strings
 * and ask for catalogue data. The catalogue tests put canned rows, keyed by the exact statement
 * text, into a recording scope, call the layer, then compare the results and, in one of them, the
 * log of statements with their bound values. The last test instead drives the installed driver
 * against a loopback socket.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "model/inputs/DataSets.h"
#include "model/inputs/MsSqlLayers.h"
#include "model/inputs/MySqlLayers.h"
#include "tests/model/inputs/RecordingDataSet.h"

using sql_testing::TRecordingScope;

// A doubled ] inside brackets stands for one literal ], so in "[a]].b].[c]]]" the first dot
// belongs to the first part and the last part is "c]". Text that goes on after its closing bracket
// is no quoted name: it is taken whole and quoted as one, with its ] doubled. A dot in unquoted
// text doesn't split it either.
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
  // In a catalogue pattern _, % and [ are wildcards; each is put in brackets so that it matches
  // only itself.
  EXPECT_EQ(EscapeCataloguePattern("a_b%[c"), "a[_]b[%][[]c");
}

TEST(SqlLayers, ConnectionStringsBraceQuoteEveryValue) {
  TMySqlLayer my;
  // The port is split off the host at the colon. Inside braces a semicolon is plain text, but a }
  // would end the value, so "p;w}d" becomes {p;w}}d}.
  EXPECT_EQ(my.Configure("db.example:3307", "web", "ann", "p;w}d"),
            "DRIVER={MariaDB Unicode};SERVER={db.example};PORT={3307};DATABASE={web};UID={ann};"
            "PWD={p;w}}d};CONN_TIMEOUT=60;READ_TIMEOUT=60;WRITE_TIMEOUT=60;");
  my.SetTimeout(0);  // none: the driver's own
  EXPECT_EQ(my.GetConnectionString().find("TIMEOUT"), std::string::npos);
  TMsSqlLayer ms;
  // An empty user name selects the trusted login in place of UID and PWD, and an empty database
  // drops the DATABASE key.
  EXPECT_EQ(ms.Configure("sql1", "", "", ""),
            "DRIVER={FreeTDS};SERVER={sql1};Trusted_Connection=Yes;TDS_Version=7.4");
  EXPECT_EQ(ms.Configure("sql1", "logs", "sa", "x}y"),
            "DRIVER={FreeTDS};SERVER={sql1};UID={sa};PWD={x}}y};DATABASE={logs};TDS_Version=7.4");
  // The driver name is held outside the layer and read when the string is built, so a layer
  // configured earlier picks it up. It must be put back below, or later tests would see the
  // changed name.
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
  // Only "weblogs" may come through: master and the mixed-case TempDB are left out of the list.
  answers["exec sp_databases"] = {{{"DATABASE_NAME", "master"}}, {{"DATABASE_NAME", "weblogs"}},
                                  {{"DATABASE_NAME", "TempDB"}}};
  answers["exec sp_tables"] = {
      {{"TABLE_OWNER", "dbo"}, {"TABLE_NAME", "Hits]x"}, {"TABLE_TYPE", "TABLE"}},
      {{"TABLE_OWNER", "sys"}, {"TABLE_NAME", "objects"}, {"TABLE_TYPE", "VIEW"}},
      {{"TABLE_OWNER", "dbo"}, {"TABLE_NAME", "sysfiles"}, {"TABLE_TYPE", "SYSTEM TABLE"}}};
  answers["exec sp_tables @table_name = ?, @table_owner = ?"] = {{{"TABLE_TYPE", "TABLE"}}};
  // The row count is padded and too big for 32 bits, and the size carries a unit: "1234 KB" must
  // come back as 1234 * 1024 = 1,263,616 bytes.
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
  // Listing another database's tables opens a second connection that names it, while the layer's
  // own database stays "logs".
  EXPECT_NE(scope.recording.connections[1].find("DATABASE={weblogs}"), std::string::npos);
  EXPECT_EQ(layer.Database(), "logs");
  EXPECT_EQ(layer.CountRows("ignored", "[dbo].[Hits]]x]"), 5000000000LL);
  EXPECT_EQ(layer.EstimateSize("ignored", "[dbo].[Hits]]x]"), 1234 * 1024);
  EXPECT_TRUE(layer.HasColumn("[dbo].[Hits]]x]", "log_Time"));
  // The values after each bar are the bound parameters. Counting and sizing each look up the
  // object's type first, with owner and bare name apart, whereas sp_spaceused gets the quoted name
  // whole.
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
  // A view is counted by a query with the quoted name in its text, because a table name can't be
  // bound as a parameter.
  answers["SELECT COUNT_BIG(*) AS rows FROM [dbo].[Web]]View]"] = {{{"rows", "10"}}};
  answers["exec sp_columns @table_name = ?, @table_owner = ?"] = {
      {{"COLUMN_NAME", "a"}, {"TYPE_NAME", "nvarchar"}, {"LENGTH", "510"}},
      {{"COLUMN_NAME", "b"}, {"TYPE_NAME", "int"}, {"LENGTH", "4"}}};
  TMsSqlLayer layer;
  EXPECT_EQ(layer.CountRows("", "[dbo].[Web]]View]"), 10);
  // The estimate is rows times a row width of 24, not the 514 that the two LENGTH values add up
  // to.
  EXPECT_EQ(layer.EstimateSize("", "[dbo].[Web]]View]"), 10 * 24);
  std::vector<std::string> columns;
  layer.ListColumns("", "[dbo].[Web]]View]", columns);
  EXPECT_EQ(columns, (std::vector<std::string>{"a", "b"}));
}

// A server that takes the connection and never answers: the login gives up
// after the layer's time-out. Without the protocol version named, the driver
// tries version after version and holds the login for minutes. The listener
// is closed after 30 s whatever happens, so the test ends either way.
TEST(SqlLayers, MsSqlLoginToASilentServerEndsAtTheTimeOut) {
  if (!std::filesystem::exists("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so") &&
      !std::filesystem::exists("/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so")) {
    GTEST_SKIP() << "no FreeTDS driver";
  }
  // Non-blocking, so that accept returns at once when nobody is waiting and the loop below can
  // look at the flag and the clock.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 8), 0);
  // The port was left at zero for the system to choose; this reads back the one it gave.
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

  TMsSqlLayer layer;
  layer.Configure("127.0.0.1:" + std::to_string(ntohs(address.sin_port)), "logs", "sa", "pw");
  layer.SetTimeout(2);
  std::atomic<bool> done{false};
  std::string failure;
  const auto start = std::chrono::steady_clock::now();
  std::thread login([&] {
    try {
      std::vector<std::string> list;
      layer.ListDatabases(list);
    } catch (const EDataSet& e) {
      failure = e.what();
    }
    // Set after the failure text is written; the main thread reads that text only after the join.
    done = true;
  });
  std::vector<int> clients;
  while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    const int client = accept(listener, nullptr, nullptr);
    // Accepted sockets stay open, since closing one would end the silence that the driver is meant
    // to meet.
    if (client >= 0) clients.push_back(client);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  // Closing the connections before the join releases a login that is still waiting on them.
  for (const int client : clients) {
    shutdown(client, SHUT_RDWR);
    close(client);
  }
  close(listener);
  login.join();
  EXPECT_FALSE(clients.empty()) << "the driver never connected";
  EXPECT_LT(waited, std::chrono::seconds(15));
  EXPECT_FALSE(failure.empty());
}
