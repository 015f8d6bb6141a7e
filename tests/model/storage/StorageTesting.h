#pragma once

// Helpers of the storage tests: a storage over a fresh container volume in a
// temporary folder, hits filled the way a format fills them, and whole-file
// access to the volume's files.

#include <cstdint>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/Volumes.h"
#include "model/hits/Hits.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"
#include "tests/foundation/volumes/VolumesTesting.h"

namespace storage_testing {

// A storage whose volume is a new container file, open for the test.
class StorageFixture : public ::testing::Test {
 protected:
  StorageFixture() : storage_(new TStorage()) {
    storage_->SetPath(folder_ / "Test.Storage");
    storage_->SetVolume(TVFSVolume::CreateNamed(storage_->Path()).release());
    storage_->Volume()->SetMode(kAfsModeCreate);
    storage_->Volume()->Open();
  }
  ~StorageFixture() override {
    if (storage_->Volume()) storage_->Volume()->Close();
  }

  // A store of the storage, ready for writing or reading.
  template <class Store>
  TRef<Store> NewStore(bool writing) {
    TRef<Store> store(new Store());
    store->SetStorage(storage_.get());
    store->SetVolume(storage_->Volume());
    if (writing) {
      store->ForWriting();
    } else {
      store->ForReading();
    }
    return store;
  }

  // The bytes of a file of the volume.
  std::string ReadFile(const std::string& name) {
    TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(storage_->Volume(), name);
    file->OpenWithMode(kAfsModeRead, kAfsShareRead);
    std::string bytes(static_cast<std::size_t>(file->Stream()->GetSize()), '\0');
    if (!bytes.empty()) file->Stream()->Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    file->Close();
    return bytes;
  }
  // Replaces a file of the volume with `bytes`.
  void WriteFile(const std::string& name, const std::string& bytes) {
    TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(storage_->Volume(), name);
    file->OpenWithMode(kAfsModeCreate, kAfsShareExclusive);
    if (!bytes.empty()) file->Stream()->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file->Close();
  }

  volumes_testing::TTempFolder folder_;
  TRef<TStorage> storage_;
};

// A web hit numbered `n`: a few distinct values per text, so that the
// dictionaries both find and add values.
inline void FillHit(THit& hit, int n) {
  hit.Clear();
  hit.SetProtocol(kProtocolHTTP);
  hit.SetDateTime(45000 + (n % 86400) / 86400.0);
  hit.SetSource(n % 3 == 0 ? "" : "user" + std::to_string(n % 7));
  hit.ApplyURL("http://host" + std::to_string(n % 5) + ".example/p/" + std::to_string(n % 101) +
               ".html" + (n % 4 == 0 ? "?q=word" + std::to_string(n % 9) : ""));
  hit.SetAgent("Agent/" + std::to_string(n % 11));
  hit.SetReferer(n % 2 ? "http://ref.example/" : "");
  hit.SetMethod(n % 10 ? "GET" : "POST");
  hit.SetCategory(n % 6 == 0 ? "News" : "");
  hit.SetSourceAddress(0x0A000000u + static_cast<uint32_t>(n % 13));
  hit.SetDestinationAddress(0xC0A80000u + static_cast<uint32_t>(n % 17));
  hit.SetBytesOut(static_cast<uint32_t>(n * 37));
  hit.SetStatusCode(static_cast<int16_t>(n % 3 ? 200 : 404));
}

// Every file of an open volume, by name.
inline std::map<std::string, std::string> VolumeFiles(TAfsVolume& volume) {
  std::map<std::string, std::string> files;
  TAfsIterator* it = volume.OpenIterator();
  for (it->First(); it->More(); it->Next()) {
    TAfsEntity* entity = it->Current();
    entity->OpenWithMode(kAfsModeRead, kAfsShareRead);
    std::string bytes(static_cast<std::size_t>(entity->Stream()->GetSize()), '\0');
    if (!bytes.empty()) entity->Stream()->Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    entity->Close();
    files[entity->Name()] = bytes;
  }
  volume.CloseIterator(it);
  return files;
}

}  // namespace storage_testing
