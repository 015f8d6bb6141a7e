/*
 * Shows a list of files with a tick on each row and lets the user change the ticks singly or all
 * together. The ticks live in files_, a private list filled by LoadFrom and copied out by SaveTo;
 * the view holds no rows of its own but asks vewSelectData for each one. Every change therefore
 * goes to files_ first and then has the view repainted.
 */
#include "views/upgrades/UpgradeWizardSelectFiles.h"

#include <QAction>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/docks/ViewCounts.h"
#include "views/filters/CheckStateImages.h"
#include "views/filters/ScrollBarNames.h"
#include "views/filters/ToolBarActions.h"
#include "views/upgrades/UpgradeWizardFlows.h"

namespace {

// Taken from the list's width for the size column, including the room left for the scroll bar.
constexpr int32_t kSelectFilesSizeWidth = 100;

}  // namespace

TfmeSelectFiles::TfmeSelectFiles(QWidget* parent, const std::string& list_name, bool show_sizes)
    : TfmeParent(parent),
      tbSelect(new QToolBar(this)),
      vewSelect(new TQelView(this)),
      files_(MakeRef<TStringSelection>()),
      show_sizes_(show_sizes) {
  setObjectName(QStringLiteral("fmeSelectFiles"));
  tbSelect->setObjectName(QStringLiteral("tbSelect"));
  tbSelect->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnSelectAll =
      AddToolBarAction(*tbSelect, "btnSelectAll", "All", [this] { btnSelectAllClick(); });
  btnClearSelection = AddToolBarAction(*tbSelect, "btnClearSelection", "Clear",
                                       [this] { btnClearSelectionClick(); });
  btnInvertSelection = AddToolBarAction(*tbSelect, "btnInvertSelection", "Invert",
                                        [this] { btnInvertSelectionClick(); });
  vewSelect->setObjectName(QStringLiteral("vewSelect"));
  vewSelect->setAccessibleName(ToQString(list_name));
  vewSelect->setFocusPolicy(Qt::StrongFocus);
  NameScrollBars(*vewSelect, list_name);
  vewSelect->Columns()->AddColumn()->Header = "File";
  if (show_sizes_) {
    TQelColumn* size = vewSelect->Columns()->AddColumn();
    size->Header = "Size";
    size->Horizontal = TQelHAlign::Right;
  }
  vewSelect->Columns()->Header = false;
  vewSelect->Columns()->Footer = false;
  vewSelect->SetMultiSelect(false);
  // The frame owns the tick images and the view only uses them, so ticks_ must outlive that use.
  ticks_ = MakeCheckStateImages(*vewSelect);
  vewSelect->SetStates(ticks_.get());
  vewSelect->OnData = [this](TQelView*, int32_t row, TQelItem& item) { vewSelectData(row, item); };
  vewSelect->OnStateClick = [this](TQelView*, int32_t row) {
    GuardQtCall("TfmeSelectFiles.vewSelectStateClick", [this, row] { vewSelectStateClick(row); });
  };
  // The columns follow the list's own width.
  vewSelect->OnResize = [this](TQelView*) {
    GuardQtCall("TfmeSelectFiles.UpdateLayout", [this] { UpdateLayout(); });
  };
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(tbSelect);
  column->addWidget(vewSelect, 1);
}

// ticks_ is destroyed with this class's members, before the QWidget base deletes the child view,
// so the view has to let go of the images first.
TfmeSelectFiles::~TfmeSelectFiles() { vewSelect->SetStates(nullptr); }

void TfmeSelectFiles::LoadFrom(const TStringSelection& files) {
  files_->Assign(&files);
  Refresh();
}

void TfmeSelectFiles::SaveTo(TStringSelection& files) const { files.Assign(files_.get()); }

void TfmeSelectFiles::btnSelectAllClick() {
  files_->SelectAll(true);
  Refresh();
}

void TfmeSelectFiles::btnClearSelectionClick() {
  files_->SelectAll(false);
  Refresh();
}

void TfmeSelectFiles::btnInvertSelectionClick() {
  files_->Invert();
  Refresh();
}

void TfmeSelectFiles::vewSelectStateClick(int32_t row) {
  // Ignores a row outside the list, such as -1, before it is used as an index.
  if (row < 0 || row >= files_->Count()) return;
  files_->Toggle(row);
  // The row count is unchanged, so repainting the one row is enough and a full Refresh is not
  // needed.
  vewSelect->InvalidateRows(row, row);
}

void TfmeSelectFiles::Refresh() {
  SetViewCount(*vewSelect, files_->Count());
  vewSelect->viewport()->update();
}

// Captions must be added in the order of the columns, name first and size second. The list holds
// full paths, but only the file name is shown. The size is looked up whenever the row's data is
// asked for, not stored. State picks the tick image: 1 for ticked, 0 for not.
void TfmeSelectFiles::vewSelectData(int32_t row, TQelItem& item) {
  if (row < 0 || row >= files_->Count()) return;
  const std::string& file = files_->GetName(row);
  item.Captions()->Add(EncodeHTML(PathFilename(file)));
  if (show_sizes_) item.Captions()->Add(UpgradeFileSizeText(FileSize(file)));
  item.State = files_->GetSelectedAt(row) ? 1 : 0;
}

void TfmeSelectFiles::UpdateLayout() {
  const int32_t bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int32_t width = vewSelect->viewport()->width();
  TQelColumns& columns = *vewSelect->Columns();
  // Both layouts leave one scroll bar's width free at the right. With a width of 470 and a bar of
  // 16, the two columns get 370 and 84, together 454; a single column gets the whole 454.
  if (show_sizes_ && columns.Count() > 1) {
    columns.GetColumn(0)->Width = width - kSelectFilesSizeWidth;
    columns.GetColumn(1)->Width = kSelectFilesSizeWidth - bar;
  } else {
    columns.GetColumn(0)->Width = width - bar;
  }
  vewSelect->UpdateScrollBars();
}
