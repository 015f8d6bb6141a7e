// The dock frame on the offscreen platform: the long-action protocol with a
// module whose work runs on a real worker thread, the busy lock, the guide
// pane, the tool-bar layouts, the popup from the task pad, the keys, and
// the synopsis dialog.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/Guides.h"
#include "app/Settings.h"
#include "controls/ComboBoxes.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Synopses.h"
#include "reports/tasks/Modules.h"
#include "reports/tasks/ToolbarSettings.h"
#include "tests/views/ViewTesting.h"
#include "views/docks/GuideFrames.h"
#include "views/docks/PlaceholderDocks.h"
#include "views/docks/ProgressFrames.h"
#include "views/docks/SynopsisDialogs.h"

namespace {

// The main window as a dock sees it: one dock, which is the active one.
class FakeDockOwner final : public TDockOwner {
 public:
  // Answers the same navigator as SwitchToDockName does, whatever name is asked for, so navigation
  // in these tests stays within the one dock.
  TDockNavigator* ActiveNavigator() override { return active; }
  TDockNavigator* SwitchToDockName(std::string_view) override { return active; }
  void SelectDockInHome(std::string_view name) override { home_rows.emplace_back(name); }
  void SetChromeEnabled(bool enabled) override { chrome.push_back(enabled); }
  void RefreshDockNamed(std::string_view name) override { refreshed.emplace_back(name); }

  // Borrowed from the fixture's dock and null until the fixture sets it, so it may be used only
  // while that dock lives.
  TDockNavigator* active = nullptr;
  // One entry per call, so a test can check the order and the number of locks and unlocks, not
  // just the last state.
  std::vector<bool> chrome;
  std::vector<std::string> home_rows;
  std::vector<std::string> refreshed;
};

// A module whose work runs on a worker thread while the main thread polls
// it through the idle callback, as an engine's run does.
class TWorkerModule final : public TModule {
 public:
  double Progress() override { return progress.load(); }
  // The base hears of the stop first, then the flag is raised that the worker reads before each
  // step. Work does not clear the flag, so work started after a stop does no steps.
  void Stop() override {
    TModule::Stop();
    stop_asked = true;
  }
  // What finishing does besides the base's (a report's document closed).
  void Finish() override {
    // The hook runs before the base finishes, while the module can still work and report progress.
    // It is tested first because calling an empty std::function throws.
    if (on_finish) on_finish();
    TModule::Finish();
  }
  // Runs `steps` steps of 2 ms on a worker; answers when it has ended.
  void Work(int steps) {
    progress = 0;  // a second piece of work starts from nothing done
    // Kept apart from the progress, because a stopped run ends without its progress ever reaching
    // 1.
    std::atomic<bool> done{false};
    std::thread worker([&] {
      // The flag is read before each step, so a stop takes effect after at most the step in hand.
      for (int i = 1; i <= steps && !stop_asked; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Stored as a fraction from 0 to 1: with 40 steps, step 10 stores 0.25.
        progress = static_cast<double>(i) / steps;
      }
      done = true;
    });
    // The calling thread stays here until the worker is done and calls the idle callback about
    // every millisecond. That call lets timers and clicks through during the work. The callback is
    // tested on each turn, as it may be empty.
    while (!done) {
      if (OnIdle()) OnIdle()();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The worker holds references to the locals of this call, and destroying a thread that was not
    // joined ends the program, so the join must come before the return.
    worker.join();
    // Added after the join and on the calling thread, so the synopsis is not touched from the
    // worker.
    if (report_line) AddSynopsis("Imported <b>3</b> logs.", 1);
  }

  // Atomic because the worker writes it while the main thread reads it through Progress.
  std::atomic<double> progress{0};
  std::atomic<bool> stop_asked{false};
  bool report_line = false;
  std::function<void()> on_finish;

 protected:
  // Protected, so a module cannot live on the stack or be deleted directly; the tests hold it
  // through a TRef.
  ~TWorkerModule() override = default;
};

// Members are destroyed in reverse order, so the dock, declared last, goes first, while the
// settings, history, guides and owner it was given as plain pointers still exist. Keep it last.
struct DockFixture {
  DockFixture() : settings(new TSettings()), history(new THistory()), guides(new TGuides()) {
    settings->Sound = false;
    // The application's defaults: right of the drop-down, small, no labels.
    settings->Toolbar().Location = 0;
    settings->Toolbar().Size = 0;
    settings->Toolbar().Captions = 0;
    // The name must match the one the dock is created with below. The result is used without a
    // null check, so the guide has to exist.
    TGuide* guide = guides->Find("Storages");
    guide->Title = "Storing your logs";
    guide->Text = "Storages keep your logs.\r\nImport them first.";
    dock = CreateInitialised<TdckPlaceholder>("Storages");
    // The context carries plain pointers; ownership stays with the fixture's members.
    TDockContext context;
    context.settings = settings.get();
    context.history = history.get();
    context.guides = guides.get();
    context.owner = &owner;
    context.colour_pale = 0xF5F3F3;
    context.colour_taskpad_back = 0xC56A31;
    context.colour_taskpad_header = 0x7F3F00;
    dock->SetContext(context);
    owner.active = &dock->Navigator();
    dock->LoadControls();
    dock->resize(1024, 700);
    // The window has to be shown, since Qt reports the children of a hidden window as not visible
    // and several tests ask for exactly that.
    dock->show();
    dock->Activate();
    dock->UpdateControls();
  }
  // Finds the button the tool bar made for an action, so that a test can send it real mouse
  // clicks, which a disabled button ignores. The answer is null when the action is not on this
  // tool bar.
  QToolButton* Button(QAction* action) const {
    return qobject_cast<QToolButton*>(dock->tbLocations->widgetForAction(action));
  }

