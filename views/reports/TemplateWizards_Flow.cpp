// The report wizard's loading, saving and page handlers.

#include "views/reports/TemplateWizards.h"

#include <algorithm>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "app/Settings.h"
#include "controls/CheckBoxes.h"
#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/gui/QtColors.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "model/summaries/Drilldowns.h"
#include "model/storage/StorageNames.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Reports.h"
#include "reports/templates/Templates.h"
#include "views/analysis/AnalysisWizards.h"
#include "views/filters/FrameSelectPeriods.h"
#include "views/import/StorageFrames.h"
#include "views/options/FrameTemplateOptions.h"
#include "views/reports/DocumentFrames.h"
#include "views/templates/SelectParamsFrames.h"
#include "views/templates/SelectTemplatesFrames.h"

// ---- Loading and saving ----------------------------------------------------

TReportTask* TwizTemplate::ReportTask() const { return AdvCast<TReportTask>(Task); }

// Reads the radio buttons and not the task, so handlers see a choice before pgReportTypeNext has
// stored it. The template report is the answer whenever neither of the other two is checked.
uint8_t TwizTemplate::ChosenReportType() const {
  if (rbTypeComparison->isChecked()) return kComparisonReport;
  if (rbTypeSession->isChecked()) return kSessionReport;
  return kTemplateReport;
}

// Prepares one run. The task's publishing part is handed over before the export wizard's own
// BeforeExecute, and the frames get their lists before a choice is set in them. Without a task the
// pages are still set up, with the template report as the type.
void TwizTemplate::BeforeExecute() {
  TReportTask* task = ReportTask();
  if (task) SetPublishTask(&task->Publish());
  TwizExport::BeforeExecute();
  pgFirst->NextPage = pgReportType;
  // pgTemplateOptionsEnter only ever raises this flag, so a wizard executed twice must drop it
  // here or the second run would inherit the first one's answer.
  save_choice_shown_ = false;
  // Copied before any page writes to the task; pgReportTypeEnter and pgReportTypeNext go back to
  // this copy in the interactive mode.
  if (task) starting_->Assign(task);
  // A viewer box that is already disabled is unticked as well, so a disabled option cannot carry a
  // tick the user has no way to remove.
  if (NoDisplay || !chkDisplay->isEnabled()) {
    chkDisplay->setEnabled(false);
    chkDisplay->SetChecked(false);
  }
  if (settings_) {
    // The level and alias choices in the theme's pale colour.
    const QColor pale = ToQColor(static_cast<TColor>(settings_->ColourPale));
    for (int32_t level = 0; level < kComparisonLevels; ++level) {
      for (QComboBox* combo : {cbLevel[level], cbAlias[level]}) {
        QPalette palette = combo->palette();
        palette.setColor(QPalette::Base, pale);
        palette.setColor(QPalette::Button, pale);
        combo->setPalette(palette);
      }
    }
  }
  // The parameter report lives as long as the wizard, so it is emptied and given the current
  // drilldowns, catalogue and metrics for each run.
  param_report_->Clear();
  param_report_->SetDrilldowns(drilldowns_);
  param_report_->SetCatalogue(Catalogue);
  param_report_->SetMetrics(Metrics);
  fmeTemplateOptions->SetSettings(settings_);
  // The frame calls back on its own changes; the page is refreshed only while it is the current
  // one.
  fmeTemplateOptions->SetWizardPage("", [this] {
    if (Current() == pgTemplateOptions) pgTemplateOptions->Refresh();
  });
  fmeTemplateOptions->LoadControls();
  fmeStorages1->SetStorages(storages_);
  fmeStorages1->Selection().SetStorages(storages_);
  if (storages_) fmeStorages1->SetStoragesFolder(storages_->Folder());
  fmeStorages1->SetMetrics(Metrics);
  fmeStorages1->Selection().SetMetrics(Metrics);
  // A report item of a batch task may name storages that are not open now.
  fmeStorages1->SetShowAll(NoDisplay || !Interactive);
  fmeTemplates->SetTemplates(templates_);
  fmeTemplates->UpdateControls();
  // An interactive run starts from Preselected, where -1 means none. Otherwise the task already
  // carries a template copy, and its name is looked up to find the row in the catalogue.
  int32_t chosen = Preselected;
  if (!Interactive && task && templates_) {
    chosen = templates_->IndexByName(task->TemplateInstance().Name());
  }
  fmeTemplates->SetChosen(chosen);
  LoadProperties();
  const uint8_t type = task ? task->ReportType : kTemplateReport;
  (type == kComparisonReport ? rbTypeComparison
   : type == kSessionReport  ? rbTypeSession
                             : rbTypeTemplate)
      ->setChecked(true);
  // Level 0 means all comparison combos are filled, and through FillAliases the alias combos and
  // enabled states too. LoadComparison refills them from the task if the comparison report is
  // chosen.
  FillLevels(0);
  fmeStorages1->SetTask(BatchTask);
}

