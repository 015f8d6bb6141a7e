// The syslog name=value formats over generated logs read from memory: lines
// per second and allocations per line. A format adds a generator of its
// lines and one BENCHMARK below the others.

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "loader/DateFormatLoaders.h"
#include "loader/formats/KiwiSyslogFormats.h"
#include "loader/formats/NetScreenFormats.h"
#include "loader/formats/NetScreenLoaders.h"
#include "loader/formats/SonicWallFormats.h"
#include "loader/formats/SonicWallLoaders.h"

namespace {

constexpr int kSyslogLines = 50000;

std::string SyslogNumber(int value) { return std::to_string(value); }

// "2026-03-dd hh:nn:ss" of line `i`: three lines a second, in time order.
std::string SyslogStamp(int i) {
  char text[32];
  const int seconds = 8 * 3600 + i / 3;
  std::snprintf(text, sizeof text, "2026-03-%02d %02d:%02d:%02d", 1 + i / 20000,
                seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
  return text;
}

// A collector's tab columns, then the reporting layout's pairs: every value
// varies with `i`, some lines name the user and the site, some lack them.
void AppendKiwiLine(std::string& log, int i) {
  const auto n = SyslogNumber;
  const std::string stamp = SyslogStamp(i);
  log += stamp.substr(0, 10) + '\t' + stamp.substr(11) + "\tLocal7.Info\t192.0.2." + n(1 + i % 9) +
         "\tid=firewall time=\"" + stamp + "\" fw=gw" + n(i % 3) + " pri=6";
  if (i % 4 == 0) log += " usr=staff" + n(i % 700);
  log += " src=10.0." + n(i % 200) + '.' + n(1 + i % 250) + ':' + n(1024 + i % 60000);
  if (i % 2 == 0) log += " dstname=www" + n(i % 500) + ".example.com";
  log += " dst=192.0.2." + n(1 + i % 250) + ':' + (i % 5 ? "80" : "443");
  log += std::string(" proto=") + (i % 5 ? "http" : "http-https") + " arg=/path/" + n(i % 4000) +
         ".html" + (i % 3 ? "" : "?q=" + n(i)) + " op=" + (i % 7 ? "GET" : "POST") +
         " result=" + (i % 11 ? "200" : "404") + " rcvd=" + n(i % 90000) + " sent=" +
         n(i % 5000) + " duration=" + n(i % 3000) + '\n';
}

template <class Format, class Loader>
void ReadSyslogBench(benchmark::State& state, Loader& loader, void (*append)(std::string&, int)) {
  std::string log;
  for (int i = 0; i < kSyslogLines; ++i) append(log, i);
  auto format = MakeRef<Format>();
  ReadLogThroughFormat(state, log, *format, [&] { loader.PrepareFormat(*format); });
}

void BM_KiwiSyslogParseLine(benchmark::State& state) {
  auto loader = MakeRef<TDateFormatLoader>();
  loader->DateParser().SetIndices("y-m-d h:n:s");
  loader->SetTimezone("+01:00");
  ReadSyslogBench<TKiwiSyslogFormat>(state, *loader, AppendKiwiLine);
}
BENCHMARK(BM_KiwiSyslogParseLine)->Unit(benchmark::kMillisecond);

// ScreenOS 5 traffic messages through a collector: the device's words
// without "=" among the pairs, a translated destination port now and then.
void AppendNetScreen5Line(std::string& log, int i) {
  const auto n = SyslogNumber;
  const std::string stamp = SyslogStamp(i);
  log += "Mar  1 08:00:00\tLocal0.Notice\t192.0.2." + n(1 + i % 9) +
         "\tns5gt: NetScreen device_id=ns5gt  [Root]system-notification-00257(traffic): "
         "start_time=\"" + stamp + "\" duration=" + n(i % 600) + " policy_id=" + n(i % 40) +
         " service=" + (i % 5 ? "http" : (i % 2 ? "https" : "custom-" + n(i % 90))) +
         " proto=6 src zone=Trust dst zone=Untrust action=" + (i % 13 ? "Permit" : "Deny") +
         " sent=" + n(i % 5000) + " rcvd=" + n(i % 90000) + " src=10.0." + n(i % 200) + '.' +
         n(1 + i % 250) + " dst=192.0.2." + n(1 + i % 250) + " src_port=" + n(1024 + i % 60000) +
         " dst_port=" + (i % 5 ? "80" : "443") + (i % 4 ? "" : "<" + n(2000 + i % 900)) + '\n';
}

// The event log: date, message, both ends with port, interface and name,
// a code, a rule and (on most lines) a URL.
void AppendSonicWallLine(std::string& log, int i) {
  const auto n = SyslogNumber;
  const std::string stamp = SyslogStamp(i);
  log += stamp.substr(5, 2) + '/' + stamp.substr(8, 2) + "/2026 " + stamp.substr(11) + '.' +
         n(100 + i % 900) + " - " + (i % 3 ? "Web site blocked" : "Port scan dropped") +
         " - Source: 10.0." + n(i % 200) + '.' + n(1 + i % 250) + ", " + n(1024 + i % 60000) +
         ", LAN" + (i % 4 ? ", host" + n(i % 700) : "") + " - Destination: 192.0.2." +
         n(1 + i % 250) + ", " + (i % 5 ? "80" : "21") + ", WAN - Code: " + n(i % 60) +
         " - Rule " + n(i % 30);
  if (i % 6 != 0) log += " - http://www" + n(i % 500) + ".example.com/path/" + n(i % 4000) + ".html";
  log += '\n';
}

void BM_NetScreen5ParseLine(benchmark::State& state) {
  auto loader = MakeRef<TNetScreenLoader>();
  loader->DateParser().SetIndices("Y/M/D");
  loader->SetTimezone("+01:00");
  ReadSyslogBench<TNetScreen5Format>(state, *loader, AppendNetScreen5Line);
}
BENCHMARK(BM_NetScreen5ParseLine)->Unit(benchmark::kMillisecond);

void BM_SonicWallEventParseLine(benchmark::State& state) {
  auto loader = MakeRef<TSonicWallLoader>();
  loader->SetTimezone("+01:00");
  ReadSyslogBench<TSonicWallFormat>(state, *loader, AppendSonicWallLine);
}
BENCHMARK(BM_SonicWallEventParseLine)->Unit(benchmark::kMillisecond);

}  // namespace
