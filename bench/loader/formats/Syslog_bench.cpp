// The syslog name=value formats over generated logs read from memory: lines
// per second and allocations per line. A format adds a generator of its
// lines and one BENCHMARK below the others.

#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "loader/DateFormatLoaders.h"
#include "loader/formats/AstaroFormats.h"
#include "loader/formats/AstaroLoaders.h"
#include "loader/formats/FortinetFormats.h"
#include "loader/formats/FortinetLoaders.h"
#include "loader/formats/KiwiSyslogFormats.h"
#include "loader/formats/NetScreenFormats.h"
#include "loader/formats/NetScreenLoaders.h"
#include "loader/formats/SonicWallFormats.h"
#include "loader/formats/SonicWallLoaders.h"
#include "loader/formats/WTSyslogFormats.h"
#include "loader/formats/WTSyslogLoaders.h"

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
         " result=" + (i % 11 ? "200" : "404") + " rcvd=" + n(i % 90000) + " sent=" + n(i % 5000) +
         " duration=" + n(i % 3000) + '\n';
}

// A relay's stamp, then the firewall's traffic pairs; one line in six is a
// web filter's with its host, URL and category, one in five is denied.
void AppendFortinetLine(std::string& log, int i) {
  const auto n = SyslogNumber;
  const std::string stamp = SyslogStamp(i);
  log += stamp + " fgt" + n(i % 3) + " date=" + stamp.substr(0, 10) + " time=" + stamp.substr(11) +
         " devname=FGT60 device_id=FGT60B" + n(i % 9) + " log_id=00210000" + n(10 + i % 90);
  log += i % 6 == 0 ? " type=webfilter subtype=ftgd_blk" : " type=traffic subtype=allowed";
  log += std::string(" pri=notice status=") + (i % 5 ? "accept" : "deny") + " vd=root";
  log += " src=10.0." + n(i % 200) + '.' + n(1 + i % 250);
  if (i % 4 == 0) log += " srcname=pc" + n(i % 700);
  log += " src_port=" + n(1024 + i % 60000) + " dst=192.0.2." + n(1 + i % 250);
  if (i % 2 == 0) log += " dstname=www" + n(i % 500) + ".example.com";
  log += std::string(" dst_port=") + (i % 5 ? "80" : "443") + " service=http proto=6";
  if (i % 6 == 0) {
    log += " hostname=\"www" + n(i % 500) + ".example.com\" url=\"/path/" + n(i % 4000) +
           ".html\" cat_desc=\"Category " + n(i % 40) + '"';
  }
  log += " duration=" + n(i % 300) + " sent=" + n(i % 5000) + " rcvd=" + n(i % 90000) + '\n';
}

