// The loaders of GeNUGate, Edgefore, Dante, Secure Computing, PacketLogic,
// Applied Data Control and Nortel as made, and the bound of the Nortel
// tables: a rule or connection whose closing line never comes must not
// hold its place for the rest of the import. What the formats read is
// tested from the golden folders (data/genugate, data/edgefore, data/dante,
// data/securecomputing, data/packetlogic, data/adc, data/nortel).

#include <string>

#include <gtest/gtest.h>

#include "loader/formats/AppliedDataControlLoaders.h"
#include "loader/formats/EdgeforeLoaders.h"
#include "loader/formats/GeNUGateLoaders.h"
#include "loader/formats/InfernoNettverkLoaders.h"
#include "loader/formats/NetintactLoaders.h"
#include "loader/formats/NortelFormats.h"
#include "loader/formats/NortelLoaders.h"
#include "loader/formats/SecureComputingLoaders.h"
#include "model/hits/Hits.h"
#include "model/inputs/Issues.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(GatewayFirewallLoaders, MadeWithTheirTextsFormatsAndDateOrders) {
  golden::PinEnvironment();
  struct Case {
    TRef<TDateFormatLoader> loader;
    golden::TLoaderTexts texts;
  } cases[] = {
      {MakeRef<TGeNUGateLoader>(),
       {"GeNUGate", "GeNUGate Firewall", "GeNUGate Firewall", "", "M/D/Y"}},
      {MakeRef<TEdgeforeLoader>(),
       {"Edgefore", "Edgefore Firewall", "Edgefore Firewall", "", "M/D/Y"}},
      {MakeRef<TInfernoNettverkLoader>(),
       {"Inferno Nettverk", "Dante firewall", "Dante Firewall", "", "M/D/Y"}},
      {MakeRef<TSecureComputingLoader>(),
       {"Secure Computing", "SG 300", "Secure Computing SG 300", "", "Y/M/D"}},
      {MakeRef<TNetintactLoader>(), {"Netintact", "PacketLogic", "PacketLogic", "", "M/D/Y"}},
      {MakeRef<TAppliedDataControlLoader>(),
       {"Applied Data Control", "Applied Data Control", "Applied Data Control", "", "M/D/Y"}},
      {MakeRef<TNortelLoader>(), {"Nortel", "Contivity", "NortelContivity", "", "M/D/Y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.name);
    golden::ExpectLoaderTexts(*c.loader, c.texts);
  }
}

// A Nortel line: the 49-character header, one character, the message.
std::string NortelLine(const char* time, const std::string& message) {
  std::string header = std::string("Mon 06/15/2026 ") + time + " [12] HTTP Filter";
  header.resize(49, ' ');
  return header + " " + message + "\n";
}

std::string NortelRule(int port) {
  return "Rule[Web] [10.0.0.5:" + std::to_string(port) + "-192.0.2.10:80, tcp]: Allow";
}

std::string NortelConnection(int id, int port) {
  return "conn_id[" + std::to_string(id) + "] (10.0.0.5:" + std::to_string(port) +
         "-192.0.2.10:80) http GET /" + std::to_string(id);
}

std::string NortelStatus(int id) { return "conn_id[" + std::to_string(id) + "]  HTTP/1.1 200 OK"; }

TEST(NortelContivityFormat, DropsTheOldestWaitingEntryAtItsCapacityAndTellsItOnce) {
  golden::PinEnvironment();
  auto loader = MakeRef<TNortelLoader>();
  auto format = MakeRef<TNortelContivityFormat>();
  format->SetCapacity(2);
  std::string log;
  // Three rules: the first makes room for the third and never joins.
  for (int port : {1001, 1002, 1003}) log += NortelLine("10:00:00", NortelRule(port));
  for (int id : {1, 2, 3}) log += NortelLine("10:00:01", NortelConnection(id, 1000 + id));
  // Three connections: the second makes room for the fourth (of a new rule).
  log += NortelLine("10:00:02", NortelRule(1004));
  log += NortelLine("10:00:02", NortelConnection(4, 1004));
  for (int id : {1, 2, 3, 4}) log += NortelLine("10:00:03", NortelStatus(id));
  // Rules whose connection never comes: the rule table stays at its bound.
  for (int port = 2000; port < 2010; ++port) log += NortelLine("10:00:04", NortelRule(port));

  auto input = frame_testing::InputOf(log);
  input->Open();
  format->SetInput(input.get());
  loader->PrepareFormat(*format);
  format->Open();
  auto hit = MakeRef<THit>();
  std::vector<std::string> resources;
  while (format->More()) {
    if (format->ReadHit(*hit)) resources.emplace_back(hit->Resource());
  }
  format->Close();
  input->Close();
  EXPECT_EQ(resources, (std::vector<std::string>{"/3", "/4"}));
  EXPECT_EQ(format->WaitingRules(), 2);
  EXPECT_EQ(format->WaitingConnections(), 0);
  ASSERT_EQ(input->Issues()->Count(), 1);
  EXPECT_NE(input->Issues()->GetIssue(0)->Message().find("more than 2 were waiting"),
            std::string::npos);
}

}  // namespace
