// Database tables read as inputs: the column maps against real tables on a
// private MariaDB server (recognition, readings, absent columns, issues),
// reading on after the last row read, and the queries sent to SQL Server,
// recorded.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/support/AdvDates.h"
#include "loader/LoaderRegistry.h"
#include "loader/LoaderSupport.h"
#include "loader/SqlColumnMaps.h"
#include "loader/SqlLoaders.h"
#include "model/ModelClasses.h"
#include "model/hits/Hits.h"
#include "model/inputs/SQLServers.h"
#include "model/inputs/SQLTables.h"
#include "model/loaders/ImportProtocol.h"
#include "tests/model/inputs/MariaDbTesting.h"
#include "tests/model/inputs/RecordingDataSet.h"

namespace {

namespace db = mariadb_testing;
using Texts = std::vector<std::string>;

// Each stored hit as "user|user address|site|resource|status|in|out|code|
// method|category|time", the time "yyyy-mm-dd hh:nn:ss".
class TSqlCollectingSink : public TImportSink {
 public:
  Texts hits;
  bool Accepts(THit& /*hit*/) override { return true; }
  int32_t AddHit(THit& hit) override {
    char dotted[16];
    std::string line = std::string(hit.Source()) + "|" +
                       std::string(DottedAddress(hit.SourceAddress(), dotted)) + "|" +
                       std::string(hit.Destination()) + "|" + std::string(hit.Resource()) + "|" +
                       std::to_string(hit.Status()) + "|" + std::to_string(hit.BytesIn()) + "|" +
                       std::to_string(hit.BytesOut()) + "|" + std::to_string(hit.StatusCode()) +
                       "|" + std::string(hit.Method()) + "|" + std::string(hit.Category()) + "|";
    const TDateTimeParts parts = DateTimeDecode(hit.DateTime());
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month,
                  parts.day, parts.hour, parts.minute, parts.second);
    hits.push_back(line + stamp);
    return 1;
  }
};

Texts SqlIssuesOf(const TInput& input) {
  Texts messages;
  for (int32_t i = 0; i < input.Issues()->Count(); ++i)
    messages.push_back(input.Issues()->GetIssue(i)->Message());
  return messages;
}

// The tables, shaped as the products write them, with hand-written rows.
constexpr const char* kSqlTablesScript = R"sql(
CREATE DATABASE logs;
USE logs;
CREATE TABLE isa2000 (ClientIP VARCHAR(32), ClientUserName VARCHAR(64), ClientAgent VARCHAR(64),
  logDate DATETIME, logTime DATETIME, DestHost VARCHAR(64), DestHostIP VARCHAR(32),
  DestHostPort INT, processingtime INT, bytesrecvd INT, bytessent INT, protocol VARCHAR(16),
  operation VARCHAR(16), uri VARCHAR(255), objectsource VARCHAR(16), resultcode INT,
  `rule#1` VARCHAR(32), `rule#2` VARCHAR(32));
INSERT INTO isa2000 VALUES
  ('10.0.0.5','Anonymous','Agent/1','2024-03-01','1899-12-30 10:15:30','example.org','192.0.2.7',
   80,12,3000,200,'http','GET','http://example.org/a/b?x=1','Internet',200,'allow','-'),
  ('10.0.0.6','CORP\\ann','-','2024-03-01','1899-12-30 10:16:00','-','192.0.2.8',
   21,5,10,20,'ftp','RETR','files/x.zip','-',404,'allow','-');
CREATE TABLE proxy LIKE isa2000;
ALTER TABLE proxy DROP COLUMN `rule#1`, DROP COLUMN `rule#2`;
INSERT INTO proxy (ClientIP, ClientUserName, logTime, DestHost, protocol, uri, resultcode,
  bytesrecvd, bytessent) VALUES
  ('10.0.0.9','bob','2024-03-02 08:00:01','proxy.example','http','http://proxy.example/p',200,5,6);
CREATE TABLE trend LIKE proxy;
ALTER TABLE trend ADD COLUMN Profile VARCHAR(32);
INSERT INTO trend (ClientIP, ClientUserName, logTime, protocol, uri, bytessent, bytesrecvd,
  Profile, resultcode) VALUES
  ('10.1.0.1','cy','2024-03-03 09:00:00','http','http://trend.example/ok',-5,7,'Staff',NULL),
  ('10.1.0.2','dee','2024-03-03 09:00:01','http','http://trend.example/no',8,9,'Guests',3);
