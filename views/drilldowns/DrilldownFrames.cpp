/*
 * Shows a borrowed set of drilldowns as rows with check marks and keeps the marks as a set of
 * names. The view asks for each row's content through vewDrilldownsData, which looks the name up
 * in chosen_. A click on a mark goes through Toggle, and a change then refreshes the view and
 * tells OnChange. As the marks go by name and not by row, SetDrilldowns leaves them untouched;
 * AnyChosenAvailable tells whether any of them applies to the present set.
 */
#include "views/drilldowns/DrilldownFrames.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/gui/Colors.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/widgets/QtGuards.h"
#include "model/selection/StringSets.h"
#include "model/summaries/Drilldowns.h"
#include "views/docks/ViewCounts.h"
#include "views/drilldowns/SummaryChoices.h"
#include "views/filters/CheckStateImages.h"
#include "views/options/DataDrilldowns.h"

namespace {

constexpr TColor kDrilldownOddRowColour = 0xFFF0F0;  // RGB 240, 240, 255

}  // namespace

TfmeDrilldowns::TfmeDrilldowns(QWidget* parent)
    : TfmeTallador(parent), vewDrilldowns(new TQelView(this)), chosen_(MakeRef<TStringSet>()) {
  setObjectName(QStringLiteral("fmeDrilldowns"));
  vewDrilldowns->setObjectName(QStringLiteral("vewDrilldowns"));
  vewDrilldowns->setAccessibleName(QStringLiteral("Drilldowns"));
  vewDrilldowns->setFocusPolicy(Qt::StrongFocus);
  vewDrilldowns->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the drilldowns sideways"));
  vewDrilldowns->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the drilldowns"));
  // With the selection off, SetViewCount focuses no row after a refill.
  vewDrilldowns->ShowSelection = false;
  vewDrilldowns->ShowFocus = false;
  TQelColumns& columns = *vewDrilldowns->Columns();
  columns.Footer = false;
  TQelColumn* name = columns.AddColumn();
  name->Header = "Name";
  name->Width = 120;
  TQelColumn* description = columns.AddColumn();
  description->Header = "Description";
  description->Width = 200;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewDrilldowns);
}

TfmeDrilldowns::~TfmeDrilldowns() = default;

void TfmeDrilldowns::Initialise() {
  TfmeTallador::Initialise();
  states_ = MakeCheckStateImages(*this);
  // The view gets a plain pointer while the frame keeps ownership in states_.
  vewDrilldowns->SetStates(states_.get());
  vewDrilldowns->SetImages(&dmDrilldowns().ilDrilldowns());
  vewDrilldowns->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    vewDrilldownsData(row, item);
  };
  vewDrilldowns->OnStateClick = [this](TQelView*, int32_t row) {
    GuardQtCall("TfmeDrilldowns.vewDrilldownsStateClick",
                [this, row] { vewDrilldownsStateClick(row); });
  };
}

// The view must let go of the state images here: states_ is destroyed with the frame's members,
// before the base class deletes the child view. The chosen names are cleared too, so they have to
// be read before this.
void TfmeDrilldowns::Finalise() {
  vewDrilldowns->SetStates(nullptr);
  chosen_->Clear();
  TfmeTallador::Finalise();
}

void TfmeDrilldowns::UpdateControls() {
  SetViewCount(*vewDrilldowns, drilldowns_ ? drilldowns_->Count() : 0);
  UpdateLayout();
  vewDrilldowns->viewport()->update();
  // Called on every refresh, not only when a mark changed, so a handler that calls UpdateControls
  // would recurse.
  if (OnChange) OnChange();
}

void TfmeDrilldowns::UpdateLayout() {
  const int32_t count = vewDrilldowns->ItemCount();
  // With no rows the columns keep the widths they have, at first 120 and 200.
  if (count > 0) {
    vewDrilldowns->SizeColumnToItems(0, 0, count - 1);
    vewDrilldowns->SizeColumnToItems(1, 0, count - 1);
    // The image stands beside the name: a fitted width of 90 with 16-pixel images becomes 106.
    // This is added on every call, resizes included, so it relies on the fit above setting the
    // width anew.
    vewDrilldowns->Columns()->GetColumn(0)->Width += dmDrilldowns().ilDrilldowns().Width();
  }
  vewDrilldowns->UpdateLayout();
}

void TfmeDrilldowns::resizeEvent(QResizeEvent* event) {
  TfmeTallador::resizeEvent(event);
  GuardQtCall("TfmeDrilldowns.vewDrilldownsResize", [this] { UpdateLayout(); });
}

bool TfmeDrilldowns::Toggle(int32_t index) {
  return drilldowns_ && ToggleChosenDrilldown(*drilldowns_, index, *chosen_);
}

bool TfmeDrilldowns::AnyChosenAvailable() const {
  return drilldowns_ && AnyChosenDrilldownAvailable(*drilldowns_, *chosen_);
}

void TfmeDrilldowns::vewDrilldownsData(int32_t row, TQelItem& item) {
  // The checks must precede GetDrilldown, as the set may have been removed or replaced since the
  // view last got its count.
  if (!drilldowns_ || row < 0 || row >= drilldowns_->Count()) return;
  const TDrilldown& drilldown = *drilldowns_->GetDrilldown(row);
  const std::string name = drilldown.GetName();
  item.Image = drilldown.ImageIndex();
  item.State = chosen_->Exists(name) ? 1 : 0;
  item.Color = row % 2 == 0 ? clWindow : kDrilldownOddRowColour;
  // Captions are HTML, so a name holding "<" or "&" has to be encoded to show as written.
  item.Captions()->Add(EncodeHTML(name));
  item.Captions()->Add(EncodeHTML(drilldown.GetDescription()));
}

void TfmeDrilldowns::vewDrilldownsStateClick(int32_t row) {
  // A row that is no drilldown changes nothing, so neither a refresh nor OnChange follows.
  if (Toggle(row)) UpdateControls();
}
