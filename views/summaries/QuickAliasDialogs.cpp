/*
 * Asks which alias of which group an item is to join. The caller sets the catalogue, the summary
 * kind and the group name before FillAliasGroups, which reads them; from then on a change of the
 * group box updates the group name and refills the alias choices. OK goes through done and
 * FormCloseQuery, where QuickAliasRefusal can keep the dialog open. The catalogue is only read
 * here.
 */
#include "views/summaries/QuickAliasDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "views/summaries/QuickAliases.h"

TdlgQuickAlias::TdlgQuickAlias(QWidget* parent)
    : TdlgTallador(parent),
      lblItemCaption(new QLabel(QStringLiteral("Item:"), pnlClient)),
      lblItem(new QLabel(pnlClient)),
      lblTo(new QLabel(QStringLiteral("&As:"), pnlClient)),
      cboTo(new QComboBox(pnlClient)),
      lblAliases(new QLabel(QStringLiteral("&In alias:"), pnlClient)),
      cbAliases(new QComboBox(pnlClient)),
      lblAliasGroup(new QLabel(pnlClient)) {
  setObjectName(QStringLiteral("dlgQuickAlias"));
  setWindowTitle(QStringLiteral("Quick Alias"));
  lblItem->setObjectName(QStringLiteral("lblItem"));
  lblItem->setTextFormat(Qt::PlainText);  // item names are log data
  cboTo->setObjectName(QStringLiteral("cboTo"));
  cboTo->setEditable(true);
  cboTo->setInsertPolicy(QComboBox::NoInsert);
  cboTo->setAccessibleName(QStringLiteral("As"));
  cbAliases->setObjectName(QStringLiteral("cbAliases"));
  cbAliases->setEditable(true);
  cbAliases->setInsertPolicy(QComboBox::NoInsert);
  cbAliases->setAccessibleName(QStringLiteral("In alias"));
  lblAliasGroup->setObjectName(QStringLiteral("lblAliasGroup"));
  lblAliasGroup->setTextFormat(Qt::PlainText);
  lblAliasGroup->hide();  // the editable group box is always shown
  lblTo->setBuddy(cboTo);
  lblAliases->setBuddy(cbAliases);
  auto* layout = new QFormLayout(pnlClient);
  layout->addRow(lblItemCaption, lblItem);
  layout->addRow(lblTo, cboTo);
  layout->addRow(lblAliases, cbAliases);
  layout->addRow(QString(), lblAliasGroup);
  setTabOrder(cboTo, cbAliases);
  // Listens to the text rather than the index, so that typing the name of a new group counts as
  // well as picking a listed one.
  connect(cbAliases, &QComboBox::editTextChanged, this,
          [this] { GuardQtCall("TdlgQuickAlias.cbAliasesChange", [this] { cbAliasesChange(); }); });
}

void TdlgQuickAlias::SetItem(std::string_view text) { lblItem->setText(ToQString(text)); }

std::string TdlgQuickAlias::Item() const { return ToStdString(lblItem->text()); }

// Trimmed, so that an entry of blanks counts as empty and is refused on OK.
std::string TdlgQuickAlias::AliasText() const { return ToStdString(cboTo->currentText().trimmed()); }

void TdlgQuickAlias::SetAliasText(std::string_view text) { cboTo->setEditText(ToQString(text)); }

void TdlgQuickAlias::FillAliasGroups() {
  // Without the block, clearing the box would run cbAliasesChange and empty group_name_ before it
  // is looked up below. The handler is called once by hand at the end instead.
  const QSignalBlocker quiet(cbAliases);
  cbAliases->clear();
  if (!catalogue_) return;
  for (const std::string& name : GroupsApplyingTo(*catalogue_, {summary_kind_})) {
    cbAliases->addItem(ToQString(name));
  }
  int chosen = cbAliases->findText(ToQString(group_name_));
  // A group name that is not listed gives way to the first group. With no groups the index stays
  // -1 and the group name becomes empty.
  if (chosen < 0 && cbAliases->count() > 0) chosen = 0;
  cbAliases->setCurrentIndex(chosen);
  if (chosen >= 0) cbAliases->setEditText(cbAliases->itemText(chosen));
  cbAliasesChange();
}

void TdlgQuickAlias::FillAliases() {
  // What the user typed is kept across the refill, as clear empties the edit field too. Adding
  // items to an empty box selects the first one, so the index is set back to -1 before the text
  // returns. A group not in the catalogue gives no choices.
  const QString text = cboTo->currentText();
  cboTo->clear();
  const TAliases* group = catalogue_ ? catalogue_->FindGroup(group_name_) : nullptr;
  if (group) {
    QStringList names;
    for (int32_t i = 0; i < group->GetCount(); ++i) names << ToQString(group->GetAlias(i)->Name());
    names.sort(Qt::CaseInsensitive);
    cboTo->addItems(names);
  }
  cboTo->setCurrentIndex(-1);
  cboTo->setEditText(text);
}

void TdlgQuickAlias::cbAliasesChange() {
  group_name_ = ToStdString(cbAliases->currentText().trimmed());
  FillAliases();
}

bool TdlgQuickAlias::Execute() {
  cboTo->setFocus();
  lblAliasGroup->setText(ToQString(group_name_));
  // Filled again here, so that a name given by SetGroupName alone also gets its choices.
  FillAliases();
  return TdlgTallador::Execute();
}

bool TdlgQuickAlias::FormCloseQuery(int result) {
  if (result != static_cast<int>(TModalResult::OK) || !catalogue_) return true;
  // Read once more from the box, so that the name judged here is the one GroupName answers after
  // closing.
  group_name_ = ToStdString(cbAliases->currentText().trimmed());
  const std::string refusal = QuickAliasRefusal(*catalogue_, group_name_, Item(), AliasText());
  if (refusal.empty()) return true;
  ShowInformation(refusal, 0);
  cboTo->setFocus();
  return false;
}

// QDialog's accept and reject both end in done, so this one place can stop a close: not calling
// the base leaves the dialog open.
void TdlgQuickAlias::done(int result) {
  bool close = true;
  GuardQtCall("TdlgQuickAlias.FormCloseQuery", [&] { close = FormCloseQuery(result); });
  if (close) TdlgTallador::done(result);
}
