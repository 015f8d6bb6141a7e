// The Cisco syslog formats over generated logs read from memory, and the year
// placement of their year-less dates. Lines per second and allocations per
// line.

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "bench/model/CountingNew.h"
#include "loader/SyslogDates.h"
#include "loader/formats/BorderwareFormats.h"
#include "loader/formats/BorderwareLoaders.h"
#include "loader/formats/CiscoFormats.h"
#include "loader/formats/CiscoLoaders.h"
#include "loader/formats/MerivaneFormats.h"
#include "loader/formats/MerivaneLoaders.h"
#include "model/hits/Hits.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

// The year of a year-less date as every line asks it: the reference (the
// input's modified time, or with argument 0 none, so today by the clock),
// then the placement.
void BM_CiscoSyslogYear(benchmark::State& state) {
  auto input = MakeRef<input_testing::TTestStreamInput>();
  if (state.range(0) != 0) input->SetModified(DateEncode(2027, 1, 1) + 0.4);
  int month = 1;
  int64_t years = 0;
  for (auto _ : state) {
    years += SyslogYearOf(month, 28, input.get());
    month = month == 12 ? 1 : month + 1;
  }
  benchmark::DoNotOptimize(years);
}
BENCHMARK(BM_CiscoSyslogYear)->Arg(1)->Arg(0);

constexpr int kCiscoLines = 50000;

std::string CiscoNumber(int value) { return std::to_string(value); }

// "Mar  d hh:nn:ss" of line `i`: a log in time order, three lines a second,
// the day changing every 20,000 lines.
std::string CiscoStamp(int i) {
  char text[32];
  const int seconds = 8 * 3600 + i / 3;
  std::snprintf(text, sizeof text, "Mar %2d %02d:%02d:%02d", 1 + i / 20000, seconds / 3600 % 24,
                seconds / 60 % 60, seconds % 60);
  return text;
}

// A router line of one of the four messages that give hits, behind a
// collector's columns and the device's stamp; `i` varies every value.
void AppendIOSLine(std::string& log, int i) {
  const auto n = CiscoNumber;
  const std::string stamp = CiscoStamp(i);
  log += stamp + "\trouter" + n(i % 5) + '\t' + n(100000 + i) + ": *" + stamp + '.' +
         n(100 + i % 900) + ": ";
  const std::string a = "10.0." + n(i % 200) + '.' + n(1 + i % 250);
  const std::string b = "192.0.2." + n(1 + i % 250);
  switch (i % 4) {
    case 0:
      log += "%SEC-6-IPACCESSLOGP: list 101 " + std::string(i % 3 ? "denied" : "permitted") +
             " tcp " + a + '(' + n(1024 + i % 60000) + ") -> " + b + '(' + n(i % 7 ? 80 : 443) +
             "), 1 packet";
      break;
    case 1:
      log += "%SEC-6-IPACCESSLOGDP: list 102 denied icmp " + a + " -> " + b + " (8/0), " +
             n(1 + i % 9) + " packets";
      break;
    case 2:
      log += "%FW-6-SESS_AUDIT_TRAIL: tcp session initiator (" + a + ':' + n(1024 + i % 60000) +
             ") sent " + n(i % 5000) + " bytes -- responder (" + b + ":80) sent " + n(i % 90000) +
             " bytes";
      break;
    default:
      log += "%FW-3-HTTP_JAVA_BLOCK: JAVA applet is blocked from (" + a + ':' +
             n(1024 + i % 60000) + ") to (" + b + ":8080)";
      break;
  }
  log += '\n';
}

// A URL access behind blank-separated collector columns, with and without
// the user's name and the site's.
void AppendPixLine(std::string& log, int i) {
  const auto n = CiscoNumber;
  log += CiscoStamp(i) + " pixfw" + n(i % 3) + " %PIX-5-304001: 10.0." + n(i % 200) + '.' +
         n(1 + i % 250);
  if (i % 3 == 0) log += "(staff" + n(i % 700) + ')';
  log += " Accessed URL 192.0.2." + n(1 + i % 250);
  if (i % 2 == 0) log += "(www" + n(i % 500) + ".example.com)";
  log += ":/path/" + n(i % 4000) + ".html" + (i % 5 ? "" : "?q=" + n(i)) + '\n';
}

// Translations and URL accesses behind the collector's blank columns.
void AppendASALine(std::string& log, int i) {
  const auto n = CiscoNumber;
  log += CiscoStamp(i) + " asa" + n(i % 3) + ' ';
  const std::string a = "10.0." + n(i % 200) + '.' + n(1 + i % 250);
  if (i % 2) {
    log += "%ASA-6-305011: Built dynamic TCP translation from inside:" + a + '/' +
           n(1024 + i % 60000) + " to outside:203.0.113." + n(1 + i % 250) + '/' +
           n(1024 + i % 30000);
  } else {
    log += "%ASA-5-304001: " + a + " Accessed URL 192.0.2." + n(1 + i % 250) + ":/path/" +
           n(i % 4000) + ".html";
  }
  log += '\n';
}

// The log of `append`'s lines, made once per process.
template <class Format>
void ReadCiscoBench(benchmark::State& state, void (*append)(std::string&, int)) {
  static const std::string log = [append] {
    std::string text;
    for (int i = 0; i < kCiscoLines; ++i) append(text, i);
    return text;
  }();
  auto loader = MakeRef<TCiscoLoader>();
  loader->SetTimezone("+01:00");
  auto format = MakeRef<Format>();
  // As a file read: its modified time places the year-less dates.
  ReadLogThroughFormat(state, log, *format, [&] {
    static_cast<input_testing::TTestStreamInput*>(format->Input())
        ->SetModified(DateEncode(2026, 3, 30) + 0.5);
    loader->PrepareFormat(*format);
  });
}

