// The ISA firewall log's table of open connections: capped (a log with more
// connections open at once than the cap still gives a hit for every
// connection, and says so once), and kept per input, so that an input's
// next import goes on with the connections its last one left open.

#include <gtest/gtest.h>

#include <string>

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

  const std::string rest = " | 0 | 0 | <Unspecified> | 0.0.0.0:0 | <Unspecified> | 0.0.0.0:0 | - | - | ";
  EXPECT_EQ(run.hits, (std::vector<std::string>{
                          "1 | 2026-06-15 12:00:01.000 | 10" + rest + "Intermediate | 600 | 60 | 0 |  |  | ",
                          "2 | 2026-06-15 12:00:02.000 | 10" + rest + "Terminate | 700 | 70 | 0 |  |  | ",
                          "3 | 2026-06-15 12:00:02.000 | 10" + rest + "Terminate | 100 | 10 | 0 |  |  | "}));
  EXPECT_TRUE(run.issues.empty());
}

}  // namespace
