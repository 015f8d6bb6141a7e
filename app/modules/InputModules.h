#pragma once

// TInputModule: the workspace module that imports log data into one storage.
// The caller sets the target storage and calls Reset (the storage opened),
// one import operation, and Finish (the storage saved and closed); the
// problem inputs and the synopsis are read afterwards. The module expands
// containers into their members (files first, then sub-containers, each by
// name ignoring case), runs its check engine on a worker while this thread
// polls it, rebuilds the storage's periods and reports what went wrong.
// Failures end as lines of its synopsis, "Input Summary"; no operation
// raises.
//
// Texts that name an input show its display location, never a password.
//
// Threads: main thread. The storage and the problem inputs are touched here
// only while the engine is not running. The module holds the storage's Use
// from Reset (before it opens the storage) to Finish (after it closes it), as
// the report engines do: another user of the storage waits for the import.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "reports/tasks/Modules.h"

class TCatalogue;
class TCheckEngine;
class TPageEngine;
class TInput;
class TInputFactory;
class TInputs;
class TInputTask;
class TStorage;
class TStorages;

class TInputModule : public TModule {
  ADV_CLASS(TInputModule, TModule)

  TInputModule();

  // The target storage; borrowed, set before Reset.
  TStorage* Storage() const { return storage_; }
  void SetStorage(TStorage* storage) { storage_ = storage; }
  // Owned.
  TCheckEngine& Engine() const { return *engine_; }
  // Owned; bound to the same storage. Run through Run, RunInput or
  // RunInputs, it stores page views in place of hits.
  TPageEngine& PageEngine() const { return *page_engine_; }
  // Inputs that could not be verified or got new issues; kept until Clear.
  TInputs& Problems() const { return *problems_; }
  // Owned; the input classes with their captions and dialogs.
  TInputFactory& InputFactory() const { return *input_factory_; }

  // Given by the application: the setting "Limit", the import task whose
  // filters decide what is imported, the open storages (for display names),
  // the alias catalogue (none: the application's, from the model context,
  // at each run), "AnonymiseUsers" and "ProfileOnImport".
  int32_t IssueLimit() const { return issue_limit_; }
  void SetIssueLimit(int32_t limit) { issue_limit_ = limit; }
  void SetInputTask(TInputTask* task) { input_task_ = task; }
  void SetStorages(TStorages* storages) { storages_ = storages; }
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  void SetAnonymiseUsers(bool anonymise);
  void SetProfileOnImport(bool profile);
  // Whether the last run's last test of the issue limit found it reached.
  bool IssueLimitReached() const;

  // Runs the engine as it stands and reports. An input that could not be
  // opened or read (a missing file, an unreachable folder) gets a failure
  // line naming it, and the run counts as failed: the other inputs are
  // imported all the same.
  virtual bool Run(TCheckEngine& engine);
  virtual bool RunInput(TCheckEngine& engine, TInput& input);
  virtual bool RunInputs(TCheckEngine& engine, const TInputs& inputs);
  virtual void AddInputs(TCheckEngine& engine, const TInputs& inputs);
  // Verifies the input as it is now (trusting no earlier check) and adds
  // it, or its members, to the engine's inputs; what does not verify
  // becomes a problem input and is named by the next Run.
  virtual void AddInput(TCheckEngine& engine, TInput& input);
  virtual void MergeInputs(const TInputs& inputs);
  virtual bool ImportNew();
  virtual bool ImportNewFrom(TInput& input);
  virtual bool ImportNewFiles(const TInputs& inputs);
  virtual bool Reload();
  virtual bool ReloadFrom(TInput& input);
  virtual bool RunChecks(bool ignore_limit);
  virtual uint64_t GetTotal() const;
  // The import task's filters built into the engine's and copied into the
  // storage's; the storage set and open (between Reset and Finish).
  void PrepareFilters();

  void Clear() override;
  void Reset() override;
  void Finish() override;
  bool CanRun() override;
  bool Ready() override { return storage_ != nullptr; }
  void Stop() override;
  double Progress() override;

 protected:
  ~TInputModule() override;

 private:
  // The storage's display name, HTML-escaped.
  std::string ShownStorage() const;
  // AddInput's check of an input and, through a container, of its members.
  void CheckInput(TCheckEngine& engine, TInput& input);
  void AddProblem(TInput& input);
  // A problem input that could not be opened, kept for the next Run's lines.
  void AddUnopened(TInput& input);
  // A failure line for each input not opened, and for each input the engine
  // could not read (whether its issue is new or not); their number.
  int32_t ReportUnreadable(const std::vector<TRef<TInput>>& unopened, const TInputs& unreadable);

  TRef<TCheckEngine> engine_;
  TRef<TPageEngine> page_engine_;
  TRef<TInputs> problems_;
  std::vector<TRef<TInput>> unopened_;
  TRef<TInputFactory> input_factory_;
  TStorage* storage_ = nullptr;
  TInputTask* input_task_ = nullptr;
  TStorages* storages_ = nullptr;
  TCatalogue* catalogue_ = nullptr;
  int32_t issue_limit_ = 5;
  bool ready_ = false;
  bool opened_ = false;
  // The target storage's Use, held from Reset to Finish.
  std::unique_lock<std::mutex> use_;
};
