// The readers of older data: LZRW1 and LZW blocks decoded, in plain bytes per
// second, and a version-3 data file's hits walked, in records per second
// (its pages decoded from the temporary hits file as the storage upgrade
// walks them). Off the import and analysis paths: an upgrade runs once.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "tests/upgrades/UpgradeWriters.h"
#include "upgrades/Compressions.h"
#include "upgrades/Organisations.h"
#include "upgrades/UpgradeClasses.h"

namespace {

// A proxy log's text: repeated words with numbers, as the old blocks held.
std::string UpgradeSampleText(std::size_t size) {
  std::string text;
  for (uint32_t i = 0; text.size() < size; ++i) {
    text += std::to_string(1000000 + i * 7919 % 100000) + " 10.0.0." + std::to_string(i % 251) +
            " GET http://site" + std::to_string(i % 97) + ".example/page/" +
            std::to_string(i % 1013) + " 200 " + std::to_string(i * 31 % 50000) + "\r\n";
  }
  text.resize(size);
  return text;
}

template <class Codec>
void DecodeBlocks(benchmark::State& state, const std::string& packed, int32_t plain) {
  Codec codec;
  std::vector<uint8_t> out(static_cast<std::size_t>(codec.BlockSize()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(codec.Decompress(reinterpret_cast<const uint8_t*>(packed.data()),
                                              out.data(), static_cast<int32_t>(packed.size()),
                                              plain));
  }
  state.SetBytesProcessed(state.iterations() * plain);
}

void BM_LZRW1Decode(benchmark::State& state) {
  static const std::string plain = UpgradeSampleText(32768);
  static const std::string packed = upgrade_writers::CompressLZRW1(plain);
  DecodeBlocks<TLZRW1Compression>(state, packed, 32768);
}
BENCHMARK(BM_LZRW1Decode);

void BM_LZWDecode(benchmark::State& state) {
  static const std::string plain = UpgradeSampleText(65534);
  static const std::string packed = upgrade_writers::CompressLZW(plain);
  DecodeBlocks<TLZWCompression>(state, packed, 65534);
}
BENCHMARK(BM_LZWDecode);

// Walks every record of a data file of `records` hits (pages of 192).
void BM_Version3HitWalk(benchmark::State& state) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterUpgradesClasses();
  const auto records = static_cast<int>(state.range(0));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("tallador-bench-v3-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(folder);
  upgrade_writers::TDataFile file;
  for (int i = 0; i < records; ++i) {
    upgrade_writers::THitRecord r;
    r.user = "user" + std::to_string(i % 300);
    r.site = "site" + std::to_string(i % 97) + ".example";
    r.resource = "/page/" + std::to_string(i % 1013);
    r.initiated = 45000 + i / 86400.0;
    file.hits.push_back(r);
  }
  const std::string path = (folder / "bench.data").string();
  std::ofstream(path, std::ios::binary) << upgrade_writers::DataFileBytes(file);
  {
    auto inputs = MakeRef<Tallador3Upgrades::TInputs>();
    auto organisation = Tallador3Upgrades::TOrganisation::Create(folder.string() + "/");
    organisation->LoadFromFile(path);
    Tallador3Upgrades::THits& hits = organisation->Hits();
    for (auto _ : state) {
      int64_t users = 0;
      for (hits.First(); hits.More(); hits.Next()) users += !hits.Current().user.empty();
      // The next First decodes the first page again, and so every page.
      benchmark::DoNotOptimize(users);
    }
  }
  state.SetItemsProcessed(state.iterations() * records);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Version3HitWalk)->Arg(192 * 50)->Unit(benchmark::kMillisecond);

}  // namespace
