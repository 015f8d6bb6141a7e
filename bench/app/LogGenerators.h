/*
 * Builds synthetic access-log lines one at a time, appending each to a string the caller owns.
 * Client, host, URL and user come from four skewed random sources with fixed seeds; time, status
 * and size come from the line's index. A new writer therefore starts the same draws again, while
 * whatever depends on the index goes on from the `i` it is given.
 */
#pragma once

// Generated logs of realistic shape for the import benchmarks: thousands of
// clients, hosts and URLs spread by Zipf's law, a few users, times that
// advance over several days; Apache combined and Squid native lines.

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace log_generators {

enum class TLogKind { ApacheCombined, SquidNative };

// Ranks 0..n-1 drawn with weight 1/(rank + 1).
class TZipf {
 public:
  TZipf(int n, uint32_t seed) : engine_(seed) {
    std::vector<double> weights(static_cast<std::size_t>(n));
    // The weights need not add up to 1, as the distribution normalises them: for n = 4 they sum to
    // about 2.08, so rank 0 comes up about 48% of the time.
    for (int i = 0; i < n; ++i) weights[static_cast<std::size_t>(i)] = 1.0 / (i + 1);
    distribution_ = std::discrete_distribution<int>(weights.begin(), weights.end());
  }
  int operator()() { return distribution_(engine_); }

 private:
  std::mt19937 engine_;
  std::discrete_distribution<int> distribution_;
};

class TLogWriter {
 public:
  explicit TLogWriter(TLogKind kind) : kind_(kind) {}

  // Appends line `i` of `lines` (the times run over eight days).
  void AppendLine(std::string& out, int64_t i, int64_t lines) {
    // Multiplying before dividing keeps the times spread evenly; `lines` must be above 0. Halfway
    // through, the offset is 345600 s, four days.
    const int64_t seconds = 1781481600 + i * (8 * 86400) / lines;  // 2026-06-15 00:00 UTC on
    const int client = clients_();
    const int host = hosts_();
    const int url = urls_();
    const int user = users_();
    const int status = statuses_[static_cast<std::size_t>(i % 20)];
    const int64_t bytes = 200 + (i * 7919) % 60000;
    char buffer[640];
    int length = 0;
    if (kind_ == TLogKind::ApacheCombined) {
      const int64_t day_seconds = seconds % 86400;
      // With `i` below `lines` the day stays within 15..22, so the fixed month in the format
      // holds.
      const int64_t day = 15 + seconds / 86400 - 1781481600 / 86400;
      // Users 40..59 are written as "-". The agent follows from the client, so one address keeps
      // one browser version.
      length = std::snprintf(
          buffer, sizeof buffer,
          "10.%d.%d.%d - %s [%02d/Jun/2026:%02d:%02d:%02d +0000] \"%s /site%d/page%d.html%s "
          "HTTP/1.1\" %d %lld \"http://www%d.example.org/from/%d\" \"Mozilla/5.0 (X11; Linux "
          "x86_64; rv:%d.0) Gecko/20100101 Firefox/%d.0\"\n",
          client / 65536 % 256, client / 256 % 256, client % 256,
          user < 40 ? UserName(user).c_str() : "-", static_cast<int>(day),
          static_cast<int>(day_seconds / 3600), static_cast<int>(day_seconds / 60 % 60),
          static_cast<int>(day_seconds % 60), i % 9 ? "GET" : "POST", host % 300, url,
          i % 4 ? "" : "?q=term", status, static_cast<long long>(bytes), host, url % 1000,
          100 + client % 30, 100 + client % 30);
    } else {
      length = std::snprintf(
          buffer, sizeof buffer,
          "%lld.%03d %6d 10.%d.%d.%d TCP_%s/%d %lld %s http://www%d.example.com/path/%d.html%s "
          "%s DIRECT/192.0.2.%d text/html\n",
          static_cast<long long>(seconds), static_cast<int>(i % 1000),
          static_cast<int>(5 + i % 3000), client / 65536 % 256, client / 256 % 256,
          client % 256, i % 7 ? "MISS" : "HIT", status, static_cast<long long>(bytes),
          i % 9 ? "GET" : "POST", host, url, i % 4 ? "" : "?q=term",
          user < 40 ? UserName(user).c_str() : "-", host % 250);
    }
    // snprintf returns the full line's length even if it was cut, so a longer format must still
    // fit the buffer.
    out.append(buffer, static_cast<std::size_t>(length));
  }

 private:
  static std::string UserName(int user) { return "staff" + std::to_string(user); }

  TLogKind kind_;
  TZipf clients_{5000, 1};
  TZipf hosts_{20000, 2};
  TZipf urls_{200000, 3};
  TZipf users_{60, 4};
  // Indexed by `i % 20`, so it must keep 20 entries; 12 of them are 200.
  std::vector<int> statuses_ = {200, 200, 200, 200, 200, 200, 200, 200, 200, 200,
                                200, 200, 304, 304, 304, 302, 404, 404, 403, 500};
};

}  // namespace log_generators
