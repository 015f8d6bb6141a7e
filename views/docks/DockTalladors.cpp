/*
 * Builds the common window frame of a dock and routes its input. The constructor only creates and
 * arranges widgets, so navigator_ stays null until Initialise makes it; SetContext then gives the
 * navigator its host and history, and LoadControls styles the task pad from the stored context,
 * which fixes the order of the three. Clicks, links and menu choices run through GuardQtCall into
 * small handlers, several of which ask navigator_ to move. The navigator's OnUpdate runs
 * UpdateControls, which brings the Guide button and the tool-bar layout in line with the location
 * and the settings.
 */
#include "views/docks/DockTalladors.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Guides.h"
#include "app/Settings.h"
#include "controls/ComboBoxes.h"
#include "controls/ComboItems.h"
#include "controls/TaskPads.h"
#include "foundation/gui/QtColors.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/tasks/ToolbarSettings.h"
#include "views/docks/GuideFrames.h"
#include "views/docks/ProgressFrames.h"

namespace {

// The object name is used again later: BuildTitle copies it to the tool button and builds the
// guard label from it, so "btnStop" gives "TdckTallador.btnStopClick". The action belongs to
// `owner`.
QAction* MakeDockButton(QObject* owner, const char* name, const QString& caption,
                        QStyle::StandardPixmap icon, QStyle* style) {
  auto* action = new QAction(style->standardIcon(icon), caption, owner);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}


// The widget's background; `fields_too` colours its text fields as well.
// A panel's children inherit its palette, so the grey border around the
// documents leaves their lists' fields (Base) as they are.
void PaintDockBackground(QWidget* widget, const QColor& colour, bool fields_too) {
  // Without this Qt does not paint the Window colour of a plain child widget, and the palette
  // change below would not show.
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  if (fields_too) palette.setColor(QPalette::Base, colour);
  widget->setPalette(palette);
}

}  // namespace

