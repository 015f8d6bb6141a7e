#pragma once

// TfmeSelectParams: how one parameter of a report chooses its items (all,
// the names chosen on another page, a number ranked by a column, or all
// with more than a value of a column) and the order of its rows; used by
// the report wizard's review of each element. Main thread only.

#include <string>
#include <vector>

#include "controls/Frames.h"
#include "views/templates/SelectionChoices.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class TMetrics;
class TReportParam;
class TfmeChooseColumns;

class TfmeSelectParams : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeSelectParams(QWidget* parent = nullptr);

  // Borrowed; set before LoadControls.
  void SetParam(TReportParam* param) { param_ = param; }
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }
  void SetColumns(const std::vector<std::string>& captions);
  void SetNoun(const std::string& noun);

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;

  TParamChoice Choice() const;

  QLabel* lblParamLevelNum;
  QLabel* lblElementType;
  QLabel* lblParamLevel;
  QRadioButton* rbAll;
  QRadioButton* rbNames;
  QRadioButton* rbKeep;
  QRadioButton* rbTop;
  QRadioButton* rbBottom;
  QLineEdit* edtKeep;
  QLabel* lblKeepBy;
  TfmeChooseColumns* fmeKeepBy;
  QRadioButton* rbHaving;
  QLineEdit* edtHaving;
  QLabel* lblHavingBy;
  TfmeChooseColumns* fmeHavingBy;
  QLabel* lblRankBy;
  TfmeChooseColumns* fmeRankBy;
  QRadioButton* rbAscending;
  QRadioButton* rbDescending;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  TReportParam* param_ = nullptr;
  const TMetrics* metrics_ = nullptr;
  TParamChoice loaded_;
};
