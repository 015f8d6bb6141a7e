// Mail message assembly: a message of three recipients a round (obtained,
// filled, distributed, removed) and its three hits popped into one reused
// hit; hits per second and allocations per hit.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "loader/MailAssembly.h"

namespace {

// Times the whole life of a mail message, from obtaining it by id to popping its hits. The manager
// hands out the message, the cache receives what Distribute() gives, and the inner loop empties
// the cache before the next round. The ids are built before the allocation count is taken and then
// used in turn, so an id comes back after 1000 rounds, long after its removal.
void BM_MailThreeRecipients(benchmark::State& state) {
  auto manager = MakeRef<TSMTPHitManager>();
  auto cache = MakeRef<TSMTPHitCache>();
  auto hit = MakeRef<THit>();
  std::vector<std::string> ids;
  for (int i = 0; i < 1000; ++i) ids.push_back("<" + std::to_string(1000000 + i) + "@mail.example.com>");
  const std::string recipients[3] = {"anne@example.com", "bob@example.org", "carol@example.net"};
  int64_t bytes = 0;
  int64_t hits = 0;
  std::size_t next = 0;
  const int64_t allocations = counting_new::Allocations();
  for (auto _ : state) {
    const std::string& id = ids[next++ % ids.size()];
    TSMTPHit* message = manager->Obtain(id);
    message->BeginUpdate();
    message->SetSender("fred@example.com");
    message->SetSubject("Quarterly figures");
    message->SizeIn = 12345;
    message->Start = 45000.5;
    message->End = 45000.50001;
    message->BytesConsumed = 600;
    for (const std::string& recipient : recipients) message->AddRecipient(recipient);
    // Splits the bytes among the recipients, 600 / 3 = 200 each. It must follow the AddRecipient()
    // calls, which supply the divisor, and precede Distribute().
    message->BytesConsumed /= message->Count();
    message->Distribute(*cache);
    message->EndUpdate();
    manager->Remove(id);
    while (cache->PopHit(*hit, bytes)) ++hits;
  }
  state.counters["hits/s"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kIsRate);
  state.counters["allocs/hit"] =
      static_cast<double>(counting_new::Allocations() - allocations) / static_cast<double>(hits);
}
BENCHMARK(BM_MailThreeRecipients);

}  // namespace