void TwizTemplate::LoadProperties() {
  TReportTask* task = ReportTask();
  if (!task) return;
  cbxOrgOview->SetChecked(task->OrgOverview);
  cbxDrillOview->SetChecked(task->DrillOverview);
  const TChartDisplay& chart = task->Chart();
  cbxCharts->SetChecked(chart.Visible());
  // A stored style beyond the combo's entries shows the first entry instead of leaving the combo
  // blank.
  cbChartType->setCurrentIndex(chart.Style < cbChartType->count() ? chart.Style : 0);
  // The combo's entries are texts, so a Keep of 10 is looked up as "Show 10". A count that is not
  // listed goes into the edit field, which lets unusual values survive loading and saving.
  const QString items = ToQString("Show " + std::to_string(chart.Keep));
  const int entry = cbChartItems->findText(items);
  if (entry >= 0) {
    cbChartItems->setCurrentIndex(entry);
  } else {
    cbChartItems->setEditText(items);
  }
  cbxChart3D->SetChecked(chart.View3D);
}

// The reverse of LoadProperties. AfterExecute calls it only for comparison and session reports, so
// a catalogue template's chart and overview options in the task are not touched by these controls.
void TwizTemplate::SaveProperties() {
  TReportTask* task = ReportTask();
  if (!task) return;
  task->OrgOverview = cbxOrgOview->isChecked();
  task->DrillOverview = cbxDrillOview->isChecked();
  TChartDisplay& chart = task->Chart();
  chart.SetVisible(cbxCharts->isChecked());
  // A combo without a choice has index -1, which would become 255 as a uint8_t; the lower bound
  // turns it into style 0.
  chart.Style = static_cast<uint8_t>(std::max(0, cbChartType->currentIndex()));
  // ReportChartItems turns the text, typed or chosen, back into a count.
  chart.Keep = ReportChartItems(ToStdString(cbChartItems->currentText()));
  chart.View3D = cbxChart3D->isChecked();
}

// Moves what is still held only by the controls into the task: the storages, the save action, the
// properties and the document name.
void TwizTemplate::AfterExecute() {
  TwizExport::AfterExecute();
  TReportTask* task = ReportTask();
  if (!task) return;
  TStorageNames& names = task->StorageNames();
  // The list is rebuilt from the ticked entries. Without the Clear, storages unticked on the page
  // would stay in the task.
  names.Clear();
  TStorageSelection& selection = fmeStorages1->Selection();
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const TStorageNameSelect& entry = *selection.Entry(i);
    if (entry.Selected()) names.AddNew(entry.Name(), entry.PrefixDate());
  }
  const uint8_t type = ChosenReportType();
  // 0 saves nothing, 1 overwrites the chosen template and 2 saves under NewName. Resetting it
  // first keeps an action from an earlier run from being repeated.
  task->SaveAction = 0;
  // The tick alone is not enough: the save panel must have been shown in this run, and the
  // criteria review must still be on, since the user can go back and switch either the type or the
  // review after ticking it.
  if (type == kTemplateReport && save_choice_shown_ && cbxReviewCriteria->isChecked() &&
      fmeTemplateOptions->cbxPersistParamChanges->isChecked()) {
    if (fmeTemplateOptions->rbOverwrite->isChecked()) {
      task->SaveAction = 1;
    } else {
      task->SaveAction = 2;
      task->NewName = fmeTemplateOptions->NewName();
    }
  }
  if (type != kTemplateReport) SaveProperties();
  task->Publish().DocumentName = DocumentName();
  task->TemplateName = DocumentName();
  task->CanCommitTask = Interactive;
}

