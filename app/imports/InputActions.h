#pragma once

// The import engine's base: TInputAction reads inputs through the storage's
// loader on its worker thread, testing each hit with the engine's filters;
// TInputEngine gives its actions the loader, the filters, the issue limit and
// the lists of inputs that got new issues and that could not be read.
// TInputAction stores nothing
// (AddHit answers 0): TCheckAction (CheckActions.h) stores the hits.
//
// Threads: the engine is set up, started, polled and read on the main thread
// only, its results after the run. Each action owns its hit; the loader, the
// filters and the inputs belong to the one running action while the engine
// runs (the program runs one). The new-issues and unreadable lists are shared
// by the actions under the engine's lock; the limit flag and the totals are atomic.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "foundation/threads/ActionEngines.h"
#include "model/loaders/ImportProtocol.h"

class TCatalogue;
class TFilters;
class TInput;
class TInputs;
class TLoader;
class TStorage;
class TTalladorHit;

// What the engine shares with its actions for a run; owned by the engine.
struct TImportShared {
  // Guards both lists.
  std::mutex lists_lock;
  TInputs* new_issues = nullptr;
  // The inputs whose file or input failed while they were read.
  TInputs* unreadable = nullptr;
  // Set each time an action tests the issue limit: whether it was reached.
  std::atomic<bool> limit_reached{false};
};

class TInputAction : public TAction, protected TImportSink {
  ADV_CLASS(TInputAction, TAction)

  TInputAction();

  // Given by the engine before each run.
  void SetLoader(TLoader* loader) { loader_ = loader; }
  void SetIssueLimit(int32_t limit) { issue_limit_ = limit; }
  void SetIgnoreLimit(bool ignore) { ignore_limit_ = ignore; }
  void SetFilters(TFilters* filters) { filters_ = filters; }
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  void SetAnonymiseUsers(bool anonymise) { anonymise_users_ = anonymise; }
  void SetShared(TImportShared* shared) { shared_ = shared; }
  // Hits added in the current run.
  uint64_t GetTotal() const { return total_.load(std::memory_order_relaxed); }
  void ClearTotal() { total_ = 0; }
  // Before the worker starts (main thread).
  void ClearStop() { stop_ = false; }

  // Reads one input to its end, its issue limit or a stop (worker thread).
  // Never raises: what ends the input becomes one of its issues, except a
  // file-system failure outside the reading, which is dropped. An input
  // whose file or input failed goes to the unreadable list, whether its
  // issue is new or not.
  virtual void ReadInput(TInput& input);

  // The stop flag the reading loop watches, then the inherited stop.
  void Stop() override;

 protected:
  ~TInputAction() override;

  // The filters' verdict on a hit the format gave; an accepted hit is
  // anonymised when asked.
  bool Accepts(THit& hit) override;
  // Stores an accepted hit; answers the hits stored: none here.
  int32_t AddHit(THit& /*hit*/) override { return 0; }

  TTalladorHit& Hit() const { return *hit_; }
  // Called for every record the format turned into a hit; a place for
  // progress counters, read by the main thread.
  virtual void Counted() {}

 private:
  // The filters begun for one input: criteria given the catalogue, members
  // prepared and put in their testing order.
  void BeginFilters();

  TRef<TTalladorHit> hit_;
  TLoader* loader_ = nullptr;
  TFilters* filters_ = nullptr;
  TCatalogue* catalogue_ = nullptr;
  TImportShared* shared_ = nullptr;
  int32_t issue_limit_ = 5;
  bool ignore_limit_ = false;
  bool anonymise_users_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> total_{0};
};

class TInputEngine : public TActionEngine {
  ADV_CLASS(TInputEngine, TActionEngine)

  TInputEngine();

  TAdvClass ActionClass() const override { return &TInputAction::ClassInfo(); }
  TInputAction* GetInputAction(int32_t index) const {
    return static_cast<TInputAction*>(Actions()->GetAction(index));
  }

  // The inputs to read, in order; each entry one more reference to an input
  // of the storage.
  TInputs& Inputs() const { return *inputs_; }
  // Inputs that got new issues in the last run.
  TInputs& NewIssues() const { return *new_issues_; }
  // Inputs that could not be opened or read to their end in the last run
  // (a failure of their file or of the input itself, as the File issue that
  // the input holds tells); one may be among NewIssues or not.
  TInputs& Unreadable() const { return *unreadable_; }
  // The filters of a run, filled by the input module.
  TFilters& Filters() const { return *filters_; }

  TLoader* Loader() const { return loader_; }
  void SetLoader(TLoader* loader) { loader_ = loader; }
  int32_t IssueLimit() const { return issue_limit_; }
  void SetIssueLimit(int32_t limit) { issue_limit_ = limit; }
  TStorage* Storage() const { return storage_; }
  void SetStorage(TStorage* storage) { storage_ = storage; }
  // The workspace's alias catalogue, which the criteria match through.
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  void SetAnonymiseUsers(bool anonymise) { anonymise_users_ = anonymise; }
  // Whether the last test of the issue limit found it reached.
  bool LimitReached() const { return shared_.limit_reached.load(); }

  virtual uint64_t GetTotal() const;
  virtual int32_t GetInputCount() const;
  virtual bool AllRead() const { return true; }

  // Each action's reset, then the input lists emptied.
  void Reset() override;
  // At least one action and a loader.
  bool Ready() override;
  // Gives each action the loader, the limit, the filters and the shared
  // lists, total 0; then starts the workers.
  void Initialise() override;

 protected:
  ~TInputEngine() override;

 private:
  TRef<TInputs> inputs_;
  TRef<TInputs> new_issues_;
  TRef<TInputs> unreadable_;
  TRef<TFilters> filters_;
  TImportShared shared_;
  TLoader* loader_ = nullptr;
  TStorage* storage_ = nullptr;
  TCatalogue* catalogue_ = nullptr;
  int32_t issue_limit_ = 5;
  bool anonymise_users_ = false;
};
