/*
 * Edits a list of summary and alias pairs shown in a two-column view. Tool bar, popup, keys and
 * double click all go through RunOverviewCommand, which runs the operation under the guard and
 * refreshes the frame when it answers that the list changed. The view is given only a row count
 * and asks OnData for the contents, which are read from overviews_ and drilldowns_ at that moment.
 * An owner that changes the list directly therefore has to call UpdateControls.
 */
#include "views/templates/SelectOverviewsFrames.h"

#include <vector>

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/widgets/QtGuards.h"
#include "model/summaries/Drilldowns.h"
#include "reports/templates/Displays.h"
#include "views/filters/ScrollBarNames.h"
#include "views/filters/ToolBarActions.h"
#include "views/options/DataDrilldowns.h"
#include "views/templates/ElementRules.h"
#include "views/templates/ListCommands.h"
#include "views/templates/SummaryAliasDialogs.h"

namespace {

// The high byte is blue: FF is 255, then F0 for green and F0 for red are 240 each.
constexpr TColor kOverviewsOddRow = 0xFFF0F0;  // RGB 240, 240, 255

}  // namespace

TfmeSelectOverviews::TfmeSelectOverviews(QWidget* parent)
    : TfmeTallador(parent),
      vewOverviews(new TQelView(this)),
      tbOverviews(new QToolBar(this)),
      pmOverviews(new QMenu(this)),
      overviews_(MakeRef<TOverviewSelects>()) {
  setObjectName(QStringLiteral("fmeSelectOverviews"));
  tbOverviews->setObjectName(QStringLiteral("tbOverviews"));
  tbOverviews->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnAdd = AddToolBarAction(*tbOverviews, "btnAdd", "Add",
                            [this] { RunOverviewCommand(&TfmeSelectOverviews::AddOverview); });
  btnEdit = AddToolBarAction(*tbOverviews, "btnEdit", "Edit",
                             [this] { RunOverviewCommand(&TfmeSelectOverviews::EditOverview); });
  btnDelete = AddToolBarAction(*tbOverviews, "btnDelete", "Delete", [this] {
    RunOverviewCommand(&TfmeSelectOverviews::DeleteOverviews);
  });
  pmOverviews->setObjectName(QStringLiteral("pmOverviews"));
  mnuAdd = AddListMenuCommand(*this, *pmOverviews, "mnuAdd", "&Add", QKeySequence(Qt::Key_Insert),
                              [this] { RunOverviewCommand(&TfmeSelectOverviews::AddOverview); });
  mnuEdit = AddListMenuCommand(*this, *pmOverviews, "mnuEdit", "&Edit", QKeySequence(Qt::Key_F2),
                               [this] { RunOverviewCommand(&TfmeSelectOverviews::EditOverview); });
  mnuDelete =
      AddListMenuCommand(*this, *pmOverviews, "mnuDelete", "&Delete", QKeySequence(Qt::Key_Delete),
                         [this] { RunOverviewCommand(&TfmeSelectOverviews::DeleteOverviews); });
  // Comes after the popup is built, because SetupView hands pmOverviews to the view.
  SetupView();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(tbOverviews);
  layout->addWidget(vewOverviews, 1);
  // Focus given to the frame lands on the list.
  setFocusProxy(vewOverviews);
}

TfmeSelectOverviews::~TfmeSelectOverviews() = default;

void TfmeSelectOverviews::SetupView() {
  vewOverviews->setObjectName(QStringLiteral("vewOverviews"));
  vewOverviews->setAccessibleName(QStringLiteral("Overview summaries"));
  vewOverviews->setFocusPolicy(Qt::StrongFocus);
  NameScrollBars(*vewOverviews, "Overview summaries");
  vewOverviews->SetMultiSelect(true);
  vewOverviews->Columns()->AddColumn()->Header = "Name";
  vewOverviews->Columns()->AddColumn()->Header = "Description";
  vewOverviews->Columns()->Footer = false;
  vewOverviews->SetImages(&dmDrilldowns().ilDrilldowns());
  vewOverviews->SetPopupMenu(pmOverviews);
  vewOverviews->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    // The view may ask for a row before the drilldowns are set, or after the list shrank and
    // before the new count was passed on. Such a row is left blank.
    if (row < 0 || row >= overviews_->Count() || !drilldowns_) return;
    const TDrilldown* drilldown = drilldowns_->GetByName(overviews_->GetKey(row));
    if (!drilldown) return;  // a summary not offered here is not drawn
    // Captions are added in column order, name first. EncodeHTML lets a name holding characters
    // such as < or & show as written instead of being read as markup.
    item.Captions()->Add(EncodeHTML(overviews_->GetCaption(row)));
    item.Captions()->Add(EncodeHTML(drilldown->GetDescription()));
    item.Image = drilldown->ImageIndex();
    item.Color = row % 2 == 0 ? clWindow : kOverviewsOddRow;
  };
  vewOverviews->OnDblClick = [this](TQelView*) {
    RunOverviewCommand(&TfmeSelectOverviews::EditOverview);
  };
}

