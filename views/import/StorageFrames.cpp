/*
 * Shows the storages in a list with their sizes and hits, and builds two pickers on that list, one
 * for several storages and one for a single name. The view asks for its rows by number through
 * OnData, so UpdateControls must run after a change to set the row count and repaint. The plain
 * list reads from the borrowed storages, or from a copy of its rows between BeginRun and EndRun.
 * The pickers read from a selection object instead, which Fill supplies with its sources, and they
 * report changes through OnRefresh.
 */
#include "views/import/StorageFrames.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/modules/StoragesModules.h"
#include "app/tasks/TasksModules.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "model/selection/Metrics.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "reports/tasks/Paths.h"
#include "views/import/NewStorageFrames.h"
#include "views/import/StorageImages.h"

namespace {

// The low byte is red and the high byte blue, so 0xFFF0F0 is a pale blue and not a pale red.
constexpr TColor kStorageListOddRowColour = 0xFFF0F0;  // RGB 240, 240, 255

// The values are column indexes and must keep the order of the AddColumn calls in the constructor
// and of the captions added for each row.
enum StorageListColumn : int32_t { kStorageColumn, kDataSizeColumn, kLogsSizeColumn, kHitsColumn };

using TStorageCompare = int32_t (*)(const TAdvObject*, const TAdvObject*);

// The path order also serves any column value without a case of its own.
TStorageCompare StorageCompareOfColumn(int32_t column) {
  switch (column) {
    case kDataSizeColumn: return TStorages::CompareBySize;
    case kLogsSizeColumn: return TStorages::CompareByInputSize;
    case kHitsColumn: return TStorages::CompareByHits;
    default: return TStorages::CompareByPath;
  }
}

}  // namespace

