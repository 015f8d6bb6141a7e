// The options dialog's values: the settings into the controls and back,
// the enabling the check boxes drive, the checks of OK and the logo.

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "app/Settings.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/tasks/Paths.h"
#include "views/options/DialogOptions.h"
#include "views/options/EditStates.h"
#include "views/options/FrameAppearance.h"
#include "views/options/FrameEmail.h"
#include "views/options/FrameTemplateOptions.h"

namespace {

// An editable box shows the text even when the list lacks it: the row is then -1, which clears the
// box, so the text has to be set after the index. A fixed list falls back to its first item, or to
// no selection when it is empty.
void ShowOptionsComboText(QComboBox* combo, const std::string& text) {
  const int row = combo->findText(ToQString(text), Qt::MatchExactly);
  if (combo->isEditable()) {
    combo->setCurrentIndex(row);
    combo->setEditText(ToQString(text));
  } else {
    combo->setCurrentIndex(row >= 0 ? row : (combo->count() > 0 ? 0 : -1));
  }
}

// An index outside the list selects the first item: with three items, both -1 and 3 give 0. Values
// then reads that 0, so OK saves it in place of the old index.
void ShowOptionsComboIndex(QComboBox* combo, int32_t index) {
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

// For an editable box this is what the user typed, whether or not the list has it.
std::string OptionsComboText(const QComboBox* combo) { return ToStdString(combo->currentText()); }

std::string OptionsEditText(const QLineEdit* edit) { return ToStdString(edit->text()); }

}  // namespace

// Fills the working copies and then the controls. Without settings it stops after the base class,
// leaving copies and controls as they are.
void TdlgOptions::LoadControls() {
  TdlgTallador::LoadControls();
  if (!settings_) return;
  paths_->Assign(&settings_->Paths());
  sorts_->Assign(&settings_->SummarySort());
  ShowValues(LoadOptionsValues(*settings_));
  // The email frame loads its own controls, which is why ShowValues leaves out the email part
  // although Values collects it. The frame needs its settings before it can load.
  fmeEmail->SetSettings(&settings_->Emails());
  fmeEmail->LoadControls();
  fmeAppearance->LoadControls();
  fmeTemplateOptions->LoadControls();
}

// The counterpart of Values: an option added to one must be added to the other, or OK would save
// something the user never saw.
void TdlgOptions::ShowValues(const TOptionsValues& v) {
  ShowOptionsComboIndex(cboSizes, v.size_unit);
  ShowOptionsComboIndex(cboTimes, v.time_unit);
  chkSound->setChecked(v.sound);
  chkSync->setChecked(v.sync);
  cbxCheckForUpdatesOnStartup->setChecked(v.check_updates);
  chkUnassigned->setChecked(v.unassigned_on_storages);
  chkLimited->setChecked(v.limited);
  edtLimit->setText(ToQString(v.limit));
  chkProfileOnImport->setChecked(v.profile_on_import);
  cbxAnonymiseUsers->setChecked(v.anonymise_users);
  chkCostSize->setChecked(v.cost_size);
  edtCostSize->setText(ToQString(v.cost_size_multiplier));
  ShowOptionsComboIndex(cboCostSize, v.cost_size_metric);
  ShowOptionsComboIndex(cboMeasures, v.cost_size_measure);
  chkCostTime->setChecked(v.cost_time);
  edtCostTime->setText(ToQString(v.cost_time_multiplier));
  ShowOptionsComboIndex(cboCostTime, v.cost_time_metric);
  ShowOptionsComboText(cboSessions, v.sessions);
  edtPageThreshold->setText(ToQString(v.page_threshold));
  chkPercent->setChecked(v.percent);
  chkIncoming->setChecked(v.incoming);
  chkOutgoing->setChecked(v.outgoing);
  chkSize->setChecked(v.total);
  ShowOptionsComboIndex(cboChartType, v.chart_type);
  ShowOptionsComboText(cboKeep, v.chart_keep);
  chkAxisXLabels->setChecked(v.axis_x);
  chkAxisYLabels->setChecked(v.axis_y);
  chk3DView->setChecked(v.view_3d);
  chkColor->setChecked(v.color);
  edtLogo->setText(ToQString(v.logo));
  edtCompany->setText(ToQString(v.company));
  memDescription->setPlainText(ToQString(v.description));
  // The item must be added before the text is shown, since a fixed list would otherwise fall back
  // to its first style and OK would save that one. An empty style is not added.
  if (cboStyle->findText(ToQString(v.style)) < 0 && !v.style.empty()) {
    cboStyle->addItem(ToQString(v.style));  // a style file since removed stays chosen
  }
  ShowOptionsComboText(cboStyle, v.style);
  chkHideFilters->setChecked(v.hide_filters);
  edtMaxEmailSize->setText(ToQString(v.max_email_size));
}

// Reads the controls without checking them; limits, multipliers and sizes stay the text that was
// typed. FormCloseQuery validates this result and SaveControls stores a fresh one.
TOptionsValues TdlgOptions::Values() const {
  TOptionsValues v;
  // Units, metrics, measures and the chart type travel as positions in their lists, so reordering
  // the items of such a box changes what a stored number means.
  v.size_unit = cboSizes->currentIndex();
  v.time_unit = cboTimes->currentIndex();
  v.sound = chkSound->isChecked();
  v.sync = chkSync->isChecked();
  v.check_updates = cbxCheckForUpdatesOnStartup->isChecked();
  v.unassigned_on_storages = chkUnassigned->isChecked();
  v.limited = chkLimited->isChecked();
  v.limit = OptionsEditText(edtLimit);
  v.profile_on_import = chkProfileOnImport->isChecked();
  v.anonymise_users = cbxAnonymiseUsers->isChecked();
  v.cost_size = chkCostSize->isChecked();
  v.cost_size_multiplier = OptionsEditText(edtCostSize);
  v.cost_size_metric = cboCostSize->currentIndex();
  v.cost_size_measure = cboMeasures->currentIndex();
  v.cost_time = chkCostTime->isChecked();
  v.cost_time_multiplier = OptionsEditText(edtCostTime);
  v.cost_time_metric = cboCostTime->currentIndex();
  v.sessions = OptionsComboText(cboSessions);
  v.page_threshold = OptionsEditText(edtPageThreshold);
  v.percent = chkPercent->isChecked();
  v.incoming = chkIncoming->isChecked();
  v.outgoing = chkOutgoing->isChecked();
  v.total = chkSize->isChecked();
  v.chart_type = cboChartType->currentIndex();
  v.chart_keep = OptionsComboText(cboKeep);
  v.axis_x = chkAxisXLabels->isChecked();
  v.axis_y = chkAxisYLabels->isChecked();
  v.view_3d = chk3DView->isChecked();
  v.color = chkColor->isChecked();
  v.logo = OptionsEditText(edtLogo);
  v.company = OptionsEditText(edtCompany);
  v.description = ToStdString(memDescription->toPlainText());
  v.style = OptionsComboText(cboStyle);
  v.hide_filters = chkHideFilters->isChecked();
  v.email = fmeEmail->Values();
  v.max_email_size = OptionsEditText(edtMaxEmailSize);
  return v;
}

// Does no checking of its own and relies on FormCloseQuery having passed the values. The folders
// and sorts are written from the working copies, since Values does not carry them.
void TdlgOptions::SaveControls() {
  TdlgTallador::SaveControls();
  if (!settings_) return;
  SaveOptionsValues(Values(), *settings_);
  settings_->Paths().Assign(paths_.get());
  settings_->SummarySort().Assign(sorts_.get());
  fmeTemplateOptions->SaveControls();
  fmeAppearance->SaveControls();  // last: it may warn about a restart
}

// Brings everything that depends on other controls up to date. It sets states from scratch on each
// call, so it can be run after any change, in any order.
void TdlgOptions::UpdateControls() {
  TdlgTallador::UpdateControls();
  // Stored as a property of the dialog, so it has to be set again whenever the page changes;
  // pcOptionsChange does that by calling this method.
  setProperty(kHelpContextProperty, HelpContext());
  SetEditEnabled(edtLimit, chkLimited->isChecked());
  // The casts give the list one element type; a line edit and combo boxes together would not let
  // the compiler deduce it.
  for (QWidget* edit : {static_cast<QWidget*>(edtCostSize), static_cast<QWidget*>(cboCostSize),
                        static_cast<QWidget*>(cboMeasures)}) {
    SetEditEnabled(edit, chkCostSize->isChecked());
  }
  SetEditEnabled(edtCostTime, chkCostTime->isChecked());
  SetEditEnabled(cboCostTime, chkCostTime->isChecked());
  fmeEmail->UpdateControls();
  UpdateLists();
}

bool TdlgOptions::FormCloseQuery() {
  // Holds the first problem found, or nothing when all values pass. It names the page and the
  // control to go to.
  const std::optional<TOptionsProblem> problem = ValidateOptionsValues(Values());
  if (!problem) return true;
  UiServices().MessageBox(problem->message, TMsgDlgType::Information, {TMsgDlgBtn::OK},
                          HelpContext());
  SetPageIndex(static_cast<int>(problem->page));
  // The control is looked up by its object name, so renaming the widget needs the same change in
  // the checks; with no match only the page changes. The page is selected first so that the
  // control is visible when it gets the focus.
  if (auto* control = findChild<QWidget*>(ToQString(problem->control))) control->setFocus();
  return false;
}

// Returning without calling the base class is what keeps the dialog open.
void TdlgOptions::done(int result) {
  // Only OK is checked; Cancel and Escape always close.
  if (result == static_cast<int>(TModalResult::OK) && !FormCloseQuery()) return;
  TdlgTallador::done(result);
}

void TdlgOptions::DoRefresh() { UpdateControls(); }

void TdlgOptions::pcOptionsChange() { UpdateControls(); }

// Enables or greys the fields that hang on a check box as soon as it is clicked.
void TdlgOptions::chkActiveClick() { UpdateControls(); }

void TdlgOptions::btnLogoClick() {
  const std::string logo = OptionsEditText(edtLogo);
  std::string folder = PathFolder(logo);
  // An empty box, or a bare file name such as logo.bmp, has no folder part, so browsing starts in
  // the styles folder.
  if (folder.empty()) folder = StylesFolder();
  QFileDialog dialog(this, QStringLiteral("Logo"), ToQString(folder));
  dialog.setObjectName(QStringLiteral("dlgLogo"));
  // Set before the other properties, as Qt asks for this option, because it decides which kind of
  // dialog they apply to.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(
      {QStringLiteral("Image files (*.bmp *.jpg *.jpeg *.gif)"), QStringLiteral("Any file (*)")});
  // Completes a name typed without an extension: logo becomes logo.bmp.
  dialog.setDefaultSuffix(QStringLiteral("bmp"));
  if (!logo.empty()) dialog.selectFile(ToQString(PathFilename(logo)));
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // Changes only the edit box; the setting itself follows when SaveControls runs.
  edtLogo->setText(dialog.selectedFiles().constFirst());
}
