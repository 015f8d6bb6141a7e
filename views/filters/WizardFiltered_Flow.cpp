// The filtered wizard's loading, saving and page flow.

#include <QLabel>

#include "controls/CheckBoxes.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvDates.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Criteria.h"
#include "model/selection/HitFilters.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/ValueFilters.h"
#include "reports/tasks/Tasks.h"
#include "views/filters/CriteriaFrames.h"
#include "views/filters/CriterionFrames.h"
#include "views/filters/CriterionPanels.h"
#include "views/filters/FrameAbsolute.h"
#include "views/filters/FrameCheckboxDays.h"
#include "views/filters/FrameRelative.h"
#include "views/filters/FrameSelectPeriods.h"
#include "views/filters/FrameTimes.h"
#include "views/filters/OfferedCriteria.h"
#include "views/filters/WizardFiltered.h"

// The wrapper drops the page argument, so the handlers reach their page through the members.
// Periods, Times and Filters share one handler for entering and refreshing; Dates has two, because
// its frame is updated on entry only. pgCriterion gets no OnEnter: LoadCriterion has filled it
// before the wizard moves there.
void TwizFiltered::WireHandlers() {
  const auto bind = [this](void (TwizFiltered::*handler)(), const char* where) {
    // The closure outlives this call and keeps only the pointer in where, so every name passed to
    // bind has to be a string literal.
    return [this, handler, where](TVorPage*) { GuardQtCall(where, [&] { (this->*handler)(); }); };
  };
  pgSelection->OnNext = bind(&TwizFiltered::pgSelectionNext, "TwizFiltered.pgSelectionNext");
  pgPeriods->OnEnter = bind(&TwizFiltered::pgPeriodsRefresh, "TwizFiltered.pgPeriodsRefresh");
  // Copies the handler set on the line above, so it has to follow that assignment.
  pgPeriods->OnRefresh = pgPeriods->OnEnter;
  pgPeriods->OnNext = bind(&TwizFiltered::pgPeriodsNext, "TwizFiltered.pgPeriodsNext");
  pgDates->OnEnter = bind(&TwizFiltered::pgDatesEnter, "TwizFiltered.pgDatesEnter");
  pgDates->OnRefresh = bind(&TwizFiltered::pgDatesRefresh, "TwizFiltered.pgDatesRefresh");
  pgDates->OnNext = bind(&TwizFiltered::pgDatesNext, "TwizFiltered.pgDatesNext");
  pgTimes->OnEnter = bind(&TwizFiltered::pgTimesRefresh, "TwizFiltered.pgTimesRefresh");
  pgTimes->OnRefresh = pgTimes->OnEnter;
  pgTimes->OnNext = bind(&TwizFiltered::pgTimesNext, "TwizFiltered.pgTimesNext");
  pgFilters->OnEnter = bind(&TwizFiltered::pgFiltersRefresh, "TwizFiltered.pgFiltersRefresh");
  pgFilters->OnRefresh = pgFilters->OnEnter;
  pgFilters->OnNext = bind(&TwizFiltered::pgFiltersNext, "TwizFiltered.pgFiltersNext");
  pgCriterion->OnRefresh =
      bind(&TwizFiltered::pgCriterionRefresh, "TwizFiltered.pgCriterionRefresh");
  pgCriterion->OnNext = bind(&TwizFiltered::pgCriterionNext, "TwizFiltered.pgCriterionNext");
  pgCriterion->OnBack = bind(&TwizFiltered::pgCriterionBack, "TwizFiltered.pgCriterionBack");
  pgLast->OnEnter = bind(&TwizFiltered::pgLastEnter, "TwizFiltered.pgLastEnter");
  cbxDateCustom->OnClick = [this](QObject*) { cbxDateCustomClick(); };
  cbxDateRelative->OnClick = [this](QObject*) { cbxDateRelativeClick(); };
  cbxDateAbsolute->OnClick = [this](QObject*) { cbxDateAbsoluteClick(); };
  cbxDateDaysOfWeek->OnClick = [this](QObject*) { cbxDateDaysOfWeekClick(); };
  fmeAbsolute->OnFromChange = [this](TfmeAbsolute*) { fmeAbsolutedpFromChange(); };
  fmeAbsolute->OnToChange = [this](TfmeAbsolute*) { fmeAbsolutedpToChange(); };
  fmeRelative->OnChange = [this](TfmeRelative*) { fmeRelativeedtLastChange(); };
  fmeCriteria->OnChanged = [this] { pgFilters->Refresh(); };
  fmeCriterion->panel->OnChanged = [this] { pgCriterion->Refresh(); };
}