CREATE TABLE nsure (ClientTimestamp VARCHAR(16), Text1 VARCHAR(64), Text2 VARCHAR(255),
  Value1 INT, Value2 VARCHAR(32), Signature VARCHAR(16));
INSERT INTO nsure VALUES ('1709290800','eve','http://audit.example/','404','10.2.0.1','s'),
  ('not a time','fay','http://audit.example/x','200','10.2.0.2','s');
CREATE TABLE isa2004se (SrcNetwork VARCHAR(16), logDate DATETIME, logTime DATETIME,
  ClientIP VARCHAR(32), ClientUserName VARCHAR(32), DestHost VARCHAR(64), DestHostIP VARCHAR(32),
  DestHostPort INT, protocol VARCHAR(16), operation VARCHAR(16), uri VARCHAR(255),
  objectsource VARCHAR(16), resultcode INT, bytesrecvd INT, bytessent INT, processingtime INT);
INSERT INTO isa2004se VALUES ('Internal','2024-03-04','1899-12-30 11:00:00','10.3.0.1','gus',
  'se.example','192.0.2.9',80,'http','GET','http://se.example/c','VCache',200,1,2,3);
CREATE TABLE isa2004msde (SrcNetwork VARCHAR(16), logTime DATETIME, ClientIP INT UNSIGNED,
  ClientUserName VARCHAR(32), DestHost VARCHAR(64), DestHostIP INT UNSIGNED, protocol VARCHAR(16),
  uri VARCHAR(255), objectsource INT, resultcode INT, bytesrecvd INT, bytessent INT);
INSERT INTO isa2004msde VALUES ('Internal','2024-03-04 12:00:00',167968769,'hal','msde.example',
  3221225993,'http','http://msde.example/d',2,200,4,5);
CREATE TABLE `[dbo].[WebSenseHitView]` (ClientIP VARCHAR(16), logTime DATETIME,
  protocol VARCHAR(8), uri VARCHAR(255), Profile VARCHAR(16), Disposition INT);
INSERT INTO `[dbo].[WebSenseHitView]` VALUES ('167968770','2024-03-05 10:00:00','http',
  'http://ws.example/','  Sports ',2), ('','2024-03-05 10:00:01','http','http://ws.example/',
  'x',2);
CREATE TABLE `[dbo].[websensehitview]` LIKE `[dbo].[WebSenseHitView]`;
CREATE TABLE plain (id INT, note VARCHAR(8));
CREATE TABLE stamped (logTime DATETIME(6), ClientIP VARCHAR(16), ClientUserName VARCHAR(16),
  protocol VARCHAR(8), uri VARCHAR(64));
)sql";

class SqlLoaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterLibraryClasses(Factory(), LoaderRows());
    server_ = new db::TMariaDb;
    if (server_->Ready()) ready_ = server_->Sql(kSqlTablesScript);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!ready_) GTEST_SKIP() << "no MariaDB server to test with";
    server_input_ = MakeRef<TMySqlServer>();
    server_input_->SetName(server_->Server());
    server_input_->SetDatabase("logs");
    server_input_->SetUsername(db::kUser);
    server_input_->SetPassword(db::kPassword);
    server_input_->SetIntegrated(false);
    ASSERT_TRUE(server_input_->Verify());
  }

  // A table input of the server. (The server's own list holds one input
  // for names that differ only in case.)
  TSQLTable& Table(const std::string& name) {
    TRef<TSQLTable>& table = tables_[name];
    if (!table) {
      table = MakeRef<TSQLTable>();
      table->SetName(name);
      table->SetParent(server_input_.get());
    }
    return *table;
  }

  // One import of the table as the program runs it.
  Texts Import(TBaseSQLLoader& loader, TSQLTable& table, TImportOutcome* outcome = nullptr) {
    TSqlCollectingSink sink;
    THit hit;
    TImportLimits limits;
    limits.ignore_issue_limit = true;
    const TImportOutcome result = ImportInput(loader, table, hit, sink, limits);
    if (outcome) *outcome = result;
    return sink.hits;
  }

  static bool Sql(const std::string& script) { return server_->Sql("USE logs;\n" + script); }

  // A table of `untimed` rows whose time is NULL ("n1", "n2", ...), then two
  // with a time ("t1" and "t2", 2024-08-01 10:00:00 and 10:00:01).
  static bool MakeUntimedTable(const std::string& name, int untimed) {
    std::string script = "CREATE TABLE " + name;
    script +=
        " (logTime DATETIME NULL, ClientUserName VARCHAR(16), uri VARCHAR(32)) ENGINE=MyISAM;\n";
    script += "INSERT INTO " + name;
    script += " SELECT NULL, CONCAT('n', seq), 'http://n.example/' FROM seq_1_to_";
    script += std::to_string(untimed) + ";\nINSERT INTO " + name;
    script +=
        " VALUES ('2024-08-01 10:00:00','t1','http://n.example/'),"
        "('2024-08-01 10:00:01','t2','http://n.example/');";
    return Sql(script);
  }

  // The proxy column map, reading on by the "logTime" column.
  static TRef<TSqlLoader> TimedProxyLoader() {
    auto loader = MakeRef<TSqlLoader>();
    loader->SetDefaultFormat("Microsoft Proxy SQL");
    loader->SetTimestampField("logTime");
    return loader;
  }

  static inline db::TMariaDb* server_ = nullptr;
  static inline bool ready_ = false;
  TRef<TMySqlServer> server_input_;
  std::map<std::string, TRef<TSQLTable>> tables_;
};