std::string TwizTemplate::GetSummaryText() {
  const TAnalysisSummary filters = FilteredWizardSummary(*this, fmeStorages1->Selection());
  const TExportValues values = Values();
  TReportSummary summary;
  summary.document = values.document;
  summary.filters = AnalysisSummaryText(filters);
  summary.format = values.format;
  summary.executable = values.executable;
  summary.email = values.email;
  summary.email_to = values.to;
  summary.copy = values.location;
  summary.copy_to = values.folder;
  return ReportSummaryText(summary);
}

// Leaves out ticked entries for which the selection has no storage object, so the result can be
// shorter than the list of names AfterExecute writes.
std::vector<TStorage*> TwizTemplate::SelectedStorages() const {
  std::vector<TStorage*> found;
  TStorageSelection& selection = fmeStorages1->Selection();
  for (int32_t i = 0; i < selection.Count(); ++i) {
    if (!selection.Entry(i)->Selected()) continue;
    if (TStorage* storage = selection.StorageOf(i)) found.push_back(storage);
  }
  return found;
}

void TwizTemplate::RefuseOn(TVorPage* page, const std::string& message) {
  // The missing next page is what holds the wizard here. A handler that refuses must therefore set
  // NextPage again once its checks pass, as the Next handlers in this file do.
  page->NextPage = nullptr;
  ShowInformation(message, 0);
}

// ---- Report type and storages -------------------------------------------------------

void TwizTemplate::pgReportTypeEnter() {
  // pgReportTypeNext overwrites the task's type, so in the interactive mode this handler ticks the
  // starting type however often it runs.
  const TReportTask* from = Interactive ? starting_.get() : ReportTask();
  if (!from) return;
  (from->ReportType == kComparisonReport ? rbTypeComparison
   : from->ReportType == kSessionReport  ? rbTypeSession
                                         : rbTypeTemplate)
      ->setChecked(true);
}

void TwizTemplate::pgReportTypeNext() {
  TReportTask* task = ReportTask();
  if (!task) return;
  const uint8_t type = ChosenReportType();
  task->SetReportType(type);
  if (type == kComparisonReport) {
    // Comparison and session reports skip the template page and its review box, so their
    // parameters are always in use. For a template report pgTemplateNext sets this from the box.
    task->UsingParams = true;
    LoadComparison(task->SimpleReport());
  } else if (type == kSessionReport) {
    task->UsingParams = true;
    LoadSession(task->SessionReport(), task->SessionReportType);
  } else if (settings_ && (settings_->ShowDrilldownParams || settings_->ShowDetailParams)) {
    cbxReviewCriteria->SetChecked(true);
  }
  // Puts the starting storages back into the task, from where pgStoragesEnter merges them into the
  // selection.
  if (Interactive) task->StorageNames().Assign(&starting_->StorageNames());
  pgReportType->NextPage = pgStorages;
}

// Merges the task's storages into the selection. An entry is matched by name and prefix date
// together, and one already present is left alone, so a storage the user has unticked is not
// ticked again on a second visit.
void TwizTemplate::pgStoragesEnter() {
  TStorageSelection& selection = fmeStorages1->Selection();
  if (const TReportTask* task = ReportTask()) {
    const TStorageNames& names = task->StorageNames();
    for (int32_t i = 0; i < names.Count(); ++i) {
      const TStorageName& name = *names.GetName(i);
      if (!selection.Entries().ExistsName(name.Name(), name.PrefixDate())) {
        selection.AddSelected(name.Name(), name.PrefixDate());
      }
    }
  }
  fmeStorages1->Fill();
  pgStoragesRefresh();
}

void TwizTemplate::pgStoragesRefresh() {
  fmeStorages1->UpdateControls();
  // Next belongs to the wizard as a whole, so a refresh while another page is shown must not
  // change it.
  if (Current() == pgStorages) SetNextEnabled(fmeStorages1->HasSelection());
}

// Checks the selection again instead of relying on the disabled button, then lets the shared rule
// pick the page that suits the report type.
void TwizTemplate::pgStoragesNext() {
  const TReportWizardPage next =
      PageAfterReportStorages(fmeStorages1->HasSelection(), ChosenReportType());
  if (next == TReportWizardPage::Stay) return RefuseOn(pgStorages, kNeedReportStorage);
  pgStorages->NextPage = PageOf(next);
}

