#pragma once

// The storage splitter's engine: TSplitAction copies every hit of a storage
// that a summary applies to, with its captured content, into the storage of
// the hit's summary item (or of the item's group under an alias), one
// storage file per item in an output folder; TSplitEngine runs that one
// action on its worker.
//
// A run: the caller sets the source storage (one of the open storages), the
// summary (a collection of the summaries' registry), the alias accessor
// (open when it has an alias), the output folder, and for a summary whose
// items are derived from another one the registry it is made from; then
// Initialise, Execute while Active (or Run), Finalise. Finalise leaves every
// output completed, locked and saved, also after Stop or a failure; but only
// a run that went to its end replaces the storages of earlier splits.
//
// A summary derived from another ("Months" from "Dates") takes its items
// from a collection of its base kind, each mapped to the summary's own item.
//
// Threads: the engine is set up, started, polled and read on the main
// thread. The source storage is opened and closed there (its Use is held on
// that thread), and the shared profiler taken and given back there. While
// the worker runs it alone uses the summary, the base summary, the
// profiler, the accessor, the readers, the hits and the outputs; the main
// thread reads only the atomic counters and may set the stop flag.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/threads/ActionEngines.h"

class TAfsEntity;
class TAfsFiles;
class TDataStore;
class TDrilldowns;
class TGroupAccess;
class THit;
class THitStore;
class TProfiler;
class TProfilerSource;
class TSplitOutput;
class TSplitOutputs;
class TStorage;
class TSummaries;
class TSummary;
class TTalladorHit;

class TSplitAction : public TAction {
  ADV_CLASS(TSplitAction, TAction)

  TSplitAction();

  // Given by the engine before the run; borrowed.
  void SetStorage(TStorage* storage) { storage_ = storage; }
  TStorage* Storage() const { return storage_; }
  void SetSummary(TSummaries* summary) { summary_ = summary; }
  TSummaries* Summary() const { return summary_; }
  void SetAccess(TGroupAccess* access) { access_ = access; }
  void SetRegistry(const TDrilldowns* registry) { registry_ = registry; }
  void SetProfiler(TProfiler* profiler) { profiler_ = profiler; }
  // Ends with "/" once the run has begun.
  const std::string& OutputFolder() const { return folder_; }
  void SetOutputFolder(std::string_view folder) { folder_.assign(folder); }
  // The files no output may replace (the source's and the open storages'):
  // an item whose output is one of them fails the split before its output
  // is made.
  void SetKeptFiles(std::vector<std::string> files) { kept_ = std::move(files); }

  // The hit files to read, in the volume's order; owned clones.
  TAfsFiles& Files() const { return *files_; }
  TSplitOutputs& Outputs() const { return *outputs_; }
  // Hits written to outputs; hit files that failed to read (skipped).
  uint64_t HitsWritten() const { return written_.load(std::memory_order_relaxed); }
  int32_t FailedFiles() const { return failed_.load(std::memory_order_relaxed); }

  // Walks the source's volume (open) and adds every hit file.
  void CollectFiles();
  // Adds the entry's byte size (0 when it cannot be read) to the total and
  // a clone of it to Files.
  virtual void AddFile(TAfsEntity& entry);

  // Files, outputs and counters emptied.
  void Reset() override;
  // A source storage and a summary.
  bool Ready() override;
  // Worker: the folder made, the summary (and base summary) bound and
  // prepared, the read hit bound.
  void Initialise() override;
  // Worker: one hit file.
  void Execute() override;
  // Worker: the base summary freed, the summary completed, the outputs
  // completed, locked and saved; a run that failed or was stopped replaces
  // no storage (Outputs().NotWritten()).
  void Finalise() override;
  bool Active() override;
  // Bytes of the files done, plus the position in the current file.
  int64_t Position() override;
  int64_t Total() override { return total_.load(std::memory_order_relaxed); }

  // Copies one read hit into the output of its item; a hit of a kind the
  // summary does not count, or with no item, goes nowhere.
  virtual void SplitHit(TTalladorHit& hit);

 protected:
  ~TSplitAction() override;

