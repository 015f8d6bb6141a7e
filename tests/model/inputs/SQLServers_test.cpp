#include "model/inputs/SQLServers.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvScramble.h"
#include "model/inputs/MySqlLayers.h"
#include "model/inputs/SQLTables.h"
#include "tests/model/inputs/InputTesting.h"
#include "tests/model/inputs/MariaDbTesting.h"
#include "tests/model/inputs/RecordingDataSet.h"

using input_testing::RegisterClasses;
using input_testing::RoundTrip;
using input_testing::Saved;
namespace db = mariadb_testing;

namespace {

// A host in the form of files from before the masks existed.
class TOldHost : public TContainer {
  ADV_CLASS(TOldHost, TContainer)
  std::string GetClassName() const override { return "TMySqlHost"; }
  void Define(TAdvFiler& filer) override {
    TContainer::Define(filer);
    std::string user = "ann";
    std::string password = ScrambleString("pw", kSqlPasswordScrambleKey);
    bool integrated = false;
    filer.Field("Username").DefineString(user);
    filer.Field("Password").DefineString(password);
    filer.Field("Integrated").DefineBoolean(integrated);
  }
};

std::string Bytes(TAdvMemory& memory) {
  return std::string(reinterpret_cast<const char*>(memory.GetData()),
                     static_cast<std::size_t>(memory.GetSize()));
}

// "database: table table ..." lines of a host's tree, with "-" before a
// disabled input.
std::string Tree(const TContainer& host) {
  std::string text;
  for (int32_t i = 0; i < host.GetInputCount(); ++i) {
    const auto* database = static_cast<const TContainer*>(host.GetInput(i));
    text += (database->Enabled() ? "" : "-") + database->Name() + ":";
    for (int32_t j = 0; j < database->GetInputCount(); ++j) {
      const TInput* table = database->GetInput(j);
      text += std::string(" ") + (table->Enabled() ? "" : "-") + table->Name();
    }
    text += "\n";
  }
  return text;
}

TRef<TMySqlHost> HostOn(const db::TMariaDb& server) {
  auto host = MakeRef<TMySqlHost>();
  host->SetName(server.Server());
  host->SetUsername(db::kUser);
  host->SetPassword(db::kPassword);
  host->SetSearchForNew(true);
  return host;
}

}  // namespace

TEST(SQLServers, HostStoredFormsKeepThePasswordScrambled) {
  RegisterClasses();
  TMySqlHost host;
  host.SetName("db1");
  host.SetPassword("secret;pw");
  host.SetDatabaseMask("web*");
  host.SetTimeout(15);
  host.SetSearchForNew(true);
  auto memory = Saved(host);
  EXPECT_EQ(Bytes(*memory).find("secret;pw"), std::string::npos);
  auto back = RoundTrip(host);
  EXPECT_EQ(back->Password(), "secret;pw");
  EXPECT_EQ(back->DatabaseMask(), "web*");
  EXPECT_EQ(back->Timeout(), 15);
  EXPECT_TRUE(back->SearchForNew());
  EXPECT_EQ(back->Layer()->Server(), "db1");
  EXPECT_EQ(back->Layer()->Password(), "secret;pw");
  EXPECT_EQ(back->Kind(), "Server");

  TOldHost old;
  old.SetName("db2");
  auto old_memory = Saved(old);
  TMySqlHost loaded;
  loaded.LoadFromStream(old_memory.get());
  EXPECT_EQ(loaded.Password(), "pw");
  EXPECT_EQ(loaded.DatabaseMask(), "*");
  EXPECT_EQ(loaded.TableMask(), "*");
  EXPECT_EQ(loaded.Timeout(), 60);
  EXPECT_FALSE(loaded.SearchForNew());
}

TEST(SQLServers, ServerAndTableStoredForms) {
  RegisterClasses();
  TMsSqlServer server;
  server.SetName("sql1");
  server.SetDatabase("logs");
  server.SetPassword("pw");
  auto table = MakeRef<TSQLTable>();
  table->SetName("[dbo].[Hits]");
  server.AddInput(table.release());
  auto back = RoundTrip(server);
  EXPECT_EQ(back->Database(), "logs");
  EXPECT_TRUE(back->Integrated());
  EXPECT_EQ(back->Timeout(), 60);
  ASSERT_EQ(back->GetInputCount(), 1);
  EXPECT_EQ(back->GetInput(0)->Kind(), "Table");
  EXPECT_EQ(back->GetInput(0)->GetModified(), -1);
  EXPECT_EQ(back->Location(), "sql1");
  EXPECT_EQ(SqlTextToDateTime("2024-03-05 12:30:15"),
            DateEncode(2024, 3, 5) + (12 * 3600 + 30 * 60 + 15) / 86400.0);
  EXPECT_EQ(SqlTextToDateTime("garbage"), -1);
}

