#pragma once

// The nesting of import actions in the storages dock, Qt-free. Every import
// runs between BeginImport and EndImport, the end always reached (a finally
// step). Ending shows the inputs summary, whose answer may show the issues
// (and then the summary again) or continue the import: that starts a new
// import action inside the ending one, so the dock counts how deep the
// endings go and ends its busy state only with the outermost action.
// Main thread only.

#include <cstdint>
#include <exception>

#include "views/storages/InputSummaries.h"

// The dock's part in each step.
class TImportSteps {
 public:
  virtual ~TImportSteps() = default;
  // The input module aims at the current storage and becomes the active
  // module; then the dock's BeginAction (one busy level more).
  virtual void BeginImportAction() = 0;
  // The dock's EndAction (one busy level less).
  virtual void EndImportAction() = 0;
  // One busy level less without ending the action, so that the continued
  // import's BeginAction takes its place.
  virtual void LeaveBusyLevel() = 0;
  virtual void ShowImportStatus() = 0;
  // Keeps a copy of the module's synopsis; puts the copy back.
  virtual void KeepSynopsis() = 0;
  virtual void RestoreSynopsis() = 0;
  // The inputs summary's answer (TSummaryAnswer as a number).
  virtual int32_t ShowInputsSummary() = 0;
  virtual void ShowImportIssues() = 0;
  // The input module's format check, the issue limit ignored or not.
  virtual void RunChecks(bool ignore_limit) = 0;
  virtual void ClearInputModule() = 0;
};

class TImportNesting {
 public:
  explicit TImportNesting(TImportSteps& steps) : steps_(steps) {}

  int32_t EndDepth() const { return end_depth_; }

  void BeginImport() { steps_.BeginImportAction(); }
  void EndImport();
  // Leaves one busy level, then runs the check as a new import action.
  void RunCheck(bool ignore_limit);

  // BeginImport, the work, EndImport even when the work raises.
  template <class Work>
  void RunImport(Work&& work) {
    BeginImport();
    try {
      work();
    } catch (...) {
      EndAfterFailure();
      throw;
    }
    EndImport();
  }

 private:
  // An EndImport whose own failure does not hide the work's.
  void EndAfterFailure() noexcept;

  TImportSteps& steps_;
  int32_t end_depth_ = 0;
};