TEST_F(SqlLoaders, EachMapRecognisesItsTableInRegistrationOrder) {
  struct TCase {
    const char* table;
    const char* format;  // empty: no map fits
  };
  const TCase cases[] = {
      {"isa2000", "Microsoft ISA SQL"},
      {"proxy", "Microsoft Proxy SQL"},
      {"trend", "Trend IWSS SQL"},
      {"isa2004se", "ISA 2004 Standard Proxy"},
      {"isa2004msde", "ISA 2004 Standard Proxy (MSDE)"},
      {"[dbo].[WebSenseHitView]", "WebSense SQL"},
  };
  auto loader = MakeRef<TSqlLoader>();
  for (const TCase& c : cases) {
    TRef<TSQLFormat> format = loader->DetectFormat(Table(c.table));
    ASSERT_NE(format, nullptr) << c.table;
    EXPECT_EQ(format->Name(), c.format) << c.table;
  }
  // Another letter case is another name: the columns decide (a Disposition
  // column is no Trend table).
  EXPECT_EQ(loader->DetectFormat(Table("[dbo].[websensehitview]"))->Name(),
            "Microsoft Proxy SQL");
  // Both audit maps know the same column: the first registered wins unless
  // the default names the other.
  auto nsure = MakeRef<TNsureLoader>();
  EXPECT_EQ(nsure->DetectFormat(Table("nsure"))->Name(), "Nsure NBM Common");
  nsure->SetDefaultFormat("nsure nbm extended");
  EXPECT_EQ(nsure->DetectFormat(Table("nsure"))->Name(), "Nsure NBM Extended");
}