// Members are initialised in the order the header declares them, so a parent such as pnlLeft must
// stay declared ahead of its child padTasks. Each widget and action gets a Qt parent here, which
// is why nothing is deleted by hand.
TdckTallador::TdckTallador(QWidget* parent)
    : TdckParent(parent),
      pnlLeft(new QWidget(this)),
      padTasks(new TQelTaskpad(pnlLeft)),
      splTasks(new QSplitter(Qt::Horizontal, this)),
      pnlTitle(new QWidget(this)),
      pnlLocations(new QWidget(pnlTitle)),
      cboLocations(new TVorLinkedComboBox(pnlLocations)),
      tbLocations(new QToolBar(pnlTitle)),
      btnStop(MakeDockButton(this, "btnStop", QStringLiteral("Stop"), QStyle::SP_BrowserStop, style())),
      btnRefresh(MakeDockButton(this, "btnRefresh", QStringLiteral("Refresh"),
                                QStyle::SP_BrowserReload, style())),
      btnOverview(MakeDockButton(this, "btnOverview", QStringLiteral("Overview"),
                                 QStyle::SP_FileDialogListView, style())),
      btnInformation(MakeDockButton(this, "btnInformation", QStringLiteral("Show Guide"),
                                    QStyle::SP_MessageBoxInformation, style())),
      btnUp(MakeDockButton(this, "btnUp", QStringLiteral("Up"), QStyle::SP_ArrowUp, style())),
      btnDown(MakeDockButton(this, "btnDown", QStringLiteral("Down"), QStyle::SP_ArrowDown, style())),
      mnuToolbar(new QMenu(this)),
      mnuAbove(new QAction(QStringLiteral("Put toolbar above drop-down"), this)),
      mnuRight(new QAction(QStringLiteral("Put toolbar at right of drop-down"), this)),
      mnuSmall(new QAction(QStringLiteral("Small icons"), this)),
      mnuLarge(new QAction(QStringLiteral("Large icons"), this)),
      mnuTextAll(new QAction(QStringLiteral("Show text labels"), this)),
      pnlStatus(new QWidget(this)),
      lblStatus(new THTMLLabel(pnlStatus)),
      fmeProgress(new TfmeProgress(pnlStatus)),
      pnlBackground(new QWidget(this)),
      pnlMiddle(new QWidget(pnlBackground)),
      fmeGuide(new TfmeGuide(pnlMiddle)),
      pmMenu(new QMenu(this)) {
  pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
  pnlLeft->setMinimumWidth(100);
  padTasks->setObjectName(QStringLiteral("padTasks"));
  padTasks->setAccessibleName(QStringLiteral("Tasks"));
  padTasks->setFocusPolicy(Qt::StrongFocus);
  auto* left = new QVBoxLayout(pnlLeft);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  left->addWidget(padTasks, 1);
  BuildTitle();
  pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setAccessibleName(QStringLiteral("Status"));
  lblStatus->SetLinkColor(QColor(0, 0, 128));
  auto* status = new QHBoxLayout(pnlStatus);
  status->setContentsMargins(4, 2, 4, 2);
  status->addWidget(lblStatus, 1);
  status->addWidget(fmeProgress);
  fmeProgress->setFixedWidth(220);
  pnlBackground->setObjectName(QStringLiteral("pnlBackground"));
  pnlMiddle->setObjectName(QStringLiteral("pnlMiddle"));
  auto* middle = new QVBoxLayout(pnlMiddle);
  middle->setContentsMargins(0, 0, 0, 0);
  middle->addWidget(fmeGuide, 1);
  auto* background = new QVBoxLayout(pnlBackground);
  background->setContentsMargins(1, 1, 1, 1);  // the grey border
  background->addWidget(pnlMiddle);
  PaintDockBackground(pnlBackground, Qt::gray, false);
  auto* right = new QWidget(this);
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  right_layout->setSpacing(0);
  right_layout->addWidget(pnlTitle);
  right_layout->addWidget(pnlBackground, 1);
  right_layout->addWidget(pnlStatus);
  splTasks->setObjectName(QStringLiteral("splTasks"));
  splTasks->addWidget(pnlLeft);
  splTasks->addWidget(right);
  // Indexes count from 0, so this is the right-hand side: it takes the extra width when the window
  // grows, while the task pad keeps its own.
  splTasks->setStretchFactor(1, 1);
  splTasks->setSizes({200, 800});
  setCentralWidget(splTasks);
  pmMenu->setObjectName(QStringLiteral("pmMenu"));
  // The entries are brought up to date just before the menu opens, since the task pad's actions
  // may have been hidden, renamed or disabled after the menu was built.
  connect(pmMenu, &QMenu::aboutToShow, this,
          [this] { GuardQtCall("TdckTallador.pmMenuPopup", [this] { UpdatePopupMenu(); }); });
}

// navigator_ goes first, with the other members; the child widgets follow when the QObject base
// deletes its children. Code that runs while a child is being deleted must therefore not use
// navigator_.
TdckTallador::~TdckTallador() = default;

