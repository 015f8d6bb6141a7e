// The start page in the main window on the offscreen platform: its rows and
// what they lead to, the drop-down, the task pad's import, the news panel
// fed by a real HTTP server on the loopback (a feed, a feed that does not
// parse, a missing feed), keyboard and names, and the testing dock.

#include "views/home/HomeDocks.h"

#include <atomic>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ModuleHooks.h"
#include "app/NewsDeliveries.h"
#include "app/Settings.h"
#include "app/TalladorAmbertins.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/TasksModules.h"
#include "controls/ComboBoxes.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtApplications.h"
#include "foundation/widgets/QtStrings.h"
#include "tests/app/ProgramTesting.h"
#include "tests/foundation/net/NetTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/home/NewsArticleFrames.h"
#include "views/home/TestDocks.h"
#include "views/main/GuiApplicationHooks.h"
#include "views/main/MainWindows.h"

namespace {

// Builds a server script that gives one fixed answer. The strings are moved into the lambda
// because it runs later, when the arguments are gone.
net_testing::TScriptedServer::TScript HomeFeedAnswer(std::string status, std::string body) {
  return [status = std::move(status), body = std::move(body)](TAdvInternet& connection) {
    // Reads the request up to its blank line, so the client has sent its whole header before the
    // answer starts.
    while (net_testing::ReadLineOf(connection) != "\r\n") {
    }
    // The length is taken from the body itself, so the client can tell a complete answer from a
    // cut one.
    net_testing::WriteText(connection, "HTTP/1.1 " + status +
                                           "\r\nContent-Length: " + std::to_string(body.size()) +
                                           "\r\nConnection: close\r\n\r\n" + body);
  };
}

// Builds a feed whose titles and descriptions hold escaped mark-up, so one decoding gives "Article
// <0>" and real tags. The day is "1" followed by the index, item 0 on the 10th and item 2 on the
// 12th, so the count must stay at ten or less to keep the days two digits long.
std::string HomeFeed(int items) {
  std::string feed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>C</title>";
  for (int i = 0; i < items; ++i) {
    const std::string n = std::to_string(i);
    feed += "<item><title>Article &lt;" + n + "&gt;</title><pubDate>Tue, 1" + n +
            " Dec 2026 00:00:00 GMT</pubDate><description>Read &lt;b&gt;more&lt;/b&gt; at "
            "&lt;a href=\"https://news.example/" +
            n + "\"&gt;the site&lt;/a&gt;.</description></item>";
  }
  return feed + "</channel></rss>";
}

// Runs each test on a main window that is built on first use. The news limits and the import
// command belong to TdckHome as a class and not to one page, so SetUp and TearDown have to set and
// reset them around each test.
class HomeDockTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Set before the window exists, so that it opens on the start page.
    app_->Settings().Active = "Home";
    // The scripted server speaks plain http on the loopback, which the downloader accepts only
    // with this switch.
    TdckHome::NewsLimits().allow_loopback_http = true;
    TdckHome::NewsLimits().connect_timeout_ms = 5000;
    TdckHome::NewsLimits().total_timeout_ms = 10000;
  }
  void TearDown() override {
    ClearModalScripts();
    // The command may hold a reference to a local of the finished test, so it is dropped before
    // the window is taken down.
    TdckHome::StoragesImportCommand() = nullptr;
    TdckHome::NewsLimits() = TDownloadLimits();
    // The window was created on app_, so it goes before the base class tears down.
    hooks_.FreeMainWindow();
    MainWindowTest::TearDown();
  }
  // Creates the window on the first call and again after FreeMainWindow. The start page begins its
  // news as it is built, so a test has to set NewsAddress before its first call of Window, Home or
  // HomeRoot.
  TfrmTallador& Window() {
    if (!hooks_.MainWindowExists()) {
      EXPECT_TRUE(hooks_.CreateMainWindow(*app_, true));
      hooks_.MainWindow()->ShowMain();
    }
    return *hooks_.MainWindow();
  }
  TdckHome& Home() {
    // The start page is expected to be dock 0.
    auto* home = dynamic_cast<TdckHome*>(Window().GetDock(0));
    EXPECT_NE(home, nullptr);
    return *home;
  }
  // The start page away from its guide.
  TdckHome& HomeRoot() {
    TdckHome& home = Home();
    if (home.Navigator().IsGuideLocation()) home.Navigator().GoToRoot();
    return home;
  }
  // Runs the event loop until the news came.
  bool WaitForNews(TdckHome& home) {
    // True means only that loading ended; it may have ended in an error, which the caller checks.
    // The limit of 15 seconds lies above the 10 seconds allowed for the whole download, so a stuck
    // download reports its own failure first.
    QElapsedTimer timer;
    timer.start();
    while (home.lblNewsDate->text() == QStringLiteral("Loading...") && timer.elapsed() < 15000) {
      // The result reaches the page through the event loop, so sleeping here would never see it.
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return home.lblNewsDate->text() != QStringLiteral("Loading...");
  }
  // Asks the view's data handler for a row as the view does when it paints. A column the row does
  // not fill gives an empty string.
  std::string Caption(TdckHome& home, int32_t row, int column) {
    TQelItem item;
    home.vewHome->OnData(home.vewHome, row, item);
    return item.Captions()->Count() > column ? item.Captions()->GetString(column) : std::string();
  }
};

