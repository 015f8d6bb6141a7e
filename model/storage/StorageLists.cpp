/*
 * Keeps storages in a list, finds them by path, totals and orders their figures, and loads them
 * from disk. Open looks for the path among the entries, otherwise has Force add an unloaded
 * storage and fills it through LoadSequence. A version failure can lead, with the user's consent,
 * to a converted copy; other failures can lead to a second try with the other volume kind. A
 * failure that remains takes the new entry out again before it reaches the caller. An upgrade
 * answer given for all is kept and settles later questions.
 */
#include "model/storage/StorageLists.h"

#include <exception>
#include <limits>

#include "foundation/collections/AdvSets.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/UiServices.h"
#include "foundation/volumes/Volumes.h"
#include "model/ModelContext.h"
#include "model/inputs/Periods.h"
#include "model/storage/StorageNames.h"
#include "model/storage/StorageUpgrades.h"

namespace {

constexpr std::string_view kStorageExtension = ".Storage";
constexpr std::string_view kUpgradingExtension = ".Storage.~Upgrading";
constexpr int32_t kUpgradableVersion = 13;

// The cast is unchecked, so the comparisons may only be given storages, the item class this list
// declares.
const TStorage& StorageOf(const TAdvObject* object) { return *static_cast<const TStorage*>(object); }

template <class Value>
int32_t OrderOfFigures(Value a, Value b) {
  // Compared rather than subtracted: the difference of two large figures may not fit an int32, and
  // its sign could flip.
  return a < b ? -1 : (a > b ? 1 : 0);
}

// By a figure of the storages, ties by path.
template <class Figure>
int32_t CompareByFigure(const TAdvObject* a, const TAdvObject* b, Figure figure) {
  const int32_t order = OrderOfFigures(figure(StorageOf(a)), figure(StorageOf(b)));
  // The path decides between equal figures, so storages of the same size still get a definite
  // order.
  return order != 0 ? order : TStorages::CompareByPath(a, b);
}

}  // namespace

TStorages::TStorages() : volume_class_(&TVFSVolume::ClassInfo()) {}

// --- Comparisons -------------------------------------------------------------------

int32_t TStorages::CompareByPath(const TAdvObject* a, const TAdvObject* b) {
  return StringCompareInsensitive(StorageOf(a).Path(), StorageOf(b).Path());
}

int32_t TStorages::CompareBySize(const TAdvObject* a, const TAdvObject* b) {
  return CompareByFigure(a, b, [](const TStorage& s) { return s.GetSize(); });
}

int32_t TStorages::CompareByInputSize(const TAdvObject* a, const TAdvObject* b) {
  return CompareByFigure(a, b, [](const TStorage& s) { return s.GetInputSize(); });
}

int32_t TStorages::CompareByHits(const TAdvObject* a, const TAdvObject* b) {
  return CompareByFigure(a, b, [](const TStorage& s) { return s.GetHits(); });
}

int32_t TStorages::CompareByUsed(const TAdvObject* a, const TAdvObject* b) {
  return CompareByFigure(a, b, [](const TStorage& s) { return s.GetUsed(); });
}

// --- Finding and adding ------------------------------------------------------------

TStorage* TStorages::Find(const std::string& path) const {
  // Path completes the text first, so a bare name finds the storage kept under its full path.
  const int32_t index = IndexOf(Path(path));
  return index >= 0 ? GetStorage(index) : nullptr;
}

TStorage* TStorages::Force(const std::string& path) {
  if (TStorage* open = Find(path)) return open;
  // The TRef owns the storage until Add takes the reference over. If creating the volume throws,
  // the unfinished storage goes with the TRef and the list is untouched.
  TRef<TStorage> storage(new TStorage());
  storage->SetPath(path);
  storage->SetProduct(product_);
  storage->SetVolume(TStorage::NewVolumeFor(path, volume_class_).release());
  // Fetched before release, which leaves the TRef empty.
  TStorage* added = storage.get();
  Add(storage.release());
  return added;
}

int32_t TStorages::IndexOf(std::string_view path) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (AsciiEqualsIgnoreCase(GetStorage(i)->Path(), path)) return i;
  }
  return -1;
}

int32_t TStorages::IndexOfStorage(const TStorage* storage) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (GetStorage(i) == storage) return i;
  }
  return -1;
}

void TStorages::AddFrom(const TStorages& storages, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    // Link makes the extra reference that Add takes over, so either list can drop the storage
    // without ending it for the other. A path given twice reaches Add twice.
    if (TStorage* storage = storages.Find(path)) Add(storage->Link());
  }
}