// The log of `append`'s lines, made once per process and generator.
template <class Format, class Loader>
void ReadSyslogBench(benchmark::State& state, Loader& loader, void (*append)(std::string&, int)) {
  static std::map<void (*)(std::string&, int), std::string> logs;
  std::string& log = logs[append];
  if (log.empty()) {
    for (int i = 0; i < kSyslogLines; ++i) append(log, i);
  }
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

// The fuller table's names: ports by name, services with a port, the
// content filter's action for lines without a result, agents and referrers.
void AppendWTLine(std::string& log, int i) {
  const auto n = SyslogNumber;
  const std::string stamp = SyslogStamp(i);
  log += "<134>" + stamp + " fw" + n(i % 3) + "\tid=firewall time=\"" + stamp + "\" fw=gw pri=6";
  if (i % 4 == 0) log += " user=staff" + n(i % 700);
  log += " src=10.0." + n(i % 200) + '.' + n(1 + i % 250) + " src_port=" + n(1024 + i % 60000);
  if (i % 2 == 0) log += " dstname=www" + n(i % 500) + ".example.com";
  log += " dst=192.0.2." + n(1 + i % 250) + " dst_port=" + (i % 5 ? "80" : "443");
  log += std::string(" service=") + (i % 3 ? "http" : "tcp/8080") + " arg=/path/" + n(i % 4000) +
         ".html" + " op=" + (i % 7 ? "GET" : "POST");
  log += i % 2 ? " result=" + n(i % 11 ? 200 : 404) : std::string(" cat_action=pass");
  log += " rcvd=" + n(i % 90000) + " sent=" + n(i % 5000) + " duration=" + n(i % 3000) +
         " agent=\"Tool/" + n(i % 9) + ".0 (x)\" ref=http://example.com/" + n(i % 300) + '\n';
}

void BM_WTSyslogParseLine(benchmark::State& state) {
  auto loader = MakeRef<TWTSyslogLoader>();
  loader->SetTimezone("+01:00");
  ReadSyslogBench<TWTSyslogFormat>(state, *loader, AppendWTLine);
}
BENCHMARK(BM_WTSyslogParseLine)->Unit(benchmark::kMillisecond);

// The v7 gateway's kinds of lines that give hits, in turn: web filter lines
// with a time and a category, server errors, category lines with a reason,
// requests with a time, packet lines read at blanks, other proxies' lines.
void AppendAstaro7Line(std::string& log, int i) {
  const auto n = SyslogNumber;
  const std::string stamp = SyslogStamp(i);
  log += stamp.substr(0, 10) + '-' + stamp.substr(11) + " asg httpproxy[" + n(1000 + i % 50) +
         "]: id=\"" + n(1 + i % 9) + "\" severity=\"info\" sys=\"SecureWeb\" sub=\"http\"";
  const std::string who = " srcip=\"10.0." + n(i % 200) + '.' + n(1 + i % 250) + "\" user=\"" +
                          (i % 3 ? "" : "staff" + n(i % 700)) + '"';
  const std::string url = " url=\"http://www" + n(i % 500) + ".example.com/p/" + n(i % 4000) +
                          (i % 4 ? "" : "?q=" + n(i)) + '"';
  const std::string action = std::string(" action=\"") + (i % 7 ? "pass" : "block") + '"';
  switch (i % 6) {
    case 0:
      log += " name=\"web request\"" + action + " method=\"GET\"" + who +
             " statuscode=\"200\" cached=\"0\" profile=\"P\" filteraction=\"F\" size=\"" +
             n(i % 90000) + "\" time=\"" + n(i % 3000) + " ms\" request=\"0x" + n(i) + '"' + url +
             " error=\"\" category=\"" + n(i % 90) + "\" categoryname=\"Cat" + n(i % 90) + '"';
      break;
    case 1:
      log += " name=\"server error\"" + action + " reason=\"timeout\" server_error=\"504\"" +
             " client_error=\"\"" + who + url + " method=\"POST\" size=\"" + n(i % 5000) + '"';
      break;
    case 2:
      log += " name=\"category\" category=\"" + n(i % 90) + "\" categoryname=\"Cat" + n(i % 90) +
             '"' + action + " reason=\"cat\"" + who + url + " method=\"GET\" size=\"" +
             n(i % 5000) + '"';
      break;
    case 3:
      log += " name=\"web request\"" + action + " method=\"GET\"" + who +
             " statuscode=\"304\" cached=\"1\" profile=\"P\" filteraction=\"F\" size=\"" +
             n(i % 90000) + "\" time=\"" + n(i % 3000) + " ms\" request=\"0x" + n(i) + '"' + url +
             " error=\"\"";
      break;
    case 4:
      log += " fwrule=" + n(i % 60) + " x " + (i % 7 ? "pass" : "block") + " 10.1." + n(i % 200) +
             '.' + n(1 + i % 250) + " staff" + n(i % 700) + " http://www" + n(i % 500) +
             ".example.com/p GET " + n(i % 5000);
      break;
    default:
      log += " name=\"ftp access\"" + action + who + " url=\"ftp://files" + n(i % 50) +
             ".example.com/f" + n(i % 900) + ".zip\" method=\"RETR\" size=\"" + n(i % 90000) + '"';
      break;
  }
  log += '\n';
}

void BM_Astaro7ParseLine(benchmark::State& state) {
  auto loader = MakeRef<TAstaroLoader>();
  loader->SetTimezone("+01:00");
  loader->DateParser().SetIndices("Y-M-D");
  ReadSyslogBench<TAstaroSecurity7Format>(state, *loader, AppendAstaro7Line);
}
BENCHMARK(BM_Astaro7ParseLine)->Unit(benchmark::kMillisecond);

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

void BM_FortinetParseLine(benchmark::State& state) {
  auto loader = MakeRef<TFortinetLoader>();
  loader->SetTimezone("+01:00");
  ReadSyslogBench<TFortinetFormat>(state, *loader, AppendFortinetLine);
}
BENCHMARK(BM_FortinetParseLine)->Unit(benchmark::kMillisecond);