// ---- Template report ----------------------------------------------------------------

void TwizTemplate::ChooseTemplate(int32_t index) {
  // The choice is set before the page is refreshed, because pgTemplateRefresh enables Next by
  // asking the frame for its selected template.
  fmeTemplates->SetChosen(index);
  SetReportTitle("");
  fmeTemplates->UpdateControls();
  if (Current() == pgTemplate) pgTemplate->Refresh();
}

void TwizTemplate::rbNewClick() { ChooseTemplate(-1); }

void TwizTemplate::btnDeleteClick() {
  // The rows below a deleted one move up: the choice is found again by its
  // template's name, which outlives the template.
  const TTemplate* chosen = fmeTemplates->GetSelected();
  const std::string chosen_name = chosen ? chosen->Name() : std::string();
  if (fmeTemplates->Delete()) {
    int32_t index = -1;
    // After the deletion this pointer may refer to a template that no longer exists. It is only
    // tested for null here, to tell whether anything was chosen, and must not be dereferenced.
    if (TTemplates* templates = fmeTemplates->Templates(); templates && chosen) {
      const TTemplate* kept = templates->Find(chosen_name);
      // Turns the template found into its new row. If row 3 was chosen and row 1 is deleted, the
      // template is now at row 2 and index becomes 2; if the chosen one itself went, index stays
      // -1.
      for (int32_t i = 0; kept && i < templates->Count(); ++i) {
        if (templates->GetTemplate(i) == kept) index = i;
      }
    }
    if (index < 0) {
      ChooseTemplate(-1);
    } else {
      // Set directly and not through ChooseTemplate, which would empty the document name although
      // the same template is still chosen.
      fmeTemplates->SetChosen(index);
      fmeTemplates->UpdateControls();
      if (Current() == pgTemplate) pgTemplate->Refresh();
    }
  }
  UpdateButtons();
}

void TwizTemplate::pgTemplateRefresh() {
  fmeTemplates->ShowChosen();
  fmeTemplates->vewTemplates->viewport()->update();
  if (Current() == pgTemplate) SetNextEnabled(fmeTemplates->GetSelected() != nullptr);
}

void TwizTemplate::pgTemplateNext() {
  TReportTask* task = ReportTask();
  const TTemplate* chosen = fmeTemplates->GetSelected();
  if (!task || !chosen) return RefuseOn(pgTemplate, "");
  // The task works on its own copy of the template, so changes to the criteria do not reach the
  // catalogue by themselves; SaveAction says whether they should.
  task->TemplateInstance().Assign(chosen);
  SetReportTitle(chosen->Name());
  // Only a starting point for the user: saving to a new template under this unchanged name is
  // refused by pgTemplateOptionsNext, as the catalogue already has it.
  fmeTemplateOptions->edtNewName->setText(ToQString(chosen->Name()));
  const bool review = cbxReviewCriteria->isChecked();
  task->UsingParams = review;
  pgTemplate->NextPage = PageOf(PageAfterTemplate(review));
}

void TwizTemplate::pgTemplateOptionsEnter() {
  // Saving changes to the catalogue has to be asked for on each visit.
  if (Interactive) fmeTemplateOptions->cbxPersistParamChanges->setChecked(false);
  const bool save_panel = ChosenReportType() == kTemplateReport && Interactive;
  fmeTemplateOptions->gbxPersist->setVisible(save_panel);
  // Stays true once the panel has been shown, even if a later visit hides it. AfterExecute needs
  // it before it accepts a save action.
  save_choice_shown_ = save_choice_shown_ || save_panel;
  fmeTemplateOptions->UpdateControls();
  pgTemplateOptionsRefresh();
}

void TwizTemplate::pgTemplateOptionsRefresh() {
  if (Current() == pgTemplateOptions) SetNextEnabled(fmeTemplateOptions->ShowsParameters());
}