TEST_F(HomeDockTest, TheHomeDockIsTheFirstAndListsEveryOtherDockThenTheGuide) {
  TdckHome& home = HomeRoot();
  EXPECT_EQ(hooks_.ActiveDockName(), "Home");
  // Seven docks and the guide.
  ASSERT_EQ(home.vewHome->ItemCount(), 8);
  EXPECT_EQ(home.vewHome->ItemIndex(), 0);
  EXPECT_EQ(Caption(home, 0, 0), "<b><a>Storages</a></b>");
  EXPECT_EQ(Caption(home, 7, 0), "<b><a>Guide</a></b>");
  EXPECT_EQ(home.vewHome->Columns()->GetColumn(0)->Header, "Name");
  EXPECT_EQ(home.vewHome->Columns()->GetColumn(1)->Header, "Description");
  // No news address: the panel says so and offers the setting; no loader.
  EXPECT_TRUE(home.pnlNews->isVisible());
  // The start counts as done even though there is no address to load from.
  EXPECT_TRUE(home.NewsStarted());
  EXPECT_EQ(home.lblNewsDate->text(), QStringLiteral("No feed"));
  auto* note = home.sbArticles->widget()->findChild<QLabel*>(QStringLiteral("lblNoNews"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->text().startsWith(QStringLiteral("No news feed is set.")));
  EXPECT_TRUE(note->text().contains(QStringLiteral("<a href=")));
  // The drop-down: Home, the seven docks with their first sentences, Guide.
  TQelComboItems* items = home.cboLocations->Items();
  // Home takes item 0, so a dock's item is its row plus one: Storages is row 0 and item 1, Guide
  // is row 7 and item 8.
  ASSERT_EQ(items->Count(), 9);
  EXPECT_EQ(items->Item(1)->Name(), "Storages");
  EXPECT_EQ(items->Item(1)->Remark, "You have no files loaded.");
  EXPECT_EQ(items->Item(1)->Image, 2);
  EXPECT_EQ(items->Item(8)->Name(), "Guide");
  EXPECT_EQ(home.GetLocationIndex(), 0);
  EXPECT_EQ(home.property(kHelpContextProperty).toInt(), 1);
}

TEST_F(HomeDockTest, TheCountsAreLiveAtEachRefresh) {
  TdckHome& home = HomeRoot();
  auto* tasks = AdvCast<TTasksModule>(app_->Module(TModuleKind::Tasks));
  ASSERT_NE(tasks, nullptr);
  const int32_t before = tasks->Tasks().Count();
  // The same wording as in the row, so the search below fails if either the number or its mark-up
  // differs.
  auto count_text = [](int32_t n) { return "There are <b>" + std::to_string(n) + "</b> tasks"; };
  EXPECT_NE(home.Rows()[6].description.find(count_text(before)), std::string::npos);
  tasks->Tasks().Add(new TBatchTask());
  // The new task shows in the row only after this refresh; the description is made at that moment.
  home.btnRefreshClick();
  EXPECT_NE(home.Rows()[6].description.find(count_text(before + 1)), std::string::npos)
      << home.Rows()[6].description;
}

// Tries each way from the start page to another dock and checks both the dock and the location it
// lands on.
TEST_F(HomeDockTest, RowsDropDownAndTypeAheadLeadToTheirDocks) {
  struct Case {
    const char* name;
    std::function<void(TdckHome&)> act;
    const char* dock;
    const char* location;
  };
  const Case cases[] = {
      {"the last drop-down item", [](TdckHome& h) { h.LocationSelected(8); }, "Home",
       "Home | Guide"},
      {"drop-down item 3", [](TdckHome& h) { h.LocationSelected(3); }, "Reports", "Reports"},
      {"double-click on Guide",
       [](TdckHome& h) {
         h.vewHome->SetItemIndex(7);
         h.vewHome->OnDblClick(h.vewHome);
       },
       "Home", "Home | Guide"},
      {"double-click on Aliases",
       [](TdckHome& h) {
         h.vewHome->SetItemIndex(4);
         h.vewHome->OnDblClick(h.vewHome);
       },
       "Aliases", "Aliases"},
      {"typing pro, then Enter on the popup's Drilldown",
       [](TdckHome& h) {
         h.vewHome->setFocus();
         QTest::keyClicks(h.vewHome, QStringLiteral("pro"));
         // The typed letters move the selection to the first row that begins with them, Profiles.
         EXPECT_EQ(h.vewHome->ItemIndex(), 5);
         h.mnuOverview->trigger();
       },
       "Profiles", "Profiles"},
      {"the image of Tasks",
       [](TdckHome& h) {
         h.vewHome->SetItemIndex(6);
         h.vewHome->OnImageClick(h.vewHome, 6);
       },
       "Tasks", "Tasks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have ended on another dock or in the guide, so each one starts again
    // from the root of the start page.
    Window().SelectDock(0);
    TdckHome& home = HomeRoot();
    c.act(home);
    EXPECT_EQ(hooks_.ActiveDockName(), c.dock);
    EXPECT_EQ(Window().ActiveTalladorDock()->Location().GetText(), c.location);
  }
  // Going home from a dock selects that dock's row.
  Window().ActiveTalladorDock()->Navigator().GoHome();
  EXPECT_EQ(hooks_.ActiveDockName(), "Home");
  // The last case went to Tasks, which is row 6.
  EXPECT_EQ(Home().vewHome->ItemIndex(), 6);
}

// The three ways to import are tried first without a command and then with one. They must lead to
// Storages in both rounds.
TEST_F(HomeDockTest, ImportGoesToStoragesAndRunsItsImportCommandWhenThereIsOne) {
  int imports = 0;
  struct Case {
    const char* name;
    std::function<void(TdckHome&)> act;
  };
  const Case cases[] = {
      {"the row's link", [](TdckHome& h) { h.vewHome->OnLink(h.vewHome, 0, "import"); }},
      {"the task pad",
       [](TdckHome& h) { h.padTasks->Groups().GetItem(0)->Actions.GetItem(0)->Click(); }},
      {"the guide's link", [](TdckHome& h) { h.DoGuideLink("Import"); }},
  };
  for (const bool command : {false, true}) {
    // Without a command the function is empty, and the links must then only switch the dock.
    TdckHome::StoragesImportCommand() =
        command ? std::function<void()>([&] { ++imports; }) : nullptr;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (command ? " with" : " without") + " a command");
      Window().SelectDock(0);
      TdckHome& home = HomeRoot();
      // Zero as the position means that the description begins with this sentence.
      EXPECT_EQ(home.Rows()[0].description.find("You have no files loaded."), 0u);
      c.act(home);
      EXPECT_EQ(hooks_.ActiveDockName(), "Storages");
    }
  }
  // One call for each of the three ways, all from the round that had a command.
  EXPECT_EQ(imports, 3);
  // Another link of a row drills down to it.
  Window().SelectDock(0);
  // Row 3 is Templates; a link with no name of its own acts like a double-click on the row.
  HomeRoot().vewHome->SetItemIndex(3);
  Home().vewHome->OnLink(Home().vewHome, 3, "");
  EXPECT_EQ(hooks_.ActiveDockName(), "Templates");
}

