/*
 * Reads the day stores a period filter accepts, with one action per storage, and brackets that run
 * with what the workers borrow. Initialise opens the storages and fills each action's file list,
 * then hands out profilers and pool reserves before the workers start. Finalise gathers the
 * workers' failures before it returns the profilers and closes the storages. opened_, uses_ and
 * profilers_ record what the run holds, so that cleanup can start from wherever a run breaks off.
 */
#include "reports/engines/OutputEngines.h"

#include <algorithm>
#include <cstdint>

#include "foundation/volumes/AfsEntities.h"
#include "model/inputs/Periods.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/Profilers.h"
#include "model/storage/StorageIterators.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"
#include "model/summaries/PoolReserves.h"
#include "reports/engines/ProfilerSources.h"

TOutputEngine::TOutputEngine()
    : storages_(MakeRef<TStorages>()),
      periods_(MakeRef<TPeriods>()),
      errors_(MakeRef<TOutputErrors>()) {}

TOutputEngine::~TOutputEngine() {
  // A run abandoned between Initialise and Finalise still gives its
  // storages and profilers back.
  try {
    AbandonRun();
  } catch (...) {
  }
  // Blocks still held by the lists of the last run keep their reserve until
  // they are freed.
  for (TPoolReserve* reserve : reserves_) reserve->Release();
}

bool TOutputEngine::Ready() {
  return inherited::Ready() && storages_->Count() > 0 && period_filter_ != nullptr;
}

void TOutputEngine::Initialise() {
  out_of_memory_ = false;
  try {
    Prepare();
    for (int32_t i = 0; i < Actions()->Count(); ++i) {
      GetOutputAction(i)->SetProfileAccess(profile_access_);
    }
    AcquireProfilers();
    // Must come before the workers start, because each action's Initialise makes its reserve the
    // current one.
    HandOutReserves();
    inherited::Initialise();
  } catch (...) {
    // Workers started before the failure may still use their profilers and storages, so they are
    // stopped and waited for before AbandonRun takes these back.
    Stop();
    for (int32_t i = 0; i < Adapters()->Count(); ++i) Adapters()->GetAdapter(i)->Thread()->Wait();
    AbandonRun();
    throw;
  }
}