void TStorages::AddResolved(const TStorageNames& names) {
  std::string resolved;
  for (int32_t i = 0; i < names.Count(); ++i) {
    names.GetName(i)->GetResolvedName(resolved);
    if (TStorage* storage = ModelContext().OpenStorage(resolved)) Add(storage->Link());
  }
}

// --- Names -------------------------------------------------------------------------

void TStorages::GetNames(const std::vector<std::string>& paths, std::string& text) const {
  text.clear();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i > 0) text += ", ";
    text += DisplayName(paths[i]);
  }
}

void TStorages::GetDisplayName(std::string_view path, std::string& text) const {
  text = StorageRelativeName(folder_, path);
}

std::string TStorages::DisplayName(std::string_view path) const {
  std::string text;
  GetDisplayName(path, text);
  return text;
}

void TStorages::GetPath(std::string_view name, std::string& text) const {
  // Equal lengths mean the name has no folder part. With the folder "C:\Data", "May" becomes
  // "C:\Data\May.Storage", while "D:\Old\May.Storage" passes through unchanged.
  if (PathFilename(name).size() == name.size()) {
    text = PathIncludeTrailingDelimiter(folder_);
    text.append(name);
  } else {
    text.assign(name);
  }
  if (PathExtension(text).empty()) text += kStorageExtension;
}

std::string TStorages::Path(std::string_view name) const {
  std::string text;
  GetPath(name, text);
  return text;
}

// --- Figures -----------------------------------------------------------------------

int64_t TStorages::SumInputSize() const {
  return Sum<int64_t>([](const TStorage& s) { return s.GetInputSize(); });
}

int64_t TStorages::SumUsed() const {
  return Sum<int64_t>([](const TStorage& s) { return s.GetUsed(); });
}

int64_t TStorages::SumSize() const {
  return Sum<int64_t>([](const TStorage& s) { return s.GetSize(); });
}

uint64_t TStorages::SumHits() const {
  return Sum<uint64_t>([](const TStorage& s) { return s.GetHits(); });
}

int32_t TStorages::GetFirstDay() const {
  // Starting from the largest value lets the first storage's day replace it whatever it is;
  // GetLastDay mirrors this from the smallest.
  int32_t first = std::numeric_limits<int32_t>::max();
  for (int32_t i = 0; i < Count(); ++i) {
    first = std::min(first, GetStorage(i)->Periods()->GetFirstDay());
  }
  return first;
}

int32_t TStorages::GetLastDay() const {
  int32_t last = std::numeric_limits<int32_t>::min();
  for (int32_t i = 0; i < Count(); ++i) {
    last = std::max(last, GetStorage(i)->Periods()->GetLastDay());
  }
  return last;
}

int32_t TStorages::GetDayCount() const {
  // The set drops days that several storages share: days 100 and 101 in one and 101 and 102 in
  // another count as 3.
  auto days = MakeRef<TAdvSet>();
  for (int32_t i = 0; i < Count(); ++i) {
    const TPeriods& periods = *GetStorage(i)->Periods();
    for (int32_t p = 0; p < periods.Count(); ++p) days->Add(periods.GetPeriod(p)->Date());
  }
  return days->Cardinality();
}

// --- Opening -----------------------------------------------------------------------

TStorage* TStorages::Open(const std::string& path) {
  // Checked before the list is searched, so a storage that is still open but whose file has gone
  // is reported as missing, not returned.
  if (!FileExists(path)) Error("Open", "Storage does not exist");
  if (TStorage* open = Find(path)) return open;
  TStorage* storage = Force(path);
  try {
    try {
      LoadSequence(*storage);
    } catch (const EStorageVersion& error) {
      // Version failures are caught ahead of the general handler, so they do not cause a change of
      // volume kind; versions other than 13 go straight out.
      if (error.Version() != kUpgradableVersion) throw;
      UpgradeAndLoad(*storage);
    } catch (const std::exception&) {
      // Without a switch the first failure is passed on. Whatever the second load throws goes to
      // the outer handler, not to the upgrade branch above.
      if (!storage->SwitchVolumeKind()) throw;
      LoadSequence(*storage);
    }
  } catch (...) {
    // Looked up by object, not by path, because UpgradeAndLoad may have given the storage a new
    // path by now. The pointer must not be used after the delete, which may drop the last
    // reference.
    const int32_t index = IndexOfStorage(storage);
    if (index >= 0) InternalDelete(index);
    throw;
  }
  return storage;
}