void TdckTallador::BuildTitle() {
  pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
  pnlLocations->setObjectName(QStringLiteral("pnlLocations"));
  cboLocations->setObjectName(QStringLiteral("cboLocations"));
  cboLocations->setAccessibleName(QStringLiteral("Location"));
  auto* locations = new QHBoxLayout(pnlLocations);
  locations->setContentsMargins(0, 0, 0, 0);
  locations->addWidget(cboLocations);
  cboLocations->OnChange = [this](QObject*) {
    GuardQtCall("TdckTallador.cboLocationsChange", [this] { cboLocationsChange(); });
  };
  tbLocations->setObjectName(QStringLiteral("tbLocations"));
  tbLocations->setAccessibleName(QStringLiteral("Dock tools"));
  tbLocations->setMovable(false);
  tbLocations->setFloatable(false);
  btnOverview->setToolTip(QStringLiteral("Show Overview"));
  // The rows stand in tool-bar order, the same as in ToolbarButtons. A null handler marks a button
  // connected by its own lambda after the loop, because it calls the navigator or the virtual
  // GoDown and has no click method in this class.
  const std::pair<QAction*, void (TdckTallador::*)()> buttons[] = {
      {btnStop, &TdckTallador::btnStopClick},
      {btnRefresh, &TdckTallador::btnRefreshClick},
      {btnOverview, nullptr},
      {btnInformation, &TdckTallador::btnInformationClick},
      {btnUp, nullptr},
      {btnDown, nullptr}};
  for (const auto& [action, handler] : buttons) {
    if (action == btnUp) tbLocations->addSeparator();
    tbLocations->addAction(action);
    // The tool button exists only once addAction has made it, so this has to follow that call.
    // Qt::TabFocus lets the keyboard reach the button, while a mouse click leaves the focus where
    // it was.
    if (QWidget* button = tbLocations->widgetForAction(action)) {
      button->setObjectName(action->objectName());
      button->setFocusPolicy(Qt::TabFocus);
      button->setAccessibleName(action->text());
    }
    if (handler) {
      // Captured by value, because the loop's variables and the table are gone by the time a click
      // arrives.
      connect(action, &QAction::triggered, this, [this, handler, action] {
        // The label is a temporary string; it lives to the end of the full expression, so c_str()
        // stays valid throughout the guarded call.
        GuardQtCall(("TdckTallador." + ToStdString(action->objectName()) + "Click").c_str(),
                    [this, handler] { (this->*handler)(); });
      });
    }
  }
  connect(btnOverview, &QAction::triggered, this, [this] {
    GuardQtCall("TdckTallador.btnOverviewClick", [this] { navigator_->GoToRoot(); });
  });
  connect(btnUp, &QAction::triggered, this,
          [this] { GuardQtCall("TdckTallador.btnUpClick", [this] { navigator_->GoUp(); }); });
  connect(btnDown, &QAction::triggered, this,
          [this] { GuardQtCall("TdckTallador.btnDownClick", [this] { GoDown(); }); });
  // Hiding the action hides its tool button too. A dock that wants Refresh or Overview on the bar
  // has to show it; F5 refreshes even while the button is hidden, as keyPressEvent calls the
  // handler directly.
  btnRefresh->setVisible(false);
  btnOverview->setVisible(false);
  BuildToolbarMenu();
}

void TdckTallador::BuildToolbarMenu() {
  mnuToolbar->setObjectName(QStringLiteral("mnuToolbar"));
  // Action groups are exclusive by default, so Above and Right exclude each other, as do Small and
  // Large. mnuTextAll stays outside both groups because it switches on and off by itself.
  auto* place = new QActionGroup(this);
  auto* size = new QActionGroup(this);
  const std::pair<QAction*, const char*> items[] = {{mnuAbove, "mnuAbove"}, {mnuRight, "mnuRight"},
                                                    {mnuSmall, "mnuSmall"}, {mnuLarge, "mnuLarge"},
                                                    {mnuTextAll, "mnuTextAll"}};
  for (const auto& [action, name] : items) {
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
  }
  place->addAction(mnuAbove);
  place->addAction(mnuRight);
  size->addAction(mnuSmall);
  size->addAction(mnuLarge);
  mnuToolbar->addAction(mnuAbove);
  mnuToolbar->addAction(mnuRight);
  mnuToolbar->addSeparator();
  mnuToolbar->addAction(mnuSmall);
  mnuToolbar->addAction(mnuLarge);
  mnuToolbar->addSeparator();
  mnuToolbar->addAction(mnuTextAll);
  // With this policy the tool bar sends the signal connected below instead of opening a menu of
  // its own. The point arrives in tool-bar coordinates, hence the mapping to the screen.
  tbLocations->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tbLocations, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { mnuToolbar->popup(tbLocations->mapToGlobal(at)); });
  const std::pair<QAction*, void (TdckTallador::*)()> handlers[] = {
      {mnuAbove, &TdckTallador::mnuAboveClick},
      {mnuRight, &TdckTallador::mnuRightClick},
      {mnuSmall, &TdckTallador::mnuSmallClick},
      {mnuLarge, &TdckTallador::mnuLargeClick},
      {mnuTextAll, &TdckTallador::mnuTextAllClick}};
  for (const auto& [action, handler] : handlers) {
    // `triggered` is sent for a user's choice but not for setChecked. ApplyToolbarLayout sets the
    // check marks by code, and with `toggled` it would call these handlers again.
    connect(action, &QAction::triggered, this, [this, handler] {
      GuardQtCall("TdckTallador.mnuToolbarClick", [this, handler] { (this->*handler)(); });
    });
  }
}

