#pragma once

// TStoragesModule: the workspace module that owns the open storages and the
// loader libraries. Load binds the libraries (once per run), reads the saved
// loader defaults and opens the storages of the settings' list; Save writes
// the list and the defaults back. In between it creates, opens, closes and
// deletes storages, removes periods or all data from them and converts old
// files into new storages. Failures become lines of its synopsis, "Storage
// Summary" (style 7), and never reach the caller.
//
// Lifetime: the open storages (whose loaders are objects of library classes)
// go before the loader engine, which unloads the libraries.
//
// Threads: main thread; the loader engine's workers run only while Load
// waits for them. Opening, creating and changing storages may also run as
// the module's work (RunWork) on its worker, one at a time, while the main
// thread only polls: the synopsis and the storages are then the worker's
// until it ends.

#include <cstdint>
#include <string>

#include "foundation/objects/AdvExceptions.h"
#include "reports/tasks/Modules.h"

class TAdvSet;
class TLoaderEngine;
class TStorage;
class TStorages;
class TStringSet;
class TUpgradeAction;

ADV_EXCEPTION(EStoragesModule, EAdvanced);

class TStoragesModule : public TModule {
  ADV_CLASS(TStoragesModule, TModule)
  ADV_RAISES(EStoragesModule)

  TStoragesModule();

  // Owned. The application sets its folder, product and volume class.
  TStorages& Storages() const { return *storages_; }
  // Owned. The application sets its library and defaults folders.
  TLoaderEngine& LoaderEngine() const { return *loader_engine_; }
  // The settings' "Storages" list; borrowed, none until the application
  // gives it.
  TStringSet* StorageFiles() const { return storage_files_; }
  void SetStorageFiles(TStringSet* files) { storage_files_ = files; }
  // The upgrade being run; none otherwise.
  TUpgradeAction* CurrentUpgrade() const { return current_upgrade_; }

  virtual void Load();
  virtual void Save();
  // A new, empty storage, open in the list and closed on disk; none on
  // failure.
  virtual TStorage* CreateStorage(const std::string& file);
  virtual TStorage* OpenStorage(const std::string& file);
  virtual void CloseStorage(TStorage* storage);
  virtual void DeleteStorage(TStorage* storage);
  virtual void DeletePeriods(TStorage* storage, const TAdvSet& days);
  virtual void DeletePeriodsFrom(const TStorages& storages, const TAdvSet& days);
  virtual void DeletePeriodsAll(const TAdvSet& days);
  virtual void ClearDataFrom(const TStorages& storages);
  virtual void ClearData(TStorage* storage);
  // The factory's class of that name for new storages; none, and nothing
  // changed, when unknown or not a volume class.
  virtual TAdvClass SetVolumeClass(const std::string& class_name);
  virtual bool IsEmpty() const;

  bool HasHits() const;
  // Runs the upgrade as the module's engine (its conversion on a worker,
  // Stop cancelling it), its description as the status. The new storage
  // gets the open storages' product and volume class; an open storage of
  // the target's path is closed first.
  bool RunUpgrade(TUpgradeAction& upgrade);
  // The new storage of an old file: the upgrade's target name for the
  // file's title in the storages folder, the title numbered " (2)",
  // " (3)" ... while a file of that name exists.
  std::string UpgradeTargetFor(const TUpgradeAction& upgrade, const std::string& file) const;
  // Converts an old file with an upgrade of `upgrade_class` into a new
  // storage, numbered " (2)", " (3)" ... past existing files, and opens it.
  // False when the module cannot run or the class is no upgrade class.
  bool UpgradeFile(const std::string& file, TAdvClass upgrade_class);

  // The open storages' remembered upgrade answer forgotten, then the base's.
  void Finish() override;
  // The base's stop, then the current upgrade's.
  void Stop() override;
  // The current upgrade's progress; else the running work's.
  double Progress() override;

 protected:
  ~TStoragesModule() override;

 private:
  // The display name of a storage's path, HTML-escaped.
  std::string ShownName(const std::string& path) const;
  // Binds the libraries and reports what was passed over.
  void BindLibraries();
  // Opens the storage and runs `change` on it unless it is read-only;
  // reports `read_only_line` or `failure_line` (patterns with "%s").
  template <class Change>
  void ChangeStorage(TStorage* storage, const char* read_only_line, const char* failure_line,
                     Change&& change);

  TRef<TLoaderEngine> loader_engine_;
  TRef<TStorages> storages_;
  TStringSet* storage_files_ = nullptr;
  TUpgradeAction* current_upgrade_ = nullptr;
};