TEST_F(SqlLoaders, RowsReadAsHitsByEachMap) {
  struct TCase {
    const char* table;
    Texts hits;
    Texts issues;
  };
  const TCase cases[] = {
      // "Anonymous" is no user; an absent agent column reads the marker.
      {"isa2000",
       {"10.0.0.5|10.0.0.5|example.org|/a/b|0|200|3000|200|GET||2024-03-01 10:15:30",
        "CORP\\ann|10.0.0.6|192.0.2.8|files/x.zip|1|20|10|404|RETR||2024-03-01 10:16:00"},
       {}},
      // A NULL method is an empty one; only an absent column reads the marker.
      {"proxy", {"bob|10.0.0.9|proxy.example|/p|0|6|5|200|||2024-03-02 08:00:01"}, {}},
      // A NULL status is success, any other blocked; a negative size is 0.
      {"trend",
       {"cy|10.1.0.1|trend.example|/ok|0|0|7|0||Staff|2024-03-03 09:00:00",
        "dee|10.1.0.2|trend.example|/no|2|8|9|0||Guests|2024-03-03 09:00:01"},
       {}},
      {"isa2004se", {"gus|10.3.0.1|se.example|/c|3|2|1|200|GET||2024-03-04 11:00:00"}, {}},
      {"isa2004msde",
       {"hal|10.3.0.1|msde.example|/d|3|5|4|200|-||2024-03-04 12:00:00"}, {}},
      // A number is an address; an empty text is no number: the row is an
      // issue and the next is read. The profile keeps its blanks.
      {"[dbo].[WebSenseHitView]",
       {"10.3.0.2|10.3.0.2|ws.example|/|2|0|0|0|-|  Sports |2024-03-05 10:00:00"},
       {"'' is not a valid integer value"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.table);
    auto loader = MakeRef<TSqlLoader>();
    TSQLTable& table = Table(c.table);
    EXPECT_EQ(Import(*loader, table), c.hits);
    const Texts issues = SqlIssuesOf(table);
    ASSERT_EQ(issues.size(), c.issues.size()) << (issues.empty() ? "" : issues[0]);
    for (std::size_t i = 0; i < issues.size(); ++i) {
      EXPECT_NE(issues[i].find(c.issues[i]), std::string::npos) << issues[i];
    }
  }
}

TEST_F(SqlLoaders, AuditTableTimesAreUnixSecondsAndABadOneIsAnIssue) {
  auto loader = MakeRef<TNsureLoader>();
  TSQLTable& table = Table("nsure");
  EXPECT_EQ(Import(*loader, table),
            Texts{"eve|10.2.0.1||http://audit.example/|1|0|0|404|||2024-03-01 11:00:00"});
  const Texts issues = SqlIssuesOf(table);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_NE(issues[0].find("Unable to convert unix date: not a time"), std::string::npos)
      << issues[0];
}

TEST_F(SqlLoaders, ATableWithoutUsefulColumnsGivesOneIssueAndNothing) {
  auto loader = MakeRef<TSqlLoader>();
  loader->SetDefaultFormat("Microsoft Proxy SQL");
  TSQLTable& table = Table("plain");
  TImportOutcome outcome;
  EXPECT_TRUE(Import(*loader, table, &outcome).empty());
  EXPECT_EQ(SqlIssuesOf(table), Texts{"This table contains no useable fields."});
}

TEST_F(SqlLoaders, UserColumnNamesApplyOnceTheDefaultsAreLeft) {
  auto loader = MakeRef<TSqlLoader>();
  loader->SetDefaultFormat("Microsoft Proxy SQL");
  TSqlColumnNames names;
  names[kSqlUser] = "note";
  loader->SetColumnNames(names);
  // While the defaults are in force, the names given are not used.
  EXPECT_EQ(Import(*loader, Table("proxy")).at(0).substr(0, 4), "bob|");
  loader->Reset();
  loader->UpdateColumnName(kSqlUser, "ClientIP");
  EXPECT_FALSE(loader->DefaultFields());
  Table("proxy").Reset();
  EXPECT_EQ(Import(*loader, Table("proxy")).at(0).substr(0, 9), "10.0.0.9|");
}

// The incremental reads: rows at the last row's time that arrive after an
// import are read by the next one, rows already read never again, a stop
// in the middle of one time goes on with the rest, Reset reads all again.
TEST_F(SqlLoaders, ANextImportReadsOnlyTheRowsAddedSince) {
  ASSERT_TRUE(Sql("DELETE FROM stamped; INSERT INTO stamped VALUES "
                  "('2024-04-01 10:00:00.000100','10.9.0.1','a1','http','http://s.example/1'),"
                  "('2024-04-01 10:00:00.000200','10.9.0.1','a2','http','http://s.example/2'),"
                  "('2024-04-01 10:00:00.000200','10.9.0.1','a2','http','http://s.example/2');"));
  auto loader = TimedProxyLoader();
  TSQLTable& table = Table("stamped");
  auto users = [](const Texts& hits) {
    Texts names;
    for (const std::string& hit : hits) names.push_back(hit.substr(0, hit.find('|')));
    return names;
  };
  // Two equal rows are two rows.
  EXPECT_EQ(users(Import(*loader, table)), (Texts{"a1", "a2", "a2"}));
  EXPECT_EQ(table.LastRow(), "2024-04-01 10:00:00.000");
  EXPECT_TRUE(users(Import(*loader, table)).empty());
  EXPECT_EQ(table.QueryParameters(), Texts{"2024-04-01 10:00:00.000"});

  ASSERT_TRUE(Sql("INSERT INTO stamped VALUES "
                  "('2024-04-01 10:00:00.000900','10.9.0.1','b1','http','http://s.example/3'),"
                  "('2024-04-01 10:00:01','10.9.0.1','b2','http','http://s.example/4');"));
  EXPECT_EQ(users(Import(*loader, table)), (Texts{"b1", "b2"}));

  // A stop after the first of three rows at one time.
  ASSERT_TRUE(Sql("INSERT INTO stamped VALUES "
                  "('2024-04-01 10:00:02.5','10.9.0.1','c1','http','http://s.example/5'),"
                  "('2024-04-01 10:00:02.5','10.9.0.1','c2','http','http://s.example/6'),"
                  "('2024-04-01 10:00:02.5','10.9.0.1','c3','http','http://s.example/7');"));
  TSqlCollectingSink sink;
  THit hit;
  TImportLimits limits;
  limits.work_limit = 1;
  ImportInput(*loader, table, hit, sink, limits);
  ASSERT_EQ(users(sink.hits).size(), 1u);
  const Texts rest = users(Import(*loader, table));
  EXPECT_EQ(rest.size(), 2u);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), users(sink.hits)[0]), 0);

  table.Reset();
  EXPECT_EQ(table.LastRow(), "");
  EXPECT_EQ(Import(*loader, table).size(), 8u);
}