void TwizFiltered::Start() {
  // Both defaults have to be in place before the base class starts the pages. An output page that
  // already has its own OnBack keeps it, and then OutputPageBack is not used.
  if (!OutputPage) OutputPage = pgLast;
  if (!OutputPage->OnBack) {
    OutputPage->OnBack = [this](TVorPage*) {
      GuardQtCall("TwizFiltered.OutputPageBack", [this] { OutputPageBack(); });
    };
  }
  TwizTallador::Start();
}

TVorPage* TwizFiltered::PageFor(TFilteredPage page) {
  switch (page) {
    case TFilteredPage::Selection:
      return pgSelection;
    case TFilteredPage::Periods:
      return pgPeriods;
    case TFilteredPage::Dates:
      return pgDates;
    case TFilteredPage::Times:
      return pgTimes;
    case TFilteredPage::Filters:
      return pgFilters;
    case TFilteredPage::Criterion:
      return pgCriterion;
    case TFilteredPage::Output:
      // Until Start has run OutputPage may be null, so the last page stands in for it.
      return OutputPage ? OutputPage : pgLast;
    case TFilteredPage::Last:
      return pgLast;
  }
  return pgLast;
}

TFilterKinds TwizFiltered::Kinds() const {
  // The values are passed by position: dates, times, advanced.
  return {chkDates->isChecked(), chkTimes->isChecked(), chkAdvanced->isChecked()};
}

TDateBoxes TwizFiltered::DateBoxes() const {
  return {cbxDateAbsolute->isChecked(), cbxDateRelative->isChecked(),
          cbxDateDaysOfWeek->isChecked(), cbxDateCustom->isChecked()};
}

// Position i in the result is the criterion's index in the frame's list, so an index found in the
// flags can be used as CriterionIndex. Three criteria with the first switched off give {false,
// true, true}.
std::vector<bool> TwizFiltered::EnabledCriteria() const {
  const TCriteria& criteria = fmeCriteria->Criteria();
  std::vector<bool> enabled(static_cast<std::size_t>(criteria.GetCount()));
  for (int32_t i = 0; i < criteria.GetCount(); ++i)
    enabled[static_cast<std::size_t>(i)] = criteria.GetCriterion(i)->Enabled();
  return enabled;
}

// ---- Loading and saving ----------------------------------------------------

void TwizFiltered::BeforeExecute() {
  TwizTallador::BeforeExecute();
  // Without a task filters_ is not created here, which is why LoadCriteria, AfterExecute and
  // pgSelectionNext test it.
  if (!Task) return;
  // The pages edit a copy, so that Cancel leaves the task as it was given.
  filters_ = MakeRef<THitFilters>();
  filters_->Assign(&Task->Filters());
  THitFilters& filters = *filters_;
  filters.Criteria().SetCatalogue(Catalogue);
  // From here on the box holds whether the absolute filter is on. The frame's own copy is enabled
  // regardless, and AfterExecute derives the final flag from the boxes. The days of the week work
  // the same way.
  cbxDateAbsolute->SetChecked(filters.Absolute().IsActive());
  fmeAbsolute->Filter().Assign(&filters.Absolute());
  fmeAbsolute->Filter().SetEnabled(true);
  fmeAbsolute->LoadControls();
  cbxDateRelative->SetChecked(filters.Relative().IsActive());
  fmeRelative->Filter().Assign(&filters.Relative());
  fmeRelative->LoadControls();
  cbxDateDaysOfWeek->SetChecked(filters.DaysOfWeek().IsActive());
  fmeWeekDays->Filter().Assign(&filters.DaysOfWeek());
  fmeWeekDays->Filter().SetEnabled(true);
  fmeWeekDays->LoadControls();
  cbxDateCustom->SetChecked(filters.Dates().IsActive());
  fmeDates->SetMetrics(Metrics);
  fmeDates->Filter().Assign(&filters.Dates());
  fmeDates->SetView(filters.Dates().Style());
  const TDateBoxes boxes = DateBoxes();
  // No filter stores this box: it is derived from the four date boxes, so they have to be set
  // first. A task with only a days-of-week filter still opens with chkDates ticked.
  chkDates->SetChecked(boxes.absolute || boxes.relative || boxes.days_of_week || boxes.custom);
  chkTimes->SetChecked(filters.Times().IsActive());
  fmeTimes->Filter().Assign(&filters.Times());
  fmeTimes->LoadControls();
  // Has to run before the frame takes its copy of the criteria below, or the frame would miss what
  // ForceOfferedCriteria does to them.
  LoadCriteria();
  fmeCriteria->SetCatalogue(Catalogue);
  fmeCriteria->SetDrilldowns(Drilldowns);
  fmeCriteria->Criteria().Assign(&filters.Criteria());
  fmeCriteria->Criteria().SetEnabled(true);
  fmeCriteria->LoadControls();
  fmeCriterion->SetCatalogue(Catalogue);
  fmeCriterion->SetDrilldowns(Drilldowns);
  // Comes last because it reads the boxes and asks for a refresh that tests the frames loaded
  // above.
  UpdateDatePage();
}

