#pragma once

// The output engine: reads the day stores of chosen storages back into hits,
// one worker per storage, and hands every hit to ResolveProfile, where
// descendants count it. TOutputEngine distributes the stores over its
// actions, keeps the days read (Periods) and the days whose store failed
// (Errors), and stops the analysis when memory runs out.
//
// A run: the caller sets the action count to 1, fills Storages, sets
// ProfileAccess, PeriodFilter (and ProfilerSource when hits may be
// profiled), runs the engine (Ready, Initialise, polling, Finalise) and reads
// Errors, Periods and StoreCount. A storage is opened (and its Use held) by
// Prepare and closed by CloseStorages, which Finalise runs also when it
// raises.
//
// Threads: Prepare, Initialise, Finalise and CloseStorages run on the main
// thread while no worker runs; they also acquire, begin, end and release the
// profilers. Each action's Initialise, Execute and Finalise run on its own
// worker and touch only its own store, hit, file lists and lookup cache and
// the one storage it reads; each profiling action classifies with a profiler
// no other worker uses.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/AdvSets.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/threads/ActionEngines.h"
#include "reports/engines/ProfileCaches.h"

class TAfsEntity;
class TAfsFiles;
class THitStore;
class TPeriodFilters;
class TPoolReserve;
class TPeriods;
class TProfileAccess;
class TProfiler;
class TProfilerSource;
class TStorage;
class TStorages;
class TTalladorHit;

ADV_EXCEPTION(EOutputEngine, EAdvanced);
ADV_EXCEPTION(EOutOfMemory, EAdvanced);

// The day numbers whose store failed to read.
class TOutputErrors : public TAdvSet {
  ADV_CLASS(TOutputErrors, TAdvSet)
};

// The day number of a store's name: the decimal digits up to the first
// other character; 0 for a name beginning with "-" or a value beyond the
// positive 32-bit range.
int32_t DayOfStoreName(std::string_view name);

class TOutputAction : public TAction {
  ADV_CLASS(TOutputAction, TAction)
  ADV_RAISES(EOutputEngine)

  TOutputAction();

  // The reader of one day store at a time; owned.
  THitStore& Store() const { return *store_; }
  // Reused for every record; bound to the storage being read.
  TTalladorHit& Hit() const { return *hit_; }
  // The day-store entries to read, newest first; owned.
  TAfsFiles& Files() const { return *files_; }
  // The entries whose reading failed in the last run; owned.
  TAfsFiles& FailedFiles() const { return *failed_files_; }

  // The accessor of the calling module (borrowed); its default name names
  // hits no profile matches.
  TProfileAccess* ProfileAccess() const { return profile_access_; }
  void SetProfileAccess(TProfileAccess* access) { profile_access_ = access; }
  // Set by the engine before the run: classify hits by profile.
  bool Profiling() const { return profiling_; }
  void SetProfiling(bool profiling) { profiling_ = profiling; }
  // The profiler this action classifies with while profiling, begun by the
  // engine on the main thread; borrowed, none otherwise.
  TProfiler* Profiler() const { return profiler_; }
  void SetProfiler(TProfiler* profiler) { profiler_ = profiler; }
  // The reserve the summary pools made on this action's worker take their
  // large blocks from while it runs (a count held); none: the system's.
  TPoolReserve* PoolReserve() const { return pool_reserve_; }
  void SetPoolReserve(TPoolReserve* reserve);

  bool OutOfMemory() const { return out_of_memory_.load(); }
  int32_t Current() const { return current_.load(); }
  int64_t FinishedBytes() const { return finished_bytes_.load(); }
  int64_t TotalBytes() const { return total_bytes_; }
  // The entries of the lookup cache (tests and benchmarks).
  int32_t LookupCount() const;

  // Current 0, FinishedBytes 0, OutOfMemory false, FailedFiles emptied;
  // the worker's pools take from PoolReserve until Finalise.
  void Initialise() override;
  // Reads the day store at Current.
  void Execute() override;
  // The lookup cache emptied, its memory given back; the reserve's use
  // ended.
  void Finalise() override;
  // Current is below the count of Files and the action is not stopped.
  bool Active() override;
  // TotalBytes, FinishedBytes and Current 0; both file lists emptied.
  void Reset() override;
  // Files holds an entry.
  bool Ready() override;
  // FinishedBytes plus the position in the store being read.
  int64_t Position() override;
  int64_t Total() override { return total_bytes_; }

  // The per-hit step: when Profiling, gives the hit its profile name.
  // Descendants call it first and then count the hit.
  virtual void ResolveProfile(TTalladorHit& hit);
  // Adds the entry's size (0 when it cannot be read) to TotalBytes and the
  // entry (a new reference) to Files.
  virtual void AddFile(TAfsEntity& entry);

 protected:
  ~TOutputAction() override;

 private:
  void ReadStore(TAfsEntity& entry);
  void ReleaseLookups();
  void ForgetLookupsOfOtherIndexes(TStorage* storage);
  void ClassifyAndCache(TTalladorHit& hit);

