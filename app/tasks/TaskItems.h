#pragma once

// The actions a batch task is made of, as stored in a ".Tasks" file, and
// their lists.
//
// Stored form (Define), after the base class's fields:
//   TTaskImportIntoNewStorage  TFilteredTask's, "StorageName" Object,
//       "Inputs" Object (or Nil), "Loader" String. Older files hold
//       "Name" String in place of "StorageName" and "PrefixDate" Boolean
//       after "Loader"; a reader knows them by a String after the filtered
//       task's fields.
//   TTaskSplitStorage  "StorageName" Object (older: "Storage" String),
//       "Summary", "Alias", "OutputFolder" Strings.
//   TTaskImportUser  "Alias" String, "Groups" Object, ["Users" Object, read
//       and dropped], "Server" String, "ImportGroups", "UseDC" Booleans,
//       ["IncludeDomain" Boolean], ["Domain" String], ["FilterGroups"
//       Boolean]; a bracketed key is read only when the next value has its
//       type; all but "Users" are always written.
//   TTaskResolveIP  "Alias" String, "Version" Integer (2), "Storages" Object
//       (TStorageNames). Older files hold "Alias" and then "Storages" as a
//       string list, read as storage names without date prefix.
//   TImportCsvTask  TTask's "Enabled", "Alias", "CsvFile" Strings.
//
// One thread at a time.

#include <cstdint>
#include <string>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvStringLists.h"
#include "reports/tasks/Tasks.h"

class TStorageInputs;
class TStorageName;
class TStorageNames;

// Imports logs into a storage that the run creates.
class TTaskImportIntoNewStorage : public TFilteredTask {
  ADV_CLASS(TTaskImportIntoNewStorage, TFilteredTask)

  TTaskImportIntoNewStorage();

  // The new storage's name with its date-prefix flag. Owned.
  TStorageName& StorageName() const { return *storage_name_; }
  // The logs to import; none until assigned. Owned.
  TStorageInputs* Inputs() const { return inputs_.get(); }
  // Makes the inputs when there are none; answers them.
  TStorageInputs& EnsureInputs();
  std::string Loader;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TTaskImportIntoNewStorage() override;

 private:
  TRef<TStorageName> storage_name_;
  TRef<TStorageInputs> inputs_;
};

// The same over a database table input; a stored class of its own.
class TTaskImportDatabaseIntoNewStorage : public TTaskImportIntoNewStorage {
  ADV_CLASS(TTaskImportDatabaseIntoNewStorage, TTaskImportIntoNewStorage)
};

class TTaskImportIntoNewStorages : public TAdvList {
  ADV_CLASS(TTaskImportIntoNewStorages, TAdvList)

  const TAdvClassInfo& ItemClass() const override {
    return TTaskImportIntoNewStorage::ClassInfo();
  }
  TTaskImportIntoNewStorage* GetItem(int32_t index) const {
    return static_cast<TTaskImportIntoNewStorage*>(GetObject(index));
  }
};

// Splits a storage into one storage per item of a summary, or per group of
// an alias kind.
class TTaskSplitStorage : public TAdvPersistent {
  ADV_CLASS(TTaskSplitStorage, TAdvPersistent)

  TTaskSplitStorage();

  TStorageName& StorageName() const { return *storage_name_; }  // owned
  std::string Summary;
  std::string Alias;  // empty: the split goes by the summary
  std::string OutputFolder;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TTaskSplitStorage() override;

 private:
  TRef<TStorageName> storage_name_;
};

class TTaskSplitStorages : public TAdvList {
  ADV_CLASS(TTaskSplitStorages, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TTaskSplitStorage::ClassInfo(); }
  TTaskSplitStorage* GetItem(int32_t index) const {
    return static_cast<TTaskSplitStorage*>(GetObject(index));
  }
};

// Imports the users and groups of a directory server into an alias kind.
class TTaskImportUser : public TAdvPersistent {
  ADV_CLASS(TTaskImportUser, TAdvPersistent)

  TTaskImportUser();

  std::string Alias;
  // The chosen group names; empty means every group. Owned.
  TAdvStrings& Groups() const { return *groups_; }
  std::string Server;
  bool ImportGroups = false;
  bool UseDC = true;
  bool IncludeDomain = true;
  std::string Domain;
  bool FilterGroups = false;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TTaskImportUser() override;

 private:
  TRef<TAdvStrings> groups_;
};

class TTaskImportUsers : public TAdvList {
  ADV_CLASS(TTaskImportUsers, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TTaskImportUser::ClassInfo(); }
  TTaskImportUser* GetItem(int32_t index) const {
    return static_cast<TTaskImportUser*>(GetObject(index));
  }
};

// Resolves the IP addresses found in storages into host names of an alias
// kind.
class TTaskResolveIP : public TAdvPersistent {
  ADV_CLASS(TTaskResolveIP, TAdvPersistent)

  TTaskResolveIP();

  std::string Alias;
  TStorageNames& Storages() const { return *storages_; }  // owned

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TTaskResolveIP() override;

 private:
  TRef<TStorageNames> storages_;
};

class TTaskResolveIPs : public TAdvList {
  ADV_CLASS(TTaskResolveIPs, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TTaskResolveIP::ClassInfo(); }
  TTaskResolveIP* GetItem(int32_t index) const {
    return static_cast<TTaskResolveIP*>(GetObject(index));
  }
};

// Merges a CSV file into an alias kind.
class TImportCsvTask : public TTask {
  ADV_CLASS(TImportCsvTask, TTask)

  std::string Alias;
  std::string CsvFile;

  // Enabled, both names empty.
  void Clear() override;
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

class TImportCsvTasks : public TTasks {
  ADV_CLASS(TImportCsvTasks, TTasks)

  const TAdvClassInfo& ItemClass() const override { return TImportCsvTask::ClassInfo(); }
  TImportCsvTask* GetItem(int32_t index) const {
    return static_cast<TImportCsvTask*>(GetObject(index));
  }
};

