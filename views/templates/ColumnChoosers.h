#pragma once

// TfmeChooseColumns: a drop-down of the columns of a summary view, by their
// captions. A column without a caption or with "%" in it cannot be chosen,
// nor can the leading entries its owner excludes (the rank, or the rank and
// the name where a value column is needed). Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/Frames.h"

class QComboBox;

class TfmeChooseColumns : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeChooseColumns(QWidget* parent = nullptr);

  // The captions offered, by column index.
  void SetColumns(std::vector<std::string> captions) { captions_ = std::move(captions); }
  const std::vector<std::string>& Columns() const { return captions_; }
  // The chosen column: given before LoadControls (-1 keeps the drop-down's
  // position), read after SaveControls.
  int32_t ColumnIndex() const { return index_; }
  void SetColumnIndex(int32_t index) { index_ = index; }
  // The entries before this one cannot be chosen.
  void SetLeadingDisabled(int32_t count) { leading_disabled_ = count; }

  // One entry per column; the given index when it can be chosen, else the
  // previous position (at most the last entry), else the first that can.
  void LoadControls() override;
  void SaveControls() override;
  // The drop-down follows the frame's Enabled.
  void UpdateControls() override;

  // The drop-down's entry, -1 when none.
  int32_t CurrentEntry() const;
  bool EntryEnabled(int32_t entry) const;

  // The user chose another entry.
  std::function<void()> OnChange;

  QComboBox* cboColumns;

 private:
  std::vector<std::string> captions_;
  int32_t index_ = -1;
  int32_t leading_disabled_ = 0;
  bool loading_ = false;
};
