/*
 * Shows the start page: a list of docks built from live counts, a task pad, and a news panel
 * beside the list. UpdateControls drives it, rebuilding rows_, then the locations, the task pad
 * and the list, and starting the news the first time. The list callbacks, the location box and
 * GoDown all index into rows_, whose last row stands for the guide. News goes from the loader
 * through one shared delivery to ShowNews, with the receiver set in Initialise and cleared in
 * Finalise. Clicks end as navigator moves or as triggered actions of the window.
 */
#include "views/home/HomeDocks.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "app/NewsDeliveries.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/BrowseModules.h"
#include "app/modules/ProfilesModules.h"
#include "app/modules/StoragesModules.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/TasksModules.h"
#include "controls/ComboBoxes.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/gui/Colors.h"
#include "foundation/net/HttpDownloads.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Metrics.h"
#include "model/selection/Profiles.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "reports/templates/Templates.h"
#include "reports/templates/TemplatesModules.h"
#include "views/docks/DesktopOpeners.h"
#include "views/docks/GuideFrames.h"
#include "views/docks/ViewCounts.h"
#include "views/home/NewsArticleFrames.h"

namespace {

// The start page's topic in the help file.
constexpr uint32_t kHomeHelpContext = 1;
constexpr int32_t kHomeNameWidth = 120;
// Only the starting width; UpdateLayout replaces it with the room left beside the name column.
constexpr int32_t kHomeDescriptionWidth = 420;
constexpr int32_t kHomeLocationIndent = 16;  // one picture of the drop-down

}  // namespace