void TwizFiltered::LoadCriteria() {
  if (!filters_) return;
  // Read before ForceOfferedCriteria gets the criteria, so the box shows the state that came with
  // the task.
  chkAdvanced->SetChecked(filters_->Criteria().IsActive());
  ForceOfferedCriteria(filters_->Criteria(), Profiles);
}

// Gathers the edits in three steps: controls into the frames' filters, those into filters_, and
// filters_ into the task with the single Assign at the end. The enable flags are worked out afresh
// from the boxes.
void TwizFiltered::AfterExecute() {
  TwizTallador::AfterExecute();
  if (!Task || !filters_) return;
  fmeWeekDays->SaveControls();
  fmeRelative->SaveControls();
  fmeAbsolute->SaveControls();
  const TFilterEnables enables = EnablesAfterFinish(Kinds(), DateBoxes());
  THitFilters& filters = *filters_;
  filters.DaysOfWeek().Assign(&fmeWeekDays->Filter());
  // Each SetEnabled follows its Assign, so that a flag brought along from the frame, where some
  // are forced on while loading, does not win over the boxes.
  filters.DaysOfWeek().SetEnabled(enables.days_of_week);
  filters.Dates().Assign(&fmeDates->Filter());
  // The view is the counterpart of SetView in BeforeExecute: the filter remembers it as its style,
  // so the next run opens the same view.
  filters.Dates().SetStyle(static_cast<uint8_t>(fmeDates->GetView()));
  filters.Dates().SetEnabled(enables.dates);
  filters.Relative().Assign(&fmeRelative->Filter());
  filters.Relative().SetEnabled(enables.relative);
  filters.Absolute().Assign(&fmeAbsolute->Filter());
  filters.Absolute().SetEnabled(enables.absolute);
  filters.Times().Assign(&fmeTimes->Filter());
  filters.Times().SetEnabled(enables.times);
  filters.Criteria().Assign(&fmeCriteria->Criteria());
  filters.Criteria().SetEnabled(enables.criteria);
  Task->Filters().Assign(&filters);
}

std::string TwizFiltered::GetSummaryText() { return {}; }

// ---- "Selection" and "Select Dates" ----------------------------------------

void TwizFiltered::pgSelectionNext() {
  const TFilterKinds kinds = Kinds();
  pgSelection->NextPage = PageFor(PageAfterSelection(kinds));
  if (!filters_) return;
  // These flags are provisional; AfterExecute sets them again from the kinds and the date boxes
  // together.
  filters_->Criteria().SetEnabled(kinds.advanced);
  filters_->Times().SetEnabled(kinds.times);
  filters_->Dates().SetEnabled(kinds.dates);
}

// The custom box has no frame to switch here, as its periods are picked on pgDates. The refresh
// then judges Next against the new boxes.
void TwizFiltered::UpdateDatePage() {
  SetFrameEnabled(fmeAbsolute, cbxDateAbsolute->isChecked());
  SetFrameEnabled(fmeRelative, cbxDateRelative->isChecked());
  SetFrameEnabled(fmeWeekDays, cbxDateDaysOfWeek->isChecked());
  pgPeriods->Refresh();
}

