/*
 * Lets the user edit one group's name and items in a modal dialog. EditAliasGroup creates it,
 * hands over the alias and the group, and runs it. The controls hold the working copy:
 * LoadControls fills them from the group and SaveControls writes them back. On OK, done first asks
 * FormCloseQuery, which can keep the dialog open; the alias serves there to find other groups of
 * the same name.
 */
#include "views/aliases/AliasDialogs.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/StringAliases.h"
#include "views/aliases/AliasDialogRules.h"
#include "views/aliases/EditAliasFrames.h"

namespace {
constexpr int32_t kAliasItemHelp = 121;
}  // namespace

// The base class is constructed first, so pnlClient already exists when the controls take it as
// their parent.
TdlgAlias::TdlgAlias(QWidget* parent)
    : TdlgTallador(parent),
      edtName(new QLineEdit(pnlClient)),
      fmeItems(new TfmeEditAlias(pnlClient)) {
  setObjectName(QStringLiteral("dlgAlias"));
  setWindowTitle(QStringLiteral("Alias"));
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setAccessibleName(QStringLiteral("Name"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral(" Name:"), edtName);
  auto* layout = new QVBoxLayout(pnlClient);
  layout->addLayout(form);
  layout->addWidget(fmeItems, 1);
  resize(420, 420);
}

void TdlgAlias::Initialise() {
  TdlgTallador::Initialise();
  fmeItems->AddHelpTopic = kAliasItemHelp;
  fmeItems->EditHelpTopic = kAliasItemHelp;
  // Forgets any index set earlier, so SetItemIndex has an effect only after this has run.
  item_index_ = -1;
}

void TdlgAlias::SetWildcards(bool wildcards) { fmeItems->SetWildcards(wildcards); }

void TdlgAlias::LoadControls() {
  if (!group_) return;
  edtName->setText(ToQString(group_->Name()));
  fmeItems->Values().Assign(group_->Patterns());
  fmeItems->UpdateControls();
  // The index is checked against the values just loaded, so the selection has to follow the
  // filling. -1 or an index beyond the items selects nothing.
  if (item_index_ >= 0 && fmeItems->Values().ValidRow(item_index_)) {
    fmeItems->vewValues->SetItemIndex(item_index_);
    fmeItems->vewValues->MakeVisible(item_index_);
  }
}

void TdlgAlias::SaveControls() {
  if (!group_) return;
  group_->SetName(ToStdString(edtName->text()));
  // The items are gathered in a separate list before the group's patterns are removed. The removal
  // runs from the end, where the last index is valid until none is left, and the items are then
  // added in the order of the frame.
  TRef<TAdvStrings> items = MakeRef<TAdvStrings>();
  fmeItems->Values().AssignTo(*items);
  while (group_->GetPatternCount() > 0) group_->DeletePattern(group_->GetPatternCount() - 1);
  for (int32_t i = 0; i < items->Count(); ++i) group_->AddPattern(items->GetString(i));
}

void TdlgAlias::UpdateControls() {
  TdlgTallador::UpdateControls();
  fmeItems->UpdateControls();
}

bool TdlgAlias::FormCloseQuery() {
  if (!alias_ || !group_) return true;
  const std::string problem =
      GroupNameProblem(*alias_, group_->Name(), ToStdString(edtName->text()));
  if (problem.empty()) return true;
  ShowInformation(problem, 0);
  edtName->setFocus();
  return false;
}

void TdlgAlias::done(int result) {
  // Only OK is checked; Cancel must get through even with an empty or duplicate name in the field.
  if (result == QDialog::Accepted) {
    // Starts as false, so a check that does not run to its end leaves the dialog open with the
    // user's input.
    bool may_close = false;
    GuardQtCall("TdlgAlias.FormCloseQuery", [&] { may_close = FormCloseQuery(); });
    if (!may_close) return;
  }
  TdlgTallador::done(result);
}

void TdlgAlias::showEvent(QShowEvent* event) {
  TdlgTallador::showEvent(event);
  // Opened for an item, the list gets the keyboard; otherwise the name does, selected whole so
  // that typing replaces it.
  if (item_index_ >= 0) {
    fmeItems->vewValues->setFocus();
  } else {
    edtName->setFocus();
    edtName->selectAll();
  }
}

bool EditAliasGroup(QWidget* parent, const std::string& caption, TStringAliases& alias,
                    TStringAlias& group, int32_t item_index, int32_t help_topic) {
  TLifePtr<TdlgAlias> dialog = CreateInitialised<TdlgAlias>(parent);
  dialog->setWindowTitle(ToQString(caption));
  dialog->setProperty(kHelpContextProperty, help_topic);
  // These calls belong between creation and Execute: Initialise resets the item index, and
  // LoadControls does nothing without a group. The dialog keeps plain pointers, so alias and group
  // must outlive the run.
  dialog->SetAlias(&alias);
  dialog->SetGroup(&group);
  dialog->SetItemIndex(item_index);
  dialog->SetWildcards(alias.Wildcards());
  return dialog->Execute();
}
