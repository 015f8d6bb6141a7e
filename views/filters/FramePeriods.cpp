/*
 * Lists the periods of the added storages, grouped by day or a longer unit, and turns the selected
 * rows into a set of days. AddStorage collects the sources, LoadPeriods merges their periods into
 * rows_, and UpdateControls rebuilds the groups and refreshes headers, footers, sort and row
 * count. LoadPeriods does not refresh the view itself, so UpdateControls or SetView must follow
 * it. The view then asks for each row's cells through OnData, which reads rows_.
 */
#include "views/filters/FramePeriods.h"

#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "model/storage/Storages.h"
#include "views/filters/ScrollBarNames.h"

namespace {

// Pictures are added in view order, so a view's number is also its image index, as vewPeriodsData
// relies on.
std::unique_ptr<TQelImageList> PeriodViewImages() {
  auto images = std::make_unique<TQelImageList>(16, 16);
  for (int32_t view = 0; view < kPeriodViewCount; ++view) images->Add(PeriodViewPicture(view));
  return images;
}

// Rows alternate between the window colour and a pale blue.
constexpr TColor kPeriodOddRowColor = 0xFFF0F0;

}  // namespace

// Draws a small calendar sheet with the view's letter; a view out of range gets the "D" of view 0.
QPixmap PeriodViewPicture(int32_t view) {
  const char letters[] = {'D', 'W', 'M', 'Q', 'Y'};
  const char letter = letters[view >= 0 && view < kPeriodViewCount ? view : 0];
  {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(70, 90, 140));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 2, 13, 12);
    painter.fillRect(2, 3, 12, 3, QColor(200, 60, 60));
    QFont font = painter.font();
    font.setPixelSize(8);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(1, 6, 14, 9), Qt::AlignCenter, QString(QLatin1Char(letter)));
    // Painting has to end before the picture is returned, because the painter would otherwise
    // still be active on it.
    painter.end();
    return picture;
  }
}

TfmePeriods::TfmePeriods(QWidget* parent)
    : TfmeTallador(parent), vewPeriods(new TQelView(this)), images_(PeriodViewImages()) {
  setObjectName(QStringLiteral("fmePeriods"));
  vewPeriods->setObjectName(QStringLiteral("vewPeriods"));
  vewPeriods->setAccessibleName(QStringLiteral("Periods"));
  NameScrollBars(*vewPeriods, "Periods");
  vewPeriods->setFocusPolicy(Qt::StrongFocus);
  // The view gets a bare pointer; the frame keeps ownership of the images.
  vewPeriods->SetImages(images_.get());
  vewPeriods->SetMultiSelect(true);
  TQelColumn* name = vewPeriods->Columns()->AddColumn();
  name->Header = "Days";
  name->Order = TQelSortOrder::Ascending;
  TQelColumn* size = vewPeriods->Columns()->AddColumn();
  size->Header = "Size";
  size->Horizontal = TQelHAlign::Right;
  vewPeriods->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    vewPeriodsData(row, item);
  };
  vewPeriods->OnResize = [this](TQelView*) { UpdateLayout(); };
  vewPeriods->OnColumnClick = [this](TQelView*, TQelColumn* column) {
    vewPeriodsColumnClick(column);
  };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(vewPeriods);
}

// images_ is destroyed with the members, before the QWidget base deletes the child view, so the
// view must let go of the list first.
TfmePeriods::~TfmePeriods() { vewPeriods->SetImages(nullptr); }

void TfmePeriods::Initialise() { TfmeTallador::Initialise(); }

void TfmePeriods::Finalise() {
  ClearStorages();
  TfmeTallador::Finalise();
}

// Null is ignored. A storage added twice is kept twice, and LoadPeriods then merges it twice.
void TfmePeriods::AddStorage(TStorage* storage) {
  if (storage) storages_.push_back(TRef<TStorage>::Linked(storage));
}

void TfmePeriods::ClearStorages() { storages_.clear(); }

void TfmePeriods::SetView(int32_t view) {
  rows_.SetView(view);
  UpdateControls();
}