// A function-local static, made at the first call and shared by later ones. It does not belong to
// a dock, so it is still there when a dock has gone and a loader hands over late.
TNewsDelivery& HomeNewsDelivery() {
  static TNewsDelivery delivery([](std::function<void()> task) {
    // Any thread: the Qt application queues the task to its own thread.
    if (QCoreApplication* app = QCoreApplication::instance()) {
      // The task is moved into the queued call, which runs after this function has returned. With
      // no application object the task is dropped.
      QMetaObject::invokeMethod(
          app, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
    }
  });
  return delivery;
}

// Returns the one shared object, so a change made through the reference applies both to the
// address check in mnuNewsAddressClick and to the next StartNews.
TDownloadLimits& TdckHome::NewsLimits() {
  static TDownloadLimits limits;
  return limits;
}

// Starts as an empty function, which must not be called; StartImportInStorages tests it first.
// Whoever assigns it decides what an import does.
std::function<void()>& TdckHome::StoragesImportCommand() {
  static std::function<void()> command;
  return command;
}

// Several members are parents of later ones: pmHome of mnuOverview, splNews of pnlNews, and
// pnlNews of the labels and the scroll area. C++ initialises members in the order the class
// declares them, so the declarations have to keep that order.
TdckHome::TdckHome(QWidget* parent)
    : TdckTallador(parent),
      vewHome(new TQelView(pnlMiddle)),
      pmHome(new QMenu(this)),
      mnuOverview(new QAction(QStringLiteral("Drilldown"), pmHome)),
      splNews(new QSplitter(Qt::Horizontal, pnlBackground)),
      pnlNews(new QWidget(splNews)),
      Label1(new QLabel(QStringLiteral("Latest News"), pnlNews)),
      lblNewsDate(new QLabel(QStringLiteral("Loading..."), pnlNews)),
      sbArticles(new QScrollArea(pnlNews)) {
  setObjectName(QStringLiteral("dckHome"));
  vewHome->setObjectName(QStringLiteral("vewHome"));
  vewHome->setAccessibleName(QStringLiteral("Home"));
  vewHome->setFocusPolicy(Qt::StrongFocus);
  vewHome->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the docks sideways"));
  vewHome->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the docks"));
  vewHome->SetMultiSelect(false);
  vewHome->SetRowHeightMax(66);
  TQelColumn* name = vewHome->Columns()->AddColumn();
  name->Header = "Name";
  name->Width = kHomeNameWidth;
  TQelColumn* description = vewHome->Columns()->AddColumn();
  description->Header = "Description";
  description->Width = kHomeDescriptionWidth;
  vewHome->Columns()->Footer = false;
  static_cast<QVBoxLayout*>(pnlMiddle->layout())->addWidget(vewHome, 1);
  // Stays hidden until UpdateControls has decided between the list and the guide.
  vewHome->hide();
  pmHome->setObjectName(QStringLiteral("pmHome"));
  mnuOverview->setObjectName(QStringLiteral("mnuOverview"));
  mnuOverview->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  pmHome->addAction(mnuOverview);
  vewHome->SetPopupMenu(pmHome);
  // The menu item, a double click and an ordinary link all go through btnDown, so they follow one
  // path.
  connect(mnuOverview, &QAction::triggered, this,
          [this] { GuardQtCall("TdckHome.btnDownClick", [this] { btnDown->trigger(); }); });

  // The news panel right of the middle panel, in a splitter of their own.
  splNews->setObjectName(QStringLiteral("splNews"));
  pnlNews->setObjectName(QStringLiteral("pnlNews"));
  // The dock paints its background grey; the list and the news panel are
  // on the window colour.
  const QColor window_colour = QApplication::palette().color(QPalette::Base);
  // The cast gives both entries of the list one type, without which the loop could not deduce it.
  for (QWidget* pane : {static_cast<QWidget*>(vewHome), pnlNews}) {
    QPalette window = pane->palette();
    window.setColor(QPalette::Window, window_colour);
    window.setColor(QPalette::Base, window_colour);
    pane->setPalette(window);
  }
  // A plain QWidget does not fill its background from the palette by itself.
  pnlNews->setAutoFillBackground(true);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  lblNewsDate->setObjectName(QStringLiteral("lblNewsDate"));
  auto* line = new QFrame(pnlNews);
  line->setObjectName(QStringLiteral("pnlNewsLine"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  QPalette shadow = line->palette();
  // A plain frame line is drawn in the WindowText colour, so that role is the one to change.
  shadow.setColor(QPalette::WindowText, line->palette().color(QPalette::Dark));
  line->setPalette(shadow);
  auto* imgNews = new QLabel(pnlNews);
  imgNews->setObjectName(QStringLiteral("imgNews"));
  imgNews->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(24));
  auto* header = new QGridLayout();
  header->setContentsMargins(8, 8, 8, 4);
  header->addWidget(imgNews, 0, 0, 2, 1);
  header->addWidget(Label1, 0, 1);
  header->addWidget(lblNewsDate, 1, 1);
  header->setColumnStretch(1, 1);
  sbArticles->setObjectName(QStringLiteral("sbArticles"));
  sbArticles->setAccessibleName(QStringLiteral("Latest News"));
  sbArticles->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the news"));
  sbArticles->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the news sideways"));
  sbArticles->setFrameShape(QFrame::NoFrame);
  // The contents follow the width of the view, which fits with the horizontal bar being off:
  // articles have to wrap and can only grow downwards.
  sbArticles->setWidgetResizable(true);
  sbArticles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* articles = new QWidget();
  articles->setObjectName(QStringLiteral("sbArticlesContents"));
  articles_layout_ = new QVBoxLayout(articles);
  articles_layout_->setContentsMargins(0, 0, 0, 0);
  articles_layout_->setSpacing(0);
  // This stretch stays the last item of the layout and pushes the articles to the top.
  // ClearArticles leaves it in place, and new widgets are inserted ahead of it.
  articles_layout_->addStretch(1);
  sbArticles->setWidget(articles);
  auto* news = new QVBoxLayout(pnlNews);
  news->setContentsMargins(0, 0, 0, 0);
  news->setSpacing(0);
  news->addLayout(header);
  news->addWidget(line);
  news->addWidget(sbArticles, 1);
  auto* background = static_cast<QVBoxLayout*>(pnlBackground->layout());
  // The middle panel came with the background's layout; it has to leave it before the splitter
  // takes it over, and the splitter then fills its place.
  background->removeWidget(pnlMiddle);
  splNews->addWidget(pnlMiddle);
  splNews->addWidget(pnlNews);
  // Extra width goes to the middle panel, while the news panel keeps roughly its size.
  splNews->setStretchFactor(0, 1);
  splNews->setSizes({600, 240});
  background->addWidget(splNews);

  vewHome->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    // The view keeps its own row count, set in UpdateControls, so a row may be asked for that
    // rows_ does not have; the item is then left as it is.
    if (row < 0 || row >= static_cast<int32_t>(rows_.size())) return;
    const THomeRow& home = rows_[static_cast<std::size_t>(row)];
    item.Image = HomeRowImage(home.name);
    item.FontColor = clWindowText;
    item.LinkColor = item.Selected ? clHighlightText : clNavy;
    // Even rows take the window colour and odd rows a pale blue, so row 0 is plain and row 1
    // tinted.
    item.Color = row % 2 == 0 ? clWindow : RGBColor(240, 240, 255);
    // The anchor makes the name clickable; its clicks come back through OnLink.
    item.Captions()->Add("<b><a>" + home.name + "</a></b>");
    item.Captions()->Add(home.description);
  };
  vewHome->OnFind = [this](TQelView*, const std::string& text, int32_t& row) {
    return FindHomeRow(rows_, text, row);
  };
  vewHome->OnLink = [this](TQelView*, int32_t row, const std::string& link) {
    GuardQtCall("TdckHome.vewHomeLink", [&] { vewHomeLink(row, link); });
  };
  vewHome->OnImageClick = [this](TQelView*, int32_t) {
    GuardQtCall("TdckHome.vewHomeImageClick", [this] { GoDown(); });
  };
  vewHome->OnResize = [this](TQelView*) {
    GuardQtCall("TdckHome.vewHomeResize", [this] { UpdateLayout(); });
  };
  vewHome->SetOnSelect([this](TQelView*, int32_t) {
    GuardQtCall("TdckHome.UpdateTaskpad", [this] { RefreshTaskpad(); });
  });
  vewHome->OnDblClick = [this](TQelView*) {
    GuardQtCall("TdckHome.btnDownClick", [this] { btnDown->trigger(); });
  };
}

// The dock owns the task pictures, while the pad has only a plain pointer to them. Members are
// destroyed before the base class deletes child widgets, so the pad has to let go of the pictures
// here. Resetting the loader again after Finalise does nothing.
TdckHome::~TdckHome() {
  // The loader ends before the dock: a download under way is cancelled.
  loader_.reset();
  padTasks->SetImages(nullptr);  // the pictures go before the pad
}

void TdckHome::Initialise() {
  BuildTaskpad();
  TdckTallador::Initialise();
  // The receiver captures this dock, so Finalise has to clear it before the dock goes.
  HomeNewsDelivery().SetReceiver([this](const std::string& error, TNewsArticles articles) {
    GuardQtCall("TdckHome.ShowNews", [&] { ShowNews(error, articles); });
  });
}

void TdckHome::Finalise() {
  // Cleared before the loader ends, so a result handed over during the shutdown finds no dock to
  // call.
  HomeNewsDelivery().ClearReceiver();
  loader_.reset();
  TdckTallador::Finalise();
}

// The image numbers in kTasks are positions in kTaskPictures: 7, for the import task, is the open
// button and 8 the reload picture. Inserting a picture in the middle shifts the numbers after it,
// so add new ones at the end.
void TdckHome::BuildTaskpad() {
  // The task pictures by image number: mail, -, web, about, help, options,
  // -, import, update.
  static constexpr QStyle::StandardPixmap kTaskPictures[] = {
      QStyle::SP_DialogYesButton,  QStyle::SP_FileIcon,
      QStyle::SP_DriveNetIcon,     QStyle::SP_MessageBoxInformation,
      QStyle::SP_DialogHelpButton, QStyle::SP_FileDialogDetailedView,
      QStyle::SP_FileIcon,         QStyle::SP_DialogOpenButton,
      QStyle::SP_BrowserReload};
  ilTasks_ = std::make_unique<TQelImageList>(16, 16);
  for (QStyle::StandardPixmap picture : kTaskPictures) {
    ilTasks_->Add(style()->standardIcon(picture).pixmap(16, 16));
  }
  padTasks->SetImages(ilTasks_.get());
  struct TTask {
    const char* group;
    const char* name;
    int32_t image;
    void (TdckHome::*handler)();
  };
  static constexpr TTask kTasks[] = {
      {"Getting Started", "Import log files", 7, &TdckHome::mnuImportLogFilesClick},
      {"Product", "Email Vorlex Support", 0, &TdckHome::mnuSupportClick},
      {"Product", "Change settings/options", 5, &TdckHome::mnuOptionsClick},
      {"Product", "About this application", 3, &TdckHome::mnuAboutClick},
      {"Product", "Check for updates", 8, &TdckHome::mnuAutoUpdateClick},
      {"Information", "Quick Start Tutorial", 4, &TdckHome::mnuTutorialClick},
      {"Information", "Help", 4, &TdckHome::mnuHelpClick},
      {"Information", "Product manuals", 2, &TdckHome::mnuManualsClick},
      {"Information", "Visit our website", 2, &TdckHome::mnuWebsiteClick},
  };
  TQelGroup* group = nullptr;
  for (const TTask& task : kTasks) {
    // A new group starts when the name differs from the previous task's, so tasks of one group
    // must stand together in the table. The nine tasks give three groups of one, four and four; a
    // stray entry would open a second group of the same name.
    if (!group || group->Name != task.group) {
      group = padTasks->Groups().Add();
      group->Name = task.group;
    }
    TQelAction* action = group->Actions.Add();
    action->Name = task.name;
    action->Image = task.image;
    // The handler and name are copied into the closure, which is called long after the loop has
    // ended.
    action->OnClick = [this, handler = task.handler, name = task.name](TQelAction*) {
      GuardQtCall(name, [this, handler] { (this->*handler)(); });
    };
  }
}

// --- Refresh -----------------------------------------------------------------------

THomeCounts TdckHome::Counts() const {
  // A module that is absent leaves its count at the initial value, so the page can be built with
  // only some of the modules, or with no application at all.
  THomeCounts counts;
  TTallador* app = Context().application;
  if (!app) return counts;
  counts.size_unit = app->Settings().Metrics().SizeUnit;
  if (auto* storages = AdvCast<TStoragesModule>(app->Module(TModuleKind::Storages))) {
    const TStorages& open = storages->Storages();
    counts.storages = open.Count();
    // Adds up the sizes of the open storages; size_unit above goes along with the total from the
    // user's metrics settings.
    for (int32_t i = 0; i < open.Count(); ++i)
      counts.storage_bytes += open.GetStorage(i)->GetSize();
  }
  if (auto* templates = AdvCast<TTemplatesModule>(app->Module(TModuleKind::Templates))) {
    counts.templates = templates->Templates().Count();
  }
  if (TAliasesModule* aliases = AliasesModuleOf(*app))
    counts.aliases = aliases->Catalogue().Count();
  if (TProfilesModule* profiles = ProfilesModuleOf(*app)) {
    counts.profiles = profiles->Profiles().GetCount();
  }
  if (auto* tasks = AdvCast<TTasksModule>(app->Module(TModuleKind::Tasks))) {
    counts.tasks = tasks->Tasks().Count();
  }
  return counts;
}

// Replaces the whole list, so a row number kept from before may no longer fit. That is why users
// of rows_ check their index first.
void TdckHome::BuildRows() { rows_ = BuildHomeRows(Counts()); }

void TdckHome::UpdateControls() {
  TdckTallador::UpdateControls();
  const bool guide = Navigator().IsGuideLocation();
  fmeGuide->setVisible(guide);
  vewHome->setVisible(!guide);
  btnUp->setEnabled(guide);
  // The rows come before the locations and the task pad: AddFixedLocations lists them, and
  // RefreshTaskpad compares the selected row with their number.
  BuildRows();
  UpdateLocations();
  RefreshTaskpad();
  // While the guide is shown the list is hidden, and its images, count and layout are left alone
  // until the next update without the guide.
  if (!guide) {
    if (Context().owner) vewHome->SetImages(Context().owner->DockImages());
    SetViewCount(*vewHome, static_cast<int32_t>(rows_.size()));
    UpdateLayout();
    vewHome->viewport()->update();
  }
  setProperty(kHelpContextProperty, static_cast<int>(kHomeHelpContext));
  if (!news_started_) {
    // Set before the call, so later updates, even one caused by StartNews itself, do not start a
    // second download. A failed load is therefore not repeated here; setting an address again does
    // restart it.
    news_started_ = true;
    StartNews();
  }
}

void TdckHome::UpdateLayout() {
  TdckTallador::UpdateLayout();
  vewHome->UpdateLayout();
  TQelColumn* description = vewHome->Columns()->GetColumn(1);
  // The description column takes what the name leaves, less 4 pixels. A view 700 wide gives 700 -
  // 120 - 4 = 576; one 100 wide would give -24, which is raised to 1.
  description->Width = std::max(1, vewHome->viewport()->width() - kHomeNameWidth - 4);
  vewHome->viewport()->update();
}

void TdckHome::RefreshTaskpad() {
  TdckTallador::RefreshTaskpad();
  const int32_t row = vewHome->ItemIndex();
  // Going down needs a selected row that still exists, and is off in the guide. The list's
  // selection callback leads here, so the button follows each selection.
  btnDown->setEnabled(!Navigator().IsGuideLocation() && row >= 0 &&
                      row < static_cast<int32_t>(rows_.size()));
  padTasks->update();
}

// --- News --------------------------------------------------------------------------

void TdckHome::StartNews() {
  TTallador* app = Context().application;
  const std::string address = app ? app->GetNewsUrl() : std::string();
  // A missing application also ends here, since it gives an empty address; the code below can
  // therefore use app without a test.
  if (address.empty()) {
    ShowNoNewsFeed();
    return;
  }
  lblNewsDate->setText(QStringLiteral("Loading..."));
  // The loader is given the delivery's hand-over function and not this dock, so its result can
  // reach ShowNews only while a receiver is set.
  loader_ = std::make_unique<TNewsLoader>(
      address, PathIncludeTrailingDelimiter(app->ProgramFolderOf("Settings")),
      HomeNewsDelivery().HandOver(), NewsLimits());
}

void TdckHome::ClearArticles() {
  // Everything but the closing stretch.
  while (articles_layout_->count() > 1) {
    // Always takes the first item, as the rest move up. takeAt passes the layout item to the
    // caller, and deleting it does not delete the widget, which is why the two are dealt with
    // separately.
    QLayoutItem* item = articles_layout_->takeAt(0);
    if (QWidget* widget = item->widget()) {
      // Out of the panel at once; deleted later, as the note's own link
      // click may be what clears it.
      widget->hide();
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    delete item;
  }
}

void TdckHome::ShowNoNewsFeed() {
  ClearArticles();
  lblNewsDate->setText(QStringLiteral("No feed"));
  auto* note = new QLabel(sbArticles->widget());
  note->setObjectName(QStringLiteral("lblNoNews"));
  note->setAccessibleName(QStringLiteral("No news feed is set."));
  note->setWordWrap(true);
  note->setMargin(8);
  note->setTextFormat(Qt::RichText);
  note->setText(QStringLiteral(
      "No news feed is set.<br><a href=\"NewsAddress\">Set the news feed address...</a>"));
  // Keyboard users need both this flag and the focus policy below to reach the link.
  note->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  note->setFocusPolicy(Qt::StrongFocus);
  // The link's address is ignored because the note has a single link.
  connect(note, &QLabel::linkActivated, this, [this](const QString&) {
    GuardQtCall("TdckHome.mnuNewsAddressClick", [this] { mnuNewsAddressClick(); });
  });
  articles_layout_->insertWidget(0, note);
}

// Nothing changes unless the dialog is accepted and the address is either empty or allowed. A
// refused address leaves the stored setting, the articles and a running download as they were.
void TdckHome::mnuNewsAddressClick() {
  TTallador* app = Context().application;
  if (!app) return;
  QInputDialog dialog(this);
  dialog.setObjectName(QStringLiteral("dlgNewsAddress"));
  dialog.setWindowTitle(QStringLiteral("News Feed"));
  dialog.setLabelText(
      QStringLiteral("Address of the news feed (an RSS document, https://...).\n"
                     "Leave it empty to show no news."));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(ToQString(app->Settings().NewsAddress));
  if (auto* edit = dialog.findChild<QLineEdit*>()) {
    edit->setAccessibleName(QStringLiteral("News feed address"));
  }
  if (RunModal(dialog) != QDialog::Accepted) return;
  const std::string address = ToStdString(dialog.textValue().trimmed());
  std::string error;
  // An empty entry skips the check, since it is the way to ask for no news. Others are tested
  // against the same limits the loader will get.
  if (!address.empty() && !DownloadAddressAllowed(address, NewsLimits(), error)) {
    ShowInformation("The news feed cannot be read from this address.\r\r" + error, 0);
    return;
  }
  app->Settings().NewsAddress = address;
  // The old loader goes before the panel is emptied and a new one started, so two feeds are not
  // loading side by side.
  loader_.reset();  // a download of the old feed ends unseen
  ClearArticles();
  StartNews();
}

void TdckHome::ShowNews(const std::string& error, const TNewsArticles& articles) {
  // An error takes precedence: the articles are not looked at, and the message replaces those
  // already shown.
  if (!error.empty()) {
    ClearArticles();
    auto* label = new QLabel(sbArticles->widget());
    label->setObjectName(QStringLiteral("lblNewsError"));
    label->setTextFormat(Qt::PlainText);  // the reason may quote the feed
    label->setWordWrap(true);
    label->setMargin(8);
    label->setText(QStringLiteral("Error loading news: ") + ToQString(error));
    // One before the end is just ahead of the closing stretch; after ClearArticles that is
    // position 0.
    articles_layout_->insertWidget(articles_layout_->count() - 1, label);
    lblNewsDate->setText(QStringLiteral("Error"));
    return;
  }
  // This is the day the news was received, taken from the local clock and not from the feed. The C
  // locale keeps the names of days and months in English on any system.
  lblNewsDate->setText(
      QLocale::c().toString(QDate::currentDate(), QStringLiteral("dddd, d MMMM yyyy")));
  ClearArticles();
  TTallador* app = Context().application;
  // The browse module is looked up when an article is opened, not when the frame is made; without
  // one the click does nothing.
  auto open = [this, app](const std::string& address) {
    if (TBrowseModule* browse = app ? BrowseModuleOf(*app) : nullptr) {
      BrowseOnDesktop(this, *browse, address);
    }
  };
  // Runs backwards because each frame is inserted at the top: for three articles, 2, 1 and 0 go in
  // and read 0, 1, 2 downwards. The counter is signed so that it can pass below zero and end the
  // loop, which also covers an empty feed.
  for (auto n = static_cast<int32_t>(articles.size()) - 1; n >= 0; --n) {
    auto* frame =
        new TfmeNewsArticle(articles[static_cast<std::size_t>(n)], open, sbArticles->widget());
    frame->setObjectName(QStringLiteral("Article") + QString::number(n));
    // Each new frame goes on top, so the feed reads in its own order.
    articles_layout_->insertWidget(0, frame);
  }
}

// --- Rows, links and moves ---------------------------------------------------------

void TdckHome::SelectRow(std::string_view dock_name) {
  // The name has to match exactly, including case. If none does, the selection stays as it was.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].name == dock_name) {
      vewHome->SetItemIndex(static_cast<int32_t>(i));
      return;
    }
  }
}