  TRef<TSettings> settings;
  TRef<THistory> history;
  TRef<TGuides> guides;
  FakeDockOwner owner;
  TLifePtr<TdckPlaceholder> dock;
};

TEST(DockTalladors, ALongActionLocksAllButStopAndEndsCompleted) {
  DockFixture f;
  TRef<TWorkerModule> module(new TWorkerModule());
  module->report_line = true;
  // Proves that the timer's checks ran at all; without it the test would pass if the events were
  // never pumped.
  bool checked = false;
  const QString guide_before = ToQString(f.dock->Location().GetText());
  // A look at the window while the worker runs, from the event loop the
  // idle callback pumps.
  QTimer::singleShot(0, f.dock.get(), [&] {
    checked = true;
    EXPECT_TRUE(f.dock->IsBusy());
    EXPECT_FALSE(f.dock->pnlLeft->isEnabled());
    EXPECT_FALSE(f.dock->pnlMiddle->isEnabled());
    EXPECT_FALSE(f.dock->cboLocations->isEnabled());
    EXPECT_TRUE(f.dock->btnStop->isEnabled());
    for (QAction* button : f.dock->ToolbarButtons()) {
      if (button != f.dock->btnStop) {
        EXPECT_FALSE(button->isEnabled()) << ToStdString(button->objectName());
      }
    }
    // Only the lock has been reported so far; the matching true follows when the action ends.
    EXPECT_EQ(f.owner.chrome, std::vector<bool>{false});
    // A click on a disabled control reaches nothing.
    QTest::mouseClick(f.Button(f.dock->btnInformation), Qt::LeftButton);
    QTest::keyClick(f.dock.get(), Qt::Key_F5);
  });
  // The synopsis shows when the module reported; Escape closes it.
  std::vector<std::string> shown;
  // Queued before the action starts, because the dialog opens and closes inside RunModuleAction.
  PushModalScript([&](QDialog& dialog) {
    auto* synopsis = qobject_cast<TdlgSynopsis*>(&dialog);
    ASSERT_NE(synopsis, nullptr);
    shown.push_back(synopsis->fmeSynopsis->CopyText());
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_TRUE(f.dock->RunModuleAction(*module, [&] { module->Work(40); }));
  EXPECT_TRUE(checked);
  EXPECT_EQ(shown, std::vector<std::string>{"Imported <b>3</b> logs.\r\n"});
  // The lines are gone from the module once they were shown, so a later action would not show them
  // again.
  EXPECT_EQ(module->Synopsis().Count(), 0);
  // Had the click on the locked guide button worked, the dock would now stand at its root instead
  // of the guide.
  EXPECT_EQ(ToQString(f.dock->Location().GetText()), guide_before);
  EXPECT_FALSE(f.dock->IsBusy());
  EXPECT_EQ(f.owner.chrome, (std::vector<bool>{false, true}));
  EXPECT_TRUE(f.dock->pnlLeft->isEnabled());
  EXPECT_TRUE(f.dock->btnInformation->isEnabled());
  EXPECT_FALSE(f.dock->btnStop->isEnabled());
  // Searching backwards from position 0 tests only whether the text starts this way; the time
  // after it differs from run to run.
  EXPECT_EQ(f.dock->StatusText().rfind("Completed after <b>", 0), 0u) << f.dock->StatusText();
  EXPECT_EQ(f.dock->fmeProgress->pbStatus->value(), 0);
}

// Two rounds: in the first the worker obeys the stop, in the second the request is withdrawn from
// the module and the work may run to its end. Both must be reported as interrupted, because the
// user's press decides, not the way the work ended.
TEST(DockTalladors, StopEndsInterruptedAlsoWhenTheWorkEndedMeanwhile) {
  for (const bool work_ends_anyway : {false, true}) {
    SCOPED_TRACE(work_ends_anyway);
    DockFixture f;
    TRef<TWorkerModule> module(new TWorkerModule());
    QTimer::singleShot(0, f.dock.get(), [&] {
      QTest::mouseClick(f.Button(f.dock->btnStop), Qt::LeftButton);
      EXPECT_FALSE(f.dock->btnStop->isEnabled());
      // A module that does not look at the request finishes its work.
      if (work_ends_anyway) module->stop_asked = false;
    });
    // 100000 steps of at least 2 ms would take over three minutes, so that round ends in good time
    // only through Stop; 20 steps take about 40 ms.
    f.dock->RunModuleAction(*module, [&] { module->Work(work_ends_anyway ? 20 : 100000); });
    // The request does not outlive its action, or the next one would start out as stopped.
    EXPECT_TRUE(f.dock->StopRequested() == false);
    EXPECT_EQ(f.dock->StatusText().rfind("Interrupted after <b>", 0), 0u) << f.dock->StatusText();
    EXPECT_FALSE(f.dock->IsBusy());
  }
}

// A module's finish can be long work of its own (a Word report is
// converted there): it belongs to the action, with the window locked, the
// progress live and Stop reaching it.
TEST(DockTalladors, TheModuleFinishesInsideTheActionAndStopReachesIt) {
  DockFixture f;
  TRef<TWorkerModule> module(new TWorkerModule());
  bool busy_while_finishing = false;
  module->on_finish = [&] {
    busy_while_finishing = f.dock->IsBusy();
    // Queued from inside the finish, so the click can only arrive while the second piece of work
    // is pumping events, not during the first.
    QTimer::singleShot(0, f.dock.get(), [&] {
      QTest::mouseClick(f.Button(f.dock->btnStop), Qt::LeftButton);
    });
    module->Work(100000);  // ends only by Stop, however late it comes
  };
  // The first piece is a single step and ends with a progress of 1/1, long before any stop.
  f.dock->RunModuleAction(*module, [&] { module->Work(1); });
  EXPECT_TRUE(busy_while_finishing);
  EXPECT_TRUE(module->stop_asked);
  // Work set the progress back to 0 when the second piece began, so a value below 1 speaks of that
  // piece alone.
  EXPECT_LT(module->progress.load(), 1.0) << "stopped before its end";
  EXPECT_EQ(f.dock->StatusText().rfind("Interrupted after <b>", 0), 0u) << f.dock->StatusText();
  EXPECT_FALSE(f.dock->IsBusy());
}

TEST(DockTalladors, TheProgressFrameShowsAQuarterDoneAndTheTimeLeft) {
  DockFixture f;
  // Two clocks that must move together: this one counts days, the other milliseconds.
  double now = 46000.0;
  uint64_t ticks = 10000;
  // Set before the action starts, so that its start is taken from these values too. The variables
  // are captured by reference, so the frame sees them move when the test advances them.
  f.dock->fmeProgress->SetClock([&] { return now; }, [&] { return ticks; });
  TRef<TWorkerModule> module(new TWorkerModule());
  bool shot = false;
  f.dock->RunModuleAction(*module, [&] {
    module->SetStatus("Importing <b>access.log</b> ...");
    // Thirty seconds on both clocks. A quarter done in 30 s makes 120 s in all, which leaves 90 s,
    // shown as 00:01:30.
    now += 30.0 / 86400.0;
    ticks += 30000;
    module->progress = 0.25;
    // Calls the idle callback by hand, with no worker running, so the frame refreshes exactly once
    // with known numbers.
    module->OnIdle()();
    EXPECT_EQ(f.dock->fmeProgress->pbStatus->value(), 25);
    EXPECT_EQ(f.dock->fmeProgress->lblRemaining->text(), QStringLiteral("00:01:30"));
    EXPECT_EQ(f.dock->StatusText(), "Importing <b>access.log</b> ...");
    shot = !view_testing::SaveScreenshot(*f.dock, "main", "busy-25-percent-with-stop").empty();
  });
  EXPECT_TRUE(shot);
}

TEST(DockTalladors, NestedBusyStepsRestoreTheFirstSavedButtons) {
  DockFixture f;
  // This is the state the last unlock has to bring back.
  f.dock->btnUp->setEnabled(false);
  f.dock->SetBusy(true);
  f.dock->btnUp->setEnabled(true);  // changed while locked
  // The second lock only deepens the first. If it saved the buttons again, it would record the
  // change made just above.
  f.dock->SetBusy(true);
  f.dock->SetBusy(false);
  // Two locks and one unlock leave the dock locked.
  EXPECT_TRUE(f.dock->IsBusy());
  EXPECT_FALSE(f.dock->pnlLeft->isEnabled());
  f.dock->SetBusy(false);
  EXPECT_FALSE(f.dock->IsBusy());
  // Disabled, as it was before the first lock, and not enabled, as it was set in between.
  EXPECT_FALSE(f.dock->btnUp->isEnabled());
  EXPECT_TRUE(f.dock->btnDown->isEnabled());
  EXPECT_FALSE(f.dock->btnStop->isEnabled());
}

TEST(DockTalladors, TheGuideButtonAndTheHideAllGuidesLink) {
  DockFixture f;
  // The fixture's activation has already led to the guide, because guides are not hidden by
  // default.
  EXPECT_TRUE(f.dock->fmeGuide->isVisible());
  EXPECT_EQ(f.dock->fmeGuide->lblGuideTitle->text(), QStringLiteral("Storing your logs"));
  // Each CRLF of the guide's text becomes a line break, and the link is added after it.
  EXPECT_EQ(f.dock->fmeGuide->lblGuideText->Caption(),
            QStringLiteral("Storages keep your logs.<br>Import them first.<br><b><a hideAllGuides>"
                           "Hide all guides</a></b>"));
  EXPECT_EQ(f.dock->btnInformation->text(), QStringLiteral("Hide Guide"));
  EXPECT_EQ(f.dock->btnInformation->toolTip(), QStringLiteral("Hide Information Guide"));
  EXPECT_FALSE(view_testing::SaveScreenshot(*f.dock, "main", "guide-on").empty());
  QTest::mouseClick(f.Button(f.dock->btnInformation), Qt::LeftButton);
  EXPECT_EQ(f.dock->Location().GetText(), "Storages");
  EXPECT_FALSE(f.dock->fmeGuide->isVisible());
  EXPECT_EQ(f.dock->btnInformation->text(), QStringLiteral("Show Guide"));
  EXPECT_EQ(f.dock->btnInformation->toolTip(), QStringLiteral("Show Information Guide"));
  EXPECT_FALSE(view_testing::SaveScreenshot(*f.dock, "main", "guide-off").empty());
  QTest::mouseClick(f.Button(f.dock->btnInformation), Qt::LeftButton);
  EXPECT_TRUE(f.dock->Navigator().IsGuideLocation());
  // "Hide all guides" turns the setting on and leaves the guide.
  emit f.dock->fmeGuide->lblGuideText->OnHyperLink(f.dock->fmeGuide->lblGuideText,
                                                    QStringLiteral("hideAllGuides"));
  EXPECT_TRUE(f.settings->HideAllGuides);
  EXPECT_EQ(f.dock->Location().GetText(), "Storages");
  // With the setting on, a dock activated on its guide goes to its root.
  f.dock->Navigator().ShowGuide();
  f.dock->Activate();
  EXPECT_EQ(f.dock->Location().GetText(), "Storages");
  // Counts the moves made by the fixture as well as those above, so a step added to this test can
  // change the number.
  EXPECT_EQ(f.history->Count(), 7);
}

TEST(DockTalladors, TheToolbarFollowsItsSettingsAndItsMenu) {
  DockFixture f;
  struct Case {
    QAction* item;
    const char* shot;
    bool above, large, labels;
    int title_height;
  };
  // The rows build on each other: each triggers one menu item and keeps what the earlier ones
  // chose. The fixture starts right, small and without labels, so the first row changes only the
  // size and the last only the place. Reordering them changes the expected values.
  const Case cases[] = {
      {f.dock->mnuLarge, "toolbar-right-large", false, true, false, 32},
      {f.dock->mnuAbove, "toolbar-above-large", true, true, false, 54},
      {f.dock->mnuSmall, "toolbar-above-small", true, false, false, 46},
      {f.dock->mnuTextAll, "toolbar-above-small-labels", true, false, true, 46},
      {f.dock->mnuRight, "toolbar-right-small-labels", false, false, true, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    c.item->trigger();
    const TToolbarLayout layout = f.dock->CurrentToolbarLayout();
    EXPECT_EQ(layout.above, c.above);
    EXPECT_EQ(layout.large, c.large);
    EXPECT_EQ(layout.labels, c.labels);
    EXPECT_EQ(f.dock->mnuAbove->isChecked(), c.above);
    EXPECT_EQ(f.dock->mnuLarge->isChecked(), c.large);
    EXPECT_EQ(f.dock->mnuTextAll->isChecked(), c.labels);
    EXPECT_EQ(f.dock->pnlTitle->height(), c.title_height);
    EXPECT_EQ(f.dock->tbLocations->toolButtonStyle(),
              c.labels ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    EXPECT_FALSE(view_testing::SaveScreenshot(*f.dock, "main", c.shot).empty());
  }
  // The settings hold what the last row shows: right, small, with labels.
  EXPECT_EQ(f.settings->Toolbar().Location, 0);
  EXPECT_EQ(f.settings->Toolbar().Size, 0);
  EXPECT_EQ(f.settings->Toolbar().Captions, 1);
  // Five items were triggered, yet the owner was asked only once to refresh another dock.
  EXPECT_EQ(f.owner.refreshed, std::vector<std::string>{"Summaries"});
}

// A dock with a task pad, whose popup (and merged menu) follows it.
class TTaskDock final : public TdckTallador {
 public:
  std::string DockName() const override { return "Aliases"; }
  int refreshes = 0;
  void UpdateControls() override {
    ++refreshes;
    TdckTallador::UpdateControls();
  }

 protected:
  // The pad is filled before the base initialises, because the popup test finds the menu already
  // built from it once the dock is created.
  void Initialise() override {
    TQelGroup* tasks = padTasks->Groups().Add();
    tasks->Name = "Alias Tasks";
    for (const char* name : {"New alias", "Delete alias"}) {
      TQelAction* action = tasks->Actions.Add();
      action->Name = name;
      // The name is captured by value, so a click records the original name even after the action
      // is renamed.
      action->OnClick = [this, name](TQelAction*) { clicked.emplace_back(name); };
    }
    // Neither this group, which has no actions, nor the Details group below appears in the popup.
    padTasks->Groups().Add()->Name = "Empty";
    TQelGroup* details = padTasks->Groups().Add();
    details->Name = "Details";
    details->Actions.Add()->Name = "Size";
    TdckTallador::Initialise();
  }

 public:
  std::vector<std::string> clicked;
};

TEST(DockTalladors, ThePopupIsBuiltOnceFromTheTaskPad) {
  auto dock = CreateInitialised<TTaskDock>();
  // Pairs of tag and text: the group's heading carries 0, its actions 1 and 2.
  std::vector<std::pair<int, QString>> items;
  for (QAction* item : dock->pmMenu->actions()) items.emplace_back(item->property("tag").toInt(), item->text());
  EXPECT_EQ(items, (std::vector<std::pair<int, QString>>{{0, QStringLiteral("Alias Tasks")},
                                                         {1, QStringLiteral("New alias")},
                                                         {2, QStringLiteral("Delete alias")}}));
  EXPECT_EQ(dock->pmMenu->menuAction()->property("tag").toInt(), kPopupRootTag);
  // Building again must add nothing, so the count stays at 3.
  dock->BuildPopupMenu();
  EXPECT_EQ(dock->pmMenu->actions().size(), 3);
  // Changes on the pad reach the existing menu items when the menu is about to show. The signal is
  // emitted by hand below, so no popup has to open.
  dock->padTasks->Groups().GetItem(0)->Actions.GetItem(1)->Visible = false;
  dock->padTasks->Groups().GetItem(0)->Actions.GetItem(0)->Name = "New alias...";
  emit dock->pmMenu->aboutToShow();
  EXPECT_FALSE(dock->pmMenu->actions()[2]->isVisible());
  EXPECT_EQ(dock->pmMenu->actions()[1]->text(), QStringLiteral("New alias..."));
  dock->pmMenu->actions()[1]->trigger();
  EXPECT_EQ(dock->clicked, std::vector<std::string>{"New alias"});
  // F5 refreshes the dock.
  dock->show();
  // Compared with the count so far, since creating and showing the dock may already have refreshed
  // it.
  const int before = dock->refreshes;
  QTest::keyClick(dock.get(), Qt::Key_F5);
  EXPECT_EQ(dock->refreshes, before + 1);
}

TEST(DockTalladors, TheDockIsNamedForAssistiveTechnologyAndReachedByTab) {
  DockFixture f;
  // Leaves the guide, so that the placeholder label is on view and can take its place in the tab
  // order.
  f.dock->Navigator().GoToRoot();
  ASSERT_TRUE(f.dock->lblPlaceholder->isVisible());
  ASSERT_EQ(f.dock->lblPlaceholder->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(view_testing::UnnamedControls(*f.dock), std::vector<std::string>{});
  const std::vector<std::string> order = view_testing::TabOrder(*f.dock->padTasks);
  for (const char* reached : {"padTasks", "cboLocations", "btnStop", "btnInformation", "btnUp",
                              "lblPlaceholder"}) {
    if (std::string(reached) == "btnStop") continue;  // disabled while idle
    EXPECT_NE(std::find(order.begin(), order.end(), reached), order.end())
        << reached << " in " << testing::PrintToString(order);
  }
}

TEST(SynopsisDialogs, ListsTheLinesCopiesThemAndClosesFromTheKeyboard) {
  TRef<TSynopsis> synopsis(new TSynopsis());
  auto dialog = CreateInitialised<TdlgSynopsis>();
  // The lines are added only after this call, so the dialog has to take them from the synopsis
  // when it is executed.
  dialog->SetSynopsis(synopsis.get());
  EXPECT_FALSE(dialog->Execute());  // nothing to show: no window
  synopsis->AddLine("Imported <b>2</b> logs.", 1);
  // The child line counts neither among the three rows nor in the copied text.
  synopsis->AddNode("Storage <b>Web</b>", 7)->AddLine("a child line", 1);
  // AddText escapes its markup, so <not> is copied as &lt;not&gt;, while the tags given to AddLine
  // and AddNode stay as they are.
  synopsis->AddText("Failed: <not> a log", 17);
  // The same dialog is executed twice, which also shows that closing it leaves it fit for another
  // use.
  for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    bool shot = false;
    PushModalScript([&](QDialog& shown) {
      EXPECT_EQ(shown.windowTitle(), QStringLiteral("Synopsis"));
      EXPECT_EQ(dialog->fmeSynopsis->vewSynopsis->ItemCount(), 3);
      shown.activateWindow();
      QApplication::setActiveWindow(&shown);
      // The list takes the focus before Ctrl+C is sent to it; the clipboard is compared after the
      // dialog has closed.
      dialog->fmeSynopsis->vewSynopsis->setFocus();
      QTest::keyClick(dialog->fmeSynopsis->vewSynopsis, Qt::Key_C, Qt::ControlModifier);
      EXPECT_EQ(view_testing::ListFaults(*dialog->fmeSynopsis->vewSynopsis), "");
      // No taller than its lines need, also when shown a second time.
      EXPECT_LE(dialog->fmeSynopsis->vewSynopsis->height(),
                3 * dialog->fmeSynopsis->vewSynopsis->Layout().LeastRowHeight() + 8);
      shot = !view_testing::SaveScreenshot(shown, "main", "synopsis", QSize()).empty();
      QTest::keyClick(dialog->btnClose, static_cast<Qt::Key>(key));
    });
    EXPECT_FALSE(dialog->Execute());  // Close answers Cancel
    EXPECT_TRUE(shot);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Imported <b>2</b> logs.\r\nStorage <b>Web</b>\r\n"
                             "Failed: &lt;not&gt; a log\r\n"));
  }
  const struct {
    // Three rows need 3 * 50 + 30 = 180 and fit. Forty would need 2030, more than the desktop's
    // 768, so the height stops at 736, which is 32 below it.
    int entries, row, chrome, desktop, height;
  } heights[] = {{3, 50, 30, 768, 3 * 50 + 30}, {40, 50, 30, 768, 736}};
  for (const auto& h : heights) {
    EXPECT_EQ(TdlgSynopsis::ClientHeightFor(h.entries, h.row, h.chrome, h.desktop), h.height);
  }
}

}  // namespace
