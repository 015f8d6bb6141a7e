#pragma once

// A seeded generator of one day of a web proxy's log as filled hits, for the
// model's benchmarks: about 30 hits a second; Zipf-distributed clients
// (3,000, each with its address), hosts (300), resources (50,000, and a
// quarter of the requests for a resource never seen before), agents (400)
// and referrers (5,000, 40 % of hits without one); 70 % empty queries; a
// real status mix; log-normal sizes and durations.
//
// The draws are made once into compact recipes; Fill copies one recipe's
// texts into a hit, as a log format would, without allocating.
//
// Each hit draws its client, host, agent and referrer afresh unless `burst`
// is given: then that share of the hits repeats the previous hit's four, as
// a real log does when a page and the objects it embeds are fetched one
// after another by the same browser from the same site.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "model/hits/Hits.h"

namespace bench_model {

class WebDay {
 public:
  static constexpr int kHitsPerDay = 30 * 86400;
  static constexpr int32_t kDay = 45000;

  explicit WebDay(int recipes = 1 << 20, uint64_t seed = 20240315, double burst = 0)
      : random_(seed), burst_(burst) {
    for (int i = 0; i < 3000; ++i) {
      clients_.push_back("user" + std::to_string(i * 7919 % 100000));
    }
    for (int i = 0; i < 300; ++i) hosts_.push_back("www.site" + std::to_string(i) + ".example");
    static const char* kExtensions[] = {".html", ".gif", ".jpg", ".js", ".css", ".png", "/"};
    for (int i = 0; i < 50000; ++i) {
      resources_.push_back("/section" + std::to_string(i % 97) + "/item" + std::to_string(i) +
                           kExtensions[i % 7]);
    }
    for (int i = 0; i < 20000; ++i) {
      queries_.push_back(i % 5 == 0 ? "q=term+" + std::to_string(i) + "&hl=en"
                                    : "id=" + std::to_string(i * 31) + "&page=" + std::to_string(i % 9));
    }
    for (int i = 0; i < 400; ++i) {
      agents_.push_back("Mozilla/5.0 (compatible; Browser/" + std::to_string(i / 10) + "." +
                        std::to_string(i % 10) + "; System " + std::to_string(i % 13) + ")");
    }
    for (int i = 0; i < 5000; ++i) {
      referers_.push_back("http://www.site" + std::to_string(i % 300) + ".example/from/" +
                          std::to_string(i) + ".html");
    }
    recipes_.reserve(recipes);
    for (int i = 0; i < recipes; ++i) recipes_.push_back(Draw(i));
  }

  int Recipes() const { return static_cast<int>(recipes_.size()); }

  // Fills `hit` as hit number `n` of the day (recipes repeat, new resources
  // stay new).
  void Fill(THit& hit, int64_t n) {
    const Recipe& r = recipes_[static_cast<std::size_t>(n % recipes_.size())];
    hit.Clear();
    hit.SetProtocol(kProtocolHTTP);
    // Logs keep whole seconds: about 30 hits share each.
    hit.SetDateTime(kDay + static_cast<double>((n % kHitsPerDay) / 30) / 86400);
    hit.SetSource(clients_[r.client]);
    hit.SetSourceAddress(0x0A000000u + r.client);
    hit.SetDestination(hosts_[r.host]);
    if (r.resource < 0) {
      char text[48];
      int length = std::snprintf(text, sizeof text, "/new/%lld.html", static_cast<long long>(n));
      hit.SetResource(std::string_view(text, static_cast<std::size_t>(length)));
    } else {
      hit.SetResource(resources_[r.resource]);
    }
    if (r.query >= 0) hit.SetQuery(queries_[r.query]);
    hit.SetAgent(agents_[r.agent]);
    if (r.referer >= 0) hit.SetReferer(referers_[r.referer]);
    hit.SetMethod(r.method == 0 ? "GET" : (r.method == 1 ? "POST" : "HEAD"));
    hit.SetStatusCode(r.status_code);
    hit.SetStatus(r.status_code >= 400 ? kStatusFailed : (r.status_code == 304 ? kStatusCached : kStatusSuccessful));
    hit.SetBytesIn(r.bytes_in);
    hit.SetBytesOut(r.bytes_out);
    hit.SetDuration(r.duration);
    hit.SetDestinationPort(80);
    hit.SetSourcePort(r.source_port);
  }

 private:
  struct Recipe {
    int32_t client, host, resource, query, agent, referer;
    uint32_t bytes_in, bytes_out, duration;
    uint16_t source_port;
    int16_t status_code;
    uint8_t method;
  };

  // Rank 0..n-1 with probability about proportional to 1 / (rank + 1).
  int32_t Zipf(int32_t n) {
    double u = uniform_(random_);
    auto rank = static_cast<int32_t>(std::exp(u * std::log(n + 1.0))) - 1;
    return rank < 0 ? 0 : (rank >= n ? n - 1 : rank);
  }

  Recipe Draw(int /*i*/) {
    Recipe r{};
    r.client = Zipf(3000);
    r.host = Zipf(300);
    r.resource = uniform_(random_) < 0.25 ? -1 : Zipf(50000);
    r.query = uniform_(random_) < 0.70 ? -1 : Zipf(20000);
    r.agent = Zipf(400);
    r.referer = uniform_(random_) < 0.40 ? -1 : Zipf(5000);
    double s = uniform_(random_);
    r.status_code = s < 0.80 ? 200 : s < 0.90 ? 304 : s < 0.95 ? 404 : s < 0.99 ? 302 : 500;
    double m = uniform_(random_);
    r.method = m < 0.90 ? 0 : (m < 0.98 ? 1 : 2);
    std::lognormal_distribution<double> size(8.0, 1.5), time(4.5, 1.2);
    r.bytes_in = static_cast<uint32_t>(std::min(400.0 + size(random_) / 20, 4e9));
    r.bytes_out = static_cast<uint32_t>(std::min(size(random_), 4e9));
    r.duration = static_cast<uint32_t>(std::min(time(random_), 4e9));
    r.source_port = static_cast<uint16_t>(32768 + random_() % 28000);
    // Drawn only for a bursty day, so that the plain day stays as it was.
    if (burst_ > 0 && !recipes_.empty() && uniform_(random_) < burst_) {
      const Recipe& previous = recipes_.back();
      r.client = previous.client;
      r.host = previous.host;
      r.agent = previous.agent;
      r.referer = previous.referer;
    }
    return r;
  }

  std::mt19937_64 random_;
  double burst_;
  std::uniform_real_distribution<double> uniform_{0.0, 1.0};
  std::vector<std::string> clients_, hosts_, resources_, queries_, agents_, referers_;
  std::vector<Recipe> recipes_;
};

// The one day of the benchmark program, drawn on first use.
inline WebDay& SharedDay() {
  static WebDay day;
  return day;
}

// The same day in bursts: seven hits in ten repeat the previous hit's
// client, host, agent and referrer.
inline WebDay& SharedBurstyDay() {
  static WebDay day(1 << 20, 20240315, 0.7);
  return day;
}

}  // namespace bench_model
