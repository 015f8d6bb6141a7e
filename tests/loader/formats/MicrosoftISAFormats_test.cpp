// The ISA firewall log's table of open connections: capped (a log with more
// connections open at once than the cap still gives a hit for every
// connection, and says so once), and kept per input, so that an input's
// next import goes on with the connections its last one left open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader/formats/MicrosoftISAFormats.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

using namespace golden;

TEST(IsaFirewallConnections, BeyondTheCapRecordsAreCountedOneByOne) {
  PinEnvironment();
  constexpr int kCap = TMicrosoftISA2004FirewallW3CFormat::kMaxOpenConnections;
  std::string log =
      "#Software: Microsoft Internet Security and Acceleration Server 2004\r\n"
      "#Fields: date\ttime\tbytes sent\tbytes received\taction\tconnection ID\r\n";
  for (int id = 0; id <= kCap; ++id) {
    log += "2026-06-15\t12:00:01\t1\t2\tIntermediate\t" + std::to_string(id) + "\r\n";
  }
  TRef<TLoader> loader = MakeLoader({{"loader", "TMicrosoftISAServerLoader"}});
  const TImportRun run = RunImports(*loader, {log});

  EXPECT_EQ(run.format, "ISA 2004 Firewall W3C");
  // The last connection at once, the capped ones at the end of the input.
  EXPECT_EQ(run.hits.size(), static_cast<std::size_t>(kCap) + 1);
  ASSERT_EQ(run.issues.size(), 1u);
  EXPECT_NE(run.issues[0].message.find("Too many open connections"), std::string::npos);
}

TEST(IsaFirewallConnections, EachInputGoesOnWithItsOwnConnections) {
  PinEnvironment();
  const std::string header =
      "#Software: Microsoft Internet Security and Acceleration Server 2004\r\n"
      "#Fields: date\ttime\tbytes sent\tbytes received\taction\tconnection ID\r\n";
  const std::string open = "2026-06-15\t12:00:01\t60\t600\tIntermediate\t8\r\n";
  const std::string end = "2026-06-15\t12:00:02\t70\t700\tTerminate\t8\r\n";
  TRef<TLoader> loader = MakeLoader({{"loader", "TMicrosoftISAServerLoader"}});
  // Connection 8 of a.log is handed out at the end of its first import and
  // stays open; b.log's own connection 8 is another one; a.log's next import
  // ends its connection 8 with what it carried since.
  const TImportRun run =
      RunImports(*loader, {header + open, header + end, end}, {"a.log", "b.log", "a.log"});

  const std::string rest = " | 0 | 0 | <Unspecified> | 0.0.0.0:0 | <Unspecified> | 0.0.0.0:0 |  |  | ";
  EXPECT_EQ(run.hits, (std::vector<std::string>{
                          "1 | 2026-06-15 12:00:01.000 | 10" + rest + "Intermediate | 600 | 60 | 0 |  |  | ",
                          "2 | 2026-06-15 12:00:02.000 | 10" + rest + "Terminate | 700 | 70 | 0 |  |  | ",
                          "3 | 2026-06-15 12:00:02.000 | 10" + rest + "Terminate | 100 | 10 | 0 |  |  | "}));
  EXPECT_TRUE(run.issues.empty());
}

// The connections handed out already are kept in a form that reads back
// into the same counts; a connection never handed out, or whose ID does not
// fit, is not kept; a form that does not read (damaged, another format's,
// more connections than the cap) adds nothing.
TEST(IsaFirewallConnections, KeptFormReadsBackAndOneThatDoesNotReadAddsNothing) {
  auto record = MakeRef<THit>();
  record->Clear();
  record->SetBytesIn(600);
  record->SetBytesOut(60);
  record->SetDuration(5);
  auto table = MakeRef<TIsaFirewallTable>();
  const std::vector<std::string> ids{"8", std::string(TIsaFirewallTable::kMaxKeptId + 1, 'a'), "11"};
  for (const std::string& id : ids) {
    auto* connection = static_cast<TIsaFirewallHit*>(table->Force(id));
    connection->SetHit(*record);
    if (id != "11") connection->SetCounted();
  }
  const std::string form = table->KeptForm();
  EXPECT_EQ(form, "ISA firewall connections\n8\t600\t60\t5");

  auto back = MakeRef<TIsaFirewallTable>();
  EXPECT_TRUE(back->TakeKeptForm(form, 10));
  ASSERT_EQ(back->Count(), 1);
  const TIsaFirewallHit* kept = back->FindConnection("8");
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->Counted());
  EXPECT_FALSE(kept->Pending());
  // A Terminate carrying running totals gives what it added since.
  record->SetBytesIn(700);
  record->SetBytesOut(70);
  record->SetDuration(9);
  EXPECT_TRUE(kept->TakeRest(*record));
  EXPECT_EQ(record->BytesIn(), 100u);
  EXPECT_EQ(record->BytesOut(), 10u);
  EXPECT_EQ(record->Duration(), 4u);

  EXPECT_TRUE(back->TakeKeptForm("", 10));
  const std::string title = "ISA firewall connections\n";
  for (const std::string& damaged : std::vector<std::string>{
           title + "8\t1\t2", title + "8\t1\t2\t3\t4", "Open connections\n8\t1\t2\t3",
        title + "8\t-1\t2\t3", title + "8\t1\t2\t4294967296", title + "\t1\t2\t3",
        title + "8\t1\t2\t3\n9\tx\t2\t3", title + "8\t 1\t2\t3", title + "8\t1\t2\t3\n\n",
        title + "8\t1\t2\t3\n9\t1\t2\t3\n10\t1\t2\t3"}) {
    SCOPED_TRACE(damaged);
    auto empty = MakeRef<TIsaFirewallTable>();
    EXPECT_FALSE(empty->TakeKeptForm(damaged, 2));
    EXPECT_EQ(empty->Count(), 0);
  }
}

}  // namespace