// A MySQL table is read in chunks of the time column's order; many rows at
// one time across a chunk's end are each read once.
TEST_F(SqlLoaders, ALargeTableIsReadInChunksWithNoRowLostOrRepeated) {
  const int rows = TSQLTable::kMySqlChunkRows * 2 + 500;
  ASSERT_TRUE(Sql("CREATE TABLE chunked (logTime DATETIME, ClientUserName VARCHAR(16), "
                  "uri VARCHAR(32)) ENGINE=MyISAM;\n"
                  "INSERT INTO chunked SELECT TIMESTAMPADD(SECOND, seq DIV 3000, "
                  "'2024-06-01 00:00:00'), CONCAT('u', seq), 'http://c.example/' FROM seq_1_to_" +
                  std::to_string(rows) + ";"));
  auto loader = TimedProxyLoader();
  TSQLTable& table = Table("chunked");
  const Texts hits = Import(*loader, table);
  EXPECT_TRUE(SqlIssuesOf(table).empty()) << SqlIssuesOf(table).at(0);
  std::set<std::string> users;
  for (const std::string& hit : hits) users.insert(hit.substr(0, hit.find('|')));
  EXPECT_EQ(hits.size(), static_cast<std::size_t>(rows));
  EXPECT_EQ(users.size(), static_cast<std::size_t>(rows));
  EXPECT_NE(table.QueryText().find(" LIMIT "), std::string::npos) << table.QueryText();
}

// A table that goes between two chunks ends the reading as an issue of the
// input: the rows read stay read, and once the table is back the next
// import reads on after the last of them.
TEST_F(SqlLoaders, ATableLostMidReadKeepsItsRowsAndReadsOnLater) {
  const int rows = TSQLTable::kMySqlChunkRows + 300;
  const std::string make =
      "CREATE TABLE lost (logTime DATETIME, ClientUserName VARCHAR(16), uri VARCHAR(32)) "
      "ENGINE=MyISAM;\n"
      "INSERT INTO lost SELECT TIMESTAMPADD(SECOND, seq, '2024-07-01 00:00:00'), "
      "CONCAT('u', seq), 'http://l.example/' FROM seq_1_to_" + std::to_string(rows) + ";";
  ASSERT_TRUE(Sql(make));
  auto loader = TimedProxyLoader();
  TSQLTable& table = Table("lost");

  // The table is dropped while the first chunk is being stored.
  struct TDroppingSink : TSqlCollectingSink {
    int32_t AddHit(THit& hit) override {
      if (hits.empty()) dropped = Sql("DROP TABLE lost;");
      return TSqlCollectingSink::AddHit(hit);
    }
    bool dropped = false;
  } sink;
  THit hit;
  TImportLimits limits;
  limits.ignore_issue_limit = true;
  ImportInput(*loader, table, hit, sink, limits);
  ASSERT_TRUE(sink.dropped);
  EXPECT_EQ(sink.hits.size(), static_cast<std::size_t>(TSQLTable::kMySqlChunkRows));
  const Texts issues = SqlIssuesOf(table);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_NE(issues[0].find("lost"), std::string::npos) << issues[0];
  EXPECT_EQ(table.Position(), TSQLTable::kMySqlChunkRows);
  EXPECT_EQ(table.LastRow(), "2024-07-01 02:46:40.000");  // row 10,000

  ASSERT_TRUE(Sql(make));
  const Texts rest = Import(*loader, table);
  ASSERT_EQ(rest.size(), 300u) << (SqlIssuesOf(table).empty() ? "" : SqlIssuesOf(table)[0]);
  EXPECT_EQ(rest.front().substr(0, rest.front().find('|')), "u10001");
  EXPECT_EQ(rest.back().substr(0, rest.back().find('|')), "u" + std::to_string(rows));
}