// Must run before SetContext, Activate or any navigation, which all use navigator_.
void TdckTallador::Initialise() {
  TdckParent::Initialise();
  navigator_ = std::make_unique<TDockNavigator>(DockName());
  navigator_->OnUpdate = [this] { UpdateControls(); };
  fmeProgress->RunInitialise();
  fmeGuide->RunInitialise();
  // These callbacks call virtual methods, so a dock that overrides GetProgress or ProgressUpdated
  // is reached without setting the callbacks again.
  fmeProgress->OnProgress = [this] { return GetProgress(); };
  fmeProgress->OnUpdate = [this] { ProgressUpdated(); };
  // There is nothing to stop yet; BeginAction enables the button.
  btnStop->setEnabled(false);
  padTasks->SetLinkColor(clNavy);
  padTasks->OnLink = [this](TQelTaskpad*, int32_t group, const std::string& link) {
    GuardQtCall("TdckTallador.padTasksLink", [&] { padTasksLink(group, link); });
  };
  connect(fmeGuide->lblGuideText, &THTMLLabel::OnHyperLink, this,
          [this](THTMLLabel*, const QString& link) {
            GuardQtCall("TdckTallador.fmeGuidelblGuideTextHyperLink",
                        [&] { fmeGuidelblGuideTextHyperLink(ToStdString(link)); });
          });
  // Called here and not in the constructor, where an override in a derived dock would not be
  // reached. The entries are taken from the groups the task pad holds at this moment; if it has
  // none, the menu stays empty and a later call can still fill it.
  BuildPopupMenu();
}

// Takes down in the reverse order of Initialise: the two frames first, the base last.
void TdckTallador::Finalise() {
  fmeGuide->RunFinalise();
  fmeProgress->RunFinalise();
  TdckParent::Finalise();
}

// Keeps a copy of the context, but what its pointers refer to is shared and must outlive the
// dock's use of it. The owner, settings, guides and application are tested for null where this
// class uses them.
void TdckTallador::SetContext(const TDockContext& context) {
  context_ = context;
  navigator_->SetHost(context.owner);
  navigator_->SetHistory(context.history);
  // The fields are coloured too, because the drop-down's text area is painted with Base and would
  // otherwise keep its old colour.
  PaintDockBackground(cboLocations, ToQColor(static_cast<TColor>(context.colour_pale)), true);
}

void TdckTallador::LoadControls() {
  TdckParent::LoadControls();
  padTasks->SetColor(context_.colour_taskpad_back);
  // The header and body styles are read, changed and written back, so whatever is not assigned
  // keeps its value; the body's text colour, for example, is left alone.
  TQelFont header = padTasks->Header();
  header.Font = QFont(QStringLiteral("Verdana"));
  header.Font.setBold(true);
  header.Background = context_.colour_taskpad_header;
  header.Color = clWhite;
  padTasks->SetHeader(header);
  TQelFont body = padTasks->Body();
  body.Font = QFont(QStringLiteral("Verdana"));
  body.Background = clWhite;
  padTasks->SetBody(body);
  padTasks->SetMarginInner(4);
  padTasks->SetMarginOuter(8);
  ApplyToolbarLayout();
}

// The button names what the next click will do: at the guide location it reads "Hide Guide",
// elsewhere "Show Guide".
void TdckTallador::UpdateControls() {
  TdckParent::UpdateControls();
  const bool guide = navigator_->IsGuideLocation();
  btnInformation->setText(guide ? QStringLiteral("Hide Guide") : QStringLiteral("Show Guide"));
  btnInformation->setToolTip(guide ? QStringLiteral("Hide Information Guide")
                                   : QStringLiteral("Show Information Guide"));
  // BuildTitle copied the text into the accessible name only once, so it has to be set again
  // whenever the text changes.
  if (QWidget* button = tbLocations->widgetForAction(btnInformation)) {
    button->setAccessibleName(btnInformation->text());
  }
  ApplyToolbarLayout();
}

void TdckTallador::UpdateLayout() {
  TdckParent::UpdateLayout();
  // The height is taken anew at each layout pass, because the size hint depends on the font and
  // style in use.
  pnlLocations->setFixedHeight(cboLocations->sizeHint().height());
  fmeGuide->UpdateLayout();
}

