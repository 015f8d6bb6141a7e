/*
 * Offers the alias groups that PlanResolveIPs returns in a combo box and keeps the accepted one in
 * alias_group_. Catalogue, summary name and suggestion must be set before Execute, which refills
 * the box on each run. OK is enabled only while the box shows a name.
 */
#include "views/summaries/ResolveIPsDialogs.h"

#include <algorithm>

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/summaries/QuickAliases.h"

TdlgResolveIPs::TdlgResolveIPs(QWidget* parent)
    : TdlgTallador(parent),
      lblAliases(new QLabel(QStringLiteral("&Resolve into:"), pnlClient)),
      cboAliases(new QComboBox(pnlClient)) {
  setObjectName(QStringLiteral("dlgResolveIPs"));
  setWindowTitle(QStringLiteral("Resolve IP Addresses"));
  cboAliases->setObjectName(QStringLiteral("cboAliases"));
  cboAliases->setAccessibleName(QStringLiteral("Resolve into"));
  lblAliases->setBuddy(cboAliases);
  auto* layout = new QFormLayout(pnlClient);
  layout->addRow(lblAliases, cboAliases);
  connect(cboAliases, &QComboBox::currentTextChanged, this,
          [this] { GuardQtCall("TdlgResolveIPs.cboAliasesChange", [this] { cboAliasesChange(); }); });
}

bool TdlgResolveIPs::Execute() {
  cboAliases->clear();
  if (catalogue_) {
    const TResolveIPsPlan plan = PlanResolveIPs(*catalogue_, summary_name_, further_, alias_group_);
    for (const std::string& group : plan.groups) cboAliases->addItem(ToQString(group));
    // findText gives -1 for a name not in the list, which leaves the box without a choice.
    cboAliases->setCurrentIndex(cboAliases->findText(ToQString(plan.chosen)));
  }
  cboAliases->setMaxVisibleItems(std::max(1, cboAliases->count()));
  // Called directly because currentTextChanged does not fire when the text stays empty.
  cboAliasesChange();
  cboAliases->setFocus();
  return TdlgTallador::Execute();
}

void TdlgResolveIPs::SaveControls() {
  TdlgTallador::SaveControls();
  alias_group_ = ToStdString(cboAliases->currentText());
}

void TdlgResolveIPs::cboAliasesChange() { btnOk->setEnabled(!cboAliases->currentText().isEmpty()); }
