/*
 * Lets the user tick days in the period list. Clicks and tool bar actions change selection_, which
 * holds the filter, and then call UpdateControls, which redraws the rows, sets the menu and tells
 * OnChange and the host page. Box states are not stored in the rows: vewPeriodsData asks
 * selection_ for them when the view wants a row. LoadPeriods has to run before the choices mean
 * anything, since it hands the loaded periods to selection_.
 */
#include "views/filters/FrameSelectPeriods.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/filters/HostPages.h"
#include "views/filters/ToolBarActions.h"

namespace {

// The check box of each state: none, every day chosen, some days chosen.
std::unique_ptr<TQelImageList> PeriodStateImages(QStyle* style) {
  // The order of the images matters: a row's State picks the image, so 0 is empty, 1 ticked and 2
  // partly chosen.
  auto images = std::make_unique<TQelImageList>(16, 16);
  const QStyle::StateFlag states[] = {QStyle::State_Off, QStyle::State_On, QStyle::State_NoChange};
  for (QStyle::StateFlag state : states) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QStyleOptionButton option;
    option.rect = QRect(1, 1, 14, 14);
    option.state = QStyle::State_Enabled | state;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    // Painting has to end before the pixmap is handed to the list.
    painter.end();
    images->Add(picture);
  }
  return images;
}

constexpr const char* kPeriodViewCaptions[kPeriodViewCount] = {"Days", "Weeks", "Months",
                                                               "Quarters", "Years"};

}  // namespace

TfmeSelectPeriods::TfmeSelectPeriods(QWidget* parent)
    : TfmePeriods(parent),
      tbPeriods(new QToolBar(this)),
      btnViews(new QToolButton(this)),
      pmViews(new QMenu(this)),
      states_(PeriodStateImages(style())),
      view_group_(new QActionGroup(this)) {
  setObjectName(QStringLiteral("fmeSelectPeriods"));
  tbPeriods->setObjectName(QStringLiteral("tbPeriods"));
  tbPeriods->setToolButtonStyle(Qt::ToolButtonTextOnly);
  pmViews->setObjectName(QStringLiteral("pmViews"));
  btnViews->setObjectName(QStringLiteral("btnViews"));
  btnViews->setText(QStringLiteral("Views"));
  btnViews->setAccessibleName(QStringLiteral("Views"));
  btnViews->setMenu(pmViews);
  // With this mode a click on the button itself steps to the next view, while its arrow opens the
  // menu.
  btnViews->setPopupMode(QToolButton::MenuButtonPopup);
  btnViews->setFocusPolicy(Qt::TabFocus);
  tbPeriods->addWidget(btnViews);
  tbPeriods->addSeparator();
  btnSelectAll = AddToolBarAction(*tbPeriods, "btnSelectAll", "All", [this] { mnuSelectAll(); });
  btnSelectInvalid = AddToolBarAction(*tbPeriods, "btnSelectInvalid", "Issues",
                                      [this] { btnSelectInvalidClick(); });
  btnClearSelection = AddToolBarAction(*tbPeriods, "btnClearSelection", "Clear",
                                       [this] { mnuClearSelectionClick(); });
  btnInvertSelection = AddToolBarAction(*tbPeriods, "btnInvertSelection", "Invert",
                                        [this] { mnuInvertSelectionLink(); });
  for (int32_t view = 0; view < kPeriodViewCount; ++view) {
    QAction* item = pmViews->addAction(QString::fromLatin1(kPeriodViewCaptions[view]));
    item->setObjectName(QStringLiteral("mnuView") + QString::fromLatin1(kPeriodViewCaptions[view]));
    item->setCheckable(true);
    item->setIcon(QIcon(PeriodViewPicture(view)));
    item->setData(view);
    // The group is exclusive by default, so ticking one view unticks the previous one.
    view_group_->addAction(item);
    mnuViews[view] = item;
  }
  // triggered comes from the user's choice and not from setChecked, so UpdateControls can tick the
  // current view without setting it again.
  connect(view_group_, &QActionGroup::triggered, this, [this](QAction* item) {
    GuardQtCall("TfmeSelectPeriods.mnuViewPeriodClick", [&] { mnuViewPeriodClick(item); });
  });
  connect(btnViews, &QToolButton::clicked, this,
          [this] { GuardQtCall("TfmeSelectPeriods.mnuViewClick", [this] { mnuViewClick(); }); });
  connect(pmViews, &QMenu::aboutToShow, this,
          [this] { GuardQtCall("TfmeSelectPeriods.pmViewsPopup", [this] { pmViewsPopup(); }); });
  vewPeriods->SetStates(states_.get());
  vewPeriods->OnStateClick = [this](TQelView*, int32_t row) { vewPeriodsStateClick(row); };
  vewPeriods->OnDblClick = [this](TQelView*) { vewPeriodsDblClick(); };
  // Relies on the base constructor having installed a QVBoxLayout; the tool bar goes above what it
  // already holds.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, tbPeriods);
}

