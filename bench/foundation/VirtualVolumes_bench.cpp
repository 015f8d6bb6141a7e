// Container throughput: one stream written and read back in 64 KB pieces,
// many small streams, on the storage's 64 KB pages and the report container's
// 512-byte pages, and analysis workers reading their own streams of one
// shared container at once. Storages of 10 to 20,000 files: one stream
// written among them, opening them for writing, and several writers at once.

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/volumes/VirtualVolumes.h"

namespace {

constexpr int32_t kPiece = 64 * 1024;

std::string BenchPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

TRef<TVirtualVolume> Fresh(const std::string& path, int32_t page_size, bool write_through) {
  std::filesystem::remove(path);
  auto volume = TVirtualVolume::CreateNamed(path);
  volume->SetAllocation(page_size);
  volume->SetMode(kAfsModeReadWrite);
  volume->SetWriteThrough(write_through);
  volume->Open();
  return volume;
}

// Arguments: stream size in MB, page size, WriteThrough (on for storages, off
// for report containers).
void BM_ContainerWriteStream(benchmark::State& state) {
  const int64_t bytes = state.range(0) << 20;
  const auto page_size = static_cast<int32_t>(state.range(1));
  const std::string path = BenchPath("tallador-bench-write.vfs");
  const std::string piece(kPiece, 'x');
  for (auto _ : state) {
    state.PauseTiming();
    auto volume = Fresh(path, page_size, state.range(2) != 0);
    state.ResumeTiming();
    auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "stream");
    file->OpenWithMode(kAfsModeCreate, kAfsShareRead);
    for (int64_t done = 0; done < bytes; done += kPiece)
      file->Stream()->Write(piece.data(), kPiece);
    file->Close();
    volume->Close();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ContainerWriteStream)
    ->Args({64, 65536, 1})
    ->Args({16, 512, 0})
    ->Args({16, 512, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ContainerReadStream(benchmark::State& state) {
  const int64_t bytes = state.range(0) << 20;
  const auto page_size = static_cast<int32_t>(state.range(1));
  const std::string path = BenchPath("tallador-bench-read.vfs");
  std::string piece(kPiece, 'x');
  {
    auto volume = Fresh(path, page_size, true);
    auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "stream");
    file->OpenWithMode(kAfsModeCreate, kAfsShareRead);
    for (int64_t done = 0; done < bytes; done += kPiece)
      file->Stream()->Write(piece.data(), kPiece);
    file->Close();
  }
  auto volume = TVirtualVolume::CreateNamed(path);
  volume->Open();
  auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "stream");
  file->OpenWithMode(kAfsModeRead, kAfsShareRead);
  for (auto _ : state) {
    file->Stream()->SetPosition(0);
    for (int64_t done = 0; done < bytes; done += kPiece) file->Stream()->Read(piece.data(), kPiece);
    benchmark::DoNotOptimize(piece.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  file->Close();
  volume->Close();
  std::filesystem::remove(path);
}
BENCHMARK(BM_ContainerReadStream)
    ->Args({64, 65536})
    ->Args({16, 512})
    ->Unit(benchmark::kMillisecond);

// Arguments: number of streams, page size, WriteThrough.
void BM_ContainerManySmallStreams(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const auto page_size = static_cast<int32_t>(state.range(1));
  const std::string path = BenchPath("tallador-bench-small.vfs");
  const std::string content(900, 's');
  for (auto _ : state) {
    state.PauseTiming();
    auto volume = Fresh(path, page_size, state.range(2) != 0);
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) {
      auto file =
          TAfsEntity::CreateOn<TAfsFile>(volume.get(), "pages/page" + std::to_string(i) + ".html");
      file->OpenWithMode(kAfsModeCreate, kAfsShareRead);
      file->Stream()->Write(content.data(), static_cast<int32_t>(content.size()));
      file->Close();
    }
    volume->Close();
  }
  state.SetItemsProcessed(state.iterations() * count);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ContainerManySmallStreams)
    ->Args({200, 65536, 1})
    ->Args({2000, 512, 0})
    ->Unit(benchmark::kMillisecond);

// One container of 64 KB pages with a 16 MB stream per worker, made once and
// shared by the threads of the benchmark (open until the program ends).
TVirtualVolume* SharedContainer() {
  static TVirtualVolume* volume = [] {
    const std::string path = BenchPath("tallador-bench-shared.vfs");
    TVirtualVolume* made = Fresh(path, 65536, true).release();
    const std::string piece(kPiece, 'w');
    for (int worker = 0; worker < 8; ++worker) {
      const TAfsHandle handle =
          made->OpenFile("worker" + std::to_string(worker), kAfsModeCreate, kAfsShareRead);
      for (int64_t done = 0; done < (16 << 20); done += kPiece)
        made->Write(handle, piece.data(), kPiece);
      made->CloseFile(handle);
    }
    // The open descriptor keeps the data; nothing is left behind.
    std::filesystem::remove(path);
    return made;
  }();
  return volume;
}

// Each thread reads its own stream through its own handle; the handles are
// opened and closed through the volume (entities would count the volume's
// references from several threads).
void BM_ContainerParallelRead(benchmark::State& state) {
  TVirtualVolume* volume = SharedContainer();
  const std::string name = "worker" + std::to_string(state.thread_index() % 8);
  std::vector<char> piece(kPiece);
  const int64_t bytes = 16 << 20;
  for (auto _ : state) {
    const TAfsHandle handle = volume->OpenFile(name, kAfsModeRead, kAfsShareRead);
    for (int64_t done = 0; done < bytes; done += kPiece) volume->Read(handle, piece.data(), kPiece);
    volume->CloseFile(handle);
    benchmark::DoNotOptimize(piece.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ContainerParallelRead)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

}  // namespace

// Lays out a storage of 64 KB pages holding `entries` small files (its
// directory as large as a storage of several years).
TRef<TVirtualVolume> StorageWithEntries(const std::string& path, int entries) {
  auto volume = Fresh(path, 65536, false);
  const std::string bytes(100, 'd');
  for (int i = 0; i < entries; ++i) {
    const TAfsHandle handle =
        volume->OpenFile("days/" + std::to_string(i) + ".day", kAfsModeCreate, kAfsShareRead);
    volume->Write(handle, bytes.data(), static_cast<int32_t>(bytes.size()));
    volume->CloseFile(handle);
  }
  volume->SetWriteThrough(true);
  return volume;
}

// One writer writes a 64 MB stream with WriteThrough on into a storage of
// `entries` files. Arguments: entries, where the stream's pages come from
// (0: the container grows; 1: a deleted file's pages on the free stack).
void BM_ContainerWriteAmongEntries(benchmark::State& state) {
  const auto entries = static_cast<int>(state.range(0));
  const bool reuse = state.range(1) != 0;
  const int64_t bytes = int64_t{64} << 20;
  const std::string path = BenchPath("tallador-bench-entries.vfs");
  const std::string piece(kPiece, 'e');
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto volume = StorageWithEntries(path, entries);
      if (reuse) {
        const TAfsHandle handle = volume->OpenFile("old", kAfsModeCreate, kAfsShareRead);
        for (int64_t done = 0; done < bytes; done += kPiece)
          volume->Write(handle, piece.data(), kPiece);
        volume->CloseFile(handle);
        volume->Delete("old");
      }
      volume->Close();
    }
    auto volume = TVirtualVolume::CreateNamed(path);
    volume->SetMode(kAfsModeReadWrite);
    volume->Open();
    state.ResumeTiming();
    const TAfsHandle handle = volume->OpenFile("stream", kAfsModeCreate, kAfsShareRead);
    for (int64_t done = 0; done < bytes; done += kPiece) volume->Write(handle, piece.data(), kPiece);
    volume->CloseFile(handle);
    volume->Close();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ContainerWriteAmongEntries)
    ->Args({10, 0})
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({10, 1})
    ->Args({2000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Opening a storage of `entries` files for writing, which walks every chain.
void BM_ContainerOpenForWriting(benchmark::State& state) {
  const std::string path = BenchPath("tallador-bench-open.vfs");
  StorageWithEntries(path, static_cast<int>(state.range(0)))->Close();
  for (auto _ : state) {
    auto volume = TVirtualVolume::CreateNamed(path);
    volume->SetMode(kAfsModeReadWrite);
    volume->Open();
    volume->Close();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ContainerOpenForWriting)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A storage of 20,000 files shared by the benchmark's threads, each of which
// writes its own 16 MB stream again and again (emptied on each open, so its
// pages return through the free stack), with WriteThrough on.
TVirtualVolume* SharedStorage() {
  static TVirtualVolume* volume = [] {
    const std::string path = BenchPath("tallador-bench-writers.vfs");
    TVirtualVolume* made = StorageWithEntries(path, 20000).release();
    std::filesystem::remove(path);  // the open descriptor keeps the data
    return made;
  }();
  return volume;
}

void BM_ContainerParallelWrite(benchmark::State& state) {
  TVirtualVolume* volume = SharedStorage();
  const std::string name = "writer" + std::to_string(state.thread_index());
  const std::string piece(kPiece, 'w');
  const int64_t bytes = 16 << 20;
  for (auto _ : state) {
    const TAfsHandle handle = volume->OpenFile(name, kAfsModeCreate, kAfsShareRead);
    for (int64_t done = 0; done < bytes; done += kPiece) volume->Write(handle, piece.data(), kPiece);
    volume->CloseFile(handle);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ContainerParallelWrite)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
