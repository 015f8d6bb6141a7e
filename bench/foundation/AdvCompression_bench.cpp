// Block compression of the stores and the readers of compressed logs, in
// plain bytes per second.

#include <string>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include "foundation/compression/AdvBzips.h"
#include "foundation/compression/AdvGZips.h"
#include "foundation/compression/DeflaterStreams.h"
#include "foundation/compression/GZipFiles.h"
#include "foundation/compression/ZLibCompressors.h"
#include "tests/foundation/compression/CompressionSamples.h"

namespace {

// 256 KiB. It sets the length asked of the sample text, the one-shot run's output buffer and the
// bytes counted per iteration, so these change together.
constexpr int32_t kBlock = 262144;  // the stores' plain block size
// Plain bytes asked for per read by the stream benchmarks below. A text of 8,388,608 bytes takes
// 128 such reads.
constexpr int32_t kChunk = 65536;

// Built on the first call and then shared. The library may call a benchmark function several times
// while it settles the iteration count, and a static text is not generated again each time.
const std::string& BlockText() {
  static const std::string text = samples::LogText(kBlock);
  return text;
}

const std::string& LogFile() {
  static const std::string text = samples::LogText(8 << 20, 9);
  return text;
}

// One compressor serves all iterations, so its construction stays outside the timing. The rate
// counts plain bytes going in, not compressed bytes coming out.
void BM_BlockCompress(benchmark::State& state) {
  auto compressor = MakeRef<TZLibCompressor>();
  const std::string& plain = BlockText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(compressor->Compress(plain.data(), kBlock));
  }
  state.SetBytesProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_BlockCompress);

void BM_BlockDecompress(benchmark::State& state) {
  auto compressor = MakeRef<TZLibCompressor>();
  // Compressed once before the loop, so only decompression is timed.
  const std::string block = samples::ZLibBlock(BlockText());
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        compressor->Decompress(block.data(), static_cast<int32_t>(block.size())));
  }
  state.SetBytesProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_BlockDecompress);

// zlib's one-shot uncompress, which sets up and frees inflate for every
// block: what the reused inflate record saves.
void BM_BlockUncompressOneShot(benchmark::State& state) {
  const std::string block = samples::ZLibBlock(BlockText());
  std::string plain(kBlock, '\0');
  for (auto _ : state) {
    // uncompress takes the buffer's capacity in size and overwrites it with the length produced,
    // so it is set again before every call.
    uLongf size = kBlock;
    uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
               reinterpret_cast<const Bytef*>(block.data()), block.size());
    benchmark::DoNotOptimize(plain.data());
  }
  state.SetBytesProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_BlockUncompressOneShot);

// The decompression of a store's small blocks, where set-up costs weigh most.
void BM_SmallBlockDecompress(benchmark::State& state) {
  auto compressor = MakeRef<TZLibCompressor>();
  // 4,096 plain bytes, a 64th of kBlock, so a fixed cost per call weighs 64 times more per byte.
  // The byte count after the loop repeats this number and must match it.
  const std::string block = samples::ZLibBlock(samples::LogText(4096));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        compressor->Decompress(block.data(), static_cast<int32_t>(block.size())));
  }
  state.SetBytesProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_SmallBlockDecompress);

void BM_GzipAdapterRead(benchmark::State& state) {
  // This first use of LogFile also builds the shared text, before timing starts.
  auto file = samples::MemoryOf(samples::GzipMember(LogFile(), samples::GzipFields().Name("a")));
  auto adapter = TAdvAccessStreamAdapter::CreateOn<TGzipAdapter>(file.get());
  std::string chunk(kChunk, '\0');
  for (auto _ : state) {
    // Each iteration reads the whole member again, so the adapter has to go back to the start
    // first.
    adapter->Reset();
    for (std::size_t done = 0; done < LogFile().size(); done += kChunk) {
      adapter->Read(chunk.data(), kChunk);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(LogFile().size()));
}
BENCHMARK(BM_GzipAdapterRead)->Unit(benchmark::kMillisecond);

void BM_AdvGZipRead(benchmark::State& state) {
  auto file = samples::MemoryOf(samples::GzipMember(LogFile(), samples::GzipFields().Name("a")));
  auto gzip = MakeRef<TAdvGZip>();
  gzip->SetStream(file.get());
  std::string chunk(kChunk, '\0');
  for (auto _ : state) {
    // Opening is inside the timed loop, so its cost is spread over one full pass of the text.
    gzip->Open();
    for (std::size_t done = 0; done < LogFile().size(); done += kChunk) {
      gzip->Read(chunk.data(), kChunk);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(LogFile().size()));
}
BENCHMARK(BM_AdvGZipRead)->Unit(benchmark::kMillisecond);

void BM_RawInflateStreamRead(benchmark::State& state) {
  auto file = samples::MemoryOf(samples::RawDeflate(LogFile()));
  auto stream = TAdvAccessStreamAdapter::CreateOn<TZDecompressionStream>(file.get());
  std::string chunk(kChunk, '\0');
  for (auto _ : state) {
    // The previous pass left the file further on. It is rewound before the stream is attached
    // again, so that inflating starts at the first compressed byte.
    file->SetPosition(0);
    stream->SetStream(file.get());
    for (std::size_t done = 0; done < LogFile().size(); done += kChunk) {
      stream->Read(chunk.data(), kChunk);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(LogFile().size()));
}
BENCHMARK(BM_RawInflateStreamRead)->Unit(benchmark::kMillisecond);

void BM_BzipRead(benchmark::State& state) {
  // A quarter of the text the other stream readers use: 2 MiB, or 32 reads per pass. The rate is
  // per byte, so it still compares with theirs.
  const std::string plain = samples::LogText(2 << 20, 9);
  auto file = samples::MemoryOf(samples::Bzip2Stream(plain));
  auto bzip = MakeRef<TAdvBzip>();
  std::string chunk(kChunk, '\0');
  for (auto _ : state) {
    file->SetPosition(0);
    bzip->SetStream(file.get());
    for (std::size_t done = 0; done < plain.size(); done += kChunk) {
      bzip->Read(chunk.data(), kChunk);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_BzipRead)->Unit(benchmark::kMillisecond);

}  // namespace
