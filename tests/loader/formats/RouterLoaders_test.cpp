// The small firewall and router loaders as made, and the Cyberguard
// connection table's bound: a connection that never ends must not hold its
// place for the rest of the import.

#include <string>

#include <gtest/gtest.h>

#include "loader/formats/ArkoonLoaders.h"
#include "loader/formats/ConSealLoaders.h"
#include "loader/formats/CyberguardFormats.h"
#include "loader/formats/CyberguardLoaders.h"
#include "loader/formats/MidPointFormats.h"
#include "loader/formats/MidPointLoaders.h"
#include "loader/formats/RaptorLoaders.h"
#include "loader/formats/SyGateLoaders.h"
#include "loader/formats/SymantecLoaders.h"
#include "loader/formats/WinrouteLoaders.h"
#include "tests/loader/IndexTesting.h"
#include "tests/loader/formats/GoldenCases.h"
#include "tests/loader/formats/SyslogTesting.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

TEST(RouterLoaders, MadeWithTheirTextsFormatsAndDateOrders) {
  golden::PinEnvironment();
  struct Case {
    TRef<TDateFormatLoader> loader;
    golden::TLoaderTexts texts;
  } cases[] = {
      {MakeRef<TWinrouteLoader>(),
       {"Winroute", "Firewall, Pro, Mail", "Winroute Mail, Winroute Firewall", "", "M/D/Y"}},
      {MakeRef<TRaptorLoader>(), {"Raptor", "Firewall", "Raptor", "", "Y/M/D"}},
      {MakeRef<TConSealLoader>(), {"ConSeal", "Conseal Firewall", "ConSeal Firewall", "", "Y/M/D"}},
      {MakeRef<TCyberguardLoader>(),
       {"Cyberguard", "Firewall", "Cyberguard SG300 Snapgear Router, Cyberguard 5.1, Cyberguard", "",
        "Y/M/D"}},
      {MakeRef<TSyGateLoader>(),
       {"SyGate", "Proxy, NAT Server", "SyGate NAT Server, SyGate Proxy", "", "D/M/Y"}},
      {MakeRef<TSymantecLoader>(),
       {"Symantec", "Web Security, SGS 8, Enterprise Firewall 8.0",
        "Symantec SGS 5620, Symantec SGS 5400, Symantec WebSecurity, Symantec SGS 8.0, "
        "Symentec Enterprise Firewall 8.0, SGS 5420",
        "", "M/D/Y"}},
      {MakeRef<TMidPointLoader>(), {"MidPoint", "Gateway, Midpoint Gold", "MidPoint", "", "D/M/Y"}},
      {MakeRef<TArkoonLoader>(),
       {"Arkoon", "Arkoon Web, Firewall", "Arkoon Web, Arkoon Firewall", "", "Y/M/D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.name);
    golden::ExpectLoaderTexts(*c.loader, c.texts);
  }
}

std::string CyberguardLine(const char* time, const char* event, const char* id,
                           const char* rest) {
  return std::string("2026/06/15 ") + time + " http " + event + " " + id + " " + rest + "\n";
}

TEST(CyberguardFormats, DropsTheOldestOpenConnectionAtItsCapacity) {
  auto loader = MakeRef<TCyberguardLoader>();
  auto format = MakeRef<TCyberguardFormat>();
  format->SetCapacity(2);
  std::string log;
  for (const char* id : {"C1", "C2", "C3"}) {
    log += CyberguardLine("10:00:00", "BeginTcpSession", id, "10.0.0.1:1000 to www.example.com:80");
  }
  // C1 made room for C3: its end finds nothing; C2 and C3 still join.
  log += CyberguardLine("10:00:01", "EndSession", "C1", "closed");
  log += CyberguardLine("10:00:02", "EndSession", "C2", "closed");
  log += CyberguardLine("10:00:03", "EndSession", "C3", "closed");
  // Connections that never end: the table stays at its capacity.
  for (const char* id : {"D1", "D2", "D3", "D4", "D5"}) {
    log += CyberguardLine("10:01:00", "BeginTcpSession", id, "10.0.0.2:1000 to ftp.example.org:21");
  }
  const syslog_testing::TReadLog read = syslog_testing::ReadThrough(*loader, *format, log);
  EXPECT_EQ(syslog_testing::JoinedRows(read.rows),
            syslog_testing::WrittenRows(
                "1 | 2026-06-15 10:00:00.000 | 0 | 0 | 0 | 10.0.0.1 | 10.0.0.1:0 | www.example.com | "
                "0.0.0.0:80 | <Unspecified> | | | 0 | 0 | 2000 | | |\n"
                "1 | 2026-06-15 10:00:00.000 | 0 | 0 | 0 | 10.0.0.1 | 10.0.0.1:0 | www.example.com | "
                "0.0.0.0:80 | <Unspecified> | | | 0 | 0 | 3000 | | |\n"));
  EXPECT_TRUE(read.issues.empty());
  EXPECT_EQ(format->OpenConnections(), 2);
}

TEST(MidPointFormats, DropsTheOldestWaitingRequestAtItsCapacity) {
  auto loader = MakeRef<TMidPointLoader>();
  auto format = MakeRef<TMidPointFormat>();
  format->SetCapacity(1);
  const std::string request = "HTTP request from 10.0.0.1 to server ";
  const std::string result = "HTTP result for 192.0.2.1 user 10.0.0.1 ";
  // Lines of a time only, on the day of the date record ("GMT" in column 36).
  const std::string log =
      "00:00:00 MidPoint Gateway Version v5.0\n"
      "00:00:01 Date 15 06 2026 zone      GMT\n"
      "10:00:00 " + request + "a.example.com/ GET http://a.example.com/1\n"
      "10:00:01 " + request + "b.example.com/ GET http://b.example.com/2\n"
      "10:00:02 " + result + "a.example.com/ status 200\n"
      "10:00:03 " + result + "b.example.com/ status 200\n"
      "10:00:04 " + request + "c.example.com/ GET http://c.example.com/3\n";
  const syslog_testing::TReadLog read = syslog_testing::ReadThrough(*loader, *format, log);
  // a.example.com made room for b.example.com: its result finds nothing.
  EXPECT_EQ(syslog_testing::JoinedRows(read.rows),
            syslog_testing::WrittenRows(
                "1 | 2026-06-15 10:00:03.000 | 0 | 0 | 200 | 10.0.0.1 | 10.0.0.1:0 | b.example.com | "
                "0.0.0.0:0 | /2 | | GET | 0 | 0 | 0 | | |\n"));
  EXPECT_TRUE(read.issues.empty());
  EXPECT_EQ(format->WaitingRequests(), 1);
}

// A log whose connections or requests never end drops an entry at the cap
// for every line that opens one: the drops are told once an import, not
// once a line (which would bury the log's other issues and soon reach the
// issue limit that ends an import).
TEST(RouterCaps, DropsAtTheCapAreToldOnceAnImport) {
  golden::PinEnvironment();
  const auto cyberguard_lines = [](int first, int count) {
    std::string lines;
    for (int i = first; i < first + count; ++i) {
      lines += CyberguardLine("10:00:00", "BeginTcpSession", ("C" + std::to_string(i)).c_str(),
                              "10.0.0.1:1000 to www.example.com:80");
    }
    return lines;
  };
  const auto midpoint_lines = [](int first, int count) {
    std::string lines = first == 0 ? "00:00:00 MidPoint Gateway Version v5.0\n"
                                     "00:00:01 Date 15 06 2026 zone      GMT\n"
                                   : "";
    for (int i = first; i < first + count; ++i) {
      const std::string host = "h" + std::to_string(i) + ".example.com";
      lines += "10:00:00 HTTP request from 10.0.0.1 to server " + host + "/ GET http://" + host +
               "/\n";
    }
    return lines;
  };
  auto cyberguard_loader = MakeRef<TCyberguardLoader>();
  auto cyberguard = MakeRef<TCyberguardFormat>();
  cyberguard->SetCapacity(2);
  cyberguard_loader->PrepareFormat(*cyberguard);
  auto midpoint_loader = MakeRef<TMidPointLoader>();
  auto midpoint = MakeRef<TMidPointFormat>();
  midpoint->SetCapacity(2);
  midpoint_loader->PrepareFormat(*midpoint);
  const struct {
    const char* name;
    TTextFormat* format;
    std::string first, grown;
  } cases[] = {
      {"Cyberguard", cyberguard.get(), cyberguard_lines(0, 10), cyberguard_lines(10, 10)},
      {"MidPoint", midpoint.get(), midpoint_lines(0, 10), midpoint_lines(10, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto input = frame_testing::InputOf(c.first);
    EXPECT_TRUE(index_testing::Import(*c.format, *input).empty());
    const index_testing::Texts first = index_testing::IssuesOf(*input);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0].find("more than 2"), std::string::npos) << first[0];
    // The log grows by as many entries: the next import tells its own drops once.
    input->SetSource(input_testing::MemoryOf(c.first + c.grown).get());
    EXPECT_TRUE(index_testing::Import(*c.format, *input).empty());
    EXPECT_EQ(index_testing::IssuesOf(*input).size(), 2u);
  }
}

// A restart reads the input from its top again: requests and mails left
// waiting by the first reading, and its day, must not join or date the
// lines read anew.
TEST(MidPointFormats, ARestartForgetsTheDayAndTheWaitingEntries) {
  golden::PinEnvironment();
  auto loader = MakeRef<TMidPointLoader>();
  auto format = MakeRef<TMidPointFormat>();
  auto input = frame_testing::InputOf(
      "00:00:00 MidPoint Gateway Version v5.0\n"
      "00:00:01 Date 15 06 2026 zone      GMT\n"
      "10:00:00 HTTP request from 10.0.0.1 to server a.example.com/ GET http://a.example.com/1\n"
      "10:01:00 SMTP Mail Received from ann@example.org to bob@example.net size=300 0001\n");
  input->Open();
  format->SetInput(input.get());
  loader->PrepareFormat(*format);
  format->Open();
  auto hit = MakeRef<THit>();
  while (format->More()) format->ReadHit(*hit);
  EXPECT_TRUE(format->DateKnown());
  EXPECT_EQ(format->WaitingRequests(), 1);
  EXPECT_EQ(format->WaitingMails(), 1);
  format->Reset();
  EXPECT_FALSE(format->DateKnown());
  EXPECT_EQ(format->WaitingRequests(), 0);
  EXPECT_EQ(format->WaitingMails(), 0);
  format->Close();
  input->Close();
}

// A run that reads on where the last one stopped dates its lines by the
// last date record before that point and reads its requests by the last
// version line, whether the input kept those lines or (stored before it
// kept them) the format reads the log up to there once more.
TEST(MidPointFormats, AResumedRunGoesOnWithTheDayAndVersionReadBefore) {
  golden::PinEnvironment();
  const std::string log =
      "00:00:00 MidPoint Gateway Version v5.0 started\n"
      "00:00:01 Date 14 06 2026 zone      GMT\n"
      "00:00:02 Date 15 06 2026 zone      GMT\n"
      "10:00:01 HTTP request by ann (ID=7) via http://www.example.net/c.html, code is 302 bytes "
      "were sent in all total 700 received x 90\n";
  auto loader = MakeRef<TMidPointLoader>();
  const auto import = [&](TStreamInput& input, int limit) {
    return index_testing::ImportPrepared<TMidPointFormat>(*loader, input, limit);
  };
  auto input = frame_testing::InputOf(log);
  EXPECT_TRUE(import(*input, 3).empty());
  EXPECT_EQ(input->ResumeFields(), "00:00:00 MidPoint Gateway Version v5.0 started");
  EXPECT_EQ(input->ResumeDate(), "00:00:02 Date 15 06 2026 zone      GMT");

  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "lines kept" : "stored before the lines were kept");
    auto resumed = input_testing::RoundTrip(*input);
    resumed->SetSource(input_testing::MemoryOf(log).get());
    if (!kept) resumed->ForgetResumeHeaders();
    EXPECT_EQ(import(*resumed, 1 << 30),
              index_testing::Texts{
                  "2026-06-15 10:00:01.000 ann www.example.net /c.html ~ request 302 700 90 0"});
    EXPECT_TRUE(index_testing::IssuesOf(*resumed).empty());
    EXPECT_EQ(resumed->ResumeDate(), "00:00:02 Date 15 06 2026 zone      GMT");
  }
}

}  // namespace
