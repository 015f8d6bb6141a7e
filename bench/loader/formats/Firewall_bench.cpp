// The Watchguard and Checkpoint firewall formats over generated logs read
// from memory: one benchmark per format, its lines made by the generator of
// its row. Lines per second and allocations per line.

#include <cstdint>
#include <string>
#include <type_traits>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "bench/loader/formats/FirewallLogLines.h"
#include "loader/formats/CheckpointFormats.h"
#include "loader/formats/CheckpointLoaders.h"
#include "loader/formats/WatchguardFormats.h"
#include "loader/formats/WatchguardLoaders.h"
#include "loader/formats/WatchguardRecordFormats.h"
#include "loader/formats/WatchguardSyslogFormats.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

constexpr int kFirewallLines = 50000;

constexpr auto FirewallNumber = &firewall_lines::Number;
constexpr auto FirewallTwoDigits = &firewall_lines::TwoDigits;
constexpr auto FirewallTime = &firewall_lines::Time;
constexpr auto FirewallClient = &firewall_lines::Client;
constexpr auto FirewallServer = &firewall_lines::Server;

// --- The line generators -----------------------------------------------------------

void AppendFireboxLine(std::string& log, int i) {
  const auto n = FirewallNumber;
  log += "fb1000,http,Outgoing,06/15/2026 " + FirewallTime(i) + ',' + FirewallClient(i) + ",pc" +
         n(i % 90) + ',' + FirewallServer(i) + ",www" + n(i % 500) + ".example.com,http/tcp,user" +
         n(i % 40) + ",/path/" + n(i % 4000) + ".html," + n(i % 90000) + '\n';
}

// Mixes two layouts in one log. Odd lines begin with an extra `WG_WatchGuard` column and have
// twelve columns, even lines have eleven, so the format has to tell them apart line by line.
void AppendWatchguard2Line(std::string& log, int i) {
  const auto n = FirewallNumber;
  if (i % 2) {
    // The message is quoted because it contains a comma of its own; unquoted it would split into
    // two columns. The host and user columns are left empty.
    log += "WG_WatchGuard,tcp,Incoming,06/15/2026 " + FirewallTime(i) + ',' + FirewallClient(i) +
           ",," + FirewallServer(i) + ",mail.example.com,25/tcp,,\"connection (ports " +
           n(1024 + i % 60000) + ", 25)\"," + n(i % 5000) + '\n';
  } else {
    log += "http,Outgoing,06/15/2026 " + FirewallTime(i) + ',' + FirewallClient(i) + ",pc" +
           n(i % 90) + ',' + FirewallServer(i) + ",www" + n(i % 500) +
           ".example.com,http/tcp,ann," +
           (i % 10 ? "/p/" + n(i % 4000) + ".html" : std::string("denied from blocked sites")) +
           ',' + n(i % 90000) + '\n';
  }
}

void AppendWatchguard1Line(std::string& log, int i) {
  const auto n = FirewallNumber;
  // The two verdicts differ in case, `Allow` and `deny`. Source ports start at 1024 and, with the
  // remainder by 60000, can't pass 61023, which is below the limit of 65535.
  log += "fw1 06/15/2026 " + FirewallTime(i) + " firewalld " + (i % 4 ? "Allow" : "deny") +
         (i % 3 ? " out" : " in") + " eth0 60 tcp 20 64 " + FirewallClient(i) + ' ' +
         FirewallServer(i) + ' ' + n(1024 + i % 60000) + ' ' + (i % 5 ? "80" : "25") + " http\n";
}

void AppendWatchguard3Line(std::string& log, int i) {
  const auto n = FirewallNumber;
  // The quote opens before the name `time`, not after its equals sign, and so encloses the whole
  // pair, whose value contains a blank.
  log += "id=firewall \"time=06/15/2026 " + FirewallTime(i) +
         "\" fw=192.0.2.1 pri=6 src=" + FirewallClient(i) + " dst=" + FirewallServer(i) +
         " srcname=user" + n(i % 40) + " dstname=www" + n(i % 500) +
         ".example.com proto=" + (i % 3 ? "80/tcp" : "21/tcp") + " arg=/p/" + n(i % 4000) +
         ".html sent=" + n(i % 90000) + '\n';
}

