/*
 * Puts a period chooser into an OK and Cancel dialog and hands the chosen days to the caller; it
 * deletes nothing itself. Storages and metrics go straight on to the embedded frame, which holds
 * the selection, so the dialog keeps no copy that could go stale. Closing runs through done, which
 * asks FormCloseQuery and reaches the base class only when the answer is true.
 */
#include "views/storages/PeriodsDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/application/AdvApplications.h"
#include "foundation/collections/AdvSets.h"
#include "model/selection/PeriodFilters.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/QtGuards.h"
#include "views/filters/FrameSelectPeriods.h"

namespace {
constexpr int kPeriodsHelpContext = 67;
}  // namespace

TdlgPeriods::TdlgPeriods(QWidget* parent)
    : TdlgTallador(parent),
      lblPeriods(new QLabel(QStringLiteral("Select the periods you want to permanently delete."),
                            pnlClient)),
      fmePeriods(new TfmeSelectPeriods(pnlClient)) {
  setObjectName(QStringLiteral("dlgPeriods"));
  setWindowTitle(QStringLiteral("Delete imported data"));
  setProperty(kHelpContextProperty, kPeriodsHelpContext);
  setSizeGripEnabled(true);
  lblPeriods->setObjectName(QStringLiteral("lblPeriods"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* layout = new QVBoxLayout(pnlClient);
  layout->addWidget(lblPeriods);
  layout->addWidget(fmePeriods, 1);
  resize(420, 420);
}

void TdlgPeriods::Initialise() {
  TdlgTallador::Initialise();
  fmePeriods->RunInitialise();
}

void TdlgPeriods::Finalise() {
  // The frame is wound down before the base class, the reverse of the order in Initialise.
  fmePeriods->RunFinalise();
  TdlgTallador::Finalise();
}

void TdlgPeriods::AddStorage(TStorage* storage) { fmePeriods->AddStorage(storage); }

void TdlgPeriods::SetMetrics(const TMetrics* metrics) { fmePeriods->SetMetrics(metrics); }

void TdlgPeriods::SelectedDays(TAdvSet& days) const {
  // Days the caller's set held before must not mix with the chosen ones, so it is emptied first.
  days.Clear();
  days.Union(fmePeriods->Filter().Days());
}

void TdlgPeriods::LoadControls() { fmePeriods->LoadPeriods(); }

void TdlgPeriods::UpdateControls() { fmePeriods->UpdateControls(); }

bool TdlgPeriods::FormCloseQuery(int result) {
  // Cancel closes even with nothing chosen; only OK with an empty selection goes on to the
  // message.
  if (result != static_cast<int>(TModalResult::OK) || fmePeriods->HasSelection()) return true;
  ShowInformation("You need to select the periods you want to delete.", 0);
  return false;
}

void TdlgPeriods::done(int result) {
  bool close = true;
  GuardQtCall("TdlgPeriods.FormCloseQuery", [&] { close = FormCloseQuery(result); });
  // Skipping the base call is what keeps the dialog open.
  if (close) TdlgTallador::done(result);
}
