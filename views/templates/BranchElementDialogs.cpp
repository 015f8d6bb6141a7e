/*
 * Adds to the element dialog two boxes and a page that settle what a drilldown's overview shows.
 * LoadControls fills them from the element and SaveControls writes them back, while UpdateControls
 * shows or hides the page by the boxes and works out again which summaries may be listed. The list
 * of allowed summaries is held by the dialog and lent to the selection frame.
 */
#include "views/templates/BranchElementDialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "foundation/widgets/QtGuards.h"
#include "model/summaries/Drilldowns.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "views/drilldowns/SummaryChoiceFrames.h"
#include "views/templates/ElementRules.h"
#include "views/templates/SelectOverviewsFrames.h"

TdlgBranchElement::TdlgBranchElement(QWidget* parent)
    : TdlgElement(parent), overview_manager_(MakeRef<TDrilldownManager>()) {
  setObjectName(QStringLiteral("dlgBranchElement"));
  setWindowTitle(QStringLiteral("Drilldown Properties"));
  pnlOverview = new QGroupBox(QStringLiteral("Overview"), tsGeneral);
  pnlOverview->setObjectName(QStringLiteral("pnlOverview"));
  chkPrimaries =
      new QCheckBox(QStringLiteral("Include &primary items in an overview."), pnlOverview);
  chkPrimaries->setObjectName(QStringLiteral("chkPrimaries"));
  chkOveralls = new QCheckBox(QStringLiteral("Include &totals in an overview."), pnlOverview);
  chkOveralls->setObjectName(QStringLiteral("chkOveralls"));
  auto* panel = new QVBoxLayout(pnlOverview);
  panel->addWidget(chkPrimaries);
  panel->addWidget(chkOveralls);
  GeneralLayout()->addWidget(pnlOverview);
  tsOverview = AddPage("tsOverview", "Overview");
  fmeSelectOverviews = new TfmeSelectOverviews(tsOverview);
  (new QVBoxLayout(tsOverview))->addWidget(fmeSelectOverviews);
  for (QCheckBox* box : {chkPrimaries, chkOveralls}) {
    // The clicked signal comes from the user's action and not from setChecked, so LoadControls can
    // set the boxes without starting a refresh.
    connect(box, &QCheckBox::clicked, this,
            [this] { GuardQtCall("TdlgBranchElement.DoRefresh", [this] { DoRefresh(); }); });
  }
}

TdlgBranchElement::~TdlgBranchElement() = default;

void TdlgBranchElement::Initialise() {
  TdlgElement::Initialise();
  fmeSelectOverviews->RunInitialise();
}

void TdlgBranchElement::Finalise() {
  // The reverse of Initialise: the frame is finalised before the base dialog it was initialised
  // after.
  fmeSelectOverviews->RunFinalise();
  TdlgElement::Finalise();
}

void TdlgBranchElement::LoadControls() {
  TdlgElement::LoadControls();
  const auto* branch = AdvCast<TBranchElement>(Element());
  if (!branch) return;
  const TOverviewDisplay& overview = branch->Overview();
  chkOveralls->setChecked(overview.Overalls);
  chkPrimaries->setChecked(overview.Primaries);
  fmeSelectOverviews->SetCatalogue(Sources().catalogue);
  // The frame edits its own list; the element receives the choice only through SaveOverviewChoice
  // in SaveControls.
  fmeSelectOverviews->Overviews().Assign(&overview.Summaries());
}

void TdlgBranchElement::SaveControls() {
  TdlgElement::SaveControls();
  auto* branch = AdvCast<TBranchElement>(Element());
  if (!branch) return;
  SaveOverviewChoice(chkPrimaries->isChecked(), chkOveralls->isChecked(),
                     fmeSelectOverviews->Overviews(), branch->Overview());
}

void TdlgBranchElement::UpdateControls() {
  TdlgElement::UpdateControls();
  SetPageShown(tsOverview, OverviewPageShown(chkPrimaries->isChecked(), chkOveralls->isChecked()));
  const bool has_parent = Element() && Element()->Parent();
  // The order counts: the manager is prepared for the summary now chosen, its offer is handed to
  // the frame, and only then does the frame update itself. Skipping the first step after a change
  // of summary would leave the offer of the previous one.
  PrepareOverviewDrilldowns(*overview_manager_, Manager(), has_parent,
                            fmeSummaries->GetSummaryName());
  fmeSelectOverviews->SetDrilldowns(&overview_manager_->Offered());
  fmeSelectOverviews->UpdateControls();
}