// Clears the old periods first, so loading again does not count them twice. Storages without
// periods are skipped.
void TfmePeriods::LoadPeriods() {
  rows_.ClearPeriods();
  for (const TRef<TStorage>& storage : storages_) {
    if (storage->Periods()) rows_.MergePeriods(*storage->Periods());
  }
}

void TfmePeriods::UpdateControls() {
  // A failed rebuild is reported and the refresh still goes on, so the view's row count follows
  // whatever rows_ then holds.
  try {
    rows_.Rebuild();
  } catch (const std::exception& error) {
    ShowException(error);
  }
  TQelColumns& columns = *vewPeriods->Columns();
  columns.GetColumn(0)->Header = rows_.ViewName();
  columns.GetColumn(0)->Footer = rows_.NameFooter();
  columns.GetColumn(1)->Header = rows_.SizeHeader(metrics_);
  columns.GetColumn(1)->Footer = rows_.SizeFooter(metrics_);
  // A negative sort column means none is chosen, and column 0 is used.
  rows_.SetSort(columns.SortColumn() < 0 ? 0 : columns.SortColumn(), columns.SortDirection());
  // Set after the rebuild, so that the view asks for rows that exist.
  vewPeriods->SetItemCount(rows_.RowCount());
  vewPeriods->UpdateScrollBars();
  vewPeriods->viewport()->update();
}

void TfmePeriods::UpdateLayout() {
  const int32_t size_width = 110;
  TQelColumns& columns = *vewPeriods->Columns();
  columns.GetColumn(1)->Width = size_width;
  // The name column takes what the size column leaves, less 4 pixels, but at least 80: a viewport
  // of 400 gives 286, and one of 150 gives 80 instead of 36.
  columns.GetColumn(0)->Width = std::max(80, vewPeriods->viewport()->width() - size_width - 4);
  vewPeriods->UpdateScrollBars();
}

void TfmePeriods::resizeEvent(QResizeEvent* event) {
  TfmeTallador::resizeEvent(event);
  UpdateLayout();
}

// Replaces the content of days with the full range of each selected group, so selecting a month's
// row adds every day from its first to its last.
void TfmePeriods::SelectedInto(TAdvSet& days) {
  days.Clear();
  for (int32_t row = 0; row < rows_.RowCount(); ++row) {
    if (!vewPeriods->IsSelected(row)) continue;
    const TPeriodGroup& group = rows_.GroupAt(row);
    // A group whose first day lies after its last has no days to add.
    if (group.First() <= group.Last()) days.AddRange(group.First(), group.Last());
  }
}

// Null when no row has the focus or the index is past the rows. The group belongs to rows_, so
// fetch it again after a rebuild.
TPeriodGroup* TfmePeriods::GetFocusedGroup() {
  const int32_t row = vewPeriods->ItemIndex();
  if (row < 0 || row >= rows_.RowCount()) return nullptr;
  return &rows_.GroupAt(row);
}

void TfmePeriods::vewPeriodsData(int32_t row, TQelItem& item) {
  // A request for a row outside the current groups leaves the item as it came.
  if (row < 0 || row >= rows_.RowCount()) return;
  const TPeriodGroup& group = rows_.GroupAt(row);
  item.Image = rows_.View();
  item.State = -1;
  item.Captions()->Add(rows_.NameCell(row));
  item.Captions()->Add(rows_.SizeCell(row, metrics_));
  // Red marks a group with issues.
  item.FontColor = group.HasNoIssues() ? clWindowText : clRed;
  item.Color = row % 2 == 0 ? clWindow : kPeriodOddRowColor;
}

void TfmePeriods::vewPeriodsColumnClick(TQelColumn* column) {
  TQelColumns& columns = *vewPeriods->Columns();
  for (int32_t i = 0; i < columns.Count(); ++i) {
    // SortByColumn needs an index, so the clicked column is found by its pointer; UpdateControls
    // then reads the sort back from the columns and passes it to rows_.
    if (columns.GetColumn(i) == column) columns.SortByColumn(i, TQelSortOrder::Ascending);
  }
  UpdateControls();
}
