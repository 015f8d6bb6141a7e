/*
 * Measures how fast the text adapter turns a large log in memory into lines, once for plain ASCII
 * and once with lines in other encodings mixed in. MakeProxyLog generates the text,
 * AdapterMemoryOf copies it into a memory stream, and ReadLog reads that stream to the end on each
 * iteration. Both benchmarks share ReadLog, so their figures differ only through the log's
 * contents.
 */
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "foundation/streams/AdvMemories.h"
#include "foundation/streams/AdvTextAdapters.h"

// The line reader over 100 MB of proxy log lines held in memory: bytes read
// per second, the figure every import is bounded by.

namespace {

// 104,857,600 bytes. The size must stay within int32_t, to which AdapterMemoryOf converts it.
constexpr std::size_t kLogBytes = 100u << 20;

// Proxy log lines, CR LF ended. With `mixed`, one line in eight carries
// UTF-8 text and one in sixteen Windows-1252 bytes, so that those lines are
// checked and converted.
std::string MakeProxyLog(bool mixed) {
  static const char* const kHosts[] = {"www.example.com", "cdn.example.net", "intranet.local",
                                       "updates.example.org", "mail.example.com"};
  static const char* const kPaths[] = {"/",
                                       "/index.html",
                                       "/images/logo.png",
                                       "/api/v2/items?page=3&sort=name",
                                       "/static/app.js",
                                       "/search?q=log+analysis&lang=en"};
  static const char* const kAgents[] = {
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko)",
      "Mozilla/5.0 (X11; Linux x86_64; rv:109.0) Gecko/20100101", "curl/7.88.1"};
  std::mt19937 random(42);
  auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  std::string log;
  // The loop stops at the first line that reaches kLogBytes, and a line is shorter than 512 bytes,
  // so the string never has to grow.
  log.reserve(kLogBytes + 512);
  char line[512];
  for (std::size_t n = 0; log.size() < kLogBytes; ++n) {
    std::string path = kPaths[below(std::size(kPaths))];
    // Of 16 lines, numbers 3 and 11 get the UTF-8 text and number 5 the single-byte text, so no
    // line has both. The byte E9 followed by "s" is not valid UTF-8, which is what sets the second
    // kind apart.
    if (mixed && n % 8 == 3) path += "/caf\xC3\xA9-men\xC3\xBC-\xE2\x82\xAC";
    if (mixed && n % 16 == 5) path += "/r\xE9sum\xE9";
    const int length = std::snprintf(
        line, sizeof line,
        "2024-03-%02u %02u:%02u:%02u 10.%u.%u.%u user%u GET http://%s%s %u %u %u \"%s\"\r\n",
        1 + below(28), below(24), below(60), below(60), below(256), below(256), below(256),
        below(500), kHosts[below(std::size(kHosts))], path.c_str(), below(8) == 0 ? 404u : 200u,
        below(100000), below(3000), kAgents[below(std::size(kAgents))]);
    // snprintf returns the length the full line needs, so this is right only while lines fit the
    // buffer; longer hosts, paths or agents may call for a larger one.
    log.append(line, static_cast<std::size_t>(length));
  }
  return log;
}

TRef<TAdvMemory> AdapterMemoryOf(const std::string& bytes) {
  auto memory = TAdvMemory::CreateCapacity(static_cast<int32_t>(bytes.size()));
  memory->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  return memory;
}

void ReadLog(benchmark::State& state, TAdvMemory& memory) {
  auto adapter = TAdvTextAdapter::CreateOn(&memory);
  int64_t lines = 0;
  for (auto _ : state) {
    // The memory is rewound before the adapter is reset, so that the adapter forgets the end it
    // reached and starts again from the first byte.
    memory.SetPosition(0);
    adapter->Reset();
    std::size_t bytes = 0;
    while (adapter->More()) {
      bytes += adapter->ReadLineView().size();
      ++lines;
    }
    benchmark::DoNotOptimize(bytes);
  }
  // Based on the whole log, line ends included, and not on the sum of line lengths in the loop.
  state.SetBytesProcessed(state.iterations() * memory.GetSize());
  state.counters["lines"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

void BM_TextAdapterAsciiLog(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the iteration
  // count; the log is generated once and kept until the program ends.
  static TRef<TAdvMemory> memory = AdapterMemoryOf(MakeProxyLog(false));
  ReadLog(state, *memory);
}
BENCHMARK(BM_TextAdapterAsciiLog)->Unit(benchmark::kMillisecond);

void BM_TextAdapterMixedLog(benchmark::State& state) {
  static TRef<TAdvMemory> memory = AdapterMemoryOf(MakeProxyLog(true));
  ReadLog(state, *memory);
}
BENCHMARK(BM_TextAdapterMixedLog)->Unit(benchmark::kMillisecond);

}  // namespace