TEST_F(HomeDockTest, GuideLinksSwitchDocksAndHideTheGuide) {
  struct Case {
    const char* link;
    const char* dock;
  };
  // Links are matched without regard to case, as "PROFILES" shows. The last two stay on the start
  // page: "hideguide" by design of the link, and "newStorage" because it leads to no dock.
  const Case cases[] = {{"summaries", "Summaries"},
                        {"PROFILES", "Profiles"},
                        {"hideguide", "Home"},
                        {"newStorage", "Home"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    Window().SelectDock(0);
    Home().Navigator().ShowGuide();
    Home().DoGuideLink(c.link);
    EXPECT_EQ(hooks_.ActiveDockName(), c.dock);
  }
  // "Hide all guides" lands on the root; the guide pane hides and Up is off.
  EXPECT_EQ(Home().Location().GetText(), "Home | Guide");
  // The last case left the guide open, so this call has something to hide.
  Home().DoGuideLink("hideguide");
  EXPECT_EQ(Home().Location().GetText(), "Home");
  EXPECT_FALSE(Home().btnUp->isEnabled());
  EXPECT_TRUE(Home().btnDown->isEnabled());
  // Item 8 is the guide, the lower of the page's two levels, so there Up is on and Down is off; at
  // the root it is the other way round.
  Home().LocationSelected(8);
  EXPECT_TRUE(Home().btnUp->isEnabled());
  EXPECT_FALSE(Home().btnDown->isEnabled());
  EXPECT_EQ(Home().GetLocationIndex(), 8);
}

TEST_F(HomeDockTest, TheNewsPanelShowsTheFeedInItsOrderAndPicturesIt) {
  // The server is started first because its address is needed for the setting, and the setting has
  // to be in place before the page is built.
  net_testing::TScriptedServer server(HomeFeedAnswer("200 OK", HomeFeed(3)));
  app_->Settings().NewsAddress = "http://" + server.Address() + "/news.xml";
  TdckHome& home = HomeRoot();
  ASSERT_TRUE(WaitForNews(home));
  // Waits for the server's script to end; the page already has its answer by now.
  server.Join();
  // The frames take their places and heights as the layout runs.
  home.sbArticles->widget()->layout()->activate();
  // Positions settle over several rounds of events, and the order below is judged by them.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // The panel shows today's date in English, not the date of an article.
  EXPECT_EQ(home.lblNewsDate->text(),
            QLocale::c().toString(QDate::currentDate(), QStringLiteral("dddd, d MMMM yyyy")));
  // Made from the last item to the first; shown in the feed's order.
  std::vector<std::string> made;
  std::vector<std::pair<std::string, int>> shown;
  for (QObject* child : home.sbArticles->widget()->children()) {
    // Qt keeps children in the order they were added, so "made" records the order of creation,
    // while y() tells where each frame stands on the screen.
    if (auto* frame = qobject_cast<TfmeNewsArticle*>(child)) {
      made.push_back(ToStdString(frame->objectName()));
      shown.emplace_back(made.back(), frame->y());
    }
  }
  EXPECT_EQ(made, (std::vector<std::string>{"Article2", "Article1", "Article0"}));
  // Sorting by height on the panel turns the list into what a reader sees from top to bottom.
  std::sort(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.second < b.second; });
  EXPECT_EQ(shown.front().first, "Article0");
  EXPECT_EQ(shown.back().first, "Article2");
  auto* first = home.sbArticles->widget()->findChild<TfmeNewsArticle*>(QStringLiteral("Article0"));
  ASSERT_NE(first, nullptr);
  // The title is text; the description keeps its bold and its web link.
  EXPECT_EQ(ToStdString(first->lblArticle->Caption()),
            "<b>Article &lt;0&gt;</b><br><i>Tue, 10 Dec 2026 GMT</i><br>Read <b>more</b> "
            "at <a href=\"https://news.example/0\">the site</a>.<br> ");
  // The frame follows its label with 12 pixels to spare.
  EXPECT_EQ(first->height(), first->lblArticle->height() + 12);
  // The check above would also hold for a label that was never laid out; this one makes sure that
  // it has real text height.
  EXPECT_GT(first->lblArticle->height(), 20);
  EXPECT_EQ(view_testing::UnnamedControls(Window()), std::vector<std::string>{});
  EXPECT_FALSE(view_testing::SaveScreenshot(Window(), "storages", "home-news", QSize()).empty());
}

