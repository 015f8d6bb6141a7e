// The content filters keep sessions, messages and requests between lines
// until a later line completes them; a log where they never complete must
// leave that state at its cap: the oldest dropped, told once per reading,
// the newest still joined by the line that completes it.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "loader/formats/InterscanFormats.h"
#include "loader/formats/InterscanLoaders.h"
#include "loader/formats/MIMESweeperFormats.h"
#include "loader/formats/MIMESweeperLoaders.h"
#include "model/hits/Hits.h"
#include "model/inputs/Issues.h"
#include "tests/loader/FrameTesting.h"

namespace {

// A cap smaller than the tables' own, so that a few thousand lines pass it.
constexpr int32_t kFilterCap = 2000;
constexpr int32_t kUnfinishedSessions = 5000;

std::string FilterCapNumber(int32_t n) { return std::to_string(n); }

struct TSessionCapCase {
  const char* name;
  std::function<TRef<TInterscanSessionFormat>()> make_format;
  // The line that opens session `n` (and nothing that completes it).
  std::function<std::string(int32_t n)> open;
  // The key the table holds session `n` by.
  std::function<std::string(int32_t n)> key;
  // The line that completes session `n` with a hit.
  std::function<std::string(int32_t n)> complete;
};

const TSessionCapCase kSessionCapCases[] = {
    {"messaging suite", [] { return TRef<TInterscanSessionFormat>(MakeRef<TIMSSFormat>()); },
     [](int32_t n) {
       return "01/05/2026 10:00:01 GMT+01:00\t" + FilterCapNumber(n) +
              "-a-b-c-d\tReceived from mx ([10.0.0.5])\n";
     },
     [](int32_t n) { return FilterCapNumber(n) + "-a-b-c-d"; },
     [](int32_t n) {
       return "01/05/2026 10:00:02 GMT+01:00\t" + FilterCapNumber(n) +
              "-a-b-c-d\tMDA finish, delivery success, spend <1> ms\n";
     }},
    {"VirusWall", [] { return TRef<TInterscanSessionFormat>(MakeRef<TIVWFormat>()); },
     [](int32_t n) {
       return "01/05/2026 10:00:01 smtp[" + FilterCapNumber(n) +
              "]: msgid=<m@example.com>, size=10l, nrcpts=1\n";
     },
     [](int32_t n) { return FilterCapNumber(n); },
     [](int32_t n) {
       return "01/05/2026 10:00:02 smtp[" + FilterCapNumber(n) +
              "]: mail delivered from a@example.com to b@example.org\n";
     }},
};

TEST(FilterCaps, InterScanSessionTablesStayAtTheirCap) {
  for (const TSessionCapCase& c : kSessionCapCases) {
    std::string log;
    for (int32_t n = 0; n < kUnfinishedSessions; ++n) log += c.open(n);
    const int32_t last = kUnfinishedSessions - 1;
    log += c.complete(last);
    log += c.complete(0);
    auto loader = MakeRef<TInterscanLoader>();
    TRef<TInterscanSessionFormat> format = c.make_format();
    format->Sessions().SetCapacity(kFilterCap);
    auto input = frame_testing::InputOf(log);
    // Only the newest session, still open, completes; the oldest was dropped.
    EXPECT_EQ(frame_testing::ReadAllHits(*loader, *format, *input), 1) << c.name;
    const Interscan::TBeating& sessions = format->Sessions();
    EXPECT_EQ(sessions.Count(), kFilterCap - 1) << c.name;
    EXPECT_EQ(sessions.DroppedCount(), kUnfinishedSessions - kFilterCap) << c.name;
    EXPECT_EQ(sessions.FindPunch(c.key(0)), nullptr) << c.name;
    EXPECT_EQ(sessions.FindPunch(c.key(last)), nullptr) << c.name;
    EXPECT_NE(sessions.FindPunch(c.key(last - 1)), nullptr) << c.name;
    ASSERT_EQ(input->Issues()->Count(), 1) << c.name;
  }
}

// WebSweeper 4's requests wait in the loader's table: a run of requests
// that never get a response leaves it at its cap, the newest still joined.
TEST(FilterCaps, WebSweeper4RequestsStayAtTheLoadersCap) {
  const int32_t requests = kUnfinishedSessions;
  const auto line = [](int32_t n, const char* message) {
    return "01/05/2026 10:00:01\tT" + FilterCapNumber(n) + "\tann\t10.0.0.5\t\"" + message +
           "\"\t10\n";
  };
  std::string log;
  for (int32_t n = 0; n < requests; ++n) log += line(n, "GET http://www.example.com/ HTTP/1.1");
  log += line(requests - 1, "HTTP/1.1 200 OK");
  log += line(0, "HTTP/1.1 200 OK");
  auto loader = MakeRef<TMIMESweeperLoader>();
  loader->Table().SetCapacity(kFilterCap);
  auto format = MakeRef<TWebSweeper4Format>();
  auto input = frame_testing::InputOf(log);
  EXPECT_EQ(frame_testing::ReadAllHits(*loader, *format, *input), 1);
  EXPECT_EQ(loader->Table().Count(), kFilterCap - 1);
  EXPECT_EQ(loader->Table().DroppedCount(), requests - kFilterCap);
  EXPECT_EQ(input->Issues()->Count(), 1);
  EXPECT_EQ(loader->Table().IndexByKey("t0"), -1);
  EXPECT_NE(loader->Table().IndexByKey("t" + FilterCapNumber(requests - 2)), -1);
}

// MailSweeper gives a hit per recipient of a line: the hits of one line are
// handed out before the next line is read, so a long log of messages to
// several recipients never piles its hits up in the cache.
TEST(FilterCaps, MailSweeperHoldsOneLinesRecipientsAtMost) {
  std::string log;
  for (int32_t n = 0; n < kUnfinishedSessions; ++n) {
    log += "[10:00:01 01/05/2026] in " + FilterCapNumber(n) +
           " x 'a@example.com' x 'b@example.org,c@example.org,d@example.org' x 'Hi' w10 w11\n";
  }
  auto loader = MakeRef<TMIMESweeperLoader>();
  auto format = MakeRef<TMailSweeperFormat>();
  auto input = frame_testing::InputOf(log);
  format->SetInput(input.get());
  loader->PrepareFormat(*format);
  input->Open();
  format->Open();
  auto hit = MakeRef<THit>();
  int64_t hits = 0;
  int32_t most_waiting = 0;
  while (format->More()) {
    int64_t bytes = 0;
    hits += format->ReadHitCounted(*hit, bytes);
    most_waiting = std::max(most_waiting, format->Cache().Count());
  }
  format->Close();
  EXPECT_EQ(hits, 3 * int64_t{kUnfinishedSessions});
  EXPECT_LE(most_waiting, 3);
}

}  // namespace
