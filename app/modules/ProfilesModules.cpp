/*
 * Loads, merges, imports and exports a list of profiles, and lends out one shared profiler. The
 * file work runs inside the Guarded and Attempt wrappers, and the list's Changed is called after
 * them, once the work is over. The profiler is made on first demand and counted by its borrowers,
 * on the thread that constructed the module.
 */
#include "app/modules/ProfilesModules.h"

#include "model/selection/Profilers.h"
#include "model/selection/Profiles.h"
#include "model/selection/Synopses.h"

TProfilesModule::TProfilesModule()
    : profiles_(MakeRef<TProfiles>()), owner_thread_(std::this_thread::get_id()) {
  SetExtension(".Profiles");
  Synopsis().SetName("Profile Summary");
}

TProfilesModule::~TProfilesModule() = default;

void TProfilesModule::Clear() {
  inherited::Clear();
  profiles_->Clear();
}

TAdvPersistent& TProfilesModule::Document() { return *profiles_; }

void TProfilesModule::Changed() {
  inherited::Changed();
  profiles_->Changed();
}

bool TProfilesModule::TryLoadFromFile(const std::string& file) {
  bool loaded = false;
  Guarded([&] { loaded = inherited::TryLoadFromFile(file); });
  // Not conditional on loaded: a load that failed may already have altered the list.
  profiles_->Changed();
  return loaded;
}

bool TProfilesModule::IsEmpty() { return profiles_->GetCount() == 0; }

void TProfilesModule::Merge(const std::string& file) {
  // The file's own reader tries the current form, then the older ones.
  const bool merged = Attempt(FileLine("Unable to merge from file", file), [&] {
    auto read = MakeRef<TProfiles>();
    read->BeginUpdate();  // a scratch list: never published
    // The whole file is read into the scratch list before the merge starts, so a file that fails
    // to read adds nothing to the profiles.
    read->LoadFromFile(file);
    profiles_->MergeProfiles(*read);
  });
  if (merged) profiles_->Changed();
}

void TProfilesModule::ImportCsv(const std::string& file) {
  // Imported into a copy: a file that cannot be read leaves the profiles whole.
  const bool imported = Attempt(FileLine("Unable to import from file", file), [&] {
    TRef<TProfiles> copy(AdvClone(profiles_.get()));
    copy->BeginUpdate();
    copy->ImportCSV(file);
    ReplaceAliases(*profiles_, *copy);
  });
  if (imported) profiles_->Changed();
}

void TProfilesModule::ExportCsv(const std::string& file) {
  Attempt(FileLine("Unable to export to file", file), [&] { profiles_->ExportCSV(file); });
}

void TProfilesModule::MergeCsv(const std::string& file) {
  if (Attempt(FileLine("Unable to merge from import file", file),
              [&] { profiles_->MergeFromCSV(file); })) {
    profiles_->Changed();
  }
}

// Each call needs a matching ReleaseProfiler. Two calls return the same object and bring the count
// to 2; the first release leaves it alive at 1, the second frees it.
TProfiler* TProfilesModule::AcquireProfiler() {
  CheckOwnerThread("AcquireProfiler");
  if (!profiler_) profiler_ = MakeRef<TProfiler>();
  ++profiler_users_;
  return profiler_.get();
}

void TProfilesModule::ReleaseProfiler(TProfiler* profiler) {
  CheckOwnerThread("ReleaseProfiler");
  if (!profiler) return;
  // A profiler other than the shared one is freed outright and does not touch the count.
  if (profiler != profiler_.get()) {
    AdvFree(profiler);
    return;
  }
  if (--profiler_users_ <= 0) {
    profiler_users_ = 0;
    profiler_.reset();
  }
}

// The borrower count is a plain number without a lock, so both methods call this before they touch
// it. The thread compared is the one recorded by the constructor.
void TProfilesModule::CheckOwnerThread(const char* method) const {
  if (std::this_thread::get_id() != owner_thread_) {
    Error(method, "The shared profiler is lent out on the main thread only");
  }
}
