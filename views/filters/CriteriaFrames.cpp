/*
 * Shows a TCriteriaEditor as a two-column list with a button bar and a context menu. The view is
 * given only a row count; it gets a row's texts, tick, image and colour through OnData, which
 * reads the editor at that moment. Clicks, buttons and the menu change the editor and end in
 * Refresh, which updates the list and then calls OnChanged. UpdateControls by itself updates the
 * display without calling OnChanged.
 */
#include "views/filters/CriteriaFrames.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/widgets/QtGuards.h"
#include "views/filters/CheckStateImages.h"
#include "views/filters/CriterionDialogs.h"
#include "views/filters/FilterButtons.h"

namespace {

// TColor holds blue in the high byte and red in the low one, the reverse of the usual web
// notation, so the FF here is the blue part.
constexpr TColor kCriteriaOddRow = 0xFFF0F0;  // RGB 240, 240, 255

}  // namespace

// The widgets have the frame as their Qt parent, which deletes them. The callbacks capture this,
// so they must not be called once the frame is gone.
TfmeCriteria::TfmeCriteria(QWidget* parent)
    : TfmeTallador(parent),
      vewCriteria(new TQelView(this)),
      tbSelects(new QWidget(this)),
      pmCriteria(new QMenu(this)) {
  setObjectName(QStringLiteral("fmeCriteria"));
  tbSelects->setObjectName(QStringLiteral("tbSelects"));
  auto* bar = new QHBoxLayout(tbSelects);
  bar->setContentsMargins(0, 0, 0, 0);
  bttnAll = AddFilterButton(*tbSelects, "bttnAll", QStringLiteral("All"), [this] { EnableAll(); });
  btnClear =
      AddFilterButton(*tbSelects, "btnClear", QStringLiteral("Clear"), [this] { ClearAll(); });
  btnInvert =
      AddFilterButton(*tbSelects, "btnInvert", QStringLiteral("Invert"), [this] { InvertAll(); });
  // The row is read when the button is clicked. With no valid row the editor changes nothing,
  // though the refresh still runs.
  btnEdit = AddFilterButton(*tbSelects, "btnEdit", QStringLiteral("Edit"),
                            [this] { EditCriterion(vewCriteria->ItemIndex()); });
  bar->addStretch();

  vewCriteria->setObjectName(QStringLiteral("vewCriteria"));
  vewCriteria->setAccessibleName(QStringLiteral("Filters"));
  vewCriteria->horizontalScrollBar()->setAccessibleName(QStringLiteral("Filters across"));
  vewCriteria->verticalScrollBar()->setAccessibleName(QStringLiteral("Filters down"));
  vewCriteria->setFocusPolicy(Qt::StrongFocus);
  TQelColumn* filters = vewCriteria->Columns()->AddColumn();
  filters->Header = "Filters";
  filters->Footer = "Total: 0";
  vewCriteria->Columns()->AddColumn()->Header = "Includes";
  states_ = MakeCheckStateImages(*this);
  // The view gets a bare pointer, so states_ has to own the images for as long as the view draws
  // with them.
  vewCriteria->SetStates(states_.get());
  vewCriteria->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    // The name is plain text and is escaped here. RowDescription returns text already escaped, and
    // a second pass would show the escapes themselves.
    item.Captions()->Add(EncodeHTML(editor_.RowName(row)));
    item.Captions()->Add(editor_.RowDescription(row));
    // These numbers are positions in the list from MakeCheckStateImages, which adds the unticked
    // picture first.
    item.State = editor_.RowEnabled(row) ? 1 : 0;
    item.Image = editor_.RowImage(row);
    item.Color = row % 2 == 0 ? clWindow : kCriteriaOddRow;
  };
  // A click on the tick never opens the dialog, unlike a double click, so a criterion can be
  // ticked here without having any value.
  vewCriteria->OnStateClick = [this](TQelView*, int32_t row) {
    editor_.Toggle(row);
    Refresh();
  };
  vewCriteria->OnDblClick = [this](TQelView*) { ToggleWithEdit(vewCriteria->ItemIndex()); };

  pmCriteria->setObjectName(QStringLiteral("pmCriteria"));
  mnuEdit = pmCriteria->addAction(QStringLiteral("Edit"));
  mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  connect(mnuEdit, &QAction::triggered, this,
          [this] { GuardQtCall("mnuEdit", [this] { EditCriterion(vewCriteria->ItemIndex()); }); });
  vewCriteria->SetPopupMenu(pmCriteria);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tbSelects);
  layout->addWidget(vewCriteria, 1);
}

TfmeCriteria::~TfmeCriteria() = default;

void TfmeCriteria::SetImages(TQelImageList* images) { vewCriteria->SetImages(images); }

void TfmeCriteria::UpdateControls() {
  // A nested call returns at once, so setting the count or sizing the columns cannot start a
  // second refresh inside the first.
  if (refreshing_) return;
  refreshing_ = true;
  // The count goes first, because UpdateLayout measures rows 0 to Count() - 1 and the view must
  // already have them.
  vewCriteria->SetItemCount(editor_.Count());
  vewCriteria->Columns()->GetColumn(0)->Footer = "Total: " + std::to_string(editor_.Count());
  UpdateLayout();
  refreshing_ = false;
}

void TfmeCriteria::UpdateLayout() {
  // The 2 matches the columns added in the constructor. With no rows the loop is skipped, as the
  // last row would be -1.
  for (int32_t column = 0; column < 2 && editor_.Count() > 0; ++column) {
    vewCriteria->SizeColumnToItems(column, 0, editor_.Count() - 1);
  }
  vewCriteria->UpdateLayout();
  // A tick or a value can change without the count or the column widths changing, so the repaint
  // is asked for explicitly.
  vewCriteria->viewport()->update();
}

void TfmeCriteria::resizeEvent(QResizeEvent* event) {
  TfmeTallador::resizeEvent(event);
  GuardQtCall("TfmeCriteria.resize", [this] { UpdateLayout(); });
}

void TfmeCriteria::Refresh() {
  // The list is updated first, so a handler of OnChanged finds it in step with the editor. The
  // call also comes after a cancelled edit: it tells of a refresh, not of a real change.
  UpdateControls();
  if (OnChanged) OnChanged();
}

bool TfmeCriteria::RunCriterionDialog(TCriterion& copy) {
  // Two copies are in play: the dialog clones the copy it is given, and only OK carries the result
  // back into that copy, from which the editor then updates the criterion.
  TLifePtr<TdlgCriterion> dialog = CreateInitialised<TdlgCriterion>(this);
  dialog->SetCriterion(&copy);
  dialog->SetCatalogue(editor_.Catalogue());
  dialog->SetDrilldowns(editor_.Drilldowns());
  if (!dialog->Execute()) return false;
  copy.Assign(dialog->Criterion());
  return true;
}

void TfmeCriteria::EditCriterion(int32_t index) {
  editor_.EditCriterion(index, [this](TCriterion& copy) { return RunCriterionDialog(copy); });
  Refresh();
}

void TfmeCriteria::ToggleWithEdit(int32_t index) {
  editor_.ToggleWithEdit(index, [this](TCriterion& copy) { return RunCriterionDialog(copy); });
  Refresh();
}

void TfmeCriteria::ClearAll() {
  editor_.ClearAll();
  Refresh();
}

void TfmeCriteria::EnableAll() {
  editor_.EnableAll();
  Refresh();
}

void TfmeCriteria::InvertAll() {
  editor_.InvertAll();
  Refresh();
}
