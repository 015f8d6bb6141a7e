#pragma once

// TStorageImports: the storages dock's side of the input module's imports.
// It brackets each import as one long action of the dock, shows the inputs
// summary and the issues when the import ends, and continues an import the
// issue limit stopped as a new action inside the ending one (through
// TImportNesting). The dock gives its busy state and status line through
// THost. Main thread only.

#include <cstdint>
#include <functional>

#include "foundation/objects/AdvObjects.h"
#include "views/storages/ImportNestings.h"

class QWidget;
class TAdvHTMLHelp;
class TBrowseModule;
class TInputModule;
class TInputs;
class TStorage;
class TSynopsis;

class TStorageImports final : public TImportSteps {
 public:
  // The dock's part: its BeginAction and EndAction (one busy level each),
  // one busy level less, its status line, and whether the program is
  // closing (no dialog then).
  struct THost {
    std::function<void()> begin_action;
    std::function<void()> end_action;
    std::function<void()> leave_busy_level;
    std::function<void()> show_status;
    std::function<bool()> terminating;
  };

  TStorageImports(TInputModule& module, THost host);
  ~TStorageImports() override;

  // All borrowed. The storage is the one imports go to (the dock's current
  // storage).
  void SetStorage(TStorage* storage) { storage_ = storage; }
  void SetBrowse(TBrowseModule* browse) { browse_ = browse; }
  void SetHelp(TAdvHTMLHelp* help) { help_ = help; }
  void SetOwner(QWidget* owner) { owner_ = owner; }

  TImportNesting& Nesting() { return nesting_; }

  // The inputs summary for the synopsis (emptied afterwards); its answer,
  // 2 without showing anything while the program closes or when the
  // synopsis is empty.
  int32_t ShowInputsSummary(TSynopsis& synopsis);
  // The issues of every input in the tree below `inputs` that has any;
  // true when the dialog ended with OK (the dismissals kept).
  bool ShowIssues(const TInputs& inputs);
  // The issues of the storage's inputs; the storage is saved again after
  // OK, so that dismissed issues stay dismissed.
  bool ReviewIssues();
  // Every input with issues in the tree below `from`, one more reference
  // each, in tree order.
  static void CollectIssueInputs(const TInputs& from, TInputs& into);

  // TImportSteps.
  void BeginImportAction() override;
  void EndImportAction() override;
  void LeaveBusyLevel() override;
  void ShowImportStatus() override;
  void KeepSynopsis() override;
  void RestoreSynopsis() override;
  int32_t ShowInputsSummary() override;
  void ShowImportIssues() override;
  void RunChecks(bool ignore_limit) override;
  void ClearInputModule() override;

 private:
  TInputModule& module_;
  THost host_;
  TImportNesting nesting_;
  TStorage* storage_ = nullptr;
  TBrowseModule* browse_ = nullptr;
  TAdvHTMLHelp* help_ = nullptr;
  QWidget* owner_ = nullptr;
  TRef<TSynopsis> kept_;
  // The module holds the storage from its Reset to its Finish.
  bool module_open_ = false;
};