// The row is ignored because btnDown acts on the selected row. Only the "Import" link, in any
// letter case, has an action of its own.
void TdckHome::vewHomeLink(int32_t /*row*/, const std::string& link) {
  if (AsciiEqualsIgnoreCase(link, "Import")) {
    mnuImportLogFilesClick();
  } else {
    btnDown->trigger();
  }
}

void TdckHome::GoDown() {
  const int32_t row = vewHome->ItemIndex();
  if (row < 0 || row >= static_cast<int32_t>(rows_.size())) return;
  // The last row is the guide, which is not a dock and has no path. With seven rows, row 6 shows
  // the guide and rows 0 to 5 go to the dock of that name.
  if (row == static_cast<int32_t>(rows_.size()) - 1) {
    Navigator().ShowGuide();
  } else {
    const std::string parts[] = {rows_[static_cast<std::size_t>(row)].name};
    Navigator().GoToParts(parts);
  }
}

void TdckHome::AddFixedLocations() {
  TdckTallador::AddFixedLocations();
  // Writing i + 1 < size leaves out the guide's row and also copes with an empty list, where size
  // - 1 would wrap round to a huge number. Pictures start at 2, so row 0 gets picture 2; the
  // guide, added last, has 1.
  for (std::size_t i = 0; i + 1 < rows_.size(); ++i) {
    TQelComboItem* item = cboLocations->AddItem(rows_[i].name);
    item->Remark = HomeLocationDescription(rows_[i].description);
    item->Image = static_cast<int32_t>(i) + 2;
    item->Indent = kHomeLocationIndent;
  }
  cboLocations->AddItem("Guide")->Image = 1;
}

