#pragma once

// TfmeSelectPeriods: the period list with check states, editing a dates
// filter: a group's box is ticked when every day of it is chosen, greyed
// when some are. "Views" steps through days, weeks, months, quarters and
// years (its menu picks one); "All", "Issues", "Clear" and "Invert" change
// the choice in one go. The chosen days stay the same whatever the view.
// Main thread only.

#include <functional>
#include <memory>

#include "views/filters/FramePeriods.h"

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class QToolButton;

class TfmeSelectPeriods : public TfmePeriods {
  Q_OBJECT
 public:
  explicit TfmeSelectPeriods(QWidget* parent = nullptr);
  ~TfmeSelectPeriods() override;

  // The frame's own dates filter; the owner assigns from and to it.
  TDatesFilter& Filter() const { return selection_.Filter(); }
  const TPeriodSelection& Selection() const { return selection_; }

  // The inherited load, then the known days and the filter's view; the
  // chosen days are cut to the known ones.
  void LoadPeriods() override;
  // The inherited update; "Issues" shown only with issue groups; the view's
  // menu item ticked; OnChange; the host page refreshed.
  void UpdateControls() override;

  virtual void Toggle(int32_t row);
  virtual void SelectAll();
  virtual void ClearSelection();
  virtual void Invert();
  virtual void SelectIssues();
  // Days picked by date (TPeriodSelection::AddDays and RemoveChosenDays),
  // then a refresh.
  void AddDays(int32_t first, int32_t last);
  void RemoveChosenDays();
  virtual bool HasSelection() const { return selection_.HasSelection(); }
  virtual std::string GetDescription() const { return selection_.GetDescription(); }

  // After every refresh.
  std::function<void(TfmeSelectPeriods* sender)> OnChange;

  QToolBar* tbPeriods;
  QToolButton* btnViews;
  QMenu* pmViews;
  QAction* mnuViews[kPeriodViewCount];
  QAction* btnSelectAll;
  QAction* btnSelectInvalid;
  QAction* btnClearSelection;
  QAction* btnInvertSelection;

 protected:
  void Initialise() override;
  void vewPeriodsData(int32_t row, TQelItem& item) override;

  void vewPeriodsStateClick(int32_t row);
  void vewPeriodsDblClick();
  void mnuViewClick();
  void mnuViewPeriodClick(QAction* item);
  void pmViewsPopup();
  void mnuSelectAll();
  void btnSelectInvalidClick();
  void mnuClearSelectionClick();
  void mnuInvertSelectionLink();

 private:
  TPeriodSelection selection_;
  std::unique_ptr<TQelImageList> states_;
  QActionGroup* view_group_;
  QAction* issues_action_ = nullptr;  // the tool bar's slot of "Issues"
};