// Rows whose time is NULL sort first and cannot be read on from: each is an
// issue, and the chunks move on by the rows read until rows with a time come.
TEST_F(SqlLoaders, RowsWithoutATimeAreIssuesAndTheChunksMoveOn) {
  const int untimed = TSQLTable::kMySqlChunkRows + 20;
  ASSERT_TRUE(MakeUntimedTable("untimed", untimed));
  auto loader = TimedProxyLoader();
  TSQLTable& table = Table("untimed");
  TSqlCollectingSink sink;
  THit hit;
  TImportLimits limits;
  // A chunk read again and again would meet one of these limits.
  limits.issue_limit = 3 * untimed;
  limits.work_limit = 3 * untimed;
  const TImportOutcome outcome = ImportInput(*loader, table, hit, sink, limits);
  EXPECT_FALSE(outcome.limit_reached);
  ASSERT_EQ(sink.hits.size(), 2u);
  EXPECT_EQ(sink.hits[0].substr(0, 3), "t1|");
  const Texts issues = SqlIssuesOf(table);
  ASSERT_EQ(issues.size(), static_cast<std::size_t>(untimed));
  EXPECT_NE(issues[0].find("no value in its time column"), std::string::npos) << issues[0];
  EXPECT_EQ(table.Position(), untimed + 2);
  EXPECT_EQ(table.LastRow(), "2024-08-01 10:00:01.000");
}

// At the default issue limit an import stops after five rows without a
// time. The next goes on after them, also when their issues were cleared
// in between (as the issues list does once they were read), so that a
// scheduled import reaches the rows with a time.
TEST_F(SqlLoaders, RowsWithoutATimeAtTheIssueLimitAreReadOnByTheNextImport) {
  ASSERT_TRUE(MakeUntimedTable("untimed_head", 12));
  auto loader = TimedProxyLoader();
  TSQLTable& table = Table("untimed_head");
  TSqlCollectingSink sink;
  THit hit;
  const TImportLimits limits;  // the default limit
  ASSERT_EQ(limits.issue_limit, 5);
  for (const int64_t position : {5, 10}) {
    EXPECT_TRUE(ImportInput(*loader, table, hit, sink, limits).limit_reached);
    EXPECT_TRUE(sink.hits.empty());
    EXPECT_EQ(table.Position(), position);
    EXPECT_EQ(table.Issues()->Count(), 5);
    table.Issues()->Clear();
  }
  EXPECT_FALSE(ImportInput(*loader, table, hit, sink, limits).limit_reached);
  ASSERT_EQ(sink.hits.size(), 2u) << SqlIssuesOf(table).at(0);
  EXPECT_EQ(sink.hits[0].substr(0, 3), "t1|");
  EXPECT_EQ(table.Issues()->Count(), 2);
  EXPECT_EQ(table.LastRow(), "2024-08-01 10:00:01.000");
  ImportInput(*loader, table, hit, sink, limits);
  EXPECT_EQ(sink.hits.size(), 2u);
  EXPECT_EQ(table.Issues()->Count(), 2);
}

