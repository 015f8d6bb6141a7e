#pragma once

// TConversionUpgrade: what the upgrades that write a new storage share on
// their worker: the failed flag with its error text, the counters the owner
// reads for progress, and the new storage itself.
//
// A conversion fails, and says why in its error text, when anything it does
// raises: preparing, any step, or completing the storage. Its steps are
// the Do* operations; the wrappers here catch. A failure or a stop ends
// the steps; EndConversion then keeps or drops the target (KeepsPartial).
// The target is always a new file: one that exists is never replaced.

#include <atomic>
#include <cstdint>
#include <string>

#include "app/modules/UpgradeActions.h"

class THitStore;
class TStorage;
class TTalladorHit;

class TConversionUpgrade : public TUpgradeAction {
  ADV_CLASS(TConversionUpgrade, TUpgradeAction)

  // Set once a conversion has failed; the error text is then its Message.
  bool ConversionFailed() const { return failed_.load(); }
  // The file name of the source without folder and extension.
  std::string SourceTitle() const;

  int64_t Position() override { return position_.load(); }
  int64_t Total() override { return total_.load(); }

  // Counters and failure cleared, then DoBegin; a failure ends it.
  void BeginConversion() final;
  // Not failed, and DoActive.
  bool ConversionActive() final;
  // DoStep; a failure ends the steps.
  void ConvertStep() final;
  // DoEnd with whether the target is to be completed: not after a failure
  // or a stop. Then the outcome: succeeded, the error text, or "The upgrade
  // of <b>%s</b> was cancelled." after a stop.
  void EndConversion() final;

  // Records a failure: the flag, and the error text made of FailurePattern
  // (its first "%s" the source's title, the second the reason, both
  // HTML-escaped). A later failure keeps the first text.
  void Fail(const std::string& reason);
  // Fail with the message of the exception being handled.
  void FailWithCurrent();

 protected:
  // "%s" twice: the source's title, the reason.
  virtual std::string FailurePattern() const {
    return "The storage <b>%s</b> could not be upgraded. <i>%s</i>.";
  }
  virtual void DoBegin() {}
  virtual bool DoActive() { return false; }
  virtual void DoStep() {}
  // `complete`: save the new storage; otherwise close it, keeping or
  // dropping the target as the conversion's rules say.
  virtual void DoEnd(bool complete) { (void)complete; }

  void SetPosition(int64_t position) { position_.store(position, std::memory_order_relaxed); }
  void AddPosition(int64_t step) { position_.fetch_add(step, std::memory_order_relaxed); }
  void SetTotal(int64_t total) { total_.store(total, std::memory_order_relaxed); }
  // The outcome of another conversion this one ran (a delegate).
  void TakeOutcome(const TConversionUpgrade& other);

 private:
  std::atomic<bool> failed_{false};
  std::atomic<int64_t> position_{0};
  std::atomic<int64_t> total_{0};
};

// The new storage a conversion writes: made empty at the target, updated
// through one hit store and one reused hit, then completed or dropped.
class TUpgradeTarget {
 public:
  TUpgradeTarget();
  ~TUpgradeTarget();
  TUpgradeTarget(const TUpgradeTarget&) = delete;
  TUpgradeTarget& operator=(const TUpgradeTarget&) = delete;

  // A new storage at `path` with the product in its header and a volume of
  // `volume_class` (none: the default), open and empty. A file at the path
  // raises "The file <path> already exists.": nothing is replaced.
  void Create(const std::string& path, const std::string& product, TAdvClass volume_class);
  // Begins the storage's update and opens its hit store for writing.
  void BeginWriting();
  bool Created() const { return storage_ != nullptr; }
  TStorage& Storage() const { return *storage_; }
  // The reused hit, cleared.
  TTalladorHit& Hit() const { return *hit_; }
  // Writes the reused hit into the store of its day.
  void WriteHit();
  // Closes the hit store, ends the update, recounts the periods, saves and
  // closes the storage. Raises what fails; the storage is closed anyway.
  void Complete();
  // Complete; when that fails the file is deleted (it is this run's) and
  // the failure goes on.
  void CompleteOrRemove();
  // Closes everything without saving; with `remove`, deletes the file.
  // Never raises.
  void Drop(bool remove);

 private:
  void EndWriting();

  TRef<TStorage> storage_;
  TRef<THitStore> store_;
  TRef<TTalladorHit> hit_;
  bool updating_ = false;
};