// states_ is destroyed before the view, which goes only with the base class, so the view must let
// go of the images first.
TfmeSelectPeriods::~TfmeSelectPeriods() { vewPeriods->SetStates(nullptr); }

void TfmeSelectPeriods::Initialise() { TfmePeriods::Initialise(); }

void TfmeSelectPeriods::LoadPeriods() {
  // The base load fills rows_, so it has to come before LoadKnown reads the periods.
  TfmePeriods::LoadPeriods();
  Filter().SetStyle(static_cast<uint8_t>(GetView()));
  selection_.LoadKnown(rows_.Periods());
}

void TfmeSelectPeriods::UpdateControls() {
  TfmePeriods::UpdateControls();
  btnSelectInvalid->setVisible(rows_.HasIssues());
  mnuViews[GetView()]->setChecked(true);
  // OnChange runs before the page refresh, so what the callback updates is in place when the page
  // checks itself.
  if (OnChange) OnChange(this);
  RefreshHostPage(this);
}

void TfmeSelectPeriods::vewPeriodsData(int32_t row, TQelItem& item) {
  TfmePeriods::vewPeriodsData(row, item);
  if (row < 0 || row >= rows_.RowCount()) return;
  item.State = static_cast<int32_t>(selection_.StateOf(rows_.GroupAt(row)));
}

// Changes the choice without a refresh, which the callers do afterwards. A row outside the list is
// ignored, so a double click without a valid row changes nothing but still refreshes.
void TfmeSelectPeriods::Toggle(int32_t row) {
  if (row < 0 || row >= rows_.RowCount()) return;
  selection_.Toggle(rows_.GroupAt(row));
}

void TfmeSelectPeriods::SelectAll() {
  selection_.SelectAll(rows_.Groups());
  UpdateControls();
}

void TfmeSelectPeriods::ClearSelection() {
  selection_.Clear();
  UpdateControls();
}

void TfmeSelectPeriods::Invert() {
  selection_.Invert();
  UpdateControls();
}

void TfmeSelectPeriods::SelectIssues() {
  selection_.SelectIssues(rows_.Groups());
  UpdateControls();
}

void TfmeSelectPeriods::vewPeriodsStateClick(int32_t row) {
  Toggle(row);
  UpdateControls();
}

void TfmeSelectPeriods::vewPeriodsDblClick() {
  Toggle(vewPeriods->ItemIndex());
  UpdateControls();
}

// Wraps from years back to days: view 4 gives 5 % 5 = 0, while view 1 gives 2.
void TfmeSelectPeriods::mnuViewClick() { SetView((GetView() + 1) % kPeriodViewCount); }

void TfmeSelectPeriods::mnuViewPeriodClick(QAction* item) { SetView(item->data().toInt()); }

void TfmeSelectPeriods::pmViewsPopup() { mnuViews[GetView()]->setChecked(true); }

void TfmeSelectPeriods::mnuSelectAll() { SelectAll(); }
void TfmeSelectPeriods::btnSelectInvalidClick() { SelectIssues(); }
void TfmeSelectPeriods::mnuClearSelectionClick() { ClearSelection(); }
void TfmeSelectPeriods::mnuInvertSelectionLink() { Invert(); }

void TfmeSelectPeriods::AddDays(int32_t first, int32_t last) {
  selection_.AddDays(rows_.Periods(), first, last);
  UpdateControls();
}

void TfmeSelectPeriods::RemoveChosenDays() {
  selection_.RemoveChosenDays(rows_.Periods());
  UpdateControls();
}
