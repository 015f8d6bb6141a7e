#pragma once

// "Filter Properties": one criterion edited in a dialog, from the criteria
// list. The same controls as the criterion frame without "Display Known":
// the values offered are the criterion's own, its alias list's names or its
// offered values. It works on its own copy; the owner reads Criterion()
// after OK. Main thread only.

#include "controls/Dialogs.h"
#include "views/filters/CriterionEditors.h"

class TCriterionPanel;

class TdlgCriterion : public TdlgTallador {
  Q_OBJECT
  // Declared before the panel that shows it.
  TCriterionEditor editor_;

 public:
  explicit TdlgCriterion(QWidget* parent = nullptr);
  ~TdlgCriterion() override;

  // Takes a clone of `criterion`.
  void SetCriterion(const TCriterion* criterion) { editor_.SetCriterion(criterion); }
  // The dialog's copy, owned.
  TCriterion* Criterion() const { return editor_.Criterion(); }
  // Borrowed; set by the owner.
  void SetCatalogue(TCatalogue* catalogue) { editor_.SetCatalogue(catalogue); }
  void SetDrilldowns(const TDrilldowns* drilldowns) { editor_.SetDrilldowns(drilldowns); }
  TCriterionEditor& Editor() { return editor_; }

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  void UpdateLayout();

  void AddValues(const TAdvStrings& values, bool select) { editor_.FillValues(values, select); }
  void AddAliasValues(const TAliases& list, bool select) { editor_.AddListNames(list, select); }
  void Refill() { editor_.Refill(); }
  void AddValue();
  void DeleteValue();
  void EditValue();

  TCriterionPanel* panel;

 protected:
  void showEvent(QShowEvent* event) override;
};