int32_t TdckHome::GetLocationIndex() const {
  // The navigator answers questions without changing; only its accessor is
  // not const.
  const bool guide = const_cast<TdckHome*>(this)->Navigator().IsGuideLocation();
  // Relies on "Guide" being the last entry, as AddFixedLocations leaves it. Outside the guide this
  // dock stands at the first entry.
  return guide ? cboLocations->Items()->Count() - 1 : 0;
}

std::string TdckHome::GetLocationText() const { return TdckTallador::GetLocationText(); }

void TdckHome::LocationSelected(int32_t index) {
  // The index is read against rows_ and the number of entries, so this has to stay in step with
  // the order in which AddFixedLocations fills the box.
  const THomeLocationChoice choice =
      ChooseHomeLocation(rows_, index, cboLocations->Items()->Count());
  switch (choice.kind) {
    case THomeLocationChoice::TKind::Root:
      Navigator().GoToRoot();
      break;
    case THomeLocationChoice::TKind::Guide:
      Navigator().ShowGuide();
      break;
    case THomeLocationChoice::TKind::Dock: {
      const std::string parts[] = {choice.dock};
      Navigator().GoToParts(parts);
      break;
    }
  }
}

void TdckHome::DoGuideLink(const std::string& link) {
  TdckTallador::DoGuideLink(link);
  const THomeGuideLink guide = ClassifyHomeGuideLink(link);
  TDockOwner* owner = Context().owner;
  TTallador* app = Context().application;
  switch (guide.kind) {
    case THomeGuideLink::TKind::Import:
      // The switch has to come first, because StartImportInStorages acts only when the active dock
      // is Storages.
      if (owner) owner->SwitchToDockName("Storages");
      StartImportInStorages();
      break;
    case THomeGuideLink::TKind::Dock:
      if (owner) {
        owner->SwitchToDockName(guide.dock);
        owner->RefreshDockNamed(guide.dock);
      }
      break;
    case THomeGuideLink::TKind::Options:
      // Only when ShowOptions returns true is the whole window updated, since options can affect
      // more than this dock.
      if (app && app->ShowOptions()) {
        if (auto* form = dynamic_cast<TFormLife*>(window())) form->UpdateControls();
      }
      break;
    case THomeGuideLink::TKind::About:
      if (Context().help) {
        // The topic number is read back from the property that UpdateControls sets on this dock.
        Context().help->Call(kHHHelpContext, {}, property(kHelpContextProperty).toUInt());
      }
      break;
    case THomeGuideLink::TKind::HideGuide:
      btnInformationClick();
      break;
    case THomeGuideLink::TKind::Tutorial:
      ClickMainItem("a1");
      break;
    case THomeGuideLink::TKind::None:
      TdckTallador::DoGuideLink(link);
      break;
  }
}