// A login as the current user is not offered: a server stored with it and
// no user name keeps the choice, but is never connected to; each way of
// reaching it says why. With a user name the same server connects.
TEST(SQLServers, AStoredLoginAsTheCurrentUserIsRefusedWithItsReason) {
  sql_testing::TRecordingScope scope;
  scope.recording.answers["exec sp_tables"] = {
      {{"TABLE_OWNER", "dbo"}, {"TABLE_NAME", "Hits"}, {"TABLE_TYPE", "TABLE"}}};
  TMsSqlServer server;
  server.SetName("sql1");
  server.SetDatabase("logs");
  ASSERT_TRUE(server.Integrated());  // the stored default
  EXPECT_TRUE(server.UsesIntegratedLogin());
  try {
    server.GetConnection();
    ADD_FAILURE() << "no refusal";
  } catch (const EAdvanced& e) {
    EXPECT_EQ(e.Reason(), kIntegratedLoginRefused);
  }
  EXPECT_FALSE(server.Verify());
  ASSERT_EQ(server.Issues()->Count(), 1);
  EXPECT_EQ(server.Issues()->GetIssue(0)->Message(), kIntegratedLoginRefused);
  auto table = MakeRef<TSQLTable>();
  table->SetName("[dbo].[Hits]");
  TSQLTable* hits = table.get();
  server.AddInput(table.release());
  EXPECT_FALSE(hits->Verify());
  TMsSqlHost host;
  host.SetName("sql2");
  host.SetIntegrated(true);
  host.SetSearchForNew(true);
  EXPECT_FALSE(host.ListForWizard());
  ASSERT_EQ(host.Issues()->Count(), 1);
  EXPECT_EQ(host.Issues()->GetIssue(0)->Message(), kIntegratedLoginRefused);
  EXPECT_EQ(scope.recording.connections, std::vector<std::string>{});

  server.SetUsername("reader");
  EXPECT_FALSE(server.UsesIntegratedLogin());
  server.SetEnabled(true);
  EXPECT_TRUE(server.Verify());
  EXPECT_FALSE(scope.recording.connections.empty());
}

TEST(SQLServers, HostWithoutSearchVerifiesItsDatabases) {
  TMySqlHost host;
  EXPECT_TRUE(host.Verify());
  auto database = MakeRef<TSqlDatabase>();
  database->SetName("web");
  host.AddInput(database.release());
  EXPECT_TRUE(host.Verify());
}

TEST(SQLServers, KeepSelectedDropsWhatIsNotEnabled) {
  TMySqlHost host;
  for (const char* name : {"a", "b"}) {
    auto database = MakeRef<TSqlDatabase>();
    database->SetName(name);
    for (const char* table_name : {"t1", "t2"}) {
      auto table = MakeRef<TSQLTable>();
      table->SetName(table_name);
      table->SetEnabled(std::string(table_name) == "t2");
      database->AddInput(table.release());
    }
    database->SetEnabled(std::string(name) == "a");
    host.AddInput(database.release());
  }
  ContainerKeepSelected(host);
  EXPECT_EQ(Tree(host), "a: t2\n");
}

TEST(SQLServers, MsSqlRefreshBringsEverythingInUnchosen) {
  sql_testing::TRecordingScope scope;
  scope.recording.answers["exec sp_databases"] = {{{"DATABASE_NAME", "web"}}};
  scope.recording.answers["exec sp_tables"] = {
      {{"TABLE_OWNER", "dbo"}, {"TABLE_NAME", "Hits"}, {"TABLE_TYPE", "TABLE"}}};
  TMsSqlHost host;
  host.SetName("sql1");
  host.SetDatabaseMask("nothing");
  host.SetSearchForNew(true);
  host.RefreshAll();
  EXPECT_EQ(Tree(host), "-web: -[dbo].[Hits]\n");
  EXPECT_EQ(host.DatabaseMask(), "nothing");
  EXPECT_FALSE(host.UseMask());
  EXPECT_FALSE(host.UpdatingForWizard());
  EXPECT_EQ(scope.recording.connections[0],
            "DRIVER={FreeTDS};SERVER={sql1};Trusted_Connection=Yes;TDS_Version=7.4");
}

