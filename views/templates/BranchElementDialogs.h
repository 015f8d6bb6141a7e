#pragma once

// TdlgBranchElement ("Drilldown Properties"): the element dialog of a
// drilldown, with the overview options on "General" and the page
// "Overview" listing the summaries its overview shows, chosen among those
// allowed below the drilldown's own summary. Unticking both overview boxes
// hides the page and empties the overview's list on OK. Main thread only.

#include "views/templates/ElementDialogs.h"

class QCheckBox;
class QGroupBox;
class TfmeSelectOverviews;

class TdlgBranchElement : public TdlgElement {
  Q_OBJECT
 public:
  explicit TdlgBranchElement(QWidget* parent = nullptr);
  ~TdlgBranchElement() override;

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;

  // What the overview may list.
  TDrilldownManager& OverviewManager() const { return *overview_manager_; }

  QGroupBox* pnlOverview;
  QCheckBox* chkPrimaries;
  QCheckBox* chkOveralls;
  QWidget* tsOverview;
  TfmeSelectOverviews* fmeSelectOverviews;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  TRef<TDrilldownManager> overview_manager_;
};