// Checks a new template's name before the parameters are built. Overwriting needs no check and
// leaves the title as it is.
void TwizTemplate::pgTemplateOptionsNext() {
  if (fmeTemplateOptions->cbxPersistParamChanges->isChecked() &&
      fmeTemplateOptions->rbSaveToNew->isChecked()) {
    const std::string name = fmeTemplateOptions->NewName();
    bool used = false;
    for (int32_t i = 0; templates_ && i < templates_->Count(); ++i) {
      // Case is ignored for ASCII letters, so "sales" is refused when "Sales" exists. Without a
      // catalogue the loop does not run and any name passes.
      used = used || AsciiEqualsIgnoreCase(templates_->GetTemplate(i)->Name(), name);
    }
    if (used) return RefuseOn(pgTemplateOptions, kNewTemplateNameUsed);
    // The title also becomes the task's document and template name in AfterExecute.
    SetReportTitle(name);
  }
  BuildParameters(pgTemplateOptions);
}

// ---- Comparison report --------------------------------------------------------------

TComparisonLayout TwizTemplate::ComparisonLayoutShown() const {
  TComparisonLayout layout;
  for (int32_t i = 0; i < kComparisonLevels; ++i) {
    layout.show[i] = cbxLevel[i]->isChecked();
    layout.level[i] = ToStdString(cbLevel[i]->currentText());
    // An alias combo with nothing chosen counts as kNoAliases, so the layout does not carry an
    // empty alias.
    layout.alias[i] = cbAlias[i]->currentIndex() >= 0 ? ToStdString(cbAlias[i]->currentText())
                                                      : std::string(kNoAliases);
  }
  return layout;
}

// Refills the level combos from the given level down and keeps those above. With 2, the choices of
// levels 0 and 1 limit what levels 2 and 3 offer. With kComparisonLevels no level combo changes
// and only the aliases are refilled.
void TwizTemplate::FillLevels(int32_t from) {
  if (!drilldowns_) return;
  std::vector<std::string> higher;
  for (int32_t i = 0; i < from; ++i) higher.push_back(ToStdString(cbLevel[i]->currentText()));
  // Clearing and filling a combo emits change signals; the flag marks these changes as the
  // wizard's own and not the user's.
  filling_ = true;
  for (int32_t level = from; level < kComparisonLevels; ++level) {
    const QString current = cbLevel[level]->currentText();
    const std::vector<std::string> candidates = ComparisonLevelCandidates(*drilldowns_, higher);
    cbLevel[level]->clear();
    for (const std::string& name : candidates) {
      const int32_t index = drilldowns_->IndexOfName(name);
      const TDrilldown* drilldown = index >= 0 ? drilldowns_->GetDrilldown(index) : nullptr;
      cbLevel[level]->addItem(ToQString(name), drilldown ? drilldown->ImageIndex() : -1);
    }
    // The earlier choice is kept while it is still offered. Otherwise, say because a higher level
    // has just taken it, the level falls back to its default entry.
    const int shown = cbLevel[level]->findText(current);
    cbLevel[level]->setCurrentIndex(shown >= 0 ? shown
                                               : DefaultComparisonLevelEntry(level, candidates));
    // Added after the choice is settled, so that the next level down is offered candidates that
    // take this one into account.
    higher.push_back(ToStdString(cbLevel[level]->currentText()));
  }
  filling_ = false;
  FillAliases();
}

// Offers the aliases that belong to each level's drilldown. Clearing the combo loses its choice,
// so alias_shown_ remembers it and is then updated to what is really shown.
void TwizTemplate::FillAliases() {
  filling_ = true;
  for (int32_t level = 0; level < kComparisonLevels; ++level) {
    const std::string drilldown = ToStdString(cbLevel[level]->currentText());
    const std::vector<std::string> choices = ComparisonAliasChoices(Catalogue, drilldown);
    cbAlias[level]->clear();
    for (const std::string& choice : choices) cbAlias[level]->addItem(ToQString(choice));
    const std::string chosen = ComparisonAliasChoice(choices, alias_shown_[level], drilldown);
    cbAlias[level]->setCurrentIndex(cbAlias[level]->findText(ToQString(chosen)));
    alias_shown_[level] = chosen;
  }
  filling_ = false;
  UpdateSimpleControls();
}