void TOutputEngine::Finalise() {
  // The first failure is kept while the remaining steps still run; later ones are dropped.
  std::exception_ptr failure;
  try {
    inherited::Finalise();
  } catch (...) {
    failure = std::current_exception();
  }
  // The stores that failed count against their days whatever else went
  // wrong, and the storages are given back in every case.
  try {
    CollectFailures();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  try {
    ReleaseProfilers();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  try {
    // Comes after CollectFailures, because storages are saved only when errors_ has entries.
    CloseStorages();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
  if (out_of_memory_) throw EOutOfMemory(this, "Finalise", "The analysis engine ran out of memory.");
}

void TOutputEngine::InitialiseWith(const std::function<void()>& prepare,
                                   const std::function<void()>& end) {
  try {
    prepare();
  } catch (...) {
    // prepare may already have opened storages, for instance through ScanDays. Initialise below
    // abandons its own failed run, so only this branch has to do it.
    AbandonRun();
    end();
    throw;
  }
  try {
    TOutputEngine::Initialise();
  } catch (...) {
    end();
    throw;
  }
}

void TOutputEngine::FinaliseWith(const std::function<void()>& merge,
                                 const std::function<void()>& end) {
  try {
    TOutputEngine::Finalise();
    merge();
  } catch (...) {
    end();
    throw;
  }
  end();
}

void TOutputEngine::AbandonRun() {
  ReleaseProfilers();
  CloseStorages();
}

TOutputAction& TOutputEngine::ForceAction(int32_t index) {
  while (Actions()->Count() <= index) {
    TAdvObject* made = ActionClass()->CreateInstance();
    auto* action = AdvCast<TOutputAction>(made);
    if (!action) {
      // The object is not in the action list yet, so it is freed here before the error is raised.
      made->Free();
      Error("Prepare", std::string("\"") + ActionClass()->name + "\" is not an output action class");
    }
    action->SetIndex(Actions()->Count());
    Actions()->Add(action);
    // Its own adapter, so that the new action runs beside the others.
    Adapters()->Add(TActionAdapter::CreateFor(action).release());
  }
  return *GetOutputAction(index);
}

void TOutputEngine::OpenStorage(TStorage& storage) {
  // A std::mutex must not be locked twice by one thread, so a storage this run already holds is
  // left alone.
  if (std::find(opened_.begin(), opened_.end(), &storage) != opened_.end()) return;
  // If Open raises, this local lock is released and the storage is never listed for closing.
  std::unique_lock<std::mutex> use = storage.Use();
  storage.Open();
  opened_.push_back(&storage);
  uses_.push_back(std::move(use));
}

void TOutputEngine::WalkAcceptedStores(TStorage& storage, const TStoreVisit& visit) {
  TStorageIterator& iterator = *storage.Iterator();
  period_filter_->Prepare();
  iterator.Start();
  try {
    for (iterator.First(); iterator.More(); iterator.Next()) {
      if (iterator.IsContentStore()) continue;
      TAfsEntity* entry = iterator.Current();
      const int32_t day = DayOfStoreName(entry->Name());
      if (period_filter_->AcceptsDate(static_cast<TDateTime>(day))) visit(*entry, day);
    }
  } catch (...) {
    // The storage's iterator and the shared filter are used again by later walks, so a raising
    // visit must not leave them started or prepared.
    iterator.Stop();
    period_filter_->Unprepare();
    throw;
  }
  iterator.Stop();
  period_filter_->Unprepare();
}

void TOutputEngine::Prepare() {
  store_count_ = 0;
  periods_->Clear();
  if (!period_filter_) Error("Prepare", "Period filter not assigned.");
  std::vector<TStorage*> walked;
  for (int32_t i = 0; i < storages_->Count(); ++i) {
    TStorage& storage = *storages_->GetStorage(i);
    OpenStorage(storage);
    // A repeated storage still gets an action, which keeps action and storage indexes equal: for
    // A, A, B the second action has empty lists and B is read by action 2.
    TOutputAction& action = ForceAction(i);
    action.Files().Clear();
    action.FailedFiles().Clear();
    // A storage listed twice is read once: two workers must never read one
    // storage, and its hits must not count twice.
    if (std::find(walked.begin(), walked.end(), &storage) != walked.end()) continue;
    walked.push_back(&storage);
    action.Store().SetStorage(&storage);
    action.Store().SetVolume(storage.Volume());
    WalkAcceptedStores(storage, [&](TAfsEntity& entry, int32_t day) {
      action.AddFile(entry);
      periods_->Force(day);
      // Counts stores, not days: two storages that each have a store for day 100 give one period
      // but a count of 2.
      ++store_count_;
    });
  }
}

void TOutputEngine::ScanDays(int32_t& first_day, int32_t& last_day) {
  // The range narrows from opposite extremes: days 120 and 90 end as 90 and 120. With no accepted
  // day, first_day stays above last_day.
  first_day = INT32_MAX;
  last_day = 0;
  if (!period_filter_) Error("Prepare", "Period filter not assigned.");
  for (int32_t i = 0; i < storages_->Count(); ++i) {
    TStorage& storage = *storages_->GetStorage(i);
    OpenStorage(storage);
    ForceAction(i);
    WalkAcceptedStores(storage, [&](TAfsEntity&, int32_t day) {
      first_day = std::min(first_day, day);
      last_day = std::max(last_day, day);
    });
  }
}

void TOutputEngine::AcquireProfilers() {
  for (int32_t i = 0; i < Actions()->Count(); ++i) {
    TOutputAction& action = *GetOutputAction(i);
    action.SetProfiler(nullptr);
    if (!action.Profiling()) continue;
    // The shared profiler goes to one worker only; the others classify
    // with profilers of their own.
    TProfiler* profiler = nullptr;
    // profilers_ is empty only until the first profiling action is served, which need not be
    // action 0.
    if (profilers_.empty() && profiler_source_) {
      profiler = profiler_source_->AcquireProfiler();
    } else {
      profiler = MakeRef<TProfiler>().release();
    }
    // Listed before BeginProfiling, so that a failure there still leaves the profiler to
    // ReleaseProfilers.
    profilers_.push_back(profiler);
    profiler->BeginProfiling();
    action.SetProfiler(profiler);
  }
}

void TOutputEngine::HandOutReserves() {
  // Capacity is secured first, so that push_back cannot raise and lose the reserve New has just
  // returned.
  reserves_.reserve(static_cast<std::size_t>(Actions()->Count()));
  while (static_cast<int32_t>(reserves_.size()) < Actions()->Count()) {
    reserves_.push_back(TPoolReserve::New());
  }
  for (int32_t i = 0; i < Actions()->Count(); ++i) {
    GetOutputAction(i)->SetPoolReserve(reserves_[static_cast<std::size_t>(i)]);
  }
}

void TOutputEngine::ReleaseProfilers() {
  std::vector<TProfiler*> profilers;
  // The member list is emptied first, so a second call, such as the destructor's after Finalise,
  // does not release a profiler twice.
  profilers.swap(profilers_);
  for (int32_t i = 0; i < Actions()->Count(); ++i) GetOutputAction(i)->SetProfiler(nullptr);
  for (TProfiler* profiler : profilers) {
    profiler->EndProfiling();
    if (profiler_source_) {
      profiler_source_->ReleaseProfiler(profiler);
    } else {
      profiler->Free();
    }
  }
}

TStorage* TOutputEngine::StorageOfEntry(const TAfsEntity& entry) const {
  const TAfsVolume* volume = entry.Volume();
  if (!volume) return nullptr;
  for (int32_t i = 0; i < storages_->Count(); ++i) {
    TStorage* storage = storages_->GetStorage(i);
    // Entries are matched by volume name, and the first listed storage with that name wins.
    if (storage->Volume() && storage->Volume()->Name() == volume->Name()) return storage;
  }
  return nullptr;
}

void TOutputEngine::CollectFailures() {
  errors_->Clear();
  for (int32_t i = 0; i < Actions()->Count(); ++i) {
    TOutputAction& action = *GetOutputAction(i);
    if (action.OutOfMemory()) out_of_memory_ = true;
    TAfsFiles& failed = action.FailedFiles();
    for (int32_t f = 0; f < failed.Count(); ++f) {
      TAfsEntity& entry = *failed.GetEntity(f);
      const int32_t day = DayOfStoreName(entry.Name());
      // A failed store with no matching storage has no period to mark, but its day still goes into
      // errors_.
      if (TStorage* storage = StorageOfEntry(entry)) storage->Periods()->Force(day)->AddIssue();
      errors_->Add(day);
    }
    failed.Clear();
  }
}

void TOutputEngine::CloseStorages() {
  std::vector<TStorage*> opened;
  opened.swap(opened_);
  std::vector<std::unique_lock<std::mutex>> uses;
  uses.swap(uses_);
  std::exception_ptr failure;
  // A storage that fails to save is still closed, and the others still get their turn; the first
  // failure is raised at the end.
  for (TStorage* storage : opened) {
    try {
      if (errors_->Count() > 0 && !storage->ReadOnly()) storage->Save();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    try {
      storage->Close();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  // The Use locks are held until closing has been tried on every storage.
  uses.clear();
  if (failure) std::rethrow_exception(failure);
}

// Meaningful after Finalise: store_count_ is set by Prepare, but errors_ is filled only by
// CollectFailures.
bool TOutputEngine::IsIncomplete() const {
  return storages_->Count() == 0 || errors_->Count() > 0 || store_count_ < 1;
}