void TwizFiltered::pgPeriodsRefresh() {
  // A start day of zero or less counts as no date, and both ends become today. This happens even
  // when the page is not the current one.
  if (fmeAbsolute->FromDay() <= 0) {
    const int32_t today = DateDay(DateNow());
    fmeAbsolute->SetFromDay(today);
    fmeAbsolute->SetToDay(today);
  }
  // The refresh also runs while another page is shown, for instance from BeforeExecute, and must
  // not change Next for that page.
  if (Current() != pgPeriods) return;
  const TDateValidity valid{fmeAbsolute->IsValid(), fmeRelative->IsValid(), fmeWeekDays->IsValid()};
  // isHidden reports only whether the box itself was hidden; isVisible would also be false while a
  // parent is not shown.
  SetNextEnabled(PeriodsNextEnabled(DateBoxes(), valid, !cbxDateCustom->isHidden()));
}

// Tests the frames again instead of relying on the state of the Next button, and gives the user a
// reason when it refuses.
void TwizFiltered::pgPeriodsNext() {
  const TDateValidity valid{fmeAbsolute->IsValid(), fmeRelative->IsValid(), fmeWeekDays->IsValid()};
  const std::string message = PeriodsCheckMessage(DateBoxes(), valid);
  if (!message.empty()) return Refuse(pgPeriods, message);
  pgPeriods->NextPage = PageFor(PageAfterDates(Kinds()));
}

void TwizFiltered::ApplyDateBoxes(const TDateBoxes& boxes) {
  cbxDateAbsolute->SetChecked(boxes.absolute);
  cbxDateRelative->SetChecked(boxes.relative);
  cbxDateDaysOfWeek->SetChecked(boxes.days_of_week);
  cbxDateCustom->SetChecked(boxes.custom);
}

// The free ClickDateBox turns the present boxes and the clicked one's new state into a complete
// set, so one click may change other boxes too. The leading :: is needed because this method hides
// the free function's name.
void TwizFiltered::ClickDateBox(TDateBox box, TQelCheckBox* sender) {
  ApplyDateBoxes(::ClickDateBox(DateBoxes(), box, sender->isChecked()));
  UpdateDatePage();
}

void TwizFiltered::cbxDateCustomClick() { ClickDateBox(TDateBox::Custom, cbxDateCustom); }
void TwizFiltered::cbxDateRelativeClick() { ClickDateBox(TDateBox::Relative, cbxDateRelative); }
void TwizFiltered::cbxDateAbsoluteClick() { ClickDateBox(TDateBox::Absolute, cbxDateAbsolute); }
void TwizFiltered::cbxDateDaysOfWeekClick() {
  ClickDateBox(TDateBox::DaysOfWeek, cbxDateDaysOfWeek);
}

void TwizFiltered::fmeAbsolutedpFromChange() {
  // Keeps the range in order by moving the other end. If the start moves to day 120 while the end
  // is 110, the end becomes 120; an end already later than the start stays.
  fmeAbsolute->SetToDay(std::max(fmeAbsolute->ToDay(), fmeAbsolute->FromDay()));
  pgPeriods->Refresh();
}

void TwizFiltered::fmeAbsolutedpToChange() {
  // The mirror of the start's handler: an end moved to day 100 pulls a start of 110 back to 100.
  fmeAbsolute->SetFromDay(std::min(fmeAbsolute->FromDay(), fmeAbsolute->ToDay()));
  pgPeriods->Refresh();
}

void TwizFiltered::fmeRelativeedtLastChange() { pgPeriods->Refresh(); }

// ---- "Custom Date Selection" and "Time Selection" --------------------------

void TwizFiltered::pgDatesEnter() { fmeDates->UpdateControls(); }

void TwizFiltered::pgDatesRefresh() {
  if (Current() == pgDates) SetNextEnabled(fmeDates->HasSelection());
}

void TwizFiltered::pgDatesNext() {
  if (!fmeDates->HasSelection()) return Refuse(pgDates, kNeedPeriod);
  pgDates->NextPage = PageFor(PageAfterDates(Kinds()));
}

void TwizFiltered::pgTimesRefresh() {
  // The frame is updated on every refresh, but Next is touched only while this page is current.
  fmeTimes->UpdateControls();
  if (Current() == pgTimes) SetNextEnabled(fmeTimes->IsValid());
}

void TwizFiltered::pgTimesNext() {
  if (!fmeTimes->IsValid()) return Refuse(pgTimes, kNeedTimeRange);
  pgTimes->NextPage = PageFor(PageAfterTimes(Kinds()));
}

