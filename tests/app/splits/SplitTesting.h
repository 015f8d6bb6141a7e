#pragma once

// A source storage for the split tests, written through the model's storage
// classes into a temporary folder, and the storages a split wrote, read
// back.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/splits/SplitActions.h"
#include "foundation/FoundationClasses.h"
#include "foundation/streams/AdvMemories.h"
#include "model/ModelClasses.h"
#include "model/hits/Hits.h"
#include "model/hits/TalladorHits.h"
#include "model/inputs/GenericFiles.h"
#include "model/selection/GroupAliases.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Summaries.h"
#include "reports/ReportClasses.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/selection/TempFolder.h"
#include "tests/model/storage/StoredHits.h"

namespace split_testing {

namespace fs = std::filesystem;

// One hit of a source storage: its user, day, kind and captured content
// (none when empty).
struct TSourceHit {
  std::string user;
  int32_t day;
  uint8_t kind = 0;
  std::string content = {};
};

inline void RegisterSplitClasses() {
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterReportClasses();
  RegisterAppClasses();
}

// Writes the storage at `path` holding `hits` in order, with one log input
// that counted `input_hits` hits and `input_used` bytes. Saved and closed.
inline TRef<TStorage> WriteSourceStorage(const std::string& path,
                                         const std::vector<TSourceHit>& hits,
                                         uint64_t input_hits, int64_t input_used) {
  auto storage = MakeRef<TStorage>();
  storage->SetPath(path);
  storage->SetVolume(TStorage::NewVolumeFor(path, nullptr).release());
  storage->CreateNew();
  auto input = MakeRef<TGenericFile>();
  input->SetName("/var/log/proxy/access.log");
  input->SetHits(input_hits);
  input->SetUsed(input_used);
  storage->Inputs()->Add(input.release());
  storage->BeginUpdate();
  auto store = MakeRef<THitStore>();
  store->SetStorage(storage.get());
  store->SetVolume(storage->Volume());
  store->ForWriting();
  auto content_store = MakeRef<TDataStore>();
  content_store->SetStorage(storage.get());
  content_store->SetVolume(storage->Volume());
  content_store->ForWriting();
  auto hit = MakeRef<THit>();
  int n = 0;
  for (const TSourceHit& spec : hits) {
    hit->Clear();
    hit->SetSource(spec.user);
    hit->SetDestination("www.example.com");
    hit->SetResource("/page" + std::to_string(n++) + ".html");
    hit->SetProtocol(spec.kind);
    hit->SetDateTime(spec.day + 0.5);
    hit->Block().BytesIn = 100;
    if (!spec.content.empty()) {
      TRef<TAdvMemory> bytes = TAdvMemory::CreateCapacity(static_cast<int32_t>(spec.content.size()));
      bytes->Write(spec.content.data(), static_cast<int32_t>(spec.content.size()));
      bytes->SetPosition(0);
      content_store->SelectDay(spec.day);
      hit->SetContentOffset(content_store->WriteContent(*bytes));
    }
    store->SelectDay(spec.day);
    store->WriteHit(*hit);
  }
  store->Close();
  content_store->Close();
  storage->EndUpdate();
  storage->RebuildPeriods();
  storage->Save();
  storage->Close();
  return storage;
}

// An engine set to split `source` by user, with no alias, into `folder`,
// holding the summary and the accessor it borrows; not yet started.
struct TUserSplit {
  TUserSplit(TStorage& source, const std::string& folder) {
    engine->SetStorage(&source);
    engine->SetSummary(users.get());
    engine->SetAccess(access.get());
    engine->SetOutputFolder(folder);
    engine->SetSleepInterval(1);
  }

  TRef<TSummaries> users = StandardDrilldowns().CreateByName("Users");
  TRef<TGroupAccess> access = MakeRef<TGroupAccess>();
  TRef<TSplitEngine> engine = MakeRef<TSplitEngine>();
};

// A storage file loaded as the workspace would open it; left closed.
inline TRef<TStorage> LoadStorage(const std::string& path) {
  auto storage = MakeRef<TStorage>();
  storage->SetPath(path);
  storage->SetVolume(TStorage::NewVolumeFor(path, nullptr).release());
  storage->Open();
  storage->Load();
  storage->Close();
  return storage;
}

// What a storage written by a split holds.
struct TOutputContents {
  int64_t hits = 0;
  std::vector<std::string> users;  // of each hit, in stored order
  std::vector<std::string> resources;  // of each hit, in stored order
  std::vector<std::string> contents;  // captured content of the hits with one
  bool locked = false;
};

inline TOutputContents ReadOutput(const std::string& path) {
  TOutputContents out;
  TRef<TStorage> storage = LoadStorage(path);
  storage->Open();
  out.locked = storage->Locked();
  auto content = MakeRef<TDataStore>();
  content->SetStorage(storage.get());
  content->SetVolume(storage->Volume());
  content->ForReading();
  auto hit = MakeRef<TTalladorHit>();
  out.hits = stored_hits::ReadStoredHits(*storage, *hit, [&](TTalladorHit& read) {
    out.users.emplace_back(read.GetSource());
    out.resources.emplace_back(read.GetResource());
    if (read.ContentOffset() >= 0) {
      content->SetDay(read.GetDayNumber());
      content->Open();
      auto* window = content->ReadContent(read.ContentOffset());
      std::string bytes(static_cast<std::size_t>(window->GetSize()), '\0');
      window->Read(bytes.data(), static_cast<int32_t>(bytes.size()));
      out.contents.push_back(bytes);
      content->Close();
    }
  });
  storage->Close();
  return out;
}

// The bytes of a file.
inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of the folder, read as a storage: file name -> hits.
inline std::map<std::string, int64_t> OutputHits(const fs::path& folder) {
  std::map<std::string, int64_t> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadOutput(entry.path().string()).hits;
  }
  return files;
}

}  // namespace split_testing
