#pragma once

// The generated web-log storages the report benchmarks read: a main storage
// (10 M hits over 7 days unless TALLADOR_BENCH_HITS says otherwise), written
// once per run, and its parts (a fifth of that each, copies of one file) for
// the scaling runs. They live in a temporary folder removed at exit; the
// model context gives the profiles the profiled runs classify with.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/model/WebDays.h"
#include "foundation/FoundationClasses.h"
#include "foundation/volumes/AfsEntities.h"
#include "model/ModelClasses.h"
#include "model/ModelContext.h"
#include "model/selection/Profiles.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"
#include "reports/ReportClasses.h"

namespace bench_reports {

constexpr int kDays = 7;

inline int64_t BenchHits() {
  const char* text = std::getenv("TALLADOR_BENCH_HITS");
  return text ? std::max<int64_t>(std::atoll(text), 1000) : 10000000;
}

inline int64_t PartHits() { return std::max<int64_t>(BenchHits() / 5, 1000); }

// The profiles the profiled runs classify with.
class TBenchContext : public TModelContext {
 public:
  TBenchContext() {
    profiles_->AddInclude("Images", ".gif");
    profiles_->AddInclude("Images", ".jpg");
    profiles_->AddInclude("Scripts", ".js");
    profiles_->AddInclude("Sections", "/section1");
    profiles_->AddExclude("Sections", "item9");
  }
  TProfiles* ApplicationProfiles() override { return profiles_.get(); }

 private:
  TRef<TProfiles> profiles_ = MakeRef<TProfiles>();
};

// The generated storages, in a temporary folder removed at exit.
class BenchStorages {
 public:
  BenchStorages() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterReportClasses();
    SetModelContext(&context_);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tallador-engines-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    main_ = Write(folder_ + "/Main.Storage", BenchHits());
    const std::string part = folder_ + "/Part0.Storage";
    Write(part, PartHits());
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    for (int i = 1; i < std::max(cores, 4); ++i) {
      std::filesystem::copy_file(part, folder_ + "/Part" + std::to_string(i) + ".Storage");
    }
  }
  ~BenchStorages() {
    SetModelContext(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // A storage object on a file, as the workspace holds it (loaded, closed).
  static TRef<TStorage> Load(const std::string& path) {
    TRef<TStorage> storage(new TStorage());
    storage->SetPath(path);
    storage->SetVolume(TStorage::NewVolumeFor(path, nullptr).release());
    storage->Open();
    storage->Load();
    storage->Close();
    return storage;
  }
  TRef<TStorage> Main() const { return Load(main_); }
  TRef<TStorage> Part(int i) const { return Load(folder_ + "/Part" + std::to_string(i) + ".Storage"); }

 private:
  // `count` hits of the generated day spread over kDays days.
  static std::string Write(const std::string& path, int64_t count) {
    bench_model::WebDay& day = bench_model::SharedDay();
    TRef<TStorage> storage(new TStorage());
    storage->SetPath(path);
    storage->SetVolume(TStorage::NewVolumeFor(path, nullptr).release());
    storage->CreateNew();
    storage->BeginUpdate();
    TRef<THitStore> store = MakeRef<THitStore>();
    store->SetStorage(storage.get());
    store->SetVolume(storage->Volume());
    store->ForWriting();
    TRef<THit> hit = MakeRef<THit>();
    const int64_t per_day = (count + kDays - 1) / kDays;
    for (int64_t n = 0; n < count; ++n) {
      day.Fill(*hit, n);
      hit->SetDateTime(hit->DateTime() + static_cast<double>(n / per_day));
      store->SelectDay(hit->GetDayNumber());
      store->WriteHit(*hit);
    }
    store->Close();
    storage->EndUpdate();
    storage->RebuildPeriods();
    storage->Save();
    storage->Close();
    return path;
  }

  TBenchContext context_;
  std::string folder_;
  std::string main_;
};

inline BenchStorages& Storages() {
  static BenchStorages storages;
  return storages;
}

}  // namespace bench_reports
