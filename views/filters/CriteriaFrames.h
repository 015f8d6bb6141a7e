#pragma once

// The criteria list of the filtered wizards' "Custom Filters" page: one row
// per criterion with its tick, name, description and drilldown image; a tick
// taken off forgets the criterion's values. "Edit" opens "Filter
// Properties" on the focused criterion; a double click ticks the criterion
// on and edits it when it has no values yet, or ticks it off. Main thread
// only.

#include <functional>
#include <memory>
#include <string>

#include "controls/Frames.h"
#include "views/filters/CriteriaEditors.h"

class QAction;
class QMenu;
class QToolButton;
class TQelImageList;
class TQelView;

class TfmeCriteria : public TfmeTallador {
  Q_OBJECT
  TCriteriaEditor editor_;

 public:
  explicit TfmeCriteria(QWidget* parent = nullptr);
  ~TfmeCriteria() override;

  // Owned: the wizard assigns it from and to the task.
  TCriteria& Criteria() const { return editor_.Criteria(); }
  void SetCatalogue(TCatalogue* catalogue) { editor_.SetCatalogue(catalogue); }
  void SetDrilldowns(const TDrilldowns* drilldowns) { editor_.SetDrilldowns(drilldowns); }
  // The drilldown images of the rows; borrowed, none: no images.
  void SetImages(TQelImageList* images);
  TCriteriaEditor& Editor() { return editor_; }

  void UpdateControls() override;
  void UpdateLayout() override;

  void EditCriterion(int32_t index);
  void ToggleWithEdit(int32_t index);
  void ClearAll();
  void EnableAll();
  void InvertAll();
  std::string GetDescription() const { return editor_.GetDescription(); }
  bool AnyEnabled() const { return editor_.AnyEnabled(); }

  // After every refresh: the page holding the frame refreshes.
  std::function<void()> OnChanged;

  TQelView* vewCriteria;
  QWidget* tbSelects;
  QToolButton* bttnAll;
  QToolButton* btnClear;
  QToolButton* btnInvert;
  QToolButton* btnEdit;
  QMenu* pmCriteria;
  QAction* mnuEdit;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The "Filter Properties" dialog on a copy; true after OK.
  bool RunCriterionDialog(TCriterion& copy);
  void Refresh();

  std::unique_ptr<TQelImageList> states_;
  bool refreshing_ = false;
};
