/*
 * Edits a set of time-of-day ranges, held by the filter in milliseconds and shown both as rows and
 * on a clock. The set is the one source: the dialog handlers and tcTimesChange write to it, then
 * UpdateControls redraws both views from it. A row number is the position of a range in the set,
 * so it holds only until the next change. The clock works with doubles, which are converted on the
 * way in and out.
 */
#include "views/filters/FrameTimes.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "controls/TwinClocks.h"
#include "foundation/support/AdvDates.h"
#include "foundation/widgets/QtGuards.h"
#include "model/selection/ValueFilters.h"
#include "views/filters/DialogTimes.h"
#include "views/filters/HostPages.h"
#include "views/filters/ScrollBarNames.h"
#include "views/filters/TimeRangeRules.h"
#include "views/filters/ToolBarActions.h"

namespace {

// Rows alternate between the window colour and a pale blue.
constexpr TColor kTimesOddRowColor = 0xFFF0F0;

}  // namespace

TfmeTimes::TfmeTimes(QWidget* parent)
    : TfmeTallador(parent),
      hvTimes(new TQelView(this)),
      tcTimes(new TTwinClock(this)),
      tbTimes(new QToolBar(this)),
      filter_(MakeRef<TTimesFilter>()) {
  setObjectName(QStringLiteral("fmeTimes"));
  hvTimes->setObjectName(QStringLiteral("hvTimes"));
  hvTimes->setAccessibleName(QStringLiteral("Time ranges"));
  NameScrollBars(*hvTimes, "Time ranges");
  hvTimes->setFocusPolicy(Qt::StrongFocus);
  hvTimes->Columns()->AddColumn()->Header = "Time Range";
  hvTimes->Columns()->Footer = false;
  hvTimes->OnData = [this](TQelView*, int32_t row, TQelItem& item) { hvTimesData(row, item); };
  hvTimes->OnDblClick = [this](TQelView*) { hvTimesDblClick(); };
  hvTimes->OnResize = [this](TQelView*) { UpdateLayout(); };
  tcTimes->setObjectName(QStringLiteral("tcTimes"));
  tcTimes->setAccessibleName(QStringLiteral("Clock"));
  tcTimes->setToolTip(QStringLiteral("Use left mouse button to select, right to unselect"));
  tcTimes->setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends mouse moves only while a button is down, and the marker would not
  // follow the pointer.
  tcTimes->setMouseTracking(true);
  tcTimes->setMinimumSize(240, 130);
  tcTimes->SetTitleAM("AM");
  tcTimes->SetTitlePM("PM");
  tcTimes->SetTitleVisible(true);
  tcTimes->OnChange = [this](TTwinClock*) { tcTimesChange(); };
  tcTimes->installEventFilter(this);
  tbTimes->setObjectName(QStringLiteral("tbTimes"));
  tbTimes->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnAdd = AddToolBarAction(*tbTimes, "btnAdd", "Add", [this] { btnAddClick(); });
  btnEdit = AddToolBarAction(*tbTimes, "btnEdit", "Edit", [this] { btnEditClick(); });
  btnDelete = AddToolBarAction(*tbTimes, "btnDelete", "Delete", [this] { btnDeleteClick(); });
  tbTimes->addSeparator();
  btnClear = AddToolBarAction(*tbTimes, "btnClear", "Clear All", [this] { btnClearClick(); });
  auto* column = new QVBoxLayout();
  column->addWidget(tbTimes);
  column->addWidget(hvTimes, 1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(column, 2);
  layout->addWidget(tcTimes, 3);
}

TfmeTimes::~TfmeTimes() = default;

void TfmeTimes::Initialise() {
  TfmeTallador::Initialise();
  tcTimes->Snap = true;
  tcTimes->SnapTo = kTimeSnapStep;
  tcTimes->SetClockFormat(ClockFormatOf(Locale()));
  UpdateLayout();
}

void TfmeTimes::LoadControls() { UpdateControls(); }

void TfmeTimes::UpdateControls() {
  // The page refresh below may lead back here; a nested call then returns at once instead of
  // redrawing again.
  if (updating_) return;
  updating_ = true;
  GuardQtCall("TfmeTimes.UpdateControls", [this] {
    // Both halves are emptied first because AddRange adds to what is drawn, so ranges deleted from
    // the filter would otherwise stay on the clock.
    tcTimes->ClearFirstHalf();
    tcTimes->ClearSecondHalf();
    for (const TClockRange& range : SetToClockRanges(filter_->Sets()))
      tcTimes->AddRange(range.start, range.end);
    tcTimes->update();
    // The list is given just the number of rows; their text comes from hvTimesData when the view
    // asks for it.
    hvTimes->SetItemCount(filter_->Sets().Count());
    hvTimes->UpdateScrollBars();
    hvTimes->viewport()->update();
    RefreshHostPage(this);
  });
  updating_ = false;
}

void TfmeTimes::UpdateLayout() {
  if (TQelColumn* column = hvTimes->Columns()->GetColumn(0))
    column->Width = std::max(60, hvTimes->viewport()->width());
  hvTimes->UpdateScrollBars();
}

void TfmeTimes::resizeEvent(QResizeEvent* event) {
  TfmeTallador::resizeEvent(event);
  UpdateLayout();
}

bool TfmeTimes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tcTimes && event->type() == QEvent::MouseMove) {
    GuardQtCall("TfmeTimes.tcTimesMouseMove",
                [&] { tcTimesMouseMove(static_cast<QMouseEvent*>(event)); });
  }
  // The move is passed on and not consumed, so the clock still gets it for drawing with the mouse.
  return TfmeTallador::eventFilter(watched, event);
}

