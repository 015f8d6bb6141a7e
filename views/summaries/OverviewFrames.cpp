/*
 * Shows the overview rows in a two-column view and passes its links and clicks on through
 * callbacks. UpdateControls refills the owned rows from the borrowed level and tells the view
 * their number; the view then fetches row contents through vewOverviewData. The setters only store
 * pointers, so UpdateControls must follow them before the change shows. A watch on the level
 * empties the frame when the level goes away.
 */
#include "views/summaries/OverviewFrames.h"

#include <algorithm>

#include <QScrollBar>
#include <QVBoxLayout>

#include "controls/HTMLRegions.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/widgets/QtGuards.h"
#include "model/summaries/OverviewRows.h"
#include "views/docks/ViewCounts.h"
#include "views/options/DataDrilldowns.h"
#include "views/summaries/OverviewDescriptions.h"
#include "views/summaries/SummaryTableRules.h"

namespace {

constexpr int32_t kOverviewRowHeight = 40;
constexpr int32_t kOverviewRowHeightMax = 53;
constexpr int32_t kOverviewDescriptionMargin = 18;

}  // namespace

TfmeOverview::TfmeOverview(QWidget* parent)
    : TfmeTallador(parent), vewOverview(new TQelView(this)), rows_(MakeRef<TOverviews>()) {
  setObjectName(QStringLiteral("fmeOverview"));
  // The pointer is dropped along with the rows, so that a later UpdateControls does not read a
  // freed level. The view's count goes to 0 as well, or it would go on asking for rows that are
  // gone.
  level_watch_.SetCallback([this](TResetKind) {
    SetLevel(nullptr);
    rows_->Clear();
    SetViewCount(*vewOverview, 0);
  });
  vewOverview->setObjectName(QStringLiteral("vewOverview"));
  vewOverview->setAccessibleName(QStringLiteral("Overview"));
  vewOverview->setFocusPolicy(Qt::StrongFocus);
  vewOverview->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the overview sideways"));
  vewOverview->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the overview"));
  TQelColumns& columns = *vewOverview->Columns();
  columns.Footer = false;
  TQelColumn* name = columns.AddColumn();
  name->Header = "Name";
  name->Width = 160;
  TQelColumn* description = columns.AddColumn();
  description->Header = "Description";
  description->Width = 340;
  vewOverview->SetRowHeight(kOverviewRowHeight);
  vewOverview->SetRowHeightMax(kOverviewRowHeightMax);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewOverview);
}

TfmeOverview::~TfmeOverview() = default;

// The watch moves with the pointer; a null level leaves nothing to watch. Rows of the former level
// stay until UpdateControls runs.
void TfmeOverview::SetLevel(TLevel* level) {
  level_ = level;
  level_watch_.Watch(level);
}

void TfmeOverview::Initialise() {
  TfmeTallador::Initialise();
  vewOverview->SetImages(&dmDrilldowns().ilDrilldowns());
  vewOverview->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    vewOverviewData(row, item);
  };
  vewOverview->OnLink = [this](TQelView*, int32_t row, const std::string& link) {
    GuardQtCall("TfmeOverview.vewOverviewLink", [this, row, &link] {
      if (OnLink) OnLink(row, HTMLLinkIdentifier(link));
    });
  };
  // Shared by image clicks and double clicks. A double click passes the view's current index,
  // which need not name a row, hence the check before OnOpenRow.
  const auto open = [this](TQelView*, int32_t row) {
    GuardQtCall("TfmeOverview.vewOverviewDblClick", [this, row] {
      if (OnOpenRow && Rows().ExistsByIndex(row)) OnOpenRow(row);
    });
  };
  vewOverview->OnResize = [this](TQelView*) {
    GuardQtCall("TfmeOverview.vewOverviewResize", [this] { UpdateLayout(); });
  };
  vewOverview->OnImageClick = open;
  vewOverview->OnDblClick = [open](TQelView* view) { open(view, view->ItemIndex()); };
}

void TfmeOverview::UpdateControls() {
  if (level_) {
    // The braces fill TOverviewSources by position, so this order must stay that of its fields:
    // drilldowns, catalogue, metrics.
    BuildOverviewRows(*level_, {drilldowns_, catalogue_, metrics_}, *rows_);
  } else {
    rows_->Clear();
  }
  SetViewCount(*vewOverview, rows_->Count());
  UpdateLayout();
  vewOverview->viewport()->update();
}

// The name column is measured first, then widened by two images, and the description gets what is
// left. With a viewport of 800, texts of 150 and images of 16, the name takes 182 and the
// description 800 - 182 - 18 = 600. In a narrow viewport the description stops shrinking at 100.
// Without rows the name column keeps its width.
void TfmeOverview::UpdateLayout() {
  TQelColumns& columns = *vewOverview->Columns();
  const int32_t image = vewOverview->Images() ? vewOverview->Images()->Width() : 0;
  if (rows_->Count() > 0) {
    vewOverview->SizeColumnToItems(0, 0, rows_->Count() - 1);
    columns.GetColumn(0)->Width += 2 * image;
  }
  const int32_t rest = vewOverview->viewport()->width() - columns.GetColumn(0)->Width -
                       kOverviewDescriptionMargin;
  columns.GetColumn(1)->Width = std::max(rest, 100);
  vewOverview->UpdateLayout();
}

bool TfmeOverview::HasSelection() const {
  const int32_t row = vewOverview->ItemIndex();
  // A row can be current without being selected, so both are asked.
  return rows_->ExistsByIndex(row) && vewOverview->IsSelected(row);
}

void TfmeOverview::vewOverviewData(int32_t row, TQelItem& item) {
  if (!rows_->ExistsByIndex(row)) return;
  const TOverview& overview = *rows_->GetOverview(row);
  item.Image = overview.ImageIndex;
  item.Color = UsesAlternateRowColour(row) ? static_cast<TColor>(kAlternateRowColour) : clWindow;
  item.LinkColor = item.Selected ? clHighlightText : clNavy;
  // Captions go in column order, name then description. Both are finished markup; escaping them
  // again here would show the tags as text.
  item.Captions()->Add(OverviewNameCell(overview));
  item.Captions()->Add(overview.Description);
}