// Traffic records, a login every hundredth line (50 addresses) and an
// escaped argument every tenth record.
void AppendWatchguardXmlLine(std::string& log, int i) {
  const auto n = FirewallNumber;
  const std::string d = "2026-06-15T" + FirewallTime(i);
  if (i % 100 == 0) {
    log += "<UserLogin d=\"" + d + "\" user=\"user" + n(i / 100 % 50) + "\" src_ip=\"10.0.0." +
           n(i / 100 % 50) + "\" />\n";
  } else if (i % 3) {
    // On lines such as 10 the argument becomes `/search?q=10&amp;p=2`, so reading the attribute's
    // value takes unescaping as well as copying.
    log += "<ProxyHTTPReq arg=\"/search?q=" + n(i % 900) + (i % 10 ? "" : "&amp;p=2") + "\" d=\"" +
           d + "\" disp=\"" + (i % 7 ? "allow" : "deny") + "\" dst_ip=\"" + FirewallServer(i) +
           "\" dst_port=\"80\" dstname=\"www" + n(i % 500) + ".example.com\" op=\"GET\" recv=\"" +
           n(i % 90000) + "\" sent=\"" + n(i % 900) + "\" src_ip=\"10.0.0." + n(i % 60) +
           "\" src_port=\"" + n(1024 + i % 60000) + "\" dir=\"in\" />\n";
  } else {
    log += "<FWAllow d=\"" + d + "\" src_ip=\"10.0.0." + n(i % 60) + "\" dst_ip=\"" +
           FirewallServer(i) + "\" src_port=\"" + n(1024 + i % 60000) + "\" dst_port=\"" +
           (i % 2 ? "53" : "443") + "\" />\n";
  }
}

void AppendFirewareLine(std::string& log, int i) {
  const auto n = FirewallNumber;
  log += "2026-06-15 " + FirewallTime(i) + "\tLocal0." + (i % 2 ? "Info" : "Debug") +
         "\t192.0.2.1\t06/15/2026 " + FirewallTime(i);
  if (i % 3) {
    // The explicit `std::string` is needed: a literal and a choice between two literals are both
    // pointers, which `+` can't join.
    log += std::string(" disp=") + (i % 5 ? "Allow" : "Deny") +
           " pri=6 policy=out src_ip=" + FirewallClient(i) + " dst_ip=" + FirewallServer(i) +
           " pr=tcp src_port=" + n(1024 + i % 60000) + " dst_port=80 pckt_len=" + n(40 + i % 1400) +
           '\n';
  } else {
    // Each third line is a proxy line, which names its process before the pairs and has a quoted
    // `msg` with a blank inside. It reports sent and received bytes where the packet lines have
    // `pckt_len`.
    log += " http-proxy[" + n(100 + i % 50) + "]: disp=Allow src_ip=" + FirewallClient(i) +
           " dst_ip=" + FirewallServer(i) + " src_port=" + n(1024 + i % 60000) +
           " dst_port=80 rc=200 msg=\"HTTP Request\" op=GET dstname=www" + n(i % 500) +
           ".example.com arg=/p/" + n(i % 4000) + ".html sent_bytes=" + n(i % 900) +
           " rcvd_bytes=" + n(i % 90000) + '\n';
  }
}

void AppendFirebox10Line(std::string& log, int i) {
  const auto n = FirewallNumber;
  log += "Traffic,06/15/2026 " + FirewallTime(i) + ',' + (i % 6 ? "Allow" : "Deny") + ',' +
         FirewallClient(i) + ',' + n(1024 + i % 60000) + ",tcp," + FirewallServer(i) + ',' +
         (i % 2 ? "80" : "443") + '\n';
}

// Packet filter and proxy lines behind the relay's tab columns, a login
// every hundredth line.
void AppendWatchguardSyslogLine(std::string& log, int i) {
  const auto n = FirewallNumber;
  const std::string head = "06/15/2026\t" + FirewallTime(i) + "\tfirebox\t";
  if (i % 100 == 0) {
    // Login lines lack the tab columns of the others and their date has no year; the year comes
    // from the input's modified time, which `ReadPreparedLog` sets in 2026.
    log += "Jun 15 " + FirewallTime(i) + " firebox authentication[101]: user \"user" +
           n(i / 100 % 50) + "\" logged in at 10.0.0." + n(i / 100 % 50) + " from web\n";
  } else if (i % 3) {
    log += head + "firewalld[99]: " + (i % 5 ? "allow" : "deny") +
           " out eth0 60 tcp 20 128 10.0.0." + n(i % 60) + ' ' + FirewallServer(i) + ' ' +
           n(1024 + i % 60000) + " 80\n";
  } else {
    // Client, ports, server and path are packed into one bracketed group, with a colon before each
    // port and the path directly behind the second port.
    log += head + "http-proxy[200]: Allowed [10.0.0." + n(i % 60) + ':' + n(1024 + i % 60000) +
           ' ' + FirewallServer(i) + ":80/p/" + n(i % 4000) + ".html]\n";
  }
}

