/*
 * Asks for one keyword and one profile name and refuses OK while the pair would be rejected. The
 * caller first fills the two boxes and sets the mode; Execute then resets the boxes and runs the
 * base dialog. Every close goes through done, which asks FormCloseQuery and passes the result to
 * the base class only when that agrees. Both answers are read as trimmed text, so typed names
 * count as much as listed ones.
 */
#include "views/summaries/QuickProfileDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/summaries/QuickAliases.h"

TdlgQuickProfile::TdlgQuickProfile(QWidget* parent)
    : TdlgTallador(parent),
      lblKeyword(new QLabel(pnlClient)),
      cboKeywords(new QComboBox(pnlClient)),
      lblProfiles(new QLabel(QStringLiteral("&Profile:"), pnlClient)),
      cboProfiles(new QComboBox(pnlClient)) {
  setObjectName(QStringLiteral("dlgQuickProfile"));
  cboKeywords->setObjectName(QStringLiteral("cboKeywords"));
  cboKeywords->setEditable(true);
  cboKeywords->setInsertPolicy(QComboBox::NoInsert);
  cboProfiles->setObjectName(QStringLiteral("cboProfiles"));
  cboProfiles->setEditable(true);
  cboProfiles->setInsertPolicy(QComboBox::NoInsert);
  cboProfiles->setMaxVisibleItems(20);
  cboProfiles->setAccessibleName(QStringLiteral("Profile"));
  lblKeyword->setBuddy(cboKeywords);
  lblProfiles->setBuddy(cboProfiles);
  auto* layout = new QFormLayout(pnlClient);
  layout->addRow(lblKeyword, cboKeywords);
  layout->addRow(lblProfiles, cboProfiles);
  setTabOrder(cboKeywords, cboProfiles);
  SetMode(true);
}

void TdlgQuickProfile::AddKeyword(std::string_view text) { cboKeywords->addItem(ToQString(text)); }

void TdlgQuickProfile::AddProfile(std::string_view name) {
  cboProfiles->addItem(ToQString(name));
  // Sorting after each name keeps the list in order however the caller adds them. The choice is
  // read as text, so shifting positions do no harm.
  cboProfiles->model()->sort(0);
}

void TdlgQuickProfile::SetMode(bool include) {
  include_ = include;
  lblKeyword->setText(include ? QStringLiteral("&Include:") : QStringLiteral("&Exclude:"));
  cboKeywords->setAccessibleName(include ? QStringLiteral("Include") : QStringLiteral("Exclude"));
  setWindowTitle(include ? QStringLiteral("Quick Profile Inclusion")
                         : QStringLiteral("Quick Profile Exclusion"));
}

void TdlgQuickProfile::SetMultiple(bool multiple) {
  multiple_ = multiple;
  cboKeywords->setEnabled(!multiple);
}

std::string TdlgQuickProfile::Keyword() const {
  return ToStdString(cboKeywords->currentText().trimmed());
}

std::string TdlgQuickProfile::ProfileName() const {
  return ToStdString(cboProfiles->currentText().trimmed());
}

bool TdlgQuickProfile::Execute() {
  // Starts on the first keyword added, so AddKeyword must come before Execute.
  cboKeywords->setCurrentIndex(cboKeywords->count() > 0 ? 0 : -1);
  // The profile starts blank, so the user has to name one instead of accepting whichever sorts
  // first.
  cboProfiles->setCurrentIndex(-1);
  cboProfiles->setEditText(QString());
  (multiple_ ? cboProfiles : cboKeywords)->setFocus();
  return TdlgTallador::Execute();
}

bool TdlgQuickProfile::FormCloseQuery(int result) {
  // Only OK is checked; a cancel has to get out whatever the boxes hold.
  if (result != static_cast<int>(TModalResult::OK) || !profiles_) return true;
  const TQuickProfileRefusal refusal =
      QuickProfileRefusal(*profiles_, include_, Keyword(), ProfileName(), !multiple_);
  if (refusal.message.empty()) return true;
  ShowInformation(refusal.message, 0);
  (refusal.focus == TQuickProfileFocus::Profile ? cboProfiles : cboKeywords)->setFocus();
  return false;
}

void TdlgQuickProfile::done(int result) {
  bool close = true;
  // close starts as true, so the dialog can still be left if the guarded query ends without an
  // answer.
  GuardQtCall("TdlgQuickProfile.FormCloseQuery", [&] { close = FormCloseQuery(result); });
  if (close) TdlgTallador::done(result);
}
