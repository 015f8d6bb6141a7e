#pragma once

// TwizFiltered: the base of the wizards that edit a task carrying hit
// filters. It adds the filter pages they share: "Selection" (which kinds
// of filter), "Select Dates" (a date range, a relative period, days of the
// week, or chosen days), "Custom Date Selection", "Time Selection",
// "Custom Filters" and "Criteria" (one visit per enabled criterion). The
// subclass leads its own pages to pgSelection and sets OutputPage, the page
// after the filter pages.
//
// The wizard edits a copy of the task's filters (Filters): Finish assigns
// the copy to the task; Cancel leaves the task as it was given. Page
// handlers only set the pages' NextPage and BackPage; the wizard's Next and
// Back follow them. Main thread only, inside the wizard's modal window.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/TalladorWizards.h"
#include "foundation/objects/AdvObjects.h"
#include "views/filters/FilteredPageFlows.h"

class QLabel;
class QScrollArea;
class THTMLLabel;
class TCatalogue;
class TDrilldowns;
class TFilteredTask;
class THitFilters;
class TMetrics;
class TProfiles;
class TQelCheckBox;
class TfmeAbsolute;
class TfmeCheckboxDays;
class TfmeCriteria;
class TfmeCriterion;
class TfmeRelative;
class TfmeSelectPeriods;
class TfmeTimes;

class TwizFiltered : public TwizTallador {
  Q_OBJECT
 public:
  explicit TwizFiltered(QWidget* owner = nullptr);
  ~TwizFiltered() override;

  // The edited task, set before Execute; not owned. None: the pages work
  // on their own frames and nothing is copied.
  TFilteredTask* Task = nullptr;
  // The page after the filter pages; set by the subclass's Initialise.
  TVorPage* OutputPage = nullptr;
  // The criterion of the criteria frame's list shown on "Criteria".
  int32_t CriterionIndex = -1;

  // Where the pages find the alias catalogue, the profiles, the drilldowns
  // and the units of sizes; borrowed. Taken from the running application
  // when made; none without one.
  TCatalogue* Catalogue = nullptr;
  const TProfiles* Profiles = nullptr;
  const TDrilldowns* Drilldowns = nullptr;
  const TMetrics* Metrics = nullptr;

  // The working copy of the task's filters while the wizard runs (made by
  // BeforeExecute); subclasses read and change it. None without a task.
  THitFilters* Filters() const { return filters_.get(); }

  // The storage's display name: the part after the last "/" or "\", cut
  // where ".STORAGE" begins in the upper-cased name.
  static std::string StorageNameOf(std::string_view path);
  // Enables or disables every control of the frame and, except check boxes
  // and labels, paints it in the window (enabled) or button-face colour.
  static void SetFrameEnabled(QWidget* frame, bool enabled);

  // The choices as the page flow reads them.
  TFilterKinds Kinds() const;
  TDateBoxes DateBoxes() const;
  // The criteria frame's enabled flags, in list order.
  std::vector<bool> EnabledCriteria() const;

  // Links the output page's Back to the filter pages, then enters the
  // first page.
  void Start() override;

  TVorInnerPage* pgSelection;
  TQelCheckBox* chkDates;
  TQelCheckBox* chkTimes;
  TQelCheckBox* chkAdvanced;
  QLabel* lblDateDescription;
  QLabel* lblTimeDescription;
  QLabel* lblAdvanced;

  TVorInnerPage* pgPeriods;
  TQelCheckBox* cbxDateAbsolute;
  TfmeAbsolute* fmeAbsolute;
  TQelCheckBox* cbxDateRelative;
  TfmeRelative* fmeRelative;
  TQelCheckBox* cbxDateDaysOfWeek;
  TfmeCheckboxDays* fmeWeekDays;
  TQelCheckBox* cbxDateCustom;

  TVorInnerPage* pgDates;
  TfmeSelectPeriods* fmeDates;
  TVorInnerPage* pgTimes;
  TfmeTimes* fmeTimes;
  TVorInnerPage* pgFilters;
  TfmeCriteria* fmeCriteria;
  TVorInnerPage* pgCriterion;
  TfmeCriterion* fmeCriterion;

  QScrollArea* sbSummary;
  THTMLLabel* lblSummary;

 protected:
  void Initialise() override;
  void Finalise() override;
  void BeforeExecute() override;
  void AfterExecute() override;
  // Forces the offered criterion kinds into the working copy's criteria and
  // fills their offered values; ticks "Select custom filters." when the
  // criteria are active.
  virtual void LoadCriteria();
  // Greys the date frames whose boxes are not ticked; refreshes the page.
  virtual void UpdateDatePage();
  // The last page's text; empty here.
  virtual std::string GetSummaryText();

  // The page that stands for a step of the flow.
  TVorPage* PageFor(TFilteredPage page);
  // Pieces of the pages, for the subclasses' own pages too: an inner page
  // with its title and subtitle, the area below its title, a check box.
  static TVorInnerPage* NewPage(QWidget* parent, const char* name, const char* title,
                                const char* subtitle);
  static QWidget* NewPageBody(TVorInnerPage* page);
  static TQelCheckBox* NewBox(QWidget* parent, const char* name, const char* caption);

  // Page handlers.
  void pgSelectionNext();
  void pgPeriodsRefresh();
  virtual void pgPeriodsNext();
  void pgDatesEnter();
  void pgDatesRefresh();
  void pgDatesNext();
  void pgTimesRefresh();
  void pgTimesNext();
  void pgFiltersRefresh();
  void pgFiltersNext();
  void pgCriterionRefresh();
  void pgCriterionNext();
  void pgCriterionBack();
  void pgLastEnter();
  void OutputPageBack();
  // Date box clicks.
  void cbxDateCustomClick();
  void cbxDateRelativeClick();
  void cbxDateAbsoluteClick();
  void cbxDateDaysOfWeekClick();
  // Frame changes.
  void fmeAbsolutedpFromChange();
  void fmeAbsolutedpToChange();
  void fmeRelativeedtLastChange();

 private:
  void BuildPages();
  void WireHandlers();
  void ApplyDateBoxes(const TDateBoxes& boxes);
  void ClickDateBox(TDateBox box, TQelCheckBox* sender);
  // Loads the criterion at `index` of the criteria frame into the
  // criterion frame.
  void LoadCriterion(int32_t index);
  // The criterion frame's copy saved and assigned back to the list.
  void StoreCriterion();
  // Keeps the user on the page with the message.
  void Refuse(TVorPage* page, const std::string& message);

  TRef<THitFilters> filters_;
};
