// The ISA firewall log's table of open connections is capped: a log with
// more connections open at once than the cap still gives a hit for every
// connection, and says so once.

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

}  // namespace
