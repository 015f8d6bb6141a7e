/*
 * Keeps a chosen summary and alias group as names and refills two drop-downs around them. A user's
 * change stores the new name, then DoChange refreshes the controls and tells the owner through
 * OnChange. The groups listed depend on the summary, so the summary is settled first, both in
 * UpdateControls and by callers, who set the catalogue and summary name before the alias name.
 */
#include "views/templates/ElementSummaryChoices.h"

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>

#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/summaries/Drilldowns.h"
#include "views/options/DataDrilldowns.h"
#include "views/templates/ElementRules.h"

TfmeElementSummaries::TfmeElementSummaries(QWidget* parent)
    : TfmeTallador(parent),
      lblSummaries(new QLabel(QStringLiteral("&Summaries"), this)),
      cboSummaries(new QComboBox(this)),
      chkAliases(new QCheckBox(QStringLiteral("&Aliases"), this)),
      cboAliases(new QComboBox(this)) {
  setObjectName(QStringLiteral("fmeSummaries"));
  lblSummaries->setObjectName(QStringLiteral("lblSummaries"));
  cboSummaries->setObjectName(QStringLiteral("cboSummaries"));
  cboSummaries->setAccessibleName(QStringLiteral("Summaries"));
  cboSummaries->setMaxVisibleItems(12);
  lblSummaries->setBuddy(cboSummaries);
  chkAliases->setObjectName(QStringLiteral("chkAliases"));
  cboAliases->setObjectName(QStringLiteral("cboAliases"));
  cboAliases->setAccessibleName(QStringLiteral("Alias group"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblSummaries, 0, 0);
  layout->addWidget(cboSummaries, 0, 1);
  layout->addWidget(chkAliases, 1, 0);
  layout->addWidget(cboAliases, 1, 1);
  layout->setColumnStretch(1, 1);
  connect(cboSummaries, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Clearing and refilling the box also emits this signal. Without the check a refresh would
    // overwrite the name it is trying to find again and start another refresh inside itself.
    if (refreshing_) return;
    summary_ = index >= 0 ? ToStdString(cboSummaries->itemText(index)) : std::string();
    GuardQtCall("TfmeSummaries.cboSummariesChange", [this] { DoChange(); });
  });
  connect(cboAliases, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (refreshing_) return;
    alias_ = index >= 0 ? ToStdString(cboAliases->itemText(index)) : std::string();
    GuardQtCall("TfmeSummaries.cboAliasesChange", [this] { DoChange(); });
  });
  // clicked comes from the user only, not from setChecked, so this handler needs no check of
  // refreshing_.
  connect(chkAliases, &QCheckBox::clicked, this,
          [this] { GuardQtCall("TfmeSummaries.DoChange", [this] { DoChange(); }); });
}

// Looks up the groups of the current summary_. The name is kept even when the box stays unticked,
// and UpdateControls then replaces it if it is not among the groups.
void TfmeElementSummaries::SetAliasName(std::string_view name) {
  alias_.assign(name);
  const std::vector<std::string> groups = AliasGroupsFor(catalogue_, summary_);
  const bool applies = std::any_of(groups.begin(), groups.end(), [&](const std::string& group) {
    return StringCompareInsensitive(group, name) == 0;
  });
  chkAliases->setChecked(applies);
}

std::string TfmeElementSummaries::GetAliasName() const {
  // alias_ may hold a group while the box is unticked, so the box decides what callers see.
  return chkAliases->isChecked() ? alias_ : std::string();
}

void TfmeElementSummaries::UpdateControls() {
  refreshing_ = true;
  cboSummaries->clear();
  int chosen = -1;
  if (drilldowns_) {
    for (int32_t i = 0; i < drilldowns_->Count(); ++i) {
      const TDrilldown* drilldown = drilldowns_->GetDrilldown(i);
      const std::string name = drilldown->GetName();
      cboSummaries->addItem(QIcon(dmDrilldowns().Image(drilldown->ImageIndex())), ToQString(name));
      // Ignores case, and the first match wins.
      if (chosen < 0 && StringCompareInsensitive(name, summary_) == 0) chosen = i;
    }
  }
  // Falls back to the first summary offered; with none offered, chosen stays -1 and summary_
  // becomes empty.
  if (chosen < 0 && cboSummaries->count() > 0) chosen = 0;
  cboSummaries->setCurrentIndex(chosen);
  // Read back from the box, so summary_ takes the offered spelling before the alias groups are
  // looked up with it.
  summary_ = chosen >= 0 ? ToStdString(cboSummaries->itemText(chosen)) : std::string();

  cboAliases->clear();
  // The groups carry the chosen summary's picture; for index -1 Qt answers an empty icon.
  const QIcon picture = cboSummaries->itemIcon(chosen);
  int alias = -1;
  for (const std::string& group : AliasGroupsFor(catalogue_, summary_)) {
    if (alias < 0 && StringCompareInsensitive(group, alias_) == 0) alias = cboAliases->count();
    cboAliases->addItem(picture, ToQString(group));
  }
  // Makes room to show all the groups without scrolling, and still passes 1 when there are none.
  cboAliases->setMaxVisibleItems(std::max(1, cboAliases->count()));
  if (alias < 0 && cboAliases->count() > 0) alias = 0;
  cboAliases->setCurrentIndex(alias);
  alias_ = alias >= 0 ? ToStdString(cboAliases->itemText(alias)) : std::string();
  chkAliases->setEnabled(cboAliases->count() > 0);
  // Unticks the box when no group applies, before its state decides whether the alias drop-down is
  // enabled.
  if (!chkAliases->isEnabled()) chkAliases->setChecked(false);
  cboAliases->setEnabled(chkAliases->isEnabled() && chkAliases->isChecked());
  refreshing_ = false;
}

void TfmeElementSummaries::DoChange() {
  // Refreshes before notifying, so that a listener reading GetSummaryName and GetAliasName gets
  // the settled names.
  UpdateControls();
  if (OnChange) OnChange();
}