void TwizTemplate::UpdateSimpleControls() {
  for (int32_t level = 0; level < kComparisonLevels; ++level) {
    const bool ticked = cbxLevel[level]->isChecked();
    // Levels are switched on from the top: a box can be clicked only when the level above is
    // ticked, and the first one always can. An alias combo also needs more than one choice to be
    // of use.
    cbxLevel[level]->setEnabled(level == 0 || cbxLevel[level - 1]->isChecked());
    cbLevel[level]->setEnabled(ticked);
    cbAlias[level]->setEnabled(ticked && cbAlias[level]->count() > 1);
  }
}

void TwizTemplate::LoadComparison(const TSimpleReport& layout) {
  for (int32_t level = 0; level < kComparisonLevels; ++level) {
    cbxLevel[level]->SetChecked(layout.ShowLevel[level]);
  }
  // Each level chooses its drilldown before the levels below are offered.
  for (int32_t level = 0; level < kComparisonLevels; ++level) {
    // Each pass builds on the choices already made above. At level 1 the combos 1 to 3 are
    // refilled to suit the drilldown just set at level 0, and then level 1 gets its own.
    FillLevels(level);
    filling_ = true;
    const int found = cbLevel[level]->findText(ToQString(layout.Level[level]));
    // A drilldown that is no longer offered is replaced by the first entry, or by no choice when
    // the list is empty.
    cbLevel[level]->setCurrentIndex(found >= 0 ? found : (cbLevel[level]->count() > 0 ? 0 : -1));
    filling_ = false;
  }
  for (int32_t level = 0; level < kComparisonLevels; ++level) {
    // Must come after the loop above: each FillLevels there ends in FillAliases, which overwrites
    // alias_shown_ and would lose the layout's aliases. An empty stored alias means none.
    alias_shown_[level] = layout.Alias[level].empty() ? kNoAliases : layout.Alias[level];
  }
  FillAliases();
}

// The layout read here already holds the new tick. The rule returns the ticks for all levels and
// these are written back, so one click can change other levels too.
void TwizTemplate::cbxLevelClick(int32_t level) {
  const TComparisonLayout layout =
      TickComparisonLevel(ComparisonLayoutShown(), level, cbxLevel[level]->isChecked());
  for (int32_t i = 0; i < kComparisonLevels; ++i) cbxLevel[i]->SetChecked(layout.show[i]);
  FillAliases();
  pgSimple->Refresh();
}

void TwizTemplate::DrilldownComboChange(int32_t level) {
  // Only the levels below depend on this choice. For the last level no combo is refilled, but its
  // aliases still are, to suit the new drilldown.
  FillLevels(level + 1);
  pgSimple->Refresh();
}

void TwizTemplate::AliasComboChange(int32_t level) {
  if (cbAlias[level]->currentIndex() < 0 && cbAlias[level]->count() > 0) {
    cbAlias[level]->setCurrentIndex(0);
  }
  // Remembered so that the next FillAliases, which clears the combo, can choose it again.
  alias_shown_[level] = ToStdString(cbAlias[level]->currentText());
}

void TwizTemplate::pgSimpleRefresh() { UpdateSimpleControls(); }

// The caller must have checked that there is a task. Outside the interactive mode the document
// title stays as it was, and only the template copy is renamed.
void TwizTemplate::NameGeneratedTemplate(const std::string& title) {
  TReportTask* task = ReportTask();
  task->TemplateInstance().SetName(title);
  if (Interactive) SetReportTitle(title);
}

void TwizTemplate::pgSimpleNext() {
  TReportTask* task = ReportTask();
  if (!task) return;
  if (!cbxLevel[0]->isChecked()) return RefuseOn(pgSimple, kNeedLevelOne);
  // The order matters: the layout shown is stored first, because ApplyToTemplate generates the
  // template copy from the stored one.
  SaveComparisonLayout(ComparisonLayoutShown(), task->SimpleReport());
  task->SimpleReport().ApplyToTemplate(task->TemplateInstance());
  NameGeneratedTemplate(kComparisonReportTitle);
  pgSimple->NextPage = pgProperties;
}

// ---- Session report -----------------------------------------------------------------

TSessionChoice TwizTemplate::SessionChoiceShown() const {
  TSessionChoice choice;
  choice.site_session = rbSiteSession->isChecked();
  choice.user_departments = cbxUserSsnDept->isChecked();
  choice.show_sites = cbxUserSsnSites->isChecked();
  choice.site_departments = cbxSiteSsnDept->isChecked();
  return choice;
}

