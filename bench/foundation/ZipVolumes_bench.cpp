// Reading zipped logs through the zip volume, in plain bytes per second: the
// inflating, the CRC-32 and the volume's per-read work together.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "foundation/volumes/ZipVolumes.h"
#include "tests/foundation/compression/CompressionSamples.h"
#include "tests/foundation/volumes/ZipTesting.h"

namespace {

constexpr int32_t kZipChunk = 65536;

// The archives written for the run, removed at its end.
struct TArchives {
  std::string paths[2];
  ~TArchives() {
    for (const std::string& path : paths) {
      if (!path.empty()) std::remove(path.c_str());
    }
  }
};

// An archive with one 8 MB log, deflated or stored, written once.
const std::string& ArchivePath(uint16_t method) {
  static TArchives archives;
  std::string& path = archives.paths[method == 0 ? 0 : 1];
  if (path.empty()) {
    path = (std::filesystem::temp_directory_path() /
            ("tallador-zip-bench-" + std::to_string(method) + ".zip"))
               .string();
    zip_testing::TZipLayout layout;
    layout.entries.push_back(
        {.name = "access.log", .content = samples::LogText(8 << 20, 9), .method = method});
    std::ofstream(path, std::ios::binary | std::ios::trunc) << zip_testing::BuildZip(layout);
  }
  return path;
}

void BM_ZipEntryRead(benchmark::State& state) {
  const auto method = static_cast<uint16_t>(state.range(0));
  auto volume = TZipVolume::CreateNamed(ArchivePath(method));
  volume->Open();
  std::string buffer(kZipChunk, '\0');
  int64_t bytes = 0;
  for (auto _ : state) {
    const TAfsHandle handle = volume->OpenFile("access.log", kAfsModeRead, kAfsShareRead);
    int64_t left = volume->GetFileSize(handle);
    while (left > 0) {
      const auto count = static_cast<int32_t>(std::min<int64_t>(left, kZipChunk));
      volume->Read(handle, buffer.data(), count);
      left -= count;
    }
    bytes += volume->GetFileSize(handle);
    volume->CloseFile(handle);
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ZipEntryRead)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