// Whole numbers beyond 64 bits are no numbers: the row is an issue. The
// lowest 64-bit value is one.
TEST_F(SqlLoaders, NumbersBeyondSixtyFourBitsMakeTheRowAnIssue) {
  ASSERT_TRUE(Sql("CREATE TABLE wide (logTime DATETIME, ClientUserName VARCHAR(16), "
                  "uri VARCHAR(32), bytessent VARCHAR(32), bytesrecvd VARCHAR(32));\n"
                  "INSERT INTO wide VALUES "
                  "('2024-09-01 10:00:00','low','http://w.example/','-9223372036854775808','7'),"
                  "('2024-09-01 10:00:01','high','http://w.example/','9223372036854775808','7'),"
                  "('2024-09-01 10:00:02','huge','http://w.example/','99999999999999999999','7'),"
                  "('2024-09-01 10:00:03','under','http://w.example/','5','-9223372036854775809'),"
                  "('2024-09-01 10:00:04','plain','http://w.example/','12.00',' 8 ');"));
  auto loader = MakeRef<TSqlLoader>();
  loader->SetDefaultFormat("Microsoft Proxy SQL");
  TSQLTable& table = Table("wide");
  Texts users;
  Texts sizes;
  for (const std::string& hit : Import(*loader, table)) {
    std::vector<std::string> fields;
    for (std::string_view rest = hit; !rest.empty();) fields.emplace_back(NextToken(rest, '|'));
    users.push_back(fields.at(0));
    sizes.push_back(fields.at(5) + "/" + fields.at(6));
  }
  EXPECT_EQ(users, (Texts{"low", "plain"}));
  EXPECT_EQ(sizes, (Texts{"0/7", "12/8"}));
  const Texts issues = SqlIssuesOf(table);
  ASSERT_EQ(issues.size(), 3u);
  for (const char* value : {"'9223372036854775808' is not a valid integer value",
                            "'99999999999999999999' is not",
                            "'-9223372036854775809' is not"}) {
    EXPECT_EQ(std::count_if(issues.begin(), issues.end(),
                            [&](const std::string& issue) {
                              return issue.find(value) != std::string::npos;
                            }),
              1)
        << value;
  }
}

// The date column's kind decides its reading: a numeric one holds Unix
// seconds, a text one is read in the detected day order.
TEST_F(SqlLoaders, DatesAreReadByTheirColumnsKind) {
  ASSERT_TRUE(Sql("CREATE TABLE kinds (stamp DECIMAL(14,3), written VARCHAR(24), "
                  "ClientUserName VARCHAR(16), uri VARCHAR(32));"
                  "INSERT INTO kinds VALUES (1709290800.5,'03-01-2024 11:00:00','ann',"
                  "'http://k.example/');"));
  struct TCase {
    const char* column;
    const char* time;
  };
  for (const TCase& c : {TCase{"stamp", "2024-03-01 11:00:00"}, TCase{"written", "2024-03-01 11:00:00"}}) {
    SCOPED_TRACE(c.column);
    auto loader = MakeRef<TSqlLoader>();
    loader->SetDefaultFormat("Microsoft Proxy SQL");
    loader->UpdateColumnName(kSqlDate, c.column);
    loader->UpdateColumnName(kSqlTime, c.column);
    TSQLTable& table = Table("kinds");
    table.Reset();
    const Texts hits = Import(*loader, table);
    ASSERT_EQ(hits.size(), 1u) << (SqlIssuesOf(table).empty() ? "" : SqlIssuesOf(table)[0]);
    EXPECT_EQ(hits[0].substr(hits[0].rfind('|') + 1), c.time);
  }
}

TEST_F(SqlLoaders, ATableWithoutATimestampIsReadOnce) {
  auto loader = MakeRef<TSqlLoader>();
  TSQLTable& table = Table("trend");
  EXPECT_EQ(Import(*loader, table).size(), 2u);
  EXPECT_TRUE(Import(*loader, table).empty());
  table.Reset();
  EXPECT_EQ(Import(*loader, table).size(), 2u);
}

// SQL Server is reached through the recording data set: a server input
// with one table, whose columns the catalogue lists; each test scripts the
// row queries.
class SqlLoadersRecorded : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterLibraryClasses(Factory(), LoaderRows());
  }

  // The table input of that name with those columns.
  TSQLTable& TableOf(const std::string& name, std::initializer_list<const char*> columns) {
    server_ = MakeRef<TMsSqlServer>();
    server_->SetName("sqlhost");
    server_->SetDatabase("logs");
    server_->SetUsername("reader");
    server_->SetPassword("pw");
    server_->SetIntegrated(false);
    auto owned = MakeRef<TSQLTable>();
    owned->SetName(name);
    TSQLTable* table = owned.get();
    server_->AddInput(owned.release());
    const std::string columns_query = [&] {
      TRef<TDbLayer> layer = table->ParentLayer();
      server_->GetConnection();
      sql_testing::TRecordingScope probe;
      std::vector<std::string> list;
      layer->ListColumns("logs", table->Name(), list);
      const std::string& statement = probe.recording.statements.at(0);
      return statement.substr(0, statement.find(" | "));
    }();
    for (const char* column : columns) {
      scope_.recording.answers[columns_query].push_back({{"COLUMN_NAME", column}});
    }
    return *table;
  }

  sql_testing::TRecordingScope scope_;
  TRef<TMsSqlServer> server_;
};