// The storage is open only while it loads. A failed load closes it before the exception leaves, so
// Open starts its next attempt, or the conversion, from a closed storage.
void TStorages::LoadSequence(TStorage& storage) {
  storage.Open();
  try {
    storage.Load();
  } catch (...) {
    storage.Close();
    throw;
  }
  storage.Close();
}

// --- Upgrading ---------------------------------------------------------------------

bool TStorages::AgreesToUpgrade(const std::string& path) {
  // Only the two answers for all are kept. A plain Yes or No leaves None, so the next old storage
  // asks again, and any result other than the two kinds of yes counts as a refusal.
  if (upgrade_answer_ != TUpgradeAnswer::None) return upgrade_answer_ == TUpgradeAnswer::Yes;
  const std::string question = Format(
      "The format of the storage \"%s\" is incompatible with this version of Tallador.\r\n"
      "Would you like to upgrade and copy it to your default storage location?",
      {PathTitle(path)});
  // Copying a storage is not done on a stray Enter: No is the default.
  const TModalResult answer = UiServices().MessageBoxDefault(
      question, TMsgDlgType::Confirmation,
      {TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::NoToAll, TMsgDlgBtn::YesToAll}, TMsgDlgBtn::No,
      0);
  if (answer == TModalResult::YesToAll) upgrade_answer_ = TUpgradeAnswer::Yes;
  if (answer == TModalResult::NoToAll) upgrade_answer_ = TUpgradeAnswer::No;
  return answer == TModalResult::Yes || answer == TModalResult::YesToAll;
}

namespace {

// The name a conversion writes before its file is moved to `target`.
std::string UpgradingPathOf(const std::string& target) {
  // "Upgraded May.Storage" gives "Upgraded May.Storage.~Upgrading" in the same folder, so the
  // later move only changes the name.
  return PathExcludeExtension(target) + std::string(kUpgradingExtension);
}

}  // namespace

std::string TStorages::UpgradeTarget(const std::string& path) const {
  std::string folder = ModelContext().StoragesFolder();
  if (folder.empty()) folder = folder_;
  // Neither set: beside the old file, never in the root folder.
  folder = folder.empty() ? PathFolder(path) : PathIncludeTrailingDelimiter(folder);
  const std::string title = "Upgraded " + PathTitle(path);
  std::string target = folder + title + std::string(kStorageExtension);
  // A name whose temporary file is there is taken too: another conversion
  // (of this program or another process) is writing it.
  for (int n = 2; FileExists(target) || FileExists(UpgradingPathOf(target)); ++n) {
    // When "Upgraded May.Storage" is taken, the next name tried is "Upgraded May (2).Storage",
    // then (3), until neither the name nor its temporary file exists.
    target = Format("%s%s (%d)%s", {folder, title, n, kStorageExtension});
  }
  return target;
}

void TStorages::UpgradeAndLoad(TStorage& storage) {
  // The bare throw below needs an exception being handled; called outside a catch block it would
  // end the program.
  TStorageUpgradeRunner* runner = ModelContext().StorageUpgradeRunner();
  // Called while the version error is handled: refusing rethrows it.
  // Without upgrades in the program there is nothing to offer.
  if (!runner || !AgreesToUpgrade(storage.Path())) throw;
  const std::string target = UpgradeTarget(storage.Path());
  const std::string temporary = UpgradingPathOf(target);
  std::unique_ptr<TStorageUpgrade> upgrade = runner->NewUpgrade();
  upgrade->SetSourcePath(storage.Path());
  upgrade->SetTargetPath(temporary);
  // Only a file this run made is removed: one that was there before belongs
  // to a conversion running elsewhere, which the converter refuses to touch.
  const bool temporary_was_there = FileExists(temporary);
  // The temporary file is deleted before Error raises, since nothing after that call runs. The new
  // failure then replaces the version error for the caller.
  if (!runner->UpgradeStorage(*upgrade)) {
    if (!temporary_was_there) FileDelete(temporary);
    storage.Error("Open", upgrade->LastError());
  }
  // The final name appears only after a successful conversion, so an unfinished file does not
  // stand under it.
  if (!FileMove(temporary, target)) {
    FileDelete(temporary);
    storage.Error("Open", "Unable to move the upgraded storage to " + target);
  }
  // The entry already in the list is redirected to the copy, so the pointer Open returns stays the
  // same. If this load fails the entry is removed, but the copy stays on disk.
  storage.SetPath(target);
  LoadSequence(storage);
}
