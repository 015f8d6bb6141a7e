#pragma once

// The criterion frame of the filtered wizards' "Criteria" pages: the values
// of one criterion with their ticks, the alias choice, "Display Known" (the
// values of the analysis on show and the fixed values of the summary kind)
// and the include or exclude style. It edits its own copy of the criterion;
// the wizard takes it back after SaveControls. Main thread only.

#include <string_view>

#include "controls/Frames.h"
#include "views/filters/CriterionEditors.h"

class TCriterionPanel;

class TfmeCriterion : public TfmeTallador {
  Q_OBJECT
  // Declared before the panel that shows it.
  TCriterionEditor editor_;

 public:
  explicit TfmeCriterion(QWidget* parent = nullptr);
  ~TfmeCriterion() override;

  // Frees the previous copy and takes a clone of `criterion`.
  void SetCriterion(const TCriterion* criterion) { editor_.SetCriterion(criterion); }
  // The frame's copy; none before SetCriterion.
  TCriterion* Criterion() const { return editor_.Criterion(); }
  // Borrowed; set by the owner.
  void SetCatalogue(TCatalogue* catalogue) { editor_.SetCatalogue(catalogue); }
  void SetDrilldowns(const TDrilldowns* drilldowns) { editor_.SetDrilldowns(drilldowns); }
  // Where "Display Known" finds the analysis on show; the application's
  // report module unless set.
  void SetAnalysis(TAnalysisSource source) { editor_.SetAnalysis(std::move(source)); }
  bool AnySelected() const { return editor_.AnySelected(); }
  TCriterionEditor& Editor() { return editor_; }

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  void UpdateLayout() override;

  void FillValues(const TAdvStrings& values, bool select) { editor_.FillValues(values, select); }
  void FillFromAlias(const TAliases& list, bool select) { editor_.FillFromAlias(list, select); }
  void ResetAliases() { editor_.ResetAliases(); }
  void AddValue();
  void DeleteValue();
  void EditValue();
  // "Display Known": with the wait cursor; warns when there was nothing to
  // read known values from.
  void btnDisplayPreviousClick();

  TCriterionPanel* panel;

 protected:
  void Initialise() override;
};