 private:
  void ReadFile(TAfsEntity& entry);
  // The output of the item (found by its text's file name, and kept for the
  // item's next hits).
  TSplitOutput& OutputOf(TSummary& item, TSummaries& producer);
  TSummary* OwnItem(TSummary& base_item, THit& hit);
  void CopyHit(TTalladorHit& from);

  TStorage* storage_ = nullptr;
  TSummaries* summary_ = nullptr;
  TGroupAccess* access_ = nullptr;
  const TDrilldowns* registry_ = nullptr;
  TProfiler* profiler_ = nullptr;
  bool profiling_ = false;
  // The run failed (worker only).
  bool broken_ = false;
  uint32_t kinds_ = 0;
  std::string folder_;
  std::vector<std::string> kept_;
  TRef<TSummaries> base_;
  TRef<THitStore> reader_;
  TRef<TDataStore> content_reader_;
  TRef<TTalladorHit> read_hit_;
  TRef<THit> write_hit_;
  TRef<TAfsFiles> files_;
  std::vector<int64_t> sizes_;  // of Files, as collected
  TRef<TSplitOutputs> outputs_;
  std::unordered_map<const TSummary*, TSplitOutput*> item_outputs_;
  int32_t content_day_ = -1;
  std::atomic<int32_t> next_{0};
  std::atomic<int64_t> total_{0};
  std::atomic<int64_t> done_{0};
  std::atomic<int64_t> in_file_{0};
  std::atomic<uint64_t> written_{0};
  std::atomic<int32_t> failed_{0};
  std::string text_;  // reused per hit
  std::string group_;
};

class TSplitEngine : public TActionEngine {
  ADV_CLASS(TSplitEngine, TActionEngine)

  // With its one action.
  TSplitEngine();

  TAdvClass ActionClass() const override { return &TSplitAction::ClassInfo(); }
  TSplitAction& Action() const { return *static_cast<TSplitAction*>(Actions()->GetAction(0)); }

  // Borrowed; set before Initialise.
  TStorage* Storage() const { return storage_; }
  void SetStorage(TStorage* storage) { storage_ = storage; }
  TSummaries* Summary() const { return summary_; }
  void SetSummary(TSummaries* summary) { summary_ = summary; }
  TGroupAccess* Access() const { return access_; }
  void SetAccess(TGroupAccess* access) { access_ = access; }
  const std::string& OutputFolder() const { return folder_; }
  void SetOutputFolder(std::string_view folder) { folder_.assign(folder); }
  // The open storages' files, which no output may replace; the source's is
  // kept without being named here.
  void SetOpenStorageFiles(std::vector<std::string> files) { open_files_ = std::move(files); }
  // Where a base summary is made from; the model's own registry when none.
  void SetRegistry(const TDrilldowns* registry) { registry_ = registry; }
  // Lends the shared profiler for a split by "Profiles"; none: the split
  // by profiles classifies nothing the store did not already hold.
  void SetProfilerSource(TProfilerSource* source) { profiler_source_ = source; }

  // The action given the run's fields; the source opened and its hit files
  // collected; the profiler taken and begun for "Profiles"; then the
  // inherited start (a split without a summary ends at once).
  void Initialise() override;
  // Waits for the worker; the profiler ended and given back, the source
  // closed, also when the run failed.
  void Finalise() override;

 protected:
  ~TSplitEngine() override;

 private:
  void EndRun();

  TStorage* storage_ = nullptr;
  TSummaries* summary_ = nullptr;
  TGroupAccess* access_ = nullptr;
  const TDrilldowns* registry_ = nullptr;
  TProfilerSource* profiler_source_ = nullptr;
  TProfiler* profiler_ = nullptr;
  std::string folder_;
  std::vector<std::string> open_files_;
  std::unique_lock<std::mutex> use_;
  bool opened_ = false;
};

// The summary and alias a split by `summary` runs with: "Departments" runs
// by "Users" grouped through the alias "Departments"; "(no aliases)" is no
// alias.
struct TSplitCriteria {
  std::string summary;
  std::string alias;
};
TSplitCriteria SplitCriteriaFor(std::string_view summary, std::string_view alias);
