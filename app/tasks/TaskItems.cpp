/*
 * Copies and files the actions of a batch task. Assign copies one task into another while each
 * keeps its own name, group and input objects. Define names the stored fields in a fixed order,
 * the base class's first, and looks at the type of the next value to tell older layouts from the
 * present one. Older values are read into locals and turned into the present members, so the rest
 * of the program sees one form only.
 */
#include "app/tasks/TaskItems.h"

#include "app/tasks/TaskFilers.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageNames.h"

TTaskImportIntoNewStorage::TTaskImportIntoNewStorage() : storage_name_(new TStorageName()) {}

TTaskImportIntoNewStorage::~TTaskImportIntoNewStorage() = default;

TStorageInputs& TTaskImportIntoNewStorage::EnsureInputs() {
  if (!inputs_) inputs_ = MakeRef<TStorageInputs>();
  return *inputs_;
}

// The cast is unchecked, so the source must be a TTaskImportIntoNewStorage. Missing inputs are
// copied as missing: inputs the target held before are dropped.
void TTaskImportIntoNewStorage::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TTaskImportIntoNewStorage*>(source);
  storage_name_->Assign(other->storage_name_.get());
  Loader = other->Loader;
  if (other->inputs_) {
    EnsureInputs().Assign(other->inputs_.get());
  } else {
    inputs_.reset();
  }
}

void TTaskImportIntoNewStorage::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // The present form has an Object here, so a String can only be the old name. An old record
  // "Web", inputs, "w3c", true becomes the storage name "Web" with the date prefix on and the
  // loader "w3c".
  if (TaskOlderValueFollows(filer, TAdvFilerType::String)) {
    // The name as text, with its date flag after the loader.
    std::string name;
    filer.Field("Name").DefineString(name);
    filer.Field("Inputs").DefineObject(inputs_);
    filer.Field("Loader").DefineString(Loader);
    bool prefix_date = false;
    filer.Field("PrefixDate").DefineBoolean(prefix_date);
    storage_name_->SetName(name);
    storage_name_->SetPrefixDate(prefix_date);
    return;
  }
  filer.Field("StorageName").DefineObject(storage_name_);
  filer.Field("Inputs").DefineObject(inputs_);
  filer.Field("Loader").DefineString(Loader);
}

TTaskSplitStorage::TTaskSplitStorage() : storage_name_(new TStorageName()) {}

TTaskSplitStorage::~TTaskSplitStorage() = default;

void TTaskSplitStorage::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TTaskSplitStorage*>(source);
  storage_name_->Assign(other->storage_name_.get());
  Summary = other->Summary;
  Alias = other->Alias;
  OutputFolder = other->OutputFolder;
}

void TTaskSplitStorage::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // The old form had no date flag, so the prefix is switched off explicitly instead of keeping
  // what the object held. The three strings below follow in both forms.
  if (TaskOlderValueFollows(filer, TAdvFilerType::String)) {
    std::string name;
    filer.Field("Storage").DefineString(name);
    storage_name_->SetName(name);
    storage_name_->SetPrefixDate(false);
  } else {
    filer.Field("StorageName").DefineObject(storage_name_);
  }
  filer.Field("Summary").DefineString(Summary);
  filer.Field("Alias").DefineString(Alias);
  filer.Field("OutputFolder").DefineString(OutputFolder);
}

TTaskImportUser::TTaskImportUser() : groups_(new TAdvStrings()) {}

TTaskImportUser::~TTaskImportUser() = default;

void TTaskImportUser::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TTaskImportUser*>(source);
  Alias = other->Alias;
  groups_->Assign(other->groups_.get());
  Server = other->Server;
  ImportGroups = other->ImportGroups;
  UseDC = other->UseDC;
  IncludeDomain = other->IncludeDomain;
  Domain = other->Domain;
  FilterGroups = other->FilterGroups;
}

void TTaskImportUser::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Alias").DefineString(Alias);
  filer.Field("Groups").DefineObject(groups_);
  // The next value is otherwise the Server string, so an Object here must be the old user list. It
  // has to be taken from the filer even though it is dropped, or Server would be read from the
  // wrong value.
  if (TaskOlderValueFollows(filer, TAdvFilerType::Object)) {
    // The chosen users of older versions: the import now takes groups only.
    TRef<TAdvStrings> users;
    filer.Field("Users").DefineObject(users);
  }
  filer.Field("Server").DefineString(Server);
  filer.Field("ImportGroups").DefineBoolean(ImportGroups);
  filer.Field("UseDC").DefineBoolean(UseDC);
  // A value that is absent leaves its member as it was. If a String comes next, for instance,
  // IncludeDomain stays true in a new task and the String is taken as Domain.
  if (TaskValueFollows(filer, TAdvFilerType::Boolean)) {
    filer.Field("IncludeDomain").DefineBoolean(IncludeDomain);
  }
  if (TaskValueFollows(filer, TAdvFilerType::String)) filer.Field("Domain").DefineString(Domain);
  if (TaskValueFollows(filer, TAdvFilerType::Boolean)) {
    filer.Field("FilterGroups").DefineBoolean(FilterGroups);
  }
}

TTaskResolveIP::TTaskResolveIP() : storages_(new TStorageNames()) {}

TTaskResolveIP::~TTaskResolveIP() = default;

void TTaskResolveIP::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TTaskResolveIP*>(source);
  Alias = other->Alias;
  storages_->Assign(other->storages_.get());
}

void TTaskResolveIP::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Alias").DefineString(Alias);
  // The present form has the Version integer after Alias, so an Object at this place marks the old
  // list.
  if (TaskOlderValueFollows(filer, TAdvFilerType::Object)) {
    // Storage names as plain strings, from before names had a date prefix.
    TRef<TAdvStrings> names;
    filer.Field("Storages").DefineObject(names);
    // Emptied first, since AddNew appends. A Nil list thus gives no storages.
    storages_->Clear();
    if (names) {
      for (int32_t i = 0; i < names->Count(); ++i) storages_->AddNew(names->GetString(i), false);
    }
    return;
  }
  // Written as 2. A reader takes the number to get past it but does not compare it.
  int32_t version = 2;
  filer.Field("Version").DefineInteger(version);
  filer.Field("Storages").DefineObject(storages_);
}

void TImportCsvTask::Clear() {
  inherited::Clear();
  Alias.clear();
  CsvFile.clear();
}

void TImportCsvTask::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TImportCsvTask*>(source);
  Alias = other->Alias;
  CsvFile = other->CsvFile;
}

// Neither string is tested for before it is read, so a stored record must hold both, in this
// order.
void TImportCsvTask::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Alias").DefineString(Alias);
  filer.Field("CsvFile").DefineString(CsvFile);
}
