#pragma once

// TdlgDisplayElement ("Detail Properties"): the element dialog of a detail,
// with the display boxes on "General", the page "Table" ticking the columns
// shown and the page "Chart" (style, items, 3D, the column charted). The
// column ticks start from every captioned column when the summary or its
// alias changes, and keep the user's choices otherwise. Main thread only.

#include <memory>

#include "views/templates/ElementDialogs.h"
#include "views/templates/ElementRules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class TQelImageList;
class TQelView;

class TdlgDisplayElement : public TdlgElement {
  Q_OBJECT
 public:
  explicit TdlgDisplayElement(QWidget* parent = nullptr);
  ~TdlgDisplayElement() override;

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  void PrepareReport() override;

  // The rows of the column list.
  void UpdateColumns();
  const TColumnTicks& Ticks() const { return ticks_; }

  QGroupBox* pnlDisplay;
  QCheckBox* chkTable;
  QCheckBox* chkChart;
  QWidget* tsTable;
  TQelView* vewTable;
  QWidget* tsChart;
  QComboBox* cboStyles;
  QComboBox* cboKeep;
  QCheckBox* chkView3D;
  QLabel* lblVersus;
  TfmeChooseColumns* fmeVersus;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  void BuildTablePage();
  void BuildChartPage();

  TColumnTicks ticks_;
  std::unique_ptr<TQelImageList> states_;
};