bool TfmeTimes::IsValid() const { return filter_->Sets().Count() > 0; }

std::string TfmeTimes::GetDescription() const { return filter_->GetDescription(); }

bool TfmeTimes::ExecuteTimesDialog(int64_t& from, int64_t& to) {
  auto dialog = CreateInitialised<TdlgTimes>(this);
  // The scale puts the dialog in the filter's unit, with kMillisecondsPerDay units to a day.
  dialog->Scale = kMillisecondsPerDay;
  dialog->SetFrom(from);
  dialog->SetTo(to);
  // On cancel, from and to keep the caller's values.
  if (!dialog->Execute()) return false;
  from = dialog->GetFrom();
  to = dialog->GetTo();
  return true;
}

// Copies the bounds out, since a reference into the set may not survive the change the caller
// makes next. On false the outputs are left untouched.
bool TfmeTimes::FocusedRange(int64_t& start, int64_t& finish) const {
  const int32_t row = hvTimes->ItemIndex();
  if (row < 0 || row >= filter_->Sets().Count()) return false;
  const TAdvRange<int64_t>& range = filter_->Sets().GetRange(row);
  start = range.Start;
  finish = range.Finish;
  return true;
}

void TfmeTimes::btnAddClick() {
  int64_t from = 0;
  int64_t to = 0;
  if (!ExecuteTimesDialog(from, to)) return;
  filter_->AddRange(from, to);
  UpdateControls();
}

void TfmeTimes::btnEditClick() {
  int64_t start = 0;
  int64_t finish = 0;
  if (!FocusedRange(start, finish)) return;
  int64_t from = start;
  int64_t to = finish;
  if (!ExecuteTimesDialog(from, to)) return;
  // The old range goes only after OK, and before the new one is added. Changing 09:00-10:00 to
  // 09:30-11:00 in the other order would cut 09:30-10:00 out again.
  filter_->Sets().RemoveRange(start, finish);
  filter_->AddRange(from, to);
  UpdateControls();
}

void TfmeTimes::btnDeleteClick() {
  int64_t start = 0;
  int64_t finish = 0;
  if (!FocusedRange(start, finish)) return;
  filter_->Sets().RemoveRange(start, finish);
  UpdateControls();
}

void TfmeTimes::btnClearClick() {
  filter_->Clear();
  UpdateControls();
}

void TfmeTimes::hvTimesData(int32_t row, TQelItem& item) {
  if (row < 0 || row >= filter_->Sets().Count()) return;
  const TAdvRange<int64_t>& range = filter_->Sets().GetRange(row);
  item.Captions()->Add(TimeRangeRow(range.Start, range.Finish));
  item.Color = row % 2 == 0 ? clWindow : kTimesOddRowColor;
}

void TfmeTimes::hvTimesDblClick() { btnEditClick(); }

void TfmeTimes::tcTimesChange() {
  // The ranges are collected before anything is written, because UpdateControls clears the clock.
  // It then redraws from the filter, so the clock shows the ranges as the set holds them.
  TClockRanges drawn;
  for (int32_t i = 0; i < tcTimes->GetRangeCount(); ++i) {
    double start = 0;
    double end = 0;
    tcTimes->GetRange(i, start, end);
    drawn.AddRange(start, end);
  }
  ClockRangesToSet(drawn, filter_->Sets());
  UpdateControls();
}

void TfmeTimes::tcTimesMouseMove(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  tcTimes->SetMarker(tcTimes->TimeAtPoint(at.x(), at.y()));
}