TfmeStorages::TfmeStorages(QWidget* parent)
    : TfmeTallador(parent), vewStorages(new TQelView(this)), row_images_(MakeStorageRowImages(style())) {
  setObjectName(QStringLiteral("fmeStorages"));
  vewStorages->setObjectName(QStringLiteral("vewStorages"));
  vewStorages->setAccessibleName(QStringLiteral("Storages"));
  vewStorages->setFocusPolicy(Qt::StrongFocus);
  // The view gets a plain pointer while the frame keeps ownership of the images, which is why the
  // destructor takes them back.
  vewStorages->SetImages(row_images_.get());
  vewStorages->SetLinkColor(clNavy);
  TQelColumns& columns = *vewStorages->Columns();
  columns.AddColumn()->Header = "Storage";
  columns.AddColumn()->Header = "Data Size";
  columns.AddColumn()->Header = "Logs Size";
  columns.AddColumn()->Header = "Hits";
  // The three figure columns are neighbours in the enum, so one loop can right-align them all.
  for (int32_t i = kDataSizeColumn; i <= kHitsColumn; ++i) {
    columns.GetColumn(i)->Horizontal = TQelHAlign::Right;
    columns.GetColumn(i)->Width = 110;
  }
  columns.GetColumn(kStorageColumn)->Width = 220;
  vewStorages->OnData = [this](TQelView*, int32_t row, TQelItem& item) { vewStoragesData(row, item); };
  vewStorages->OnFind = [this](TQelView*, const std::string& text, int32_t& row) {
    return vewStoragesFind(text, row);
  };
  vewStorages->OnColumnClick = [this](TQelView*, TQelColumn* column) { vewStoragesColumnClick(column); };
  vewStorages->OnResize = [this](TQelView* sender) { sender->UpdateScrollBars(); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(vewStorages, 1);
}

// The view is a child widget, deleted by the QWidget destructor after this class's members are
// gone. Without these calls it would hold a pointer to destroyed images for that time.
TfmeStorages::~TfmeStorages() {
  vewStorages->SetImages(nullptr);
  vewStorages->SetStates(nullptr);
}

// Borrowed, and the view is not refreshed here: the new list shows after the next UpdateControls.
void TfmeStorages::SetStorages(TStorages* storages) { storages_ = storages; }

// Without an application the frame keeps what SetStorages gave it. With one, the list of its
// storages module, if there is one, replaces that. The metrics are a pointer into the settings, so
// a changed unit shows at the next UpdateControls.
void TfmeStorages::Initialise() {
  TfmeTallador::Initialise();
  TTallador* application = TalladorApplication();
  if (!application) return;
  if (auto* storages = AdvCast<TStoragesModule>(application->Module(TModuleKind::Storages))) {
    storages_ = &storages->Storages();
  }
  metrics_ = &application->Settings().Metrics();
}

void TfmeStorages::PaintRow(int32_t row, TQelItem& item) {
  // Rows count from 0, so the first row has the window colour and the second the tint.
  item.Color = row % 2 ? kStorageListOddRowColour : clWindow;
}

// The text goes between tags as it is, so it must already be escaped, as vewStoragesData does with
// EncodeHTML. The link tag is left out for plain text.
std::string TfmeStorages::FormatName(const std::string& text, bool plain) const {
  return plain ? "<b>" + text + "</b>" : "<b><a>" + text + "</a></b>";
}

// During a run the copied rows are the ones on screen, so they set the limit and not the live
// list, whose length may differ by then.
bool TfmeStorages::HasFocusedStorage() const {
  const int32_t count =
      running_ ? static_cast<int32_t>(run_rows_.size()) : (storages_ ? storages_->Count() : 0);
  return vewStorages->ItemIndex() >= 0 && vewStorages->ItemIndex() < count;
}

// Freezes the list by asking vewStoragesData for every row once and keeping the answers. A second
// call during a run keeps the first copy.
void TfmeStorages::BeginRun() {
  if (running_) return;
  run_rows_.clear();
  const int32_t count = vewStorages->ItemCount();
  for (int32_t row = 0; row < count; ++row) {
    TQelItem item;
    vewStoragesData(row, item);
    TRunRow kept;
    for (int32_t i = 0; i < item.Captions()->Count(); ++i) kept.texts.push_back(item.Captions()->GetString(i));
    // Colours are not kept: they depend on the row number and on whether the row is selected, and
    // are worked out again at each drawing.
    kept.image = item.Image;
    run_rows_.push_back(std::move(kept));
  }
  // Set only after the loop: with the flag on, vewStoragesData would read from the copy that is
  // still being built.
  running_ = true;
}

void TfmeStorages::EndRun() {
  if (!running_) return;
  // Cleared before UpdateControls, which returns at once while the flag is set.
  running_ = false;
  run_rows_.clear();
  UpdateControls();
}

void TfmeStorages::UpdateControls() {
  // During a run neither the live storages are read nor their order changed, so the rows on screen
  // keep matching the copy.
  if (running_) return;
  TfmeTallador::UpdateControls();
  TQelColumns& columns = *vewStorages->Columns();
  const int32_t size_unit = metrics_ ? metrics_->SizeUnit : 2;
  const int32_t count_unit = metrics_ ? metrics_->HitsFormat : 0;
  columns.GetColumn(kDataSizeColumn)->Header = FormatUnitCaption("Data Size", size_unit);
  columns.GetColumn(kLogsSizeColumn)->Header = FormatUnitCaption("Logs Size", size_unit);
  const int32_t count = storages_ ? storages_->Count() : 0;
  columns.GetColumn(kStorageColumn)->Footer = "Total: " + FormatCount(count);
  if (storages_) {
    columns.GetColumn(kDataSizeColumn)->Footer = FormatSize(size_unit, storages_->SumSize());
    columns.GetColumn(kLogsSizeColumn)->Footer = FormatSize(size_unit, storages_->SumUsed()) +
                                                 " / " +
                                                 FormatSize(size_unit, storages_->SumInputSize());
    columns.GetColumn(kHitsColumn)->Footer =
        FormatCountColumn(count_unit, static_cast<int64_t>(storages_->SumHits()));
    // The chosen column gives the comparison and the direction its sign: a result of 1 times a
    // direction of -1 is -1, which reverses the order. Row numbers are indexes into storages_, so
    // the order set here is the order shown.
    const TStorageCompare compare = StorageCompareOfColumn(columns.SortColumn());
    const int32_t direction = columns.SortDirection();
    storages_->SortedBy(
        [compare, direction](const TAdvObject* a, const TAdvObject* b) { return direction * compare(a, b); });
  }
  vewStorages->SetItemCount(count);
  // The first row is focused only when none was; an existing focus stays on its row number, even
  // if sorting put another storage there.
  if (count > 0 && vewStorages->ItemIndex() < 0) vewStorages->SetItemIndex(0);
  vewStorages->UpdateScrollBars();
  // Figures and headers can change while the row count stays the same, so a repaint is asked for
  // outright.
  vewStorages->viewport()->update();
}

// Fills one row for the view; a row out of range leaves the item untouched. The captions must be
// added in column order: name, data size, logs size, hits.
void TfmeStorages::vewStoragesData(int32_t row, TQelItem& item) {
  if (running_) {
    if (row < 0 || row >= static_cast<int32_t>(run_rows_.size())) return;
    const TRunRow& kept = run_rows_[static_cast<std::size_t>(row)];
    PaintRow(row, item);
    item.Image = kept.image;
    item.LinkColor = item.Selected ? clHighlightText : clNavy;
    for (const std::string& text : kept.texts) item.Captions()->Add(text);
    return;
  }
  // The list may have become shorter since the view was last told its row count.
  if (!storages_ || row < 0 || row >= storages_->Count()) return;
  const TStorage& storage = *storages_->GetStorage(row);
  PaintRow(row, item);
  item.Image = storage.Locked() ? 1 : 0;
  item.LinkColor = item.Selected ? clHighlightText : clNavy;
  // Escaped first and wrapped in tags second; the other way round the tags themselves would show
  // as text.
  item.Captions()->Add(FormatName(EncodeHTML(storages_->DisplayName(storage.Path())), false));
  const TStorageFigures figures = FiguresOfStorage(storage, metrics_);
  item.Captions()->Add(figures.size);
  item.Captions()->Add(figures.logs);
  item.Captions()->Add(figures.hits);
}

// Finds the next storage whose display name begins with the text, ignoring case. The search
// includes the given row and wraps round: with 4 storages and row 2 it tries 2, 3, 0, 1. A row out
// of range starts at 0, an empty text matches the first row tried, and without a match the row is
// left unchanged.
bool TfmeStorages::vewStoragesFind(const std::string& text, int32_t& row) {
  const int32_t count = storages_ ? storages_->Count() : 0;
  if (count == 0) return false;
  const int32_t from = row >= 0 && row < count ? row : 0;
  for (int32_t step = 0; step < count; ++step) {
    const int32_t at = (from + step) % count;
    const std::string name = storages_->DisplayName(storages_->GetStorage(at)->Path());
    if (name.size() >= text.size() &&
        StringCompareInsensitiveLength(name, text, text.size()) == 0) {
      row = at;
      return true;
    }
  }
  return false;
}

// This only records the sort column; UpdateControls does the sorting. A click during a run
// therefore takes effect on the rows when EndRun refreshes them.
void TfmeStorages::vewStoragesColumnClick(TQelColumn* column) {
  TQelColumns& columns = *vewStorages->Columns();
  columns.SortByColumn(columns.IndexOf(column), TQelSortOrder::Ascending);
  UpdateControls();
}

void TfmeStorages::resizeEvent(QResizeEvent* event) {
  TfmeTallador::resizeEvent(event);
  vewStorages->UpdateScrollBars();
}

TfmeSelectStorages::TfmeSelectStorages(QWidget* parent)
    : TfmeSelectStorages(parent, std::make_unique<TStorageSelection>()) {}

// Takes ownership of the selection, so a derived frame can hand in its own kind and reuse the
// list, the toolbar and the refresh.
TfmeSelectStorages::TfmeSelectStorages(QWidget* parent, std::unique_ptr<TStorageSelection> selection)
    : TfmeStorages(parent),
      tbTasks(new QToolBar(this)),
      btnAdd(new QAction(QStringLiteral("Add"), this)),
      btnAddSeparator(nullptr),
      btnAll(new QAction(QStringLiteral("Select all"), this)),
      btnClear(new QAction(QStringLiteral("Clear selection"), this)),
      btnInvert(new QAction(QStringLiteral("Invert selection"), this)),
      selection_(std::move(selection)),
      check_images_(MakeStorageCheckImages(style())) {
  setObjectName(QStringLiteral("fmeSelectStorages"));
  tbTasks->setObjectName(QStringLiteral("tbTasks"));
  tbTasks->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  btnAll->setObjectName(QStringLiteral("btnAll"));
  btnClear->setObjectName(QStringLiteral("btnClear"));
  btnInvert->setObjectName(QStringLiteral("btnInvert"));
  tbTasks->addAction(btnAdd);
  btnAddSeparator = tbTasks->addSeparator();
  tbTasks->addAction(btnAll);
  tbTasks->addAction(btnClear);
  tbTasks->addAction(btnInvert);
  // The cast holds because the base constructor installs a QVBoxLayout. Position 0 puts the
  // toolbar above the list.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, tbTasks);
  vewStorages->SetStates(check_images_.get());
  // Replaces the handler set by the base constructor: rows now come from selection_ and not
  // straight from the storages.
  vewStorages->OnData = [this](TQelView*, int32_t row, TQelItem& item) { vewStoragesData(row, item); };
  vewStorages->OnStateClick = [this](TQelView*, int32_t row) { vewStoragesStateClick(row); };
  // A double click acts on the focused row just as a click on its state image does.
  vewStorages->OnDblClick = [this](TQelView* sender) { vewStoragesStateClick(sender->ItemIndex()); };
  const std::pair<QAction*, void (TfmeSelectStorages::*)()> buttons[] = {
      {btnAdd, &TfmeSelectStorages::btnAddClick},
      {btnAll, &TfmeSelectStorages::btnAllClick},
      {btnClear, &TfmeSelectStorages::btnClearClick},
      {btnInvert, &TfmeSelectStorages::btnInvertClick}};
  for (const auto& [action, handler] : buttons) {
    // The init capture makes a copy of the member pointer, since a structured binding cannot be
    // captured by name before C++20.
    connect(action, &QAction::triggered, this, [this, handler = handler] {
      GuardQtCall("TfmeSelectStorages.button", [this, handler] { (this->*handler)(); });
    });
  }
}

// check_images_ is destroyed before the base destructor runs, so the base's own SetStates(nullptr)
// would come too late for it.
TfmeSelectStorages::~TfmeSelectStorages() { vewStorages->SetStates(nullptr); }

void TfmeSelectStorages::Initialise() {
  TfmeStorages::Initialise();
  if (TTallador* application = TalladorApplication()) {
    // The same folder is later handed to the new-storage dialog by AskNewStorage.
    selection_->SetStoragesFolder(application->Settings().Paths().GetMatch("Storages"));
    help_ = application->Help();
  }
}

void TfmeSelectStorages::SetStoragesFolder(const std::string& folder) {
  selection_->SetStoragesFolder(folder);
}

void TfmeSelectStorages::Fill() {
  // The batch tasks' storage names, when the program keeps tasks.
  if (!tasks_bound_) {
    if (TTallador* application = TalladorApplication()) {
      if (auto* tasks = AdvCast<TTasksModule>(application->Module(TModuleKind::Tasks))) {
        selection_->SetTasks(&tasks->Tasks());
      }
    }
  }
  // The sources are handed over before selection_->Fill() so that it works from the current ones.
  // The view's row count is not touched here; that is left to UpdateControls.
  selection_->SetStorages(Storages());
  selection_->SetMetrics(Metrics());
  btnAdd->setVisible(selection_->ShowAll);
  // Hidden together with its button, or the toolbar would begin with a stray separator.
  btnAddSeparator->setVisible(selection_->ShowAll);
  selection_->Fill();
}

void TfmeSelectStorages::UpdateControls() {
  // The base goes first because it sets the same footer and row count from storages_. With 3 open
  // storages and 5 rows in the selection, the lines below replace 3 by 5.
  TfmeStorages::UpdateControls();
  vewStorages->Columns()->GetColumn(kStorageColumn)->Footer = "Total: " + FormatCount(selection_->Count());
  vewStorages->SetItemCount(selection_->Count());
  vewStorages->UpdateScrollBars();
  vewStorages->viewport()->update();
  btnAdd->setEnabled(true);
  // Comes last, so that the owner's handler finds the list already up to date.
  if (OnRefresh) OnRefresh(this);
}

void TfmeSelectStorages::vewStoragesData(int32_t row, TQelItem& item) {
  if (row < 0 || row >= selection_->Count()) return;
  PaintRow(row, item);
  item.Image = selection_->RowImage(row);
  // The state picks the check image, which is separate from the row image beside it.
  item.State = selection_->RowState(row);
  item.Captions()->Add(selection_->RowName(row));
  const TStorageFigures figures = selection_->RowFigures(row);
  item.Captions()->Add(figures.size);
  item.Captions()->Add(figures.logs);
  item.Captions()->Add(figures.hits);
}

// UpdateControls follows the change to redraw the states and to tell the owner through OnRefresh;
// the button handlers below follow the same pattern.
void TfmeSelectStorages::vewStoragesStateClick(int32_t row) {
  Toggle(row);
  UpdateControls();
}

void TfmeSelectStorages::btnAllClick() {
  SelectAll();
  UpdateControls();
}

void TfmeSelectStorages::btnClearClick() {
  ClearSelection();
  UpdateControls();
}

void TfmeSelectStorages::btnInvertClick() {
  Invert();
  UpdateControls();
}

// Asks for a new storage in a dialog. Both results are written only when the dialog is accepted
// with a name; otherwise the answer is false and the caller's variables stay as they were.
bool TfmeSelectStorages::AskNewStorage(std::string& name, bool& prefix_date) {
  TLifePtr<TdlgNewStorage> dialog = CreateInitialised<TdlgNewStorage>(this);
  dialog->fmeNewStorage->SetStoragesFolder(selection_->StoragesFolder());
  dialog->fmeNewStorage->SetHelp(help_);
  if (!dialog->Execute()) return false;
  // A reference into the dialog's frame, so the name and the date flag are copied out before the
  // dialog goes at the end of the method.
  const TStorageName& chosen = dialog->fmeNewStorage->StorageName();
  if (chosen.Name().empty()) return false;
  name = chosen.Name();
  prefix_date = chosen.PrefixDate();
  return true;
}

void TfmeSelectStorages::btnAddClick() {
  std::string name;
  bool prefix_date = false;
  // A cancelled dialog adds nothing, but the refresh below runs all the same.
  if (AskNewStorage(name, prefix_date)) selection_->AddSelected(name, prefix_date);
  UpdateControls();
}

// Hands a TStorageNameChoice to the base in place of the default selection. The three hidden
// buttons act on many rows at once, which has no use where a single name is chosen.
TfmeChooseStorageName::TfmeChooseStorageName(QWidget* parent)
    : TfmeSelectStorages(parent, std::make_unique<TStorageNameChoice>()) {
  setObjectName(QStringLiteral("fmeChooseStorageName"));
  btnAll->setVisible(false);
  btnClear->setVisible(false);
  btnInvert->setVisible(false);
}

// Chooses the row where the base frame toggles it, so clicking the same row again is another
// Choose and not an untick by Toggle.
void TfmeChooseStorageName::vewStoragesStateClick(int32_t row) {
  Choice().Choose(row);
  UpdateControls();
}

void TfmeChooseStorageName::btnAddClick() {
  std::string name;
  bool prefix_date = false;
  // Goes to AddChosen and not to the base's AddSelected, so the new name is handled as the choice.
  if (AskNewStorage(name, prefix_date)) Choice().AddChosen(name, prefix_date);
  UpdateControls();
}