// The member pointer lets one guarded path serve adding, editing and deleting. A false answer, as
// after a cancelled dialog or with no current row, skips the refresh and with it OnChange.
void TfmeSelectOverviews::RunOverviewCommand(bool (TfmeSelectOverviews::*operation)()) {
  GuardQtCall("TfmeSelectOverviews.Command", [this, operation] {
    if ((this->*operation)()) UpdateControls();
  });
}

void TfmeSelectOverviews::UpdateControls() {
  // The count goes in first, as the layout below measures the rows. OnChange comes last, so its
  // listener finds the list and the view in step.
  vewOverviews->SetItemCount(overviews_->Count());
  UpdateLayout();
  if (OnChange) OnChange();
}

// Also runs on each resize, when the list has not changed, so it leaves OnChange alone.
void TfmeSelectOverviews::UpdateLayout() {
  const int32_t count = overviews_->Count();
  if (count > 0) {
    // The row range is inclusive: three items give 0 to 2. An empty list skips the sizing, as its
    // last row would be -1.
    vewOverviews->SizeColumnToItems(0, 0, count - 1);
    TQelColumn* name = vewOverviews->Columns()->GetColumn(0);
    // Makes room for the image beside the name. It relies on the fit just above setting the width
    // afresh; otherwise each resize would widen the column further.
    name->Width += TdmDrilldowns::kImageSize;
    vewOverviews->SizeColumnToItems(1, 0, count - 1);
  }
  vewOverviews->UpdateScrollBars();
  vewOverviews->viewport()->update();
}

void TfmeSelectOverviews::resizeEvent(QResizeEvent* event) {
  TfmeTallador::resizeEvent(event);
  GuardQtCall("TfmeSelectOverviews.resize", [this] { UpdateLayout(); });
}

// Both strings are input and output: they preset the dialog and are overwritten only when it is
// accepted.
bool TfmeSelectOverviews::AskOverview(std::string& summary, std::string& alias) {
  TLifePtr<TdlgSummaries> dialog = CreateInitialised<TdlgSummaries>(this);
  dialog->SetDrilldowns(drilldowns_);
  dialog->SetCatalogue(catalogue_);
  dialog->SetSummaryName(summary);
  dialog->SetAliasName(alias);
  if (!dialog->Execute()) return false;
  summary = dialog->GetSummaryName();
  alias = dialog->GetAliasName();
  return true;
}

bool TfmeSelectOverviews::AddOverview() {
  std::string summary;
  // The first summary on offer is the starting choice; with none on offer the name starts empty.
  if (drilldowns_ && drilldowns_->Count() > 0) summary = drilldowns_->GetDrilldown(0)->GetName();
  std::string alias;
  if (!AskOverview(summary, alias)) return false;
  overviews_->Add(summary, alias);
  return true;
}

// Acts on the current row, while deleting takes the selected rows. With no valid current row it
// answers false without opening the dialog. The pair is edited as local copies, so a cancelled
// dialog leaves the list untouched.
bool TfmeSelectOverviews::EditOverview() {
  const int32_t row = vewOverviews->ItemIndex();
  if (row < 0 || row >= overviews_->Count()) return false;
  std::string summary = overviews_->GetKey(row);
  std::string alias = overviews_->GetValue(row);
  if (!AskOverview(summary, alias)) return false;
  overviews_->SetKey(row, summary);
  overviews_->SetValue(row, alias);
  return true;
}

bool TfmeSelectOverviews::DeleteOverviews() {
  // The row numbers are gathered, in rising order, before anything is removed, because a removal
  // shifts the rows after it.
  std::vector<int32_t> rows;
  for (int32_t row = 0; row < overviews_->Count(); ++row) {
    if (vewOverviews->IsSelected(row)) rows.push_back(row);
  }
  if (!DeleteOverviewPairs(*overviews_, rows)) return false;
  // Selection goes by row number, so after the removal it would mark the pairs that moved up into
  // the deleted places.
  vewOverviews->ClearSelection(true);
  return true;
}