void BM_CiscoIOSParseLine(benchmark::State& state) {
  ReadCiscoBench<TCiscoIOSFormat>(state, AppendIOSLine);
}
BENCHMARK(BM_CiscoIOSParseLine)->Unit(benchmark::kMillisecond);

void BM_CiscoPixParseLine(benchmark::State& state) {
  ReadCiscoBench<TCiscoPixFormat>(state, AppendPixLine);
}
BENCHMARK(BM_CiscoPixParseLine)->Unit(benchmark::kMillisecond);

void BM_CiscoASAParseLine(benchmark::State& state) {
  ReadCiscoBench<TCiscoASA5510Format>(state, AppendASALine);
}
BENCHMARK(BM_CiscoASAParseLine)->Unit(benchmark::kMillisecond);

// --- The PIX analysis log and the BorderWare firewall log -------------------------

constexpr int kApplianceLines = 50000;

std::string ApplianceTwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

// One teardown behind relay columns or (`syslog_head`) a syslog head; `i`
// varies the message (connection or dynamic translation), addresses,
// ports, durations.
void AppendPixAnalysisLine(std::string& log, int i, bool syslog_head) {
  const auto n = [](int value) { return std::to_string(value); };
  const std::string time = "10:" + ApplianceTwoDigits(i / 60 % 60) + ":" + ApplianceTwoDigits(i % 60);
  if (syslog_head) {
    log += "Jan 12 " + time + " 192.0.2." + n(1 + i % 9) + " ";
  } else {
    log += "01/12/2026\t" + time + "\tLocal4.Info\t192.0.2." + n(1 + i % 9) + "\t";
  }
  if (i % 5 == 0) {
    log += "%PIX-6-305012: Teardown dynamic TCP translation from inside:10.0." + n(i % 200) + "." +
           n(1 + i % 250) + "/" + n(1024 + i % 6000) + " to outside:198.51.100." + n(i % 250) +
           "/" + n(1024 + i % 5000) + " duration 0:00:" + ApplianceTwoDigits(i % 60) + " bytes " +
           n(i % 100000) + "\n";
  } else {
    log += "%ASA-6-302014: Teardown TCP connection " + n(i) + " for outside:203.0.113." +
           n(i % 250) + "/" + (i % 4 ? "443" : "80") + " to inside:10.1." + n(i % 200) + "." +
           n(1 + i % 250) + "/" + n(1024 + i % 60000) + " duration " + n(i % 3) + ":" +
           ApplianceTwoDigits(i % 60) + ":" + ApplianceTwoDigits(i % 59) + " bytes " +
           n(300 + i % 90000) + " TCP FINs\n";
  }
}

// Argument 0: the date and time in relay columns; 1: in a syslog head
// without a year (placed by the clock, line by line).
void BM_PixAnalysisParseLine(benchmark::State& state) {
  const bool syslog_head = state.range(0) != 0;
  std::string log;
  for (int i = 0; i < kApplianceLines; ++i) AppendPixAnalysisLine(log, i, syslog_head);
  auto loader = MakeRef<TMerivaneLoader>();
  loader->SetTimezone("+01:00");
  auto format = MakeRef<TMerivaneFormat>();
  ReadLogThroughFormat(state, log, *format, [&] { loader->PrepareFormat(*format); });
}
BENCHMARK(BM_PixAnalysisParseLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A connection line, or every seventh a proxy's run stats, in time order
// (a day holds 3600 lines); the head's fourth word is a host or, every
// fourth line, the year.
void AppendBorderwareLine(std::string& log, int i) {
  const auto n = [](int value) { return std::to_string(value); };
  log += "Jun " + n(1 + i / 3600 % 28) + " 10:" + ApplianceTwoDigits(i / 60 % 60) + ":" +
         ApplianceTwoDigits(i % 60) + (i % 4 ? " fw" + n(i % 3) : " 2026 fw1");
  if (i % 7 == 0) {
    log += " httpd[40]: run stats for, http: src addr=10.0." + n(i % 200) + "." + n(1 + i % 250) +
           ", dest addr=1.2." + n(i % 250) + ".4, port=" + (i % 2 ? "80" : "443") +
           ", bytes in=" + n(i % 70000) + ", bytes out=" + n(i % 9000) + ", actual time=" +
           n(i % 30) + "." + n(i % 10) + " sec\n";
  } else {
    log += " kernel[12]: 10.0." + n(i % 200) + "." + n(1 + i % 250) + ":" + n(1024 + i % 60000) +
           ", 1.2." + n(i % 250) + ".4:" + (i % 5 ? "80" : "25") + (i % 11 ? ", OK, " : ", FAIL, ") +
           (i % 5 ? "http: GET /" : "smtp session") + "\n";
  }
}

void BM_BorderwareParseLine(benchmark::State& state) {
  static const std::string log = [] {
    std::string text;
    for (int i = 0; i < kApplianceLines; ++i) AppendBorderwareLine(text, i);
    return text;
  }();
  auto loader = MakeRef<TBorderwareLoader>();
  loader->SetTimezone("+01:00");
  loader->DateParser().SetIndices("Y/M/D");
  auto format = MakeRef<TBorderwareFormat>();
  ReadLogThroughFormat(state, log, *format, [&] { loader->PrepareFormat(*format); });
}
BENCHMARK(BM_BorderwareParseLine)->Unit(benchmark::kMillisecond);

}  // namespace
