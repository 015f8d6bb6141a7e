/*
 * Builds the three pages of the alias property dialog and moves one alias's settings between its
 * controls and a TAliasProperties record. LoadControls fills the relation choices before it
 * selects one, and SaveControls gathers the controls and hands them to SaveAliasProperties.
 * UpdateControls derives the enabled state of dependent controls from the check boxes and runs on
 * their toggles. Acceptance goes through done, which lets the dialog close only when
 * FormCloseQuery agrees. The catalogue, alias and drilldowns are borrowed pointers that may be
 * null, so the methods test them before use.
 */
#include "views/aliases/AliasesDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/StringSets.h"
#include "model/summaries/Drilldowns.h"
#include "views/aliases/AliasDialogRules.h"
#include "views/aliases/RelationComboDelegates.h"
#include "views/drilldowns/DrilldownFrames.h"
#include "views/options/DataDrilldowns.h"

namespace {

// The page becomes the label's parent, so Qt deletes the note along with it.
QLabel* AliasesPageNote(const char* text, QWidget* page) {
  auto* label = new QLabel(QString::fromUtf8(text), page);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// The edits, boxes and the drilldown frame start without a parent; each gets one when a Build
// method adds it to its page's layout. A control left out of every page would have no owner and
// would never be shown.
TdlgAliases::TdlgAliases(QWidget* parent)
    : TdlgTallador(parent),
      pcAliases(new QTabWidget(pnlClient)),
      edtName(new QLineEdit),
      memDescription(new QPlainTextEdit),
      fmeDrilldowns(new TfmeDrilldowns),
      edtUnknown(new QLineEdit),
      chkOriginal(new QCheckBox(QStringLiteral("Group unresolved into a single name."))),
      chkRelation(new QCheckBox(QStringLiteral("Use alias relationships"))),
      cboRelation(new QComboBox),
      chkWildcards(new QCheckBox(QStringLiteral("Use wildcard matching"))),
      chkUnion(new QCheckBox(QStringLiteral("Merge Sessions"))) {
  setObjectName(QStringLiteral("dlgAliases"));
  setWindowTitle(QStringLiteral("Alias Properties"));
  pcAliases->setObjectName(QStringLiteral("pcAliases"));
  pcAliases->setAccessibleName(QStringLiteral("Alias pages"));
  // The order of the tabs matters: LoadControls and FocusName select page 0 by number, and
  // FormCloseQuery selects page 1 for the summaries.
  pcAliases->addTab(BuildGeneralPage(), QStringLiteral("General"));
  pcAliases->addTab(BuildSummariesPage(), QStringLiteral("Summaries"));
  pcAliases->addTab(BuildAdvancedPage(), QStringLiteral("Advanced"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  (new QVBoxLayout(pnlClient))->addWidget(pcAliases);
  // chkUnion is not connected because no other control's state depends on it.
  for (QCheckBox* box : {chkOriginal, chkRelation, chkWildcards}) {
    connect(box, &QCheckBox::toggled, this, [this] {
      GuardQtCall("TdlgAliases.chkOriginalClick", [this] { chkOriginalClick(); });
    });
  }
  // This also fires while LoadControls clears and fills the combo, so UpdateControls has to cope
  // with a half-loaded dialog.
  connect(cboRelation, &QComboBox::currentIndexChanged, this,
          [this] { GuardQtCall("TdlgAliases.cboRelationChange", [this] { UpdateControls(); }); });
  resize(480, 440);
}

QWidget* TdlgAliases::BuildGeneralPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsGeneral"));
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setAccessibleName(QStringLiteral("Name of alias"));
  memDescription->setObjectName(QStringLiteral("memDescription"));
  memDescription->setAccessibleName(QStringLiteral("Description of alias"));
  // Tab moves on to the next control instead of putting a tab character into the description.
  memDescription->setTabChangesFocus(true);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(
      AliasesPageNote("These settings are used for displaying the alias in reports.", page));
  layout->addWidget(new QLabel(QStringLiteral("Name of alias"), page));
  layout->addWidget(edtName);
  layout->addWidget(AliasesPageNote("This is the display name of the alias.", page));
  layout->addWidget(new QLabel(QStringLiteral("Description of alias"), page));
  layout->addWidget(memDescription, 1);
  layout->addWidget(
      AliasesPageNote("The description of the alias as it will appear in reports.", page));
  return page;
}

QWidget* TdlgAliases::BuildSummariesPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsSummaries"));
  fmeDrilldowns->setObjectName(QStringLiteral("fmeDrilldowns"));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(AliasesPageNote(
      "Select the summaries you want to apply the alias to.  For example, you could select Users "
      "and Senders for Usernames.",
      page));
  layout->addWidget(fmeDrilldowns, 1);
  return page;
}

QWidget* TdlgAliases::BuildAdvancedPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsAdvanced"));
  edtUnknown->setObjectName(QStringLiteral("edtUnknown"));
  edtUnknown->setAccessibleName(QStringLiteral("Unresolved name"));
  chkOriginal->setObjectName(QStringLiteral("chkOriginal"));
  chkRelation->setObjectName(QStringLiteral("chkRelation"));
  cboRelation->setObjectName(QStringLiteral("cboRelation"));
  cboRelation->setAccessibleName(QStringLiteral("Based upon alias"));
  // A view does not own its delegate; the combo is passed as parent so that the delegate is
  // deleted with it.
  cboRelation->setItemDelegate(new TAliasRelationDelegate(cboRelation));
  chkWildcards->setObjectName(QStringLiteral("chkWildcards"));
  chkUnion->setObjectName(QStringLiteral("chkUnion"));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(AliasesPageNote("These are advanced settings for your aliases. ", page));
  layout->addWidget(chkOriginal);
  layout->addWidget(edtUnknown);
  layout->addWidget(AliasesPageNote(
      "This is the value displayed when an alias cannot be resolved.  eg. 'Miscellaneous'.", page));
  layout->addWidget(chkRelation);
  layout->addWidget(cboRelation);
  layout->addWidget(AliasesPageNote(
      "An alias can be based upon another alias.  For example, Departments could be based upon "
      "Usernames.",
      page));
  layout->addWidget(chkWildcards);
  layout->addWidget(AliasesPageNote(
      "Use the special symbols of *, ? and [] when matching items.  Please note that wild-card "
      "matches may slow down applying of aliases.",
      page));
  layout->addWidget(chkUnion);
  layout->addWidget(AliasesPageNote(
      "This option merges the session time of aliased items, so overlaps are eliminated. If this "
      "option is unchecked the session time for aliased items are summed.",
      page));
  layout->addStretch(1);
  return page;
}

void TdlgAliases::Initialise() {
  TdlgTallador::Initialise();
  fmeDrilldowns->RunInitialise();
}

// Undoes Initialise in reverse: the frame is finalised while the base dialog is still up.
void TdlgAliases::Finalise() {
  fmeDrilldowns->RunFinalise();
  TdlgTallador::Finalise();
}

void TdlgAliases::LoadControls() {
  pcAliases->setCurrentIndex(0);
  fmeDrilldowns->SetDrilldowns(drilldowns_);
  // Emptied first, so that loading again does not list the choices twice.
  cboRelation->clear();
  if (catalogue_) {
    for (const std::string& name : RelationChoices(*catalogue_, alias_)) {
      cboRelation->addItem(RelationIcon(name), ToQString(name));
    }
    // Lets the drop-down show every choice without scrolling; the lower bound of 1 covers an alias
    // with nothing to be based upon.
    cboRelation->setMaxVisibleItems(std::max(1, cboRelation->count()));
  }
  if (!alias_) return;
  const TAliasProperties properties = AliasPropertiesOf(*alias_);
  // Qt selects the first item added to an empty combo, so -1 must be set explicitly for an alias
  // without a relation. Otherwise the first choice would look chosen and the box below would be
  // checked. A relation that is not among the choices also gives -1, from findText.
  cboRelation->setCurrentIndex(
      properties.relation.empty() ? -1 : cboRelation->findText(ToQString(properties.relation)));
  edtName->setText(ToQString(properties.name));
  memDescription->setPlainText(ToQString(properties.description));
  chkWildcards->setChecked(properties.wildcards);
  edtUnknown->setText(ToQString(properties.unknown));
  chkOriginal->setChecked(properties.group_unresolved);
  // Derived from the combo, so it must follow the selection above.
  chkRelation->setChecked(cboRelation->currentIndex() >= 0);
  chkUnion->setChecked(properties.merge_sessions);
  // The frame's set may hold an earlier choice, so it is emptied before this alias's summaries go
  // in.
  fmeDrilldowns->Chosen().Clear();
  for (const std::string& summary : properties.summaries) fmeDrilldowns->Chosen().Include(summary);
}

// Gives an empty icon when the name leads to no group alias, the alias has no summary or the
// summary is not among the drilldowns; the choice is then listed without a picture.
QIcon TdlgAliases::RelationIcon(const std::string& name) const {
  const auto* alias = catalogue_ ? AdvCast<TGroupAliases>(catalogue_->FindGroup(name)) : nullptr;
  if (!alias || !drilldowns_ || alias->Drilldowns().Count() == 0) return {};
  const TDrilldown* drilldown = drilldowns_->GetByName(alias->Drilldowns().GetString(0));
  return drilldown ? QIcon(dmDrilldowns().Image(drilldown->ImageIndex())) : QIcon();
}

void TdlgAliases::SaveControls() {
  if (!alias_) return;
  TAliasProperties properties;
  properties.name = ToStdString(edtName->text());
  properties.description = ToStdString(memDescription->toPlainText());
  properties.wildcards = chkWildcards->isChecked();
  properties.unknown = ToStdString(edtUnknown->text());
  properties.group_unresolved = chkOriginal->isChecked();
  // A checked box with nothing selected counts as no relation, the same test that FormCloseQuery
  // makes before it checks for a loop.
  properties.use_relation = chkRelation->isChecked() && cboRelation->currentIndex() >= 0;
  properties.relation = ToStdString(cboRelation->currentText());
  const TStringSet& chosen = fmeDrilldowns->Chosen();
  for (int32_t i = 0; i < chosen.Count(); ++i) properties.summaries.push_back(chosen.GetString(i));
  properties.merge_sessions = chkUnion->isChecked();
  SaveAliasProperties(properties, drilldowns_, *alias_);
}

// Disabling only greys a control: the text of edtUnknown stays and SaveControls still stores it
// while chkOriginal is off.
void TdlgAliases::UpdateControls() {
  cboRelation->setEnabled(chkRelation->isChecked());
  fmeDrilldowns->UpdateControls();
  edtUnknown->setEnabled(chkOriginal->isChecked());
}

void TdlgAliases::chkOriginalClick() { UpdateControls(); }

void TdlgAliases::FocusName() {
  pcAliases->setCurrentIndex(0);
  edtName->setFocus();
}

// Answers whether OK may go ahead. The name is checked first, and the relation only if the name
// passed and a relation would be saved, so at most one message appears. Both checks take the name
// as typed, not the one the alias still has.
bool TdlgAliases::FormCloseQuery() {
  if (!catalogue_ || !alias_) return true;
  const std::string name = ToStdString(edtName->text());
  std::string problem = AliasNameProblem(*catalogue_, drilldowns_, alias_->Name(), name);
  if (problem.empty() && chkRelation->isChecked() && cboRelation->currentIndex() >= 0) {
    problem = AliasRelationProblem(*catalogue_, name, ToStdString(cboRelation->currentText()));
  }
  if (!problem.empty()) {
    ShowInformation(problem, 0);
    FocusName();
    return false;
  }
  if (fmeDrilldowns->Chosen().Count() == 0) {
    // The summaries page is brought up before the question, so a user who declines is already
    // where a summary can be chosen.
    pcAliases->setCurrentIndex(1);
    fmeDrilldowns->vewDrilldowns->setFocus();
    return Confirm(kAliasWithoutSummaries, 0);
  }
  return true;
}

// QDialog sends both accept and reject through done, so this one override covers every way of
// closing; any result but Accepted skips the checks.
void TdlgAliases::done(int result) {
  if (result == QDialog::Accepted) {
    // Starts as false, so the dialog stays open unless the check ran to its end and agreed.
    bool may_close = false;
    GuardQtCall("TdlgAliases.FormCloseQuery", [&] { may_close = FormCloseQuery(); });
    if (!may_close) return;
  }
  TdlgTallador::done(result);
}