// The statements as sent, every name bracketed, the last row's time a
// parameter in the form every date setting of the server reads alike.
TEST_F(SqlLoadersRecorded, SqlServerQueriesQuoteNamesAndBindTheLastRow) {
  auto& answers = scope_.recording.answers;
  TSQLTable* table =
      &TableOf("[dbo].[Web]]Log]", {"logTime", "ClientIP", "uri", "protocol", "odd]name"});
  const std::string first =
      "SELECT [logTime],[ClientIP],[uri],[protocol], [odd]]name] FROM [dbo].[Web]]Log] "
      "ORDER BY [odd]]name] ASC";
  answers[first] = {{{"ClientIP", "10.0.0.1"}, {"logTime", "2024-05-01 10:00:00.250"},
                     {"protocol", "http"}, {"uri", "http://a.example/"},
                     {"odd]name", "2024-05-01 10:00:00.250"}}};

  auto loader = MakeRef<TSqlLoader>();
  loader->SetDefaultFormat("Microsoft Proxy SQL");
  loader->SetTimestampField("odd]name");
  TSqlCollectingSink sink;
  THit hit;
  ImportInput(*loader, *table, hit, sink, TImportLimits{});
  ASSERT_EQ(sink.hits.size(), 1u) << (SqlIssuesOf(*table).empty() ? "" : SqlIssuesOf(*table)[0])
                                  << scope_.recording.statements.back();
  EXPECT_EQ(table->LastRow(), "2024-05-01 10:00:00.250");

  ImportInput(*loader, *table, hit, sink, TImportLimits{});
  EXPECT_EQ(scope_.recording.statements.back(),
            "SELECT [logTime],[ClientIP],[uri],[protocol], [odd]]name] FROM [dbo].[Web]]Log] "
            "WHERE [odd]]name] >= ? ORDER BY [odd]]name] ASC | 2024-05-01T10:00:00.250");
  EXPECT_EQ(sink.hits.size(), 1u);
}

// SQL Server has no chunks to start after the rows read: the next import's
// query passes over the rows without a time that an import stopped at (the
// issue limit), and each is told once.
TEST_F(SqlLoadersRecorded, RowsWithoutATimeAtTheIssueLimitArePassedOverByTheNextImport) {
  auto& answers = scope_.recording.answers;
  TSQLTable* table = &TableOf("[dbo].[Log]", {"logTime", "ClientUserName", "uri"});
  const std::string query =
      "SELECT [logTime],[ClientUserName],[uri] FROM [dbo].[Log] ORDER BY [logTime] ASC";
  scope_.recording.columns[query] = {
      {"logTime", TDataColumnKind::DateTime}, {"ClientUserName"}, {"uri"}};
  for (int row = 1; row <= 7; ++row) {
    answers[query].push_back({{"ClientUserName", "n" + std::to_string(row)},
                              {"logTime", sql_testing::kNull},
                              {"uri", "http://h.example/"}});
  }
  answers[query].push_back(
      {{"ClientUserName", "t1"}, {"logTime", "2024-08-02 10:00:00"}, {"uri", "http://h.example/"}});

  auto loader = MakeRef<TSqlLoader>();
  loader->SetDefaultFormat("Microsoft Proxy SQL");
  loader->SetTimestampField("logTime");
  TSqlCollectingSink sink;
  THit hit;
  EXPECT_TRUE(ImportInput(*loader, *table, hit, sink, TImportLimits{}).limit_reached);
  EXPECT_EQ(table->Issues()->Count(), 5);
  table->Issues()->Clear();
  ImportInput(*loader, *table, hit, sink, TImportLimits{});
  ASSERT_EQ(sink.hits.size(), 1u) << scope_.recording.statements.back();
  EXPECT_EQ(sink.hits[0].substr(0, 3), "t1|");
  const Texts issues = SqlIssuesOf(*table);
  EXPECT_EQ(issues.size(), 2u);
  for (const std::string& issue : issues) {
    EXPECT_NE(issue.find("no value in its time column"), std::string::npos) << issue;
  }
  EXPECT_EQ(table->Position(), 8);
}

}  // namespace