void TwizTemplate::LoadSession(const TSimpleReport& layout, uint8_t session_type) {
  const TSessionChoice choice = LoadSessionChoice(layout, session_type);
  (choice.site_session ? rbSiteSession : rbUserSession)->setChecked(true);
  // Only the boxes of the chosen kind of session are loaded; those of the other kind keep their
  // state.
  if (choice.site_session) {
    cbxSiteSsnDept->SetChecked(choice.site_departments);
  } else {
    cbxUserSsnDept->SetChecked(choice.user_departments);
    cbxUserSsnSites->SetChecked(choice.show_sites);
  }
}

void TwizTemplate::pgSessionEnter() {
  if (const TReportTask* task = ReportTask()) {
    (task->SessionReportType == 1 ? rbSiteSession : rbUserSession)->setChecked(true);
  }
  pgSessionRefresh();
}

void TwizTemplate::pgSessionRefresh() {
  // Department options need a "Departments" group in the catalogue; without a catalogue they are
  // disabled as well.
  const bool departments = Catalogue && Catalogue->ExistsGroup("Departments");
  const bool user = rbUserSession->isChecked();
  cbxUserSsnDept->setEnabled(user && departments);
  cbxUserSsnSites->setEnabled(user);
  cbxSiteSsnDept->setEnabled(!user && departments);
}

void TwizTemplate::pgSessionNext() {
  TReportTask* task = ReportTask();
  if (!task) return;
  const TSessionChoice choice = SessionChoiceShown();
  task->SessionReportType = choice.site_session ? 1 : 0;
  // Storing the choice also yields the title, which depends on what was chosen, unlike the fixed
  // title of a comparison.
  const std::string title = SaveSessionLayout(choice, task->SessionReport());
  task->SessionReport().ApplyToTemplate(task->TemplateInstance());
  NameGeneratedTemplate(title);
  pgSession->NextPage = pgProperties;
}

// ---- Report properties --------------------------------------------------------------

void TwizTemplate::pgPropertiesNext() { BuildParameters(pgProperties); }

void TwizTemplate::pgPropertiesBack() {
  // Worked out at the time of going back, because different report types lead to this page.
  pgProperties->BackPage = PageOf(PageBeforeProperties(ChosenReportType()));
}

// Brings typed text into the form of the list's entries, so that a listed count selects its entry
// and any other stays as edited text.
void TwizTemplate::cbChartItemsExit() {
  const QString text = ToQString(ReportChartItemsText(ToStdString(cbChartItems->currentText())));
  const int entry = cbChartItems->findText(text);
  if (entry >= 0) {
    cbChartItems->setCurrentIndex(entry);
  } else {
    cbChartItems->setEditText(text);
  }
}

// ---- The filter pages ---------------------------------------------------------------

void TwizTemplate::pgPeriodsNext() {
  TwizExport::pgPeriodsNext();
  // The inherited handler goes first. If it left no next page the refusal stands; the detour to
  // the dates page is taken only for a custom date whose box is not hidden.
  if (!pgPeriods->NextPage || cbxDateCustom->isHidden() || !cbxDateCustom->isChecked()) return;
  pgPeriods->NextPage = pgDates;
  // The storages may have changed since the last visit, so the old ones are removed first. The
  // periods are loaded once the selected storages have been added.
  fmeDates->ClearStorages();
  for (TStorage* storage : SelectedStorages()) fmeDates->AddStorage(storage);
  fmeDates->LoadPeriods();
}

void TwizTemplate::pgSelectionBack() {
  const int32_t count = static_cast<int32_t>(param_elements_.size());
  const TReportWizardPage back = PageBeforeSelection(
      ChosenReportType(), cbxReviewCriteria->isChecked(), count, ParamChoseNames(count - 1));
  if (back == TReportWizardPage::SelectParam || back == TReportWizardPage::SelectSpecific) {
    // Going back enters the criteria from their end. With three parameters the index becomes 2,
    // the last one, and the pages then walk backwards from there.
    param_index_ = count - 1;
  }
  pgSelection->BackPage = PageOf(back);
}
