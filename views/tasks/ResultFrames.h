#pragma once

// TfmeResult: the tree of a batch task result's lines, one per row,
// indented by depth with the line's style as its picture; a running
// action's line stands out. A click on a line's picture, a double click on
// the line, Left and Right fold and unfold the line's lines. The copy
// command and the view's dropped files are the dock's. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/objects/ResetWatches.h"
#include "views/docks/SynopsisDialogs.h"

class TQelImageList;
class TSynopsis;
class TTaskResult;

class TfmeResult : public TfmeSynopsis {
  Q_OBJECT
 public:
  explicit TfmeResult(QWidget* parent = nullptr);
  ~TfmeResult() override;

  // Borrowed. The rows borrow its lines: they go (until UpdateControls)
  // when the result is cleared, as a run clears it, and the result with
  // them when it is freed.
  void SetResult(TTaskResult* result);
  TTaskResult* Result() const { return result_; }

  // The result's caption brought up to date, the visible lines listed again
  // from the root, then UpdateLayout.
  void UpdateControls() override;
  // The row count, the one column across the view, a repaint.
  void UpdateLayout() override;

  // The lines the rows show, in order.
  const std::vector<const TSynopsis*>& VisibleLines() const { return visible_; }
  // Folds or unfolds the lines under `row`; false for a row without any.
  bool ToggleRow(int32_t row);
  bool SetRowCollapsed(int32_t row, bool collapsed);

  // "Copy" of the popup and Ctrl+C.
  std::function<void()> OnCopyResults;

  QMenu* pmResults;

 private:
  void LetGoOfLines(TResetKind kind);

  TTaskResult* result_ = nullptr;
  TResetWatch result_watch_;
  std::vector<const TSynopsis*> visible_;
  std::unique_ptr<TQelImageList> ilResult_;
};
