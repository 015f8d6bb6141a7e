#pragma once

// TfmeSelection: how an element chooses its items: all of them, a number
// ranked by a column (top or bottom), the names given (or masks), or all
// with more than a value of a column. The threshold is shown and read in the
// unit of its column (ThresholdValues.h). Main thread only.

#include <string>
#include <vector>

#include "controls/Frames.h"
#include "views/templates/SelectionChoices.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TMetrics;
class TSelection;
class TfmeChooseColumns;

class TfmeSelection : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeSelection(QWidget* parent = nullptr);

  // Borrowed; set before LoadControls, and they must outlive the frame's
  // use of them.
  void SetSelection(TSelection* selection) { selection_ = selection; }
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }
  // The captions of the summary view's columns.
  void SetColumns(const std::vector<std::string>& captions);
  // The captions' noun, "item" at first.
  void SetNoun(const std::string& noun);

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  // New columns (the summary changed): the drop-downs keep their places
  // where they can.
  void ReloadColumns(const std::vector<std::string>& captions);

  // The names edited in the "Names Editor"; false when cancelled.
  bool EditNames();
  // The choice the controls hold.
  TSelectionChoice Choice() const;

  QRadioButton* rbAll;
  QRadioButton* rbKeep;
  QRadioButton* rbTop;
  QRadioButton* rbBottom;
  QLineEdit* edtKeep;
  QLabel* lblColumns;
  TfmeChooseColumns* fmeColumns;
  QRadioButton* rbNames;
  QLineEdit* edtNames;
  QPushButton* btnNames;
  QCheckBox* chkWildcards;
  QRadioButton* rbHaving;
  QLineEdit* edtHaving;
  QLabel* lblHaving;
  TfmeChooseColumns* fmeHaving;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  void fmeColumnsChange();
  void ShowNames();
  // edtHaving shows the threshold in the unit of `column`.
  void ShowHaving(int32_t column, double value);

  TSelection* selection_ = nullptr;
  const TMetrics* metrics_ = nullptr;
  std::vector<std::string> names_;
  // The column whose unit edtHaving shows.
  int32_t having_unit_ = -1;
};