// ---- "Custom Filters" and "Criteria" ---------------------------------------

void TwizFiltered::pgFiltersRefresh() {
  fmeCriteria->UpdateControls();
  if (Current() == pgFilters) SetNextEnabled(fmeCriteria->AnyEnabled());
}

void TwizFiltered::pgFiltersNext() {
  // Has to come first, because LoadCriterion uses the index it is given without testing it.
  if (!fmeCriteria->AnyEnabled()) return Refuse(pgFilters, kNeedFilter);
  CriterionIndex = FirstEnabled(EnabledCriteria());
  LoadCriterion(CriterionIndex);
  pgFilters->NextPage = pgCriterion;
}

// The frame edits its own criterion, and changes reach the list only through StoreCriterion. Call
// that first when leaving a criterion, or its edits are lost.
void TwizFiltered::LoadCriterion(int32_t index) {
  fmeCriterion->SetCriterion(fmeCriteria->Criteria().GetCriterion(index));
  fmeCriterion->LoadControls();
  fmeCriterion->UpdateControls();
}

void TwizFiltered::StoreCriterion() {
  TCriterion* copy = fmeCriterion->Criterion();
  // Does nothing when the frame holds no criterion or the index lies outside the list, so callers
  // need no test of their own.
  if (!copy || CriterionIndex < 0 || CriterionIndex >= fmeCriteria->Criteria().GetCount()) return;
  fmeCriterion->SaveControls();
  fmeCriteria->Criteria().GetCriterion(CriterionIndex)->Assign(copy);
}

void TwizFiltered::pgCriterionRefresh() {
  fmeCriterion->UpdateControls();
  TCriterion* copy = fmeCriterion->Criterion();
  std::string name;
  if (copy) copy->GetName(name);
  pgCriterion->SetTitle("Criteria - " + name);
  if (Current() == pgCriterion) SetNextEnabled(fmeCriterion->AnySelected());
}

void TwizFiltered::pgCriterionNext() {
  // Stores before any test, so the edits survive a refusal, the item count below sees what the
  // controls hold, and the enabled flags are read from an up-to-date list.
  StoreCriterion();
  const TCriterion* copy = fmeCriterion->Criterion();
  if (!copy || copy->Includes().Count() == 0) return Refuse(pgCriterion, kNeedCriterionItem);
  const int32_t next = NextEnabled(EnabledCriteria(), CriterionIndex);
  if (next < 0) {
    pgCriterion->NextPage = PageFor(TFilteredPage::Output);
    return;
  }
  CriterionIndex = next;
  LoadCriterion(CriterionIndex);
  // The page is its own successor: one page serves the enabled criteria in turn, and only the
  // loaded criterion and CriterionIndex change. A negative index above ends the round at the
  // output page.
  pgCriterion->NextPage = pgCriterion;
}

void TwizFiltered::pgCriterionBack() {
  // Going back stores the edits but, unlike Next, does not insist on an included item.
  StoreCriterion();
  const int32_t previous = PreviousEnabled(EnabledCriteria(), CriterionIndex);
  if (previous < 0) {
    pgCriterion->BackPage = pgFilters;
    return;
  }
  CriterionIndex = previous;
  LoadCriterion(CriterionIndex);
  pgCriterion->BackPage = pgCriterion;
}

// ---- The last page ---------------------------------------------------------

void TwizFiltered::pgLastEnter() { lblSummary->SetCaption(ToQString(GetSummaryText())); }

void TwizFiltered::OutputPageBack() {
  const std::vector<bool> enabled = EnabledCriteria();
  const int32_t last = LastEnabled(enabled);
  const TFilteredPage back = PageBeforeLast(Kinds(), last >= 0);
  if (back == TFilteredPage::Criterion) {
    // The index has to match the loaded criterion, since Next and Back on that page go on from it
    // and StoreCriterion writes to it.
    CriterionIndex = last;
    LoadCriterion(CriterionIndex);
  }
  OutputPage->BackPage = PageFor(back);
}

void TwizFiltered::Refuse(TVorPage* page, const std::string& message) {
  ShowInformation(message, 0);
  // Also drops a target left by an earlier accepted Next, so a refused page does not keep an old
  // way forward.
  page->NextPage = nullptr;
}
