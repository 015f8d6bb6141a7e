// Several threads writing and reading different files of one container at
// once. Run under the thread sanitizer build as well. Reference counts are not
// atomic, so the entities (which link the volume) are made and released on
// the main thread and handed to the workers.

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvFilers.h"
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

// A writing filer during which the entry's owner goes on writing its file.
class TOwnerWritesMeanwhile : public TAdvFiler {
 public:
  TVirtualDescriptor* entry = nullptr;
  void DefineInteger64(int64_t& value) override {
    TAdvFiler::DefineInteger64(value);
    entry->SetSize(entry->Size() + 100);
    entry->SetTail(entry->Tail() + 1);
  }
};

// Long names, so that the directory spans several pages and each storing of
// it takes pages while other threads write.
std::string Scratch(int worker, int round) {
  return "tmp/" + std::string(60, 's') + "/" + std::to_string(worker) + "-" +
         std::to_string(round);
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

  std::vector<TRef<TAfsFile>> files;
  for (int worker = 0; worker < kWorkers; ++worker) {
    files.push_back(TAfsEntity::CreateOn<TAfsFile>(volume.get(), "w/" + std::to_string(worker)));
  }
  auto seed = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "seed");

  std::latch start(kWorkers + 1);
  std::vector<std::string> failures(kWorkers + 1);
  std::vector<std::string> written(kWorkers);
  std::vector<std::thread> threads;
  for (int worker = 0; worker < kWorkers; ++worker) {
    threads.emplace_back([&, worker] {
      try {
        TAfsFile* file = files[worker].get();
        file->OpenWithMode(kAfsModeReadWrite, kAfsShareRead);
        std::string& expected = written[worker];
        start.arrive_and_wait();
        for (int round = 0; round < 40; ++round) {
          const std::string piece = Content(worker, 1 + (round * 1237 + worker * 311) % 9000);
          file->Stream()->Write(piece.data(), static_cast<int32_t>(piece.size()));
          expected += piece;
          // Small files come and go beside the big one.
          const std::string scratch = Scratch(worker, round);
          const TAfsHandle small = volume->OpenFile(scratch, kAfsModeReadWrite, kAfsShareRead);
          volume->Write(small, piece.data(), static_cast<int32_t>(piece.size() % 700));
          volume->CloseFile(small);
          if (round % 2 == 0) volume->Delete(scratch);
        }
        if (ReadAll(file->Stream()) != expected) failures[worker] = "read back differs";
        file->Close();
      } catch (const std::exception& e) {
        failures[worker] = e.what();
      }
    });
  }
  threads.emplace_back([&] {
    try {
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
  const StoredContainer stored = ParseContainer(path);
  ExpectPagesAccountedFor(stored);
  EXPECT_GT(stored.next[0], 1) << "the directory spans several pages";
  volume->SetMode(kAfsModeRead);
  volume->Open();
  for (int worker = 0; worker < kWorkers; ++worker) {
    files[worker]->OpenWithMode(kAfsModeRead, kAfsShareRead);
    EXPECT_EQ(ReadAll(files[worker]->Stream()), written[worker]) << worker;
    files[worker]->Close();
  }
  EXPECT_EQ(volume->Exists(Scratch(3, 1)), true);
  EXPECT_EQ(volume->Exists(Scratch(3, 2)), false);
}

// The directory is stored by whichever thread changes it, while the owners of
// open files grow their entries without its lock: storing an entry must not
// put back the values it read before (a file then lost its last bytes).
TEST(VirtualVolumesThreads, StoringAnEntryKeepsWhatItsOwnerWroteMeanwhile) {
  auto entry = MakeRef<TVirtualDescriptor>();
  entry->SetPage(7);
  entry->SetSize(4096);
  entry->SetTail(9);
  auto filer = MakeRef<TOwnerWritesMeanwhile>();
  filer->entry = entry.get();
  entry->Define(*filer);
  EXPECT_EQ(entry->Page(), 7);
  EXPECT_EQ(entry->Size(), 4196);
  EXPECT_EQ(entry->Tail(), 10);
}
