#pragma once

// The import proper: TCheckAction reads its inputs one after another and
// stores every accepted hit into the storage (captured content, the profile
// when profiling on import, the hit in its day's store); TCheckEngine hands
// the inputs of an import to its action and refuses a locked storage.
//
// The stores stay open, and the storage in update mode, from the action's
// Initialise to its Finalise, on its worker. The hit store deflates its
// blocks on a thread of its own while the worker reads on (DeflateOnWorker,
// on by default): the same stored bytes, the deflate off the reading path.
// It interns each hit's growing texts in stages over the next two hits
// (TStore::SetInternInStages): the same bytes again, without waiting for
// memory on each look-up; the store is closed before the update ends. The
// profiler is begun and ended on the main thread (the catalogue and profiles
// it opens are the main thread's), around the workers' run.
//
// Threads: as InputActions.h. Position and Total are read by the main thread
// while the worker runs: they are kept in atomics.

#include <atomic>
#include <cstdint>
#include <string>

#include "app/imports/InputActions.h"

class TDataStore;
class THitStore;
class TInputProfiler;

class TCheckAction : public TInputAction {
  ADV_CLASS(TCheckAction, TInputAction)

  TCheckAction();

  // The inputs this action reads, in order.
  TInputs& Inputs() const { return *inputs_; }
  TStorage* Storage() const { return storage_; }
  void SetStorage(TStorage* storage) { storage_ = storage; }
  void SetProfileOnImport(bool profile) { profile_on_import_ = profile; }
  bool ProfileOnImport() const { return profile_on_import_; }
  // The hit store's blocks deflated on a thread of their own (TCompressed).
  void SetDeflateOnWorker(bool on_worker) { deflate_on_worker_ = on_worker; }
  bool DeflateOnWorker() const { return deflate_on_worker_; }
  TInputProfiler& Profiler() const { return *profiler_; }

  // Inputs taken so far in this run.
  virtual int32_t GetCount() const { return next_.load(std::memory_order_relaxed); }
  // Appends the input (one more reference); its read position counts as done.
  virtual void AddInput(TInput* input);

  // The inherited reset; no inputs, nothing done.
  void Reset() override;
  // A storage and at least one input.
  bool Ready() override;
  // Worker: the storage's update begun, both stores bound and open.
  void Initialise() override;
  // Worker: reads the next input.
  void Execute() override;
  bool Active() override;
  // Worker: both stores closed, the storage's update ended.
  void Finalise() override;
  // Bytes of the inputs read since they were given to the action, and the
  // bytes they held then.
  int64_t Position() override { return done_.load(std::memory_order_relaxed); }
  int64_t Total() override { return total_bytes_.load(std::memory_order_relaxed); }

 protected:
  ~TCheckAction() override;

  // Stores the hit: content, profile, hit store; answers 1.
  int32_t AddHit(THit& hit) override;
  void Counted() override;

  THitStore& HitStore() const { return *hit_store_; }
  TDataStore& ContentStore() const { return *content_store_; }

 private:
  // The progress counters from the inputs' read positions (worker).
  void UpdateDone();

  TRef<TInputs> inputs_;
  TRef<THitStore> hit_store_;
  TRef<TDataStore> content_store_;
  TRef<TInputProfiler> profiler_;
  TStorage* storage_ = nullptr;
  TInput* current_ = nullptr;
  std::atomic<int32_t> next_{0};
  int64_t position_at_start_ = 0;
  std::atomic<int64_t> done_{0};
  std::atomic<int64_t> total_bytes_{0};
  uint32_t counted_ = 0;
  bool profile_on_import_ = false;
  bool deflate_on_worker_ = true;
  bool update_begun_ = false;
  std::string category_;  // reused by the profile look-up
};

class TCheckEngine : public TInputEngine {
  ADV_CLASS(TCheckEngine, TInputEngine)

  TAdvClass ActionClass() const override { return &TCheckAction::ClassInfo(); }
  TCheckAction* GetCheckAction(int32_t index) const {
    return static_cast<TCheckAction*>(Actions()->GetAction(index));
  }

  bool IgnoreLimit() const { return ignore_limit_; }
  void SetIgnoreLimit(bool ignore) { ignore_limit_ = ignore; }
  // The setting "ProfileOnImport".
  void SetProfileOnImport(bool profile) { profile_on_import_ = profile; }
  // Handed to every action (TCheckAction::SetDeflateOnWorker); on by default.
  void SetDeflateOnWorker(bool on_worker) { deflate_on_worker_ = on_worker; }
  bool DeflateOnWorker() const { return deflate_on_worker_; }

  // The actions' counts of inputs taken.
  virtual int32_t GetInputsRead() const;
  // Every input of the list was read up to its size: its read position, where
  // the next import resumes, reached its end. Hits the filters passed over
  // or lines that gave no hit still count as read.
  bool AllRead() const override;

  // A locked storage raises "Cannot import hits into a locked storage."
  // (method "Open"). Each action reset and given the storage; the inputs
  // handed out in turn; the profilers begun; then the inherited start.
  void Initialise() override;
  // Waits for the workers, then ends the profilers.
  void Finalise() override;

 private:
  void EndProfilers();

  bool ignore_limit_ = false;
  bool profile_on_import_ = false;
  bool deflate_on_worker_ = true;
  bool profiling_ = false;
};