void AppendCheckpointLine(std::string& log, int i) {
  const auto n = FirewallNumber;
  // The column names come out of the first call along with record 0, so the log has 50001 lines
  // for 50000 records. Each record must fill the same 21 columns as this line.
  if (i == 0) {
    log +=
        "num;date;time;orig;type;action;alert;i/f_name;i/f_dir;proto;src;dst;service;s_port;user;"
        "agent;orig_from;orig_to;bytes;elapsed;resource\n";
  }
  log += n(i + 1) + ";15Jun2026;" + FirewallTime(i) + ";fw1;log;" + (i % 5 ? "accept" : "drop") +
         ";;eth0;" + (i % 2 ? "inbound" : "outbound") + ";tcp;" + FirewallClient(i) + ';' +
         FirewallServer(i) + ';';
  if (i % 4 == 0) {
    // A mail record fills the sender and recipient columns and has dashes for user, elapsed time
    // and resource.
    log += "smtp;" + n(1024 + i % 60000) + ";-;mail dequeuer;<a" + n(i % 90) + "@example.com>;<b" +
           n(i % 70) + "@example.org>;" + n(i % 9000) + ";-;-\n";
  } else {
    // The four semicolons after the user leave agent, sender and recipient empty, so the bytes
    // still fall into their own column. Without one of them the elapsed time and URL would shift
    // too.
    log += "http;" + n(1024 + i % 60000) + ";user" + n(i % 40) + ";;;;" + n(i % 90000) +
           ";0:00:" + FirewallTwoDigits(i % 60) + ";http://www" + n(i % 500) + ".example.com/p/" +
           n(i % 4000) + ".html\n";
  }
}

void AppendCheckpointCustomLine(std::string& log, int i) {
  const auto n = FirewallNumber;
  // The user column is empty on each third line but keeps its quotes, so the six columns mapped in
  // `ReadFirewallBench` stay in place.
  log += "\"15/06/2026\",\"" + FirewallTime(i) + "\",\"" + (i % 3 ? "user" + n(i % 40) : "") +
         "\",\"" + FirewallClient(i) + "\",\"" + FirewallServer(i) + "\",\"GET http://www" +
         n(i % 500) + ".example.com/p/" + n(i % 4000) + ".html\"\n";
}

void AppendCheckpointSyslogLine(std::string& log, int i) {
  const auto n = FirewallNumber;
  // The number after the destination has no name in front of it, unlike the other values, so the
  // line isn't made of pairs alone.
  log += "datetime=15/06/2026 " + FirewallTime(i) + " action=" + (i % 5 ? "accept" : "drop") +
         " orig=fw1 dir=" + (i % 2 ? "inbound" : "outbound") + " src=" + FirewallClient(i) +
         " dst=" + FirewallServer(i) + ' ' + n(i % 90000) + " proto=tcp service=tcp/" +
         (i % 3 ? "http" : "smtp") + '\n';
}

// --- Reading -----------------------------------------------------------------------

template <class Loader, class Format>
void ReadFirewallBench(benchmark::State& state, void (*append)(std::string&, int),
                       int64_t hits_per_pass = -1) {
  // The log is built on each call, before the reading helper gets it, and lives until this
  // function ends. It isn't static, so a benchmark called again builds its log again.
  std::string log;
  for (int i = 0; i < kFirewallLines; ++i) append(log, i);
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+01:00");
  // Only the custom format needs its columns described: positions 0 to 5 map to themselves and the
  // rest stay unmapped. As the test is `if constexpr`, the calls inside aren't instantiated for
  // the other formats, so a loader without these setters still compiles.
  if constexpr (std::is_same_v<Format, TCheckpointCustomFormat>) {
    loader->SetSeparator(",");
    TIndexTable indices = UnmappedIndices();
    for (int32_t i = 0; i < 6; ++i) indices[i] = i;
    loader->SetIndices(indices);
  }
  auto format = MakeRef<Format>();
  // Logins give no hits: those logs count their hits apart from their lines.
  firewall_lines::ReadPreparedLog(state, log, *loader, *format, hits_per_pass);
}