void TdckTallador::Activate() {
  TdckParent::Activate();
  if (context_.guides) fmeGuide->SetGuide(*context_.guides->Find(DockName()));
  // isVisibleTo asks whether the pane would show if the dock did, so the test also works while the
  // dock itself is not yet on screen. Once all guides are switched off, a dock still standing at
  // its guide goes to the root.
  if (context_.settings && context_.settings->HideAllGuides && fmeGuide->isVisibleTo(this)) {
    navigator_->GoToRoot();
  }
}

void TdckTallador::padTasksLink(int32_t /*group*/, const std::string& /*link*/) {}

void TdckTallador::UpdateLocations() {
  // The drop-down's Qt signals are held back while the list is rebuilt, so that listeners do not
  // take the rebuilding for a choice.
  cboLocations->blockSignals(true);
  cboLocations->ClearItems();
  AddFixedLocations();
  // The index is found by comparing the location with the names in the list, so the entries must
  // be added first. With only "Home" listed, a matching location gives index 0 and image 0;
  // another gives -1 and image -1, while its text still appears in the edit field.
  cboLocations->SetSelected(GetLocationIndex());
  cboLocations->EditItem()->SetName(GetLocationText());
  cboLocations->EditItem()->Image =
      GetLocationIndex() >= 0 ? cboLocations->Items()->Item(GetLocationIndex())->Image : -1;
  cboLocations->UpdateItems();
  cboLocations->setAccessibleDescription(ToQString(GetLocationText()));
  cboLocations->blockSignals(false);
}

// The order of adding gives the index that LocationSelected later receives, so an override of one
// has to agree with the other.
void TdckTallador::AddFixedLocations() { cboLocations->AddItem("Home")->Image = 0; }

// Searches from the top, so the first of two entries with matching names wins.
int32_t TdckTallador::GetLocationIndex() const {
  TQelComboItems* items = cboLocations->Items();
  for (int32_t i = 0; i < items->Count(); ++i) {
    if (Location().TextIs(items->Item(i)->Name())) return i;
  }
  return -1;
}

std::string TdckTallador::GetLocationText() const { return Location().GetText(); }

void TdckTallador::cboLocationsChange() {
  const int32_t index = cboLocations->currentIndex();
  // The index is -1 when nothing is selected; the test keeps that, and an index past the end, from
  // LocationSelected.
  if (index >= 0 && index < cboLocations->Items()->Count()) LocationSelected(index);
}

void TdckTallador::btnInformationClick() { navigator_->ToggleGuide(); }

// UpdateControls is virtual, so this refreshes whatever the derived dock adds to it.
void TdckTallador::btnRefreshClick() { UpdateControls(); }

void TdckTallador::keyPressEvent(QKeyEvent* event) {
  // Only the bare key counts; Ctrl+F5, for one, goes on to the base class.
  if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
    GuardQtCall("TdckTallador.FormKeyDown", [this] { btnRefreshClick(); });
    event->accept();
    return;
  }
  TdckParent::keyPressEvent(event);
}

void TdckTallador::fmeGuidelblGuideTextHyperLink(const std::string& link) {
  // Compared exactly, whereas DoGuideLink ignores case. The setting is stored before the guide is
  // left, so a later Activate also turns away from the guide.
  if (link == "hideAllGuides") {
    if (context_.settings) context_.settings->HideAllGuides = true;
    DoGuideLink("hideguide");
    return;
  }
  DoGuideLink(link);
}

void TdckTallador::DoGuideLink(const std::string& link) {
  // "HideGuide" and "hideguide" both pass. Other links do nothing here; a dock with links of its
  // own overrides this method.
  if (!AsciiEqualsIgnoreCase(link, "hideguide")) return;
  if (fmeGuide->isVisibleTo(this)) navigator_->GoToRoot();
  btnInformationClick();
}

void TdckTallador::SetStatus(const std::string& html) {
  // Progress refreshes send the same text again and again, and this spares the label a repaint
  // each time.
  if (html == status_) return;
  status_ = html;
  lblStatus->SetCaption(ToQString(html));
  // Paints at once and does not wait for the event loop, which a long action may keep from
  // running.
  lblStatus->repaint();
}

std::string TdckTallador::StatusText() const { return status_; }
