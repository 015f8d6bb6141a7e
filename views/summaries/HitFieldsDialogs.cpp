/*
 * Lets the user tick and reorder fields in copy_, a working copy that reaches the caller's fields
 * only through SaveControls. The list holds no rows of its own: it asks vewFieldsData for each
 * one, which reads copy_. Drags and the Ctrl+arrow keys meet in vewFieldsDragDrop, state clicks go
 * to vewFieldsCheckClick, and both change copy_ and then call UpdateControls to bring the list and
 * the OK button in line. Initialise installs these handlers, so the list answers nothing before it
 * has run.
 */
#include "views/summaries/HitFieldsDialogs.h"

#include <QAction>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/widgets/QtGuards.h"
#include "reports/documents/IndividualHitViews.h"
#include "views/filters/CheckStateImages.h"
#include "views/summaries/HitFieldChoices.h"
#include "views/summaries/SummaryTableRules.h"

namespace {

constexpr int kHitFieldsDialogWidth = 260;

}  // namespace

TdlgHits::TdlgHits(QWidget* parent)
    : TdlgTallador(parent), vewFields(new TQelView(pnlClient)), copy_(MakeRef<THitFields>()) {
  setObjectName(QStringLiteral("dlgHits"));
  setWindowTitle(QStringLiteral("Fields"));
  vewFields->setObjectName(QStringLiteral("vewFields"));
  vewFields->setAccessibleName(QStringLiteral("Fields"));
  vewFields->setFocusPolicy(Qt::StrongFocus);
  vewFields->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the fields sideways"));
  vewFields->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the fields"));
  vewFields->Columns()->Header = false;
  vewFields->Columns()->Footer = false;
  // 40 less than the dialog's width, so 220.
  vewFields->Columns()->AddColumn()->Width = kHitFieldsDialogWidth - 40;
  vewFields->DragMode = TQelDragMode::Automatic;
  auto* layout = new QVBoxLayout(pnlClient);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewFields);
}

TdlgHits::~TdlgHits() = default;

void TdlgHits::Initialise() {
  TdlgTallador::Initialise();
  states_ = MakeCheckStateImages(*this);
  // The view gets a bare pointer, so states_ has to keep the images for as long as the view uses
  // them.
  vewFields->SetStates(states_.get());
  vewFields->OnData = [this](TQelView*, int32_t row, TQelItem& item) { vewFieldsData(row, item); };
  vewFields->OnStateClick = [this](TQelView*, int32_t row) {
    GuardQtCall("TdlgHits.vewFieldsCheckClick", [this, row] { vewFieldsCheckClick(row); });
  };
  vewFields->OnDragOver = [this](TQelView* view, QWidget* source, QPoint point) {
    // Only drags that began in this same list count; the dragged row is the current item and the
    // target is the row under the pointer.
    return source == vewFields && vewFieldsDragOver(view->ItemIndex(), view->ItemAtY(point.y()));
  };
  // The keyboard's way of dragging: Ctrl+Up and Ctrl+Down move the focused
  // field one place.
  const auto add_move = [this](const char* name, const QKeySequence& keys, int32_t step) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    // The shortcut fires only while the list itself has the focus.
    action->setShortcutContext(Qt::WidgetShortcut);
    vewFields->addAction(action);
    connect(action, &QAction::triggered, this, [this, step] {
      GuardQtCall("TdlgHits.vewFieldsMove", [this, step] {
        const int32_t row = vewFields->ItemIndex();
        // No range check is needed here: moving row 0 up gives target -1, which vewFieldsDragDrop
        // ignores, as it does a missing current row.
        vewFieldsDragDrop(row, row + step);
      });
    });
  };
  add_move("actMoveUp", QKeySequence(Qt::CTRL | Qt::Key_Up), -1);
  add_move("actMoveDown", QKeySequence(Qt::CTRL | Qt::Key_Down), 1);
  vewFields->OnDragDrop = [this](TQelView* view, QWidget* source, QPoint point) {
    if (source != vewFields) return;
    const int32_t dragged = view->ItemIndex();
    const int32_t target = view->ItemAtY(point.y());
    GuardQtCall("TdlgHits.vewFieldsDragDrop",
                [this, dragged, target] { vewFieldsDragDrop(dragged, target); });
  };
}

bool TdlgHits::Execute() {
  // Loaded before the size is worked out, because the height depends on how many fields the copy
  // holds.
  LoadControls();
  const int32_t client = HitFieldsClientHeight(copy_->Count(), vewFields->RowHeight(),
                                               pnlBottom->sizeHint().height());
  const QMargins margins = layout()->contentsMargins();
  // The computed height covers the rows and the button panel; the layout's own margins and spacing
  // come on top.
  resize(kHitFieldsDialogWidth, client + margins.top() + margins.bottom() + layout()->spacing());
  return TdlgTallador::Execute();
}

void TdlgHits::LoadControls() {
  if (fields_) {
    LoadHitFieldsCopy(*fields_, *copy_);
  } else {
    // With no fields from the caller the dialog starts from the defaults, and SaveControls then
    // writes nothing back.
    copy_->Defaults();
  }
}

void TdlgHits::SaveControls() {
  if (fields_) fields_->Assign(copy_.get());
}

void TdlgHits::UpdateControls() {
  // Unticking the last shown field disables OK until another is ticked.
  btnOk->setEnabled(HitFieldsAcceptable(*copy_));
  vewFields->SetItemCount(copy_->Count());
  vewFields->viewport()->update();
}

bool TdlgHits::vewFieldsDragOver(int32_t dragged, int32_t target) const {
  return HitFieldDropAccepted(dragged, target, copy_->Count());
}

void TdlgHits::vewFieldsDragDrop(int32_t dragged, int32_t target) {
  // Checked again at the drop, since the keyboard moves arrive here without a drag over.
  if (!vewFieldsDragOver(dragged, target)) return;
  copy_->Move(dragged, target);
  // The current item follows the move, so pressing Ctrl+Down repeatedly carries the same field
  // further down.
  vewFields->SetItemIndex(target);
  UpdateControls();
}

void TdlgHits::vewFieldsCheckClick(int32_t row) {
  // A click can report a row outside the copy; it is ignored.
  if (row < 0 || row >= copy_->Count()) return;
  copy_->SetShown(row, !copy_->GetShown(row));
  UpdateControls();
}

void TdlgHits::vewFieldsData(int32_t row, TQelItem& item) {
  if (row < 0 || row >= copy_->Count()) return;
  item.Color = UsesAlternateRowColour(row) ? static_cast<TColor>(kAlternateRowColour) : clWindow;
  // The state is an index into the images set in Initialise: 1 for a shown field, 0 for a hidden
  // one.
  item.State = copy_->GetShown(row) ? 1 : 0;
  // Encoded as HTML so that a "<" or "&" in a caption is kept as text.
  item.Captions()->Add(EncodeHTML(HitFieldCaption(copy_->GetField(row), THitCaptions::Mixed)));
}
