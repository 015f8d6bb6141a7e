/*
 * Shows the reports folder in a list view that fetches its rows on demand. Refresh reads the
 * folder into files_, sorts it and gives the view the row count; the view then asks for each row
 * through hvFilesData. View and files_ share their row numbers, so a change to files_ has to go
 * through Refresh to keep both in step. Deleting and opening translate selected rows into paths,
 * and a deletion ends with a new Refresh. A new folder or size unit takes effect at the next
 * Refresh.
 */
#include "views/reports/ReportFrames.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "controls/RowFinders.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/DateTimeFormats.h"
#include "foundation/support/Locales.h"
#include "foundation/widgets/QtGuards.h"
#include "model/selection/Metrics.h"
#include "views/docks/DesktopOpeners.h"
#include "views/reports/ReportImages.h"
#include "views/reports/ReportsDockStates.h"

namespace {

constexpr TColor kReportListOddRowColour = 0xFFF0F0;  // RGB 240, 240, 255

}  // namespace

TfmeReportMgmt::TfmeReportMgmt(QWidget* parent)
    : TfmeTallador(parent), hvFiles(new TQelView(this)), row_images_(MakeReportRowImages()) {
  setObjectName(QStringLiteral("fmeReportMgmt"));
  hvFiles->setObjectName(QStringLiteral("hvFiles"));
  hvFiles->setAccessibleName(QStringLiteral("Reports"));
  hvFiles->setFocusPolicy(Qt::StrongFocus);
  hvFiles->SetMultiSelect(true);
  hvFiles->SetImages(row_images_.get());
  hvFiles->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the reports sideways"));
  hvFiles->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the reports"));
  TQelColumns& columns = *hvFiles->Columns();
  // The columns are added in the order of TReportColumn, whose values index them below;
  // hvFilesData adds its captions in the same order. A new column has to be fitted into all three
  // places.
  columns.AddColumn()->Header = "Filename";
  columns.AddColumn()->Header = "Size";
  columns.AddColumn()->Header = "Type";
  columns.AddColumn()->Header = "Modified";
  columns.GetColumn(kReportNameColumn)->Width = 280;
  columns.GetColumn(kReportSizeColumn)->Width = 110;
  columns.GetColumn(kReportSizeColumn)->Horizontal = TQelHAlign::Right;
  columns.GetColumn(kReportTypeColumn)->Width = 180;
  columns.GetColumn(kReportModifiedColumn)->Width = 180;
  hvFiles->OnData = [this](TQelView*, int32_t row, TQelItem& item) { hvFilesData(row, item); };
  hvFiles->OnFind = [this](TQelView*, const std::string& text, int32_t& row) {
    return hvFilesFind(text, row);
  };
  hvFiles->OnColumnClick = [this](TQelView*, TQelColumn* column) { hvFilesColumnClick(column); };
  hvFiles->OnDblClick = [this](TQelView*) {
    GuardQtCall("TfmeReportMgmt.hvFilesDblClick", [this] { hvFilesDblClick(); });
  };
  hvFiles->OnKeyDown = [this](TQelView*, QKeyEvent* event) {
    GuardQtCall("TfmeReportMgmt.hvFilesKeyDown", [this, event] { hvFilesKeyDown(event); });
  };
  hvFiles->SetOnSelect([this](TQelView*, int32_t) {
    // Tested at each call, since the owner can set OnSelect only after construction and calling an
    // empty std::function throws.
    if (OnSelect) OnSelect();
  });
  hvFiles->OnResize = [](TQelView* sender) { sender->UpdateScrollBars(); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(hvFiles, 1);
}

// The view is a child widget, deleted by the base class only after row_images_ has been destroyed,
// so its pointer to the images is taken away first.
TfmeReportMgmt::~TfmeReportMgmt() { hvFiles->SetImages(nullptr); }

void TfmeReportMgmt::Refresh() {
  files_ = folder_.empty() ? std::vector<TReportFile>{} : ListReportFiles(folder_);
  TQelColumns& columns = *hvFiles->Columns();
  columns.GetColumn(kReportNameColumn)->Footer =
      "Total: " + FormatCount(static_cast<int64_t>(files_.size()));
  columns.GetColumn(kReportSizeColumn)->Footer =
      FormatSizeWithUnit(size_unit_, TotalReportSize(files_));
  // A negative sort column means none is chosen, and the files stay in the folder's own order.
  if (columns.SortColumn() >= 0) {
    SortReportFiles(files_, columns.SortColumn(), columns.SortDirection());
  }
  const int32_t count = static_cast<int32_t>(files_.size());
  hvFiles->SetItemCount(count);
  hvFiles->UpdateScrollBars();
  // Asked for explicitly because the rows can change while their number stays the same, as after a
  // sort.
  hvFiles->viewport()->update();
}

std::vector<int32_t> TfmeReportMgmt::SelectedRows() const {
  std::vector<int32_t> rows;
  const int32_t count = static_cast<int32_t>(files_.size());
  for (int32_t row = 0; row < count; ++row) {
    if (hvFiles->IsSelected(row)) rows.push_back(row);
  }
  return ReportRowsDescending(std::move(rows), count);
}

int32_t TfmeReportMgmt::SelectedCount() const {
  return static_cast<int32_t>(SelectedRows().size());
}

std::string TfmeReportMgmt::FocusedPath() const {
  const int32_t row = hvFiles->ItemIndex();
  // The view's index is checked against files_, so no focused row gives "", which FocusedKind in
  // turn reports as "Unknown".
  if (row < 0 || row >= static_cast<int32_t>(files_.size())) return {};
  return files_[static_cast<std::size_t>(row)].path;
}

TReportKind TfmeReportMgmt::FocusedKind() const { return ReportKindOf(FocusedPath()); }

// The rows must be valid positions in files_; they are not checked here. The paths are copied out
// before anything is deleted, because Refresh replaces files_.
bool TfmeReportMgmt::DeleteRows(const std::vector<int32_t>& rows) {
  std::vector<std::string> paths;
  for (int32_t row : rows) paths.push_back(files_[static_cast<std::size_t>(row)].path);
  const bool all_gone = DeleteReportFiles(paths);
  // Selected row numbers would point at other files after the new listing: with rows 4 and 1 of
  // five deleted, row 1 is the former row 2.
  hvFiles->ClearSelection(true);
  Refresh();
  return all_gone;
}

bool TfmeReportMgmt::DeleteSelected() {
  const std::vector<int32_t> rows = SelectedRows();
  const std::string question = ReportsDeleteQuestion(static_cast<int32_t>(rows.size()));
  // True means that no file was left behind, not that one was deleted, so No and an empty question
  // give it as well.
  if (question.empty() || !Confirm(question, 0)) return true;
  return DeleteRows(rows);
}

bool TfmeReportMgmt::DeleteAll() {
  if (!Confirm(kReportsDeleteAllQuestion, 0)) return true;
  std::vector<int32_t> rows;
  // Covers the files of the last Refresh; one added to the folder since then is not deleted. Three
  // files give the rows 2, 1, 0.
  for (int32_t row = static_cast<int32_t>(files_.size()) - 1; row >= 0; --row) rows.push_back(row);
  return DeleteRows(rows);
}

void TfmeReportMgmt::OpenSelected() {
  const std::vector<int32_t> rows = SelectedRows();
  if (rows.empty()) return;
  const std::string question = ReportsOpenQuestion(static_cast<int32_t>(rows.size()));
  // An empty question here means opening without asking, whereas in DeleteSelected it ends the
  // action.
  if (!question.empty() && !Confirm(question, 0)) return;
  for (int32_t row : rows) OpenOnDesktop(this, files_[static_cast<std::size_t>(row)].path);
}

void TfmeReportMgmt::hvFilesData(int32_t row, TQelItem& item) {
  // A row outside files_ leaves the item as the view passed it.
  if (row < 0 || row >= static_cast<int32_t>(files_.size())) return;
  const TReportFile& file = files_[static_cast<std::size_t>(row)];
  const TReportKind kind = ReportKindOf(file.path);
  const TLocale& locale = Locale();
  item.Color = row % 2 ? kReportListOddRowColour : clWindow;
  item.Image = kind.image;
  // Encoded so that characters such as "&" or "<" in a file's name appear as themselves and are
  // not read as markup.
  item.Captions()->Add(EncodeHTML(ReportTitle(file.path)));
  item.Captions()->Add(FormatSize(size_unit_, file.size));
  item.Captions()->Add(std::string(kind.type));
  item.Captions()->Add(EncodeHTML(FormatDateTime(
      locale.short_date_format + " " + locale.long_time_format, file.modified, locale)));
}

bool TfmeReportMgmt::hvFilesFind(const std::string& text, int32_t& row) {
  // Declared outside the lambda because the returned string_view points into it; a string local to
  // the lambda would be gone before the comparison.
  std::string title;
  const int32_t found =
      FindRowStartingWith(static_cast<int32_t>(files_.size()), text, row, [&](int32_t at) {
        title = ReportTitle(files_[static_cast<std::size_t>(at)].path);
        return std::string_view(title);
      });
  if (found < 0) return false;
  // On entry row is handed to the search; it is overwritten only on a hit, so a failed search
  // leaves it unchanged.
  row = found;
  return true;
}

void TfmeReportMgmt::hvFilesColumnClick(TQelColumn* column) {
  TQelColumns& columns = *hvFiles->Columns();
  // Only records the choice in the view's columns; Refresh reads it back and sorts. A click
  // therefore also picks up files added or removed meanwhile.
  columns.SortByColumn(columns.IndexOf(column), TQelSortOrder::Ascending);
  Refresh();
}

void TfmeReportMgmt::hvFilesDblClick() { OpenSelected(); }

void TfmeReportMgmt::hvFilesKeyDown(QKeyEvent* event) {
  // Keys of the numeric keypad carry KeypadModifier, so its Enter and Del work too, while
  // combinations such as Shift+Del are ignored.
  if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier) return;
  if (event->key() == Qt::Key_Delete) {
    const bool deleted = DeleteSelected();
    // Called after every plain Del, even when nothing was selected or the answer was No; deleted
    // is then true.
    if (OnDeleted) OnDeleted(deleted);
  } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
             event->key() == Qt::Key_F2) {
    OpenSelected();
  }
}
