/*
 * Times copying and releasing a handle to an object that another handle keeps alive throughout.
 */
#include <benchmark/benchmark.h>

#include "foundation/objects/AdvObjects.h"

namespace {

void BM_HandleCopy(benchmark::State& state) {
  auto object = MakeRef<TAdvObject>();
  for (auto _ : state) {
    TRef<TAdvObject> copy = object;
    benchmark::DoNotOptimize(copy.get());
  }
}
BENCHMARK(BM_HandleCopy);

}  // namespace