// --- Task pad ----------------------------------------------------------------------

void TdckHome::StartImportInStorages() {
  TDockOwner* owner = Context().owner;
  TDockNavigator* active = owner ? owner->ActiveNavigator() : nullptr;
  // Tests that the move to Storages really happened, as well as that a command is set. Otherwise
  // the request ends here without a message.
  if (active && active->DockName() == "Storages" && StoragesImportCommand()) {
    // The first pair of brackets fetches the stored function and the second runs it.
    StoragesImportCommand()();
  }
}

void TdckHome::mnuImportLogFilesClick() {
  // Moves to the dock first, as the import needs it to be active.
  Navigator().GoToPath("Storages");
  StartImportInStorages();
}

void TdckHome::ClickMainItem(const char* name) {
  // Finds the action by its object name anywhere under the window. If none has that name nothing
  // happens, so renaming an action there silently disconnects the task. Qt does not trigger a
  // disabled action, so its state is respected as well.
  if (QAction* item = window()->findChild<QAction*>(QString::fromLatin1(name))) item->trigger();
}

// These handlers trigger the window's own actions instead of repeating their work, so a task does
// the same as the item it stands for.
void TdckHome::mnuSupportClick() { ClickMainItem("mnuSupport"); }
void TdckHome::mnuOptionsClick() { ClickMainItem("mnuOptions"); }
void TdckHome::mnuAboutClick() { ClickMainItem("mnuAbout"); }
void TdckHome::mnuAutoUpdateClick() { ClickMainItem("mnuAutoUpdate"); }
void TdckHome::mnuTutorialClick() { ClickMainItem("a1"); }
void TdckHome::mnuHelpClick() { ClickMainItem("mnuContents"); }
void TdckHome::mnuManualsClick() { ClickMainItem("mnuManual"); }
void TdckHome::mnuWebsiteClick() { ClickMainItem("mnuWebsite"); }