  TRef<THitStore> store_;
  TRef<TTalladorHit> hit_;
  TRef<TAfsFiles> files_;
  TRef<TAfsFiles> failed_files_;
  TProfileAccess* profile_access_ = nullptr;
  TProfiler* profiler_ = nullptr;
  TProfileCache lookups_;
  // The resource dictionary's generation the remembered pairs were made in.
  uint64_t lookups_generation_ = 0;
  TPoolReserve* pool_reserve_ = nullptr;
  // The worker's reserve before Initialise, put back by Finalise.
  TPoolReserve* previous_reserve_ = nullptr;
  bool reserve_in_use_ = false;
  bool profiling_ = false;
  std::atomic<bool> out_of_memory_{false};
  std::atomic<int32_t> current_{0};
  std::atomic<int64_t> finished_bytes_{0};
  std::atomic<int64_t> store_position_{0};
  int64_t total_bytes_ = 0;
  std::string profile_name_;  // reused
};

class TOutputEngine : public TActionEngine {
  ADV_CLASS(TOutputEngine, TActionEngine)
  ADV_RAISES(EOutputEngine)

  TOutputEngine();

  // The storages to analyse; owned list, filled by the caller.
  TStorages& Storages() const { return *storages_; }
  // The calling module's accessor, handed to every action; borrowed.
  TProfileAccess* ProfileAccess() const { return profile_access_; }
  void SetProfileAccess(TProfileAccess* access) { profile_access_ = access; }
  // Decide which days are read; borrowed, required.
  TPeriodFilters* PeriodFilter() const { return period_filter_; }
  void SetPeriodFilter(TPeriodFilters* filter) { period_filter_ = filter; }
  // Lends the shared profiler; borrowed, must outlive the engine's runs.
  // Without one, every profiling action gets a profiler of its own.
  TProfilerSource* ProfilerSource() const { return profiler_source_; }
  void SetProfilerSource(TProfilerSource* source) { profiler_source_ = source; }

  // The days selected over all storages in the last run, one per day.
  TPeriods& Periods() const { return *periods_; }
  bool OutOfMemory() const { return out_of_memory_; }
  int32_t GetStoreCount() const { return store_count_; }
  // The days whose store failed in the last run.
  TOutputErrors& Errors() const { return *errors_; }
  TOutputAction* GetOutputAction(int32_t index) const {
    return static_cast<TOutputAction*>(Actions()->GetAction(index));
  }

  TAdvClass ActionClass() const override { return &TOutputAction::ClassInfo(); }

  // OutOfMemory false; Prepare; ProfileAccess handed to every action; the
  // profilers of the profiling actions acquired and begun; then the workers
  // started.
  void Initialise() override;
  // Waits for the workers, collects their failures, ends and releases the
  // profilers and closes the storages, also when an action's failure is
  // raised; then raises EOutOfMemory "The analysis engine ran out of
  // memory." when an action ran out of memory.
  void Finalise() override;
  // An action, a storage and a PeriodFilter.
  bool Ready() override;

  // Distributes the day stores over the actions (one per storage).
  virtual void Prepare();
  // Saves each storage opened for writing when Errors is not empty (the
  // days' issue counts persist), then closes it.
  virtual void CloseStorages();
  // No storage, failed days, or no store selected.
  virtual bool IsIncomplete() const;

 protected:
  ~TOutputEngine() override;

  // The action at `index`, made (with an adapter, so it runs on a worker of
  // its own) when the engine has fewer.
  TOutputAction& ForceAction(int32_t index);
  // Opens the storage for the run (its Use held, an open nested) unless this
  // run opened it already; CloseStorages closes it.
  void OpenStorage(TStorage& storage);
  // Walks the day stores of the storage's open volume: `visit` gets each hit
  // store (not a content store) whose day PeriodFilter accepts, with its day.
  using TStoreVisit = std::function<void(TAfsEntity& entry, int32_t day)>;
  void WalkAcceptedStores(TStorage& storage, const TStoreVisit& visit);
  // Profilers released and storages closed after a failed Initialise.
  void AbandonRun();
  // The descendants' run: `prepare`, then this engine's Initialise; when
  // either raises, the run is abandoned and `end` runs before the failure
  // goes on.
  void InitialiseWith(const std::function<void()>& prepare, const std::function<void()>& end);
  // This engine's Finalise, then `merge`; `end` runs last, also when either
  // raises.
  void FinaliseWith(const std::function<void()>& merge, const std::function<void()>& end);
  // The range of the accepted hit stores' days over every storage (each
  // opened for the run, with an action made for it): the largest integer
  // and 0 when there is none.
  void ScanDays(int32_t& first_day, int32_t& last_day);

 private:
  void AcquireProfilers();
  void ReleaseProfilers();
  void HandOutReserves();
  void CollectFailures();
  TStorage* StorageOfEntry(const TAfsEntity& entry) const;

  TRef<TStorages> storages_;
  TProfileAccess* profile_access_ = nullptr;
  TPeriodFilters* period_filter_ = nullptr;
  TProfilerSource* profiler_source_ = nullptr;
  TRef<TPeriods> periods_;
  TRef<TOutputErrors> errors_;
  bool out_of_memory_ = false;
  int32_t store_count_ = 0;
  // The storages this run opened, each with its Use held.
  std::vector<TStorage*> opened_;
  std::vector<std::unique_lock<std::mutex>> uses_;
  // The profilers handed out this run: the shared one (acquired) first.
  std::vector<TProfiler*> profilers_;
  // One pool reserve per action, kept across runs so that every pass after
  // the first counts into pages written before; given back with the engine.
  std::vector<TPoolReserve*> reserves_;
};