TEST(SQLServers, MySqlAgainstMariaDb) {
  db::TMariaDb server;
  ASSERT_TRUE(server.Ready()) << "the MariaDB server did not start (mariadb-server missing?)";
  TMySqlLayer layer;
  layer.Configure(server.Server(), "", db::kUser, db::kPassword);
  std::vector<std::string> list;
  layer.ListDatabases(list);
  EXPECT_NE(std::find(list.begin(), list.end(), db::kDatabase), list.end());
  layer.ListTables(db::kDatabase, list);
  EXPECT_EQ(list, (std::vector<std::string>{db::kTable, "other"}));
  EXPECT_EQ(layer.CountRows(db::kDatabase, db::kTable), 3);
  EXPECT_GT(layer.EstimateSize(db::kDatabase, db::kTable), 0);
  layer.ListColumns(db::kDatabase, db::kTable, list);
  EXPECT_EQ(list, (std::vector<std::string>{db::kTimeColumn, "user name", "size"}));
  layer.SetDatabase(db::kDatabase);
  EXPECT_TRUE(layer.HasColumn(db::kTable, "user name"));
  EXPECT_FALSE(layer.HasColumn(db::kTable, "user%"));
  EXPECT_EQ(layer.QueryValue("SELECT COUNT(*) AS n FROM " + layer.QuoteName(db::kTable), {}, "n"),
            "3");

  TMySqlLayer wrong;
  wrong.Configure(server.Server(), "", db::kUser, "p;w}d");
  try {
    wrong.ListDatabases(list);
    FAIL();
  } catch (const EDataSet& e) {
    EXPECT_EQ(std::string(e.what()).find("p;w}d"), std::string::npos);
  }
}

TEST(SQLServers, HostVerifyAgainstMariaDb) {
  db::TMariaDb server;
  ASSERT_TRUE(server.Ready()) << "the MariaDB server did not start (mariadb-server missing?)";
  auto host = HostOn(server);
  host->SetUseMask(true);
  host->SetDatabaseMask("web*");
  host->SetTableMask("hits*");
  auto stale = MakeRef<TSqlDatabase>();
  stale->SetName("mail");
  host->AddInput(stale.release());
  ASSERT_TRUE(host->Verify()) << host->Issues()->GetIssue(0)->Message();
  EXPECT_EQ(Tree(*host), std::string(db::kDatabase) + ": " + db::kTable + "\n");

  auto* database = static_cast<TSqlDatabase*>(host->GetInput(0));
  auto* table = static_cast<TSQLTable*>(database->GetInput(0));
  table->SetTimestampField(db::kTimeColumn);
  ASSERT_TRUE(database->Verify());
  EXPECT_EQ(table->Rows(), 3);
  EXPECT_EQ(table->GetModified(), SqlTextToDateTime("2024-03-05 12:30:15"));
  table->SetTimestampField("no such column");
  EXPECT_TRUE(table->Verify());
  EXPECT_EQ(table->GetModified(), -1);

  auto old_server = MakeRef<TMySqlServer>();
  old_server->SetName(server.Server());
  old_server->SetUsername(db::kUser);
  old_server->SetPassword(db::kPassword);
  old_server->SetDatabase(db::kDatabase);
  EXPECT_TRUE(old_server->Verify());
  EXPECT_EQ(old_server->GetInputCount(), 2);

  auto refused = HostOn(server);
  refused->SetPassword("wrong");
  EXPECT_FALSE(refused->Verify());
  EXPECT_FALSE(refused->Enabled());
  ASSERT_EQ(refused->GetIssueCount(), 1);
  EXPECT_EQ(refused->Issues()->GetIssue(0)->Message().find(db::kPassword), std::string::npos);
}

// Runs only where the environment names a Microsoft SQL Server:
// TALLADOR_TEST_MSSQL (server[:port]), TALLADOR_TEST_MSSQL_USER and
// TALLADOR_TEST_MSSQL_PASSWORD (empty user: integrated login).
TEST(SQLServers, MsSqlHostAgainstANamedServer) {
  const char* name = std::getenv("TALLADOR_TEST_MSSQL");
  if (!name || !*name) GTEST_SKIP() << "no SQL Server named by TALLADOR_TEST_MSSQL";
  const char* user = std::getenv("TALLADOR_TEST_MSSQL_USER");
  const char* password = std::getenv("TALLADOR_TEST_MSSQL_PASSWORD");
  TMsSqlHost host;
  host.SetName(name);
  host.SetUsername(user ? user : "");
  host.SetPassword(password ? password : "");
  host.SetSearchForNew(true);
  EXPECT_TRUE(host.Verify()) << host.Issues()->GetIssue(0)->Message();
  for (int32_t i = 0; i < host.GetInputCount(); ++i) {
    auto* database = static_cast<TSqlDatabase*>(host.GetInput(i));
    EXPECT_TRUE(database->Verify()) << database->Name();
  }
}
