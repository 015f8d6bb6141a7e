#pragma once

// What the import tests share: the real loader library bound from a private
// folder through the storages module, a storage made in a temporary storages
// folder, logs written beside it, and an input module set up as the
// application sets it up. No display and no widget: everything here is the
// headless core.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "foundation/FoundationClasses.h"
#include "foundation/volumes/AfsEntities.h"
#include "model/ModelClasses.h"
#include "model/inputs/Inputs.h"
#include "model/loaders/Loaders.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "reports/ReportClasses.h"
#include "reports/tasks/InputTasks.h"
#include "tests/model/selection/TempFolder.h"

namespace import_testing {

namespace fs = std::filesystem;

// Four Squid lines, the third without enough fields.
inline constexpr char kSquidLog[] =
    "1781524800.123    150 10.0.0.5 TCP_MISS/200 4120 GET http://www.example.com/index.html "
    "ann DIRECT/93.184.216.34 text/html\n"
    "1781524801.500 20 10.0.0.6 TCP_MISS/201 512 POST http://upload.example.com:8080/form - "
    "DIRECT/198.51.100.7 text/plain\n"
    "1781524802.000 3000 10.0.0.7\n"
    "1781524803.250 5 10.0.0.8 TCP_HIT/200 2048 GET http://files.example.org/readme.txt bob "
    "DIRECT/- text/plain\n";

// Three Apache combined lines, the last cut short.
inline constexpr char kApacheLog[] =
    "10.0.0.5 - ann [15/Jun/2026:13:00:00 +0200] \"GET /index.html HTTP/1.1\" 200 4120 "
    "\"http://ref.example/\" \"Mozilla/5.0 (X11)\"\n"
    "10.0.0.6 - - [15/Jun/2026:13:00:01 +0200] \"POST /form HTTP/1.0\" 201 512 \"-\" \"curl/8.0\"\n"
    "10.0.0.7 - - [15/Jun/2026:13:00:02\n";

// `count` Squid lines a second apart, those at the places in `bad` cut
// short (bad lines).
inline std::string SquidLinesWithBadOnes(int count, const std::vector<int>& bad) {
  std::string log;
  for (int i = 0; i < count; ++i) {
    if (std::find(bad.begin(), bad.end(), i) != bad.end()) {
      log += std::to_string(1781524800 + i) + ".000 3000 10.0.0.7\n";
      continue;
    }
    log += std::to_string(1781524800 + i) + ".123 150 10.0.0." + std::to_string(i % 250) +
           " TCP_MISS/200 4120 GET http://www.example.com/" + std::to_string(i) +
           ".html ann DIRECT/93.184.216.34 text/html\n";
  }
  return log;
}

// A new, empty storage written and closed at `path`.
inline void WriteEmptyStorage(const std::string& path) {
  auto storage = MakeRef<TStorage>();
  storage->SetPath(path);
  storage->SetVolume(TStorage::NewVolumeFor(path, nullptr).release());
  storage->CreateNew();
  storage->Save();
  storage->Close();
}

// The synopsis lines as "style: text".
inline std::vector<std::string> LinesOf(const TModule& module) {
  std::vector<std::string> lines;
  const TSynopsis& synopsis = module.Synopsis();
  for (int32_t i = 0; i < synopsis.Count(); ++i) {
    lines.push_back(std::to_string(synopsis.GetChild(i)->Style()) + ": " +
                    synopsis.GetChild(i)->Name());
  }
  return lines;
}

inline void RegisterAllClasses() {
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterReportClasses();
  RegisterAppClasses();
}

class ImportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllClasses();
    loaders_ = Folder("loaders");
    storages_folder_ = Folder("storages");
    logs_ = Folder("logs");
    fs::copy_file(TALLADOR_LOADER_LIBRARY, loaders_ + "/libloader.so");
    fs::permissions(loaders_ + "/libloader.so", fs::perms::owner_all, fs::perm_options::replace);
    storages_ = MakeRef<TStoragesModule>();
    storages_->Storages().SetFolder(storages_folder_);
    storages_->Storages().SetProduct("Tallador Ambertin");
    storages_->LoaderEngine().SetLibraryFolder(loaders_);
    storages_->LoaderEngine().SetUserDefaultsFolder(Folder("settings"));
    inputs_ = MakeRef<TInputModule>();
    task_ = MakeRef<TInputTask>();
    inputs_->SetInputTask(task_.get());
    inputs_->SetStorages(&storages_->Storages());
  }
  void TearDown() override {
    // The module's storages hold loaders of the library's classes.
    inputs_ = nullptr;
    storages_ = nullptr;
  }

  // A private folder (mode 0700) of the test.
  std::string Folder(const std::string& name) {
    const std::string path = temp_.File(name);
    fs::create_directories(path);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
    return path;
  }
  std::string WriteLog(const std::string& name, const std::string& text) {
    const std::string path = logs_ + "/" + name;
    TTempFolder::Write(path, text);
    return path;
  }

  // Binds the library; a new open storage of that loader with the log as
  // its input.
  TStorage* NewStorage(const std::string& name, const std::string& format_name,
                       const std::string& log) {
    storages_->Load();
    TStorage* storage = storages_->CreateStorage(storages_->Storages().Path(name));
    if (!storage) return nullptr;
    TRef<TLoader> loader = storages_->LoaderEngine().LoaderFor(format_name);
    EXPECT_TRUE(loader) << format_name;
    if (loader) storage->SetLoader(loader.release());
    storage->Inputs()->AddFile(log);
    return storage;
  }

  // One import of the storage's new hits through the input module.
  bool ImportNew(TStorage* storage) {
    inputs_->SetStorage(storage);
    inputs_->Reset();
    const bool result = inputs_->ImportNew();
    inputs_->Finish();
    return result;
  }

  TTempFolder temp_;
  std::string loaders_;
  std::string storages_folder_;
  std::string logs_;
  TRef<TStoragesModule> storages_;
  TRef<TInputModule> inputs_;
  TRef<TInputTask> task_;
};

}  // namespace import_testing
