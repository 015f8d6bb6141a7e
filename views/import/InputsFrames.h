#pragma once

// TfmeInputs: the tree of a storage's or an import's inputs as a list view
// (names, sizes, dates, hits, import progress), flattened into rows with
// each container's entries below it. It edits inputs through their property
// dialogs, deletes, updates, expands and collapses them. The rows follow the
// tree only through UpdateControls, which the owner runs after changes.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"

class TBrowseModule;
class TInput;
class TInputModule;
class TInputs;
class TLoaderEngine;
class TMetrics;
class TQelColumn;
class TQelImageList;
class TQelItem;
class TQelView;
class TAdvHTMLHelp;

class TfmeInputs : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeInputs(QWidget* parent = nullptr);
  ~TfmeInputs() override;

  // The tree shown (borrowed; none empties the view).
  TInputs* Inputs() const { return inputs_; }
  void SetInputs(TInputs* inputs) { inputs_ = inputs; }
  // Borrowed helpers: the metrics' units, the engines and modules the
  // property dialogs get, and the input module whose factory names them.
  void SetMetrics(TMetrics* metrics) { metrics_ = metrics; }
  void SetLoaderEngine(TLoaderEngine* engine) { loader_engine_ = engine; }
  TLoaderEngine* LoaderEngine() const { return loader_engine_; }
  void SetBrowseModule(TBrowseModule* module) { browse_module_ = module; }
  void SetHelpObject(TAdvHTMLHelp* help) { help_ = help; }
  void SetInputModule(TInputModule* module) { input_module_ = module; }
  // Sizes read as bytes read " / " total size.
  bool ShowUsed() const { return show_used_; }
  void SetShowUsed(bool show) { show_used_ = show; }

  // Rebuilds the rows and the column texts from the tree.
  void UpdateControls() override;

  int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
  // The input of a row; none for a row out of range.
  TInput* GetInputAt(int32_t row) const;
  TInput* GetFocusedInput() const;
  // Removes every input; false when there were none.
  bool ClearAll();
  // Asks, then removes the selected inputs; answers the first answer.
  bool Delete();
  // The property dialog of the input (the focused one when none); false
  // when its class has no dialog or the dialog was cancelled.
  bool EditInput(TInput* input = nullptr);
  // The focused container and all inside it; false when it is no container
  // with entries.
  bool ExpandFocused();
  bool CollapseFocused();
  // Every selected input searches or checks its source again; false
  // without a selection.
  bool UpdateSelected();

  // While an import's worker owns the inputs: the rows keep what they
  // showed when the run began, and the first column's footer shows the
  // run's progress. EndRun rebuilds the rows from the tree.
  void BeginRun();
  void ShowRunProgress(const std::string& caption);
  void EndRun();
  bool Running() const { return running_; }

  void vewInputsData(TQelView* sender, int32_t row, TQelItem& item);
  void vewInputsColumnClick(TQelView* sender, TQelColumn* column);
  void vewInputsStateClick(TQelView* sender, int32_t row);

  TQelView* vewInputs;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  bool SetFocusedCollapsed(bool collapsed);
  std::vector<int32_t> SelectedRows() const;

  TInputs* inputs_ = nullptr;
  std::vector<TRef<TInput>> rows_;
  TMetrics* metrics_ = nullptr;
  TLoaderEngine* loader_engine_ = nullptr;
  TBrowseModule* browse_module_ = nullptr;
  TAdvHTMLHelp* help_ = nullptr;
  TInputModule* input_module_ = nullptr;
  bool show_used_ = false;
  // The rows as they were when the run began.
  struct TRunRow {
    std::vector<std::string> texts;
    int32_t image = -1;
    int32_t state = 0;
    int32_t indent = 0;
    uint32_t font = 0;
    uint32_t background = 0;
  };
  std::vector<TRunRow> run_rows_;
  bool running_ = false;
  std::unique_ptr<TQelImageList> images_;
  std::unique_ptr<TQelImageList> states_;
};
