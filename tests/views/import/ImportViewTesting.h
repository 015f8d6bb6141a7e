#pragma once

// What the import views' tests share: a loader engine whose registry holds
// small loader classes of the tests' own (two file formats, one of them
// prominent, and the two database loaders), in the registry's own order.

#include <filesystem>
#include <string>

#include "app/AppClasses.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/StoragesModules.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/inputs/GenericFiles.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "reports/ReportClasses.h"
#include "tests/model/selection/TempFolder.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"

namespace import_view_testing {

class TSquidTestLoader : public TLoader {
  ADV_CLASS(TSquidTestLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = "Squid Proxy"; }
  void GetDescription(std::string& text) const override { text = "Versions 2 & 3"; }
};
class TApacheTestLoader : public TLoader {
  ADV_CLASS(TApacheTestLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = "Apache <httpd>"; }
};
class TMsSqlTestLoader : public TLoader {
  ADV_CLASS(TMsSqlTestLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = "microsoft sql loader"; }
};
class TMySqlTestLoader : public TLoader {
  ADV_CLASS(TMySqlTestLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = "Novell Nsure Audit (MySQL)"; }
};
// A loader derived from another: rows of both classes show it as chosen.
class TSquidVariantTestLoader : public TSquidTestLoader {
  ADV_CLASS(TSquidVariantTestLoader, TSquidTestLoader)
  void GetFormatName(std::string& name) const override { name = "Cisco"; }
};

// An engine with Squid Proxy (settings form "TfrmSquid"), the SQL Server
// loader, Apache, the MySQL loader and Cisco, in that order.
inline TRef<TLoaderEngine> MakeTestLoaderEngine() {
  TRef<TLoaderEngine> engine = MakeRef<TLoaderEngine>();
  TLoaderClasses& registry = engine->Registry();
  registry.Add(&TSquidTestLoader::ClassInfo(), "TfrmSquid");
  registry.Add(&TMsSqlTestLoader::ClassInfo(), "");
  registry.Add(&TApacheTestLoader::ClassInfo(), "");
  registry.Add(&TMySqlTestLoader::ClassInfo(), "");
  registry.Add(&TSquidVariantTestLoader::ClassInfo(), "");
  return engine;
}

// A loader of the engine for that name with the time zone set.
inline TRef<TLoader> TestLoaderWithZone(const TLoaderEngine& engine, const std::string& name,
                                        const std::string& zone) {
  TRef<TLoader> loader = engine.LoaderFor(name);
  if (loader) loader->SetTimezone(zone);
  return loader;
}

// Open storages made in a temporary storages folder through the storages
// module, as the program makes them.
class TTestStorages {
 public:
  TTestStorages() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterReportClasses();
    RegisterAppClasses();
    folder_ = temp_.File("Storages") + "/";
    std::filesystem::create_directories(folder_);
    module_ = MakeRef<TStoragesModule>();
    module_->Storages().SetFolder(folder_);
    module_->Storages().SetProduct("Tallador Ambertin");
  }
  ~TTestStorages() { module_ = nullptr; }

  TStoragesModule& Module() const { return *module_; }
  TStorages& Storages() const { return module_->Storages(); }
  // The storages folder, with its trailing "/".
  const std::string& Folder() const { return folder_; }
  std::string File(const std::string& name) const { return temp_.File(name); }

  // A new open storage "<folder><name>.Storage" holding `hits` hits in one
  // input, locked when asked, with the loader when given.
  TStorage* Make(const std::string& name, uint64_t hits, bool locked = false,
                 TRef<TLoader> loader = nullptr) {
    TStorage* storage = module_->CreateStorage(folder_ + name + ".Storage");
    if (!storage) return nullptr;
    if (hits > 0) {
      TInput* input = storage->Inputs()->AddInput(folder_ + name + ".log", TGenericFile::ClassInfo());
      input->SetHits(hits);
    }
    if (loader) storage->SetLoader(loader.release());
    if (locked) {
      storage->Open();
      storage->SetLocked(true);
      storage->Close();
    }
    return storage;
  }

 private:
  TTempFolder temp_;
  std::string folder_;
  TRef<TStoragesModule> module_;
};

}  // namespace import_view_testing
