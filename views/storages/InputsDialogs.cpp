/*
 * Shows an import's synopsis and turns the button pressed into a TSummaryAnswer number. The
 * inputs, issue total and limit are set before ExecuteSummary, whose UpdateControls passes them to
 * SummaryOfferFor and shows or hides the buttons by the offer. Each answer button ends the dialog
 * with its own number, and ExecuteSummary reduces whatever else comes back to Close.
 */
#include "views/storages/InputsDialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>

#include "controls/QelView.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "model/inputs/Inputs.h"
#include "model/selection/Synopses.h"

TdlgInputs::TdlgInputs(QWidget* parent)
    : TdlgSynopsis(parent),
      btnReview(new QPushButton(QStringLiteral("Issues"), pnlBottom)),
      btnContinue(new QPushButton(QStringLiteral("Continue"), pnlBottom)),
      pnlIgnore(new QWidget(pnlClient)),
      chkIgnore(new QCheckBox(QStringLiteral("Ignore future issues"), pnlIgnore)) {
  setObjectName(QStringLiteral("dlgInputs"));
  setWindowTitle(QStringLiteral("Inputs Summary"));
  btnReview->setObjectName(QStringLiteral("btnReview"));
  btnContinue->setObjectName(QStringLiteral("btnContinue"));
  pnlIgnore->setObjectName(QStringLiteral("pnlIgnore"));
  chkIgnore->setObjectName(QStringLiteral("chkIgnore"));
  fmeSynopsis->vewSynopsis->horizontalScrollBar()->setAccessibleName(
      QStringLiteral("Scroll summary sideways"));
  fmeSynopsis->vewSynopsis->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll summary"));
  // Both flags are cleared, as an auto-default button would still take Enter while focused; Enter
  // is meant for "Continue".
  btnClose->setDefault(false);
  btnClose->setAutoDefault(false);
  btnContinue->setDefault(true);
  if (auto* buttons = qobject_cast<QHBoxLayout*>(pnlBottom->layout())) {
    buttons->insertWidget(1, btnReview);
    buttons->insertWidget(2, btnContinue);
  }
  auto* ignore = new QHBoxLayout(pnlIgnore);
  ignore->setContentsMargins(0, 0, 0, 0);
  ignore->addWidget(chkIgnore);
  ignore->addStretch();
  pnlClient->layout()->addWidget(pnlIgnore);
  setTabOrder(btnReview, btnContinue);
  setTabOrder(btnContinue, btnClose);
  connect(btnReview, &QPushButton::clicked, this,
          [this] { done(static_cast<int>(TSummaryAnswer::Review)); });
  connect(btnContinue, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgInputs.btnContinueClick", [this] { btnContinueClick(); }); });
}

// TImportNesting::EndImport acts on the answer: unticked gives 4 and RunCheck(false), ticked gives
// 5 and RunCheck(true).
void TdlgInputs::btnContinueClick() {
  done(static_cast<int>(chkIgnore->isChecked() ? TSummaryAnswer::ContinueIgnore
                                               : TSummaryAnswer::Continue));
}

int32_t TdlgInputs::ExecuteSummary() {
  LoadControls();
  UpdateControls();
  // Asked only after LoadControls and UpdateControls, since the view has to be filled before its
  // items can be counted.
  if (fmeSynopsis->vewSynopsis->ItemCount() == 0) return static_cast<int32_t>(TSummaryAnswer::Close);
  const int result = RunModal(*this);
  switch (result) {
    case static_cast<int>(TSummaryAnswer::Review):
    case static_cast<int>(TSummaryAnswer::Continue):
    case static_cast<int>(TSummaryAnswer::ContinueIgnore):
      return result;
    // A dialog dismissed with result 0, for instance, answers 2, so the caller never continues an
    // import by accident.
    default:
      return static_cast<int32_t>(TSummaryAnswer::Close);
  }
}

void TdlgInputs::UpdateControls() {
  TdlgSynopsis::UpdateControls();
  // Worked out afresh on each update, so Offer() matches the buttons. The ignore panel follows
  // "Continue", the only button that reads its box.
  offer_ = SummaryOfferFor(inputs_, issue_total_, limit_);
  btnReview->setVisible(offer_.review);
  btnContinue->setVisible(offer_.resume);
  pnlIgnore->setVisible(offer_.resume);
  // Again, with the ignore panel shown or hidden now.
  FitToLines();
}