TEST_F(HomeDockTest, AFeedThatFailsShowsTheErrorRowAndStartNeverWaits) {
  struct Case {
    const char* name;
    const char* status;
    std::string body;
    const char* error;
    const char* picture;
  };
  // The missing feed has a fixed message. The broken one, cut off inside its last tag, is checked
  // by its beginning alone, as the parser's own words follow.
  const Case cases[] = {
      {"a missing feed", "404 Not Found", "gone",
       "Error loading news: Failed to retrieve latest news.", "home-error"},
      {"a feed that does not parse", "200 OK", "<rss><item><title>x</title></item",
       "Error loading news: ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net_testing::TScriptedServer server(HomeFeedAnswer(c.status, c.body));
    app_->Settings().NewsAddress = "http://" + server.Address() + "/news.xml";
    // Times the building of the window and the page, which must not wait for the download.
    QElapsedTimer start;
    start.start();
    TdckHome& home = HomeRoot();
    EXPECT_EQ(home.lblNewsDate->text(), QStringLiteral("Loading..."));  // shown before the news
    EXPECT_LT(start.elapsed(), 5000);
    ASSERT_TRUE(WaitForNews(home));
    server.Join();
    EXPECT_EQ(home.lblNewsDate->text(), QStringLiteral("Error"));
    auto* row = home.sbArticles->widget()->findChild<QLabel*>(QStringLiteral("lblNewsError"));
    ASSERT_NE(row, nullptr);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text.
    EXPECT_EQ(ToStdString(row->text()).rfind(c.error, 0), 0u) << ToStdString(row->text());
    // As plain text, mark-up inside an error message is shown and not interpreted.
    EXPECT_EQ(row->textFormat(), Qt::PlainText);
    if (c.picture) {
      EXPECT_FALSE(view_testing::SaveScreenshot(Window(), "storages", c.picture).empty());
    }
    // The next case needs a new page, because the address is read when the page is built.
    hooks_.FreeMainWindow();
  }
}

// The note's link asks the feed's address: one that is not fetched is
// refused with the reason, a good one shows its news at once, an empty one
// brings the note back.
TEST_F(HomeDockTest, TheNoFeedNoteSetsTheFeedAddress) {
  TdckHome& home = HomeRoot();
  EXPECT_FALSE(view_testing::SaveScreenshot(Window(), "storages", "home-no-feed", QSize()).empty());
  auto* note = home.sbArticles->widget()->findChild<QLabel*>(QStringLiteral("lblNoNews"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
  // Queues a script that fills in the address dialog and accepts it. The address is captured by
  // value because the script runs only when the dialog opens.
  auto answer = [](const std::string& address) {
    PushModalScript([address](QDialog& dialog) {
      auto* input = qobject_cast<QInputDialog*>(&dialog);
      ASSERT_NE(input, nullptr);
      EXPECT_EQ(view_testing::UnnamedControls(dialog), std::vector<std::string>{});
      input->setTextValue(ToQString(address));
      dialog.accept();
    });
  };
  // Plain http to another host is refused; the setting stays empty.
  answer("http://feeds.example/news.xml");
  std::string refusal;
  // Second in the queue, for the box that follows the refused address. It collects the text of all
  // labels, so the check does not depend on which of them carries the message.
  PushModalScript([&](QDialog& box) {
    for (QLabel* label : box.findChildren<QLabel*>()) refusal += ToStdString(label->text());
    box.reject();
  });
  // Stands in for a click on the link. The call returns after both dialogs are closed, so both
  // scripts had to be queued before it.
  emit note->linkActivated(QStringLiteral("NewsAddress"));
  // None left over proves that the address dialog and the refusal both appeared.
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_NE(refusal.find("The news feed cannot be read from this address."), std::string::npos)
      << refusal;
  EXPECT_EQ(app_->Settings().NewsAddress, "");
  // A feed that answers.
  net_testing::TScriptedServer server(HomeFeedAnswer("200 OK", HomeFeed(2)));
  const std::string address = "http://" + server.Address() + "/news.xml";
  // The blanks around the address test that it is trimmed; the setting below must equal the bare
  // address.
  answer("  " + address + " ");
  // The menu command opens the same dialog as the note's link, and the page loads the feed without
  // being built again.
  home.mnuNewsAddressClick();
  EXPECT_EQ(app_->Settings().NewsAddress, address);
  ASSERT_TRUE(WaitForNews(home));
  server.Join();
  // "Article1" is the second of the two items, so the whole feed has arrived, and the note has
  // made room for it.
  EXPECT_NE(home.sbArticles->widget()->findChild<TfmeNewsArticle*>(QStringLiteral("Article1")),
            nullptr);
  EXPECT_EQ(home.sbArticles->widget()->findChild<QLabel*>(QStringLiteral("lblNoNews")), nullptr);
  // Emptied: the note again.
  answer("");
  // An empty answer is accepted, not refused, and clears the setting.
  home.mnuNewsAddressClick();
  QApplication::processEvents();
  EXPECT_EQ(app_->Settings().NewsAddress, "");
  EXPECT_NE(home.sbArticles->widget()->findChild<QLabel*>(QStringLiteral("lblNoNews")), nullptr);
  EXPECT_EQ(home.lblNewsDate->text(), QStringLiteral("No feed"));
}

TEST_F(HomeDockTest, NewsForAClosedStartPageIsDropped) {
  // The server holds the request; the window goes while the loader waits,
  // which cancels and joins it; a result handed over late finds no page.
  std::atomic<bool> asked{false};
  // This server reads the request and then never answers, which keeps the loader waiting until the
  // window closes.
  net_testing::TScriptedServer server([&](TAdvInternet& connection) {
    while (net_testing::ReadLineOf(connection) != "\r\n") {
    }
    // Set on the server's thread and polled on the test's, hence the atomic.
    asked = true;
    // The client's going away may end the read with an exception, which is the expected end of
    // this script.
    try {
      net_testing::ReadLineOf(connection);  // until the client goes
    } catch (const std::exception&) {
    }
  });
  app_->Settings().NewsAddress = "http://" + server.Address() + "/news.xml";
  HomeRoot();
  QElapsedTimer closing;
  closing.start();
  // Events have to run here, or the page might not get as far as sending its request.
  while (!asked && closing.elapsed() < 10000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(asked);
  // Restarted so that the closing alone is measured. Three seconds is below both the 5 second
  // connect limit and the 10 second total limit, so a pass shows that the loader was cancelled and
  // did not just time out.
  closing.restart();
  hooks_.FreeMainWindow();
  EXPECT_LT(closing.elapsed(), 3000);
  server.Join();
  // Hands over a result by hand after the page has gone. Running the events afterwards gives it
  // the chance to be delivered, and it must be dropped without harm.
  HomeNewsDelivery().HandOver()("late", {});
  QApplication::processEvents();
  EXPECT_FALSE(HomeNewsDelivery().HasReceiver());
}

TEST_F(HomeDockTest, AnArticleFollowsOnlyWebLinks) {
  std::vector<std::string> opened;
  // The frame stands alone, without a window, and reports the addresses it would open to this
  // recorder instead of a browser.
  TfmeNewsArticle frame({"", "T", "", ""}, [&](const std::string& a) { opened.push_back(a); });
  // The ids have the form the label passes on: the inside of a link tag. Only http and https
  // addresses are taken out and opened; the file address and the bare word "Import" are ignored.
  for (const char* id : {"href=\"https://news.example/1\"", "href=\"file:///etc/passwd\"", "Import",
                         "href=\"http://h/\""}) {
    frame.lblArticleHyperLink(id);
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"https://news.example/1", "http://h/"}));
}

TEST_F(HomeDockTest, TheStartPageIsNamedReachedByTabAndPicturedWithoutStorages) {
  TdckHome& home = HomeRoot();
  EXPECT_EQ(view_testing::UnnamedControls(Window()), std::vector<std::string>{});
  const std::vector<std::string> order = view_testing::TabOrder(*home.padTasks);
  // Only the presence of the three controls in the tab order is checked, not their sequence.
  for (const char* reached : {"padTasks", "cboLocations", "vewHome"}) {
    EXPECT_NE(std::find(order.begin(), order.end(), reached), order.end())
        << reached << " in " << testing::PrintToString(order);
  }
  // Flattens the task pad to "group: action" lines, so one comparison covers names, grouping and
  // order.
  std::vector<std::string> groups;
  for (int32_t g = 0; g < home.padTasks->Groups().Count(); ++g) {
    const TQelGroup& group = *home.padTasks->Groups().GetItem(g);
    for (int32_t a = 0; a < group.Actions.Count(); ++a) {
      groups.push_back(group.Name + ": " + group.Actions.GetItem(a)->Name);
    }
  }
  EXPECT_EQ(groups, (std::vector<std::string>{
                        "Getting Started: Import log files", "Product: Email Vorlex Support",
                        "Product: Change settings/options", "Product: About this application",
                        "Product: Check for updates", "Information: Quick Start Tutorial",
                        "Information: Help", "Information: Product manuals",
                        "Information: Visit our website"}));
  EXPECT_FALSE(view_testing::SaveScreenshot(Window(), "storages", "home-no-storage").empty());
}

TEST_F(HomeDockTest, TheTaskPadClicksTheMainWindowsCommands) {
  TdckHome& home = HomeRoot();
  // The main window's items of the general commands, their own handlers
  // (mail client, browser, dialogs) replaced by a record of the clicks.
  std::vector<std::string> clicked;
  // Listed in the order of the task pad, since the clicks are recorded in that order and compared
  // with this same list.
  for (const char* name : {"mnuSupport", "mnuOptions", "mnuAbout", "mnuAutoUpdate", "a1",
                           "mnuContents", "mnuManual", "mnuWebsite"}) {
    auto* item = Window().findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    // Removes all receivers of the signal; otherwise the clicks below would open a mail client, a
    // browser and modal dialogs.
    QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
    // The name is captured by value because the loop variable is gone when the click comes.
    QObject::connect(item, &QAction::triggered, [&clicked, name] { clicked.emplace_back(name); });
  }
  // Starts at group 1: group 0 holds the import, which goes to Storages and not to a command of
  // the main window.
  for (int32_t g = 1; g < home.padTasks->Groups().Count(); ++g) {
    TQelGroup& group = *home.padTasks->Groups().GetItem(g);
    for (int32_t a = 0; a < group.Actions.Count(); ++a) group.Actions.GetItem(a)->Click();
  }
  EXPECT_EQ(clicked,
            (std::vector<std::string>{"mnuSupport", "mnuOptions", "mnuAbout", "mnuAutoUpdate", "a1",
                                      "mnuContents", "mnuManual", "mnuWebsite"}));
  EXPECT_EQ(home.padTasks->Groups().GetItem(0)->Actions.GetItem(0)->Image, 7);
  ASSERT_NE(home.padTasks->Images(), nullptr);
  EXPECT_EQ(home.padTasks->Images()->Count(), 9);
}

// The testing dock is absent from the window's docks, so the test creates one from a description
// given on the spot.
TEST_F(HomeDockTest, TheTestingDockIsOfferedButNeverRegistered) {
  TfrmTallador& window = Window();
  EXPECT_EQ(window.IndexOfDockName("Testing"), -1);
  auto* dock = dynamic_cast<TdckTest*>(window.CreateDock(
      {"Testing", [](QWidget* owner) -> TdckParent* { return new TdckTest(owner); }}));
  ASSERT_NE(dock, nullptr);
  // The test built the dock directly, so it also loads and updates the controls itself before
  // looking at them.
  dock->LoadControls();
  dock->UpdateControls();
  EXPECT_EQ(dock->DockName(), "Testing");
  // Home and the dock itself, the latter at index 1, which is also its location index.
  ASSERT_EQ(dock->cboLocations->Items()->Count(), 2);
  EXPECT_EQ(dock->cboLocations->Items()->Item(1)->Name(), "Testing");
  EXPECT_EQ(dock->cboLocations->Items()->Item(1)->Image, 1);
  EXPECT_EQ(dock->GetLocationIndex(), 1);
  EXPECT_EQ(dock->vewTest->Columns()->GetColumn(0)->Header, "Test result set");
  EXPECT_EQ(dock->vewTest->Columns()->GetColumn(1)->Width, 100);
  ASSERT_EQ(dock->padTasks->Groups().Count(), 2);
  EXPECT_EQ(dock->padTasks->Groups().GetItem(1)->Actions.Count(), 4);
  // Item 0 is Home in this dock's drop-down too, and it leads back to the start page.
  dock->LocationSelected(0);
  EXPECT_EQ(hooks_.ActiveDockName(), "Home");
  // The test made the dock, so it removes it before TearDown frees the window.
  delete dock;
}

}  // namespace
