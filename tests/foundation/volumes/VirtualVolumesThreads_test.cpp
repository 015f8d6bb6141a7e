// Several threads writing and reading different files of one container at
// once. Run under the thread sanitizer build as well.

#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "foundation/volumes/VirtualVolumes.h"
#include "tests/foundation/volumes/ContainerChecks.h"
#include "tests/foundation/volumes/VolumesTesting.h"

using namespace volumes_testing;

namespace {

std::string Content(int worker, std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + (i * 7 + worker) % 26);
  return bytes;
}

std::string ReadAll(TAfsStream* stream) {
  stream->SetPosition(0);
  std::string bytes(static_cast<std::size_t>(stream->GetSize()), '\0');
  stream->Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

}  // namespace

TEST(VirtualVolumesThreads, WorkersWriteAndReadTheirOwnFilesAtOnce) {
  constexpr int kWorkers = 8;
  constexpr int32_t kPage = 4096;
  TTempFolder folder;
  const std::string path = folder / "shared.vfs";
  auto volume = TVirtualVolume::CreateNamed(path);
  volume->SetAllocation(kPage);
  volume->SetMode(kAfsModeReadWrite);
  volume->Open();
  {
    auto seed = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "seed");
    seed->OpenWithMode(kAfsModeCreate, kAfsShareRead);
    const std::string bytes = Content(99, 20 * kPage);
    seed->Stream()->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    seed->Close();
  }

  std::latch start(kWorkers + 1);
  std::vector<std::string> failures(kWorkers + 1);
  std::vector<std::size_t> written(kWorkers, 0);
  std::vector<std::thread> threads;
  for (int worker = 0; worker < kWorkers; ++worker) {
    threads.emplace_back([&, worker] {
      try {
        auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "w/" + std::to_string(worker));
        file->OpenWithMode(kAfsModeReadWrite, kAfsShareRead);
        std::string expected;
        start.arrive_and_wait();
        for (int round = 0; round < 40; ++round) {
          const std::string piece = Content(worker, 1 + (round * 1237 + worker * 311) % 9000);
          file->Stream()->Write(piece.data(), static_cast<int32_t>(piece.size()));
          expected += piece;
          // Small files come and go beside the big one.
          const std::string scratch = "tmp/" + std::to_string(worker) + "-" + std::to_string(round);
          auto small = TAfsEntity::CreateOn<TAfsFile>(volume.get(), scratch);
          small->OpenWithMode(kAfsModeReadWrite, kAfsShareRead);
          small->Stream()->Write(piece.data(), static_cast<int32_t>(piece.size() % 700));
          small->Close();
          if (round % 2 == 0) volume->Delete(scratch);
        }
        if (ReadAll(file->Stream()) != Content(worker, 0) + expected) {
          failures[worker] = "read back differs";
        }
        written[worker] = expected.size();
        file->Close();
      } catch (const std::exception& e) {
        failures[worker] = e.what();
      }
    });
  }
  threads.emplace_back([&] {
    try {
      auto seed = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "seed");
      seed->OpenWithMode(kAfsModeRead, kAfsShareRead);
      start.arrive_and_wait();
      for (int round = 0; round < 30; ++round) {
        if (ReadAll(seed->Stream()) != Content(99, 20 * kPage)) failures[kWorkers] = "seed differs";
        if (!volume->Exists("seed")) failures[kWorkers] = "seed vanished";
      }
      seed->Close();
    } catch (const std::exception& e) {
      failures[kWorkers] = e.what();
    }
  });
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i <= kWorkers; ++i) EXPECT_EQ(failures[i], "") << "thread " << i;

  volume->Close();
  ExpectPagesAccountedFor(ParseContainer(path));
  volume->SetMode(kAfsModeRead);
  volume->Open();
  for (int worker = 0; worker < kWorkers; ++worker) {
    auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "w/" + std::to_string(worker));
    file->OpenWithMode(kAfsModeRead, kAfsShareRead);
    EXPECT_EQ(file->Stream()->GetSize(), static_cast<int64_t>(written[worker]));
    file->Close();
  }
}