// The lines of the generators that log a user in every hundredth line.
constexpr int64_t kFirewallHitsWithLogins = kFirewallLines - kFirewallLines / 100;

void BM_WatchguardFireboxParseLine(benchmark::State& state) {
  ReadFirewallBench<TWatchguardLoader, TWatchguardFireboxFormat>(state, AppendFireboxLine);
}
BENCHMARK(BM_WatchguardFireboxParseLine)->Unit(benchmark::kMillisecond);

void BM_Watchguard2ParseLine(benchmark::State& state) {
  ReadFirewallBench<TWatchguardLoader, TWatchguard2Format>(state, AppendWatchguard2Line);
}
BENCHMARK(BM_Watchguard2ParseLine)->Unit(benchmark::kMillisecond);

void BM_Watchguard1ParseLine(benchmark::State& state) {
  ReadFirewallBench<TWatchguardLoader, TWatchguard1Format>(state, AppendWatchguard1Line);
}
BENCHMARK(BM_Watchguard1ParseLine)->Unit(benchmark::kMillisecond);

void BM_Watchguard3ParseLine(benchmark::State& state) {
  ReadFirewallBench<TWatchguardLoader, TWatchguard3Format>(state, AppendWatchguard3Line);
}
BENCHMARK(BM_Watchguard3ParseLine)->Unit(benchmark::kMillisecond);

void BM_WatchguardXmlParseLine(benchmark::State& state) {
  // The login lines are read like the others but yield no hit, hence the count of 49500 in place
  // of the default.
  ReadFirewallBench<TWatchguardLoader, TWatchguardXmlFormat>(state, AppendWatchguardXmlLine,
                                                             kFirewallHitsWithLogins);
}
BENCHMARK(BM_WatchguardXmlParseLine)->Unit(benchmark::kMillisecond);

void BM_WatchguardFirewareParseLine(benchmark::State& state) {
  // Packet and proxy lines each give one hit, so the default of a hit a line applies.
  ReadFirewallBench<TWatchguardLoader, TWatchguardFireware83Format>(state, AppendFirewareLine);
}
BENCHMARK(BM_WatchguardFirewareParseLine)->Unit(benchmark::kMillisecond);

void BM_WatchguardFirebox10ParseLine(benchmark::State& state) {
  ReadFirewallBench<TWatchguardLoader, TWatchguardFirebox10Format>(state, AppendFirebox10Line);
}
BENCHMARK(BM_WatchguardFirebox10ParseLine)->Unit(benchmark::kMillisecond);

void BM_WatchguardSyslogParseLine(benchmark::State& state) {
  ReadFirewallBench<TWatchguardLoader, TWatchguardSyslogFormat>(state, AppendWatchguardSyslogLine,
                                                                kFirewallHitsWithLogins);
}
BENCHMARK(BM_WatchguardSyslogParseLine)->Unit(benchmark::kMillisecond);

void BM_CheckpointParseLine(benchmark::State& state) {
  ReadFirewallBench<TCheckpointLoader, TCheckpointFormat>(state, AppendCheckpointLine);
}
BENCHMARK(BM_CheckpointParseLine)->Unit(benchmark::kMillisecond);

void BM_CheckpointCustomParseLine(benchmark::State& state) {
  // The format type in this call is also what switches on the column mapping in
  // `ReadFirewallBench`.
  ReadFirewallBench<TCheckpointLoader, TCheckpointCustomFormat>(state, AppendCheckpointCustomLine);
}
BENCHMARK(BM_CheckpointCustomParseLine)->Unit(benchmark::kMillisecond);

void BM_CheckpointSyslogParseLine(benchmark::State& state) {
  ReadFirewallBench<TCheckpointLoader, TCheckpointCustom2Format>(state, AppendCheckpointSyslogLine);
}
BENCHMARK(BM_CheckpointSyslogParseLine)->Unit(benchmark::kMillisecond);

}  // namespace
