// The docks' Qt-free state: registry, saved places, navigation, busy lock,
// popup plan, tool-bar layout, progress estimate and the texts around them.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/objects/AsciiCase.h"
#include "model/summaries/Locations.h"
#include "reports/tasks/ToolbarSettings.h"
#include "views/docks/BusyStates.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/DockRegistries.h"
#include "views/docks/DockTexts.h"
#include "views/docks/PopupPlans.h"
#include "views/docks/ProgressEstimates.h"
#include "views/docks/ToolbarLayouts.h"

namespace {

// Puts the docks' state and sums through their public calls, with fakes standing in for the main
// window and the clock. Navigators reach each other through a host that switches the active dock,
// and they share one history, so a move made in one dock can be undone from another. Several tests
// step one object through a table in which a row starts from what the row before left, so those
// rows must keep their order. This helper registers the offered names first and the guide's image
// last, which fixes the numbers the tables expect.
TDockRegistry OfferedDocks() {
  TDockRegistry registry;
  for (std::string_view name : kOfferedDockNames) registry.AddDock(name);
  registry.AddImageName(kGuideImageName);
  return registry;
}

TEST(DockRegistries, EightDocksAreRegisteredAndTestingHasOnlyAnImage) {
  TDockRegistry registry = OfferedDocks();
  EXPECT_EQ(registry.DockCount(), 8);
  // Docks and images are numbered apart. "Testing" is offered but gets no dock, so it has image 8
  // and index -1, and the guide's image follows as 9. Names are found in any letter case, and an
  // unknown one gives -1 for both.
  const struct {
    const char* name;
    int32_t index;
    int32_t image;
  } cases[] = {{"Home", 0, 0},  {"storages", 1, 1}, {"Reports", 3, 3},     {"Templates", 4, 4},
               {"TASKS", 7, 7}, {"Testing", -1, 8}, {"Guide", -1, 9},      {"Nothing", -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(registry.IndexOfDockName(c.name), c.index);
    EXPECT_EQ(registry.ImageOfName(c.name), c.image);
    // ImageOf takes a dock index, so names without a dock are left out.
    if (c.index >= 0) {
      EXPECT_EQ(registry.ImageOf(c.index), c.image);
    }
  }
  // Eight docks have the indexes 0 to 7, so 8 is the first one outside; asking for its name gives
  // an empty text and does not fail.
  EXPECT_FALSE(registry.IsDockIndex(8));
  EXPECT_TRUE(registry.IsDockIndex(0));
  EXPECT_FALSE(registry.IsDockIndex(-1));
  EXPECT_EQ(registry.DockName(8), "");
}

TEST(DockRegistries, AnEnabledNameRegisteredTwiceIsFoundAtItsLastEntry) {
  TDockRegistry registry;
  EXPECT_EQ(registry.AddDock("Home"), 0);
  // A refused name uses up no index, so the second "Home" gets 1 and not 2.
  EXPECT_EQ(registry.AddDock("Testing"), -1);
  EXPECT_EQ(registry.AddDock("Home"), 1);
  EXPECT_EQ(registry.IndexOfDockName("home"), 1);
}

TEST(DockRegistries, CreatingAHigherDockFirstPadsTheCreatedList) {
  TCreatedDocks<int> created;
  int five = 5;
  // Putting a dock at 5 makes the list six long, with null at 0 to 4. The list points to a local
  // variable here, so it must not own what it is given.
  created.Put(5, &five);
  EXPECT_EQ(created.Count(), 6);
  EXPECT_EQ(created.Get(2), nullptr);
  EXPECT_EQ(created.Get(5), &five);
  // Outside the list the answer is null, the same as for a dock not yet created, so a caller needs
  // one check for both.
  EXPECT_EQ(created.Get(9), nullptr);
  EXPECT_EQ(created.Get(-1), nullptr);
}

TEST(DockRegistries, TheStartOpensTheSavedDockOrElseStorages) {
  const TDockRegistry registry = OfferedDocks();
  const struct {
    const char* active;
    int32_t index;
  } cases[] = {{"Tasks", 7}, {"aliases", 5}, {"Testing", 1}, {"Gone", 1}, {"", 1}};
  // "Testing" has an image but no dock, so it falls back to Storages at index 1 just as an unknown
  // or empty name does.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.active);
    EXPECT_EQ(StartDockIndex(registry, c.active), c.index);
  }
}

// The caller owns the returned location. Where a list is to keep it, release() hands that
// ownership over.
TRef<TLocation> LocationFromText(const std::string& text) {
  TRef<TLocation> location(new TLocation());
  location->SetText(text);
  return location;
}

std::vector<std::string> LocationTextsOf(const TLocations& locations) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < locations.Count(); ++i) texts.push_back(locations.GetLocation(i)->GetText());
  return texts;
}

// "Storages" is saved twice, at 0 and 2, to tell the newest from the first.
TEST(DockRegistries, ASavedPlaceOverwritesTheNewestOfItsDockElseIsAppended) {
  TRef<TLocations> saved(new TLocations());
  for (const char* text : {"Storages | A", "Tasks | Old", "storages | B"}) {
    saved->Add(LocationFromText(text).release());
  }
  EXPECT_EQ(IndexOfSavedLocation(*saved, "STORAGES"), 2);
  EXPECT_EQ(IndexOfSavedLocation(*saved, "Home"), -1);
  // Replaces entry 2 and leaves the older "Storages | A" alone. "Home" has no entry yet, so the
  // next call adds one at the end.
  RememberLocation(*saved, *LocationFromText("Storages | C"));
  RememberLocation(*saved, *LocationFromText("Home"));
  EXPECT_EQ(LocationTextsOf(*saved), (std::vector<std::string>{"Storages | A", "Tasks | Old",
                                                        "Storages | C", "Home"}));
}

// The main window as the navigation sees it: named docks, one active.
class FakeNavigationHost final : public TDockNavigationHost {
 public:
  // Each navigator gets this host and the same history, which the test must keep alive. The
  // callbacks hold the address of the host, so it must stay where it was made.
  explicit FakeNavigationHost(THistory* history) {
    for (const char* name : {"Home", "Storages", "Tasks"}) {
      auto dock = std::make_unique<TDockNavigator>(name);
      dock->SetHost(this);
      dock->SetHistory(history);
      // Taken before the navigator moves into the map. Only the ownership moves, not the object,
      // so the callback's pointer stays good.
      TDockNavigator* raw = dock.get();
      dock->OnUpdate = [this, raw] { updates.push_back(raw->DockName()); };
      docks_[name] = std::move(dock);
    }
  }
  TDockNavigator& Dock(const std::string& name) { return *docks_.at(name); }
  TDockNavigator* ActiveNavigator() override { return active; }
  // Compares without case, and an unknown name leaves the active dock as it is. That is why a path
  // to "Nowhere" ends up in the dock where it was entered.
  TDockNavigator* SwitchToDockName(std::string_view name) override {
    for (auto& [key, dock] : docks_) {
      if (AsciiEqualsIgnoreCase(key, name)) active = dock.get();
    }
    return active;
  }
  void SelectDockInHome(std::string_view name) override { selected_in_home.emplace_back(name); }

  // Null until a test sets it, which it must do before the first move.
  TDockNavigator* active = nullptr;
  std::vector<std::string> updates;
  std::vector<std::string> selected_in_home;

 private:
  std::map<std::string, std::unique_ptr<TDockNavigator>> docks_;
};

TEST(DockNavigators, ADockStartsOnItsGuideAndTheGuideButtonToggles) {
  // This navigator has neither host nor history, which is enough as long as the paths stay within
  // its own dock.
  TDockNavigator dock("Storages");
  EXPECT_EQ(dock.Location().GetText(), "Storages | Guide");
  EXPECT_TRUE(dock.IsGuideLocation());
  dock.ToggleGuide();
  EXPECT_EQ(dock.Location().GetText(), "Storages");
  EXPECT_FALSE(dock.IsGuideLocation());
  dock.ToggleGuide();
  EXPECT_TRUE(dock.IsGuideLocation());
  dock.GoToPath("storages | guide");
  EXPECT_TRUE(dock.IsGuideLocation());
  // A third part makes it an ordinary path: the guide is the dock's name and "Guide" with nothing
  // after it.
  dock.GoToPath("Storages | Guide | More");
  EXPECT_FALSE(dock.IsGuideLocation());
}

TEST(DockNavigators, MovesReachTheDockNamedByTheFirstPart) {
  TRef<THistory> history(new THistory());
  FakeNavigationHost host(history.get());
  host.active = &host.Dock("Storages");
  struct Case {
    const char* what;
    std::function<void(TDockNavigator&)> move;
    const char* active;
    const char* location;
    const char* selected_in_home;  // "" for none
  };
  // The rows build on each other: "up from two parts" starts at the "Storages | Logs" the first
  // row reached, and the next row starts at the "Storages" that leaves. Going up from there opens
  // Home and has it select the dock just left. "Nowhere | X" is kept as the location although the
  // dock does not change.
  const Case cases[] = {
      {"path in the same dock", [](TDockNavigator& d) { d.GoToPath("Storages | Logs"); },
       "Storages", "Storages | Logs", ""},
      {"up from two parts", [](TDockNavigator& d) { d.GoUp(); }, "Storages", "Storages", ""},
      {"up from one part goes home", [](TDockNavigator& d) { d.GoUp(); }, "Home", "Home",
       "Storages"},
      {"a path of another dock switches", [](TDockNavigator& d) { d.GoToPath("Tasks | Daily"); },
       "Tasks", "Tasks | Daily", ""},
      {"a name not registered stays", [](TDockNavigator& d) { d.GoToPath("Nowhere | X"); },
       "Tasks", "Nowhere | X", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The selections are cleared so that a row sees its own; the updates pile up, so just the last
    // one is compared.
    host.selected_in_home.clear();
    c.move(*host.active);
    ASSERT_NE(host.active, nullptr);
    EXPECT_EQ(host.active->DockName(), c.active);
    EXPECT_EQ(host.active->Location().GetText(), c.location);
    EXPECT_EQ(host.updates.back(), c.active);
    const std::vector<std::string> selected =
        *c.selected_in_home ? std::vector<std::string>{c.selected_in_home}
                            : std::vector<std::string>{};
    EXPECT_EQ(host.selected_in_home, selected);
  }
  // Each of the five moves added one entry, the moves up and the unknown dock included.
  EXPECT_EQ(LocationTextsOf(*history), (std::vector<std::string>{"Storages | Logs", "Storages", "Home",
                                                          "Tasks | Daily", "Nowhere | X"}));
}

TEST(DockNavigators, BackAndForwardWalkTheSharedHistoryWithoutAddingToIt) {
  TRef<THistory> history(new THistory());
  FakeNavigationHost host(history.get());
  host.active = &host.Dock("Storages");
  host.active->GoToPath("Storages | A");
  host.active->GoToPath("Tasks | B");
  host.active->GoToPath("Tasks | C");
  // The history holds A, B and C and stands at C. Two steps back reach A at index 0, which also
  // changes the active dock from Tasks to Storages.
  host.active->GoBack();
  host.active->GoBack();
  EXPECT_EQ(host.active->DockName(), "Storages");
  EXPECT_EQ(host.active->Location().GetText(), "Storages | A");
  host.active->GoBack();  // at the start: nothing
  EXPECT_EQ(history->Index(), 0);
  host.active->GoForward();
  EXPECT_EQ(host.active->Location().GetText(), "Tasks | B");
  // Walking back and forward has moved the index alone; the three entries are still there.
  EXPECT_EQ(history->Count(), 3);
  // A new move drops the entries after the current one.
  host.active->GoToPath("Tasks | D");
  // The move was made at B, index 1, so C is dropped and D takes its place.
  EXPECT_EQ(LocationTextsOf(*history),
            (std::vector<std::string>{"Storages | A", "Tasks | B", "Tasks | D"}));
  // Returning to the root (the dock selected again) adds nothing.
  host.active->ReturnToRoot();
  EXPECT_EQ(host.active->Location().GetText(), "Tasks");
  EXPECT_EQ(history->Count(), 3);
  // A null location is ignored: the dock stays where it was.
  host.active->GoTo(nullptr, true);
  EXPECT_EQ(host.active->Location().GetText(), "Tasks");
}

TEST(BusyStates, NestedStepsKeepTheLockAndTheFirstSavedStatesReturn) {
  TBusyState busy;
  using S = TBusyState::TStep;
  // The first and last rows leave without having entered: the count stays at 0 and does not go
  // negative, so a later entry still locks. Between them, the second "busy" and the first release
  // are merely nested steps.
  const struct {
    bool flag;
    S step;
    int32_t count;
  } steps[] = {{false, S::Left, 0}, {true, S::Entered, 1}, {true, S::Nested, 2},
               {false, S::Nested, 1}, {false, S::Left, 0}, {false, S::Left, 0}};
  std::vector<std::vector<bool>> restored;
  int n = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(n++);
    const S step = busy.SetBusy(s.flag);
    EXPECT_EQ(step, s.step);
    EXPECT_EQ(busy.Count(), s.count);
    EXPECT_EQ(busy.IsBusy(), s.count > 0);
    // States are saved on the outermost entry alone. Saved again at a nested step, they would
    // record controls already locked, and the first states would be lost.
    if (step == S::Entered) busy.SaveStates({true, false, true});
    if (step == S::Left) restored.push_back(busy.TakeSavedStates());
  }
  // Three steps ended in Left: before any entry, after the lock, and once too often. Only the
  // middle one has states to give, as taking them empties the store.
  EXPECT_EQ(restored, (std::vector<std::vector<bool>>{{}, {true, false, true}, {}}));
}

TEST(PopupPlans, TagsFollowTheGroupsAndDetailsAndEmptyGroupsAddNothing) {
  // A group's tag is its place times 128 and its actions count on from there, so "Other Places" in
  // place 3 gets 384 and "Home" 385. The empty group and "Details" produce no entries but still
  // use up their places.
  const std::vector<TPopupGroup> groups = {
      {"Storage Tasks", true, {{"Open", true}, {"Close", false}}},
      {"Empty", true, {}},
      {"Details", true, {{"Size", true}}},
      {"Other Places", false, {{"Home", true}}},
  };
  const std::vector<TPopupEntry> entries = BuildPopupEntries(groups);
  const struct {
    int32_t tag;
    const char* caption;
    // "Home" is visible by itself but hidden by its group, while "Close" is hidden by its own
    // flag: an action needs both.
    bool visible;
  } expected[] = {{0, "Storage Tasks", true}, {1, "Open", true}, {2, "Close", false},
                  {384, "Other Places", false}, {385, "Home", false}};
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].tag, expected[i].tag);
    EXPECT_EQ(entries[i].caption, expected[i].caption);
    std::string caption;
    EXPECT_EQ(UpdatePopupEntry(entries[i], groups, caption), expected[i].visible);
  }
  // The caption follows the action's current name.
  std::vector<TPopupGroup> renamed = groups;
  renamed[0].actions[0].name = "Open again";
  std::string caption;
  EXPECT_TRUE(UpdatePopupEntry(entries[1], renamed, caption));
  EXPECT_EQ(caption, "Open again");
  // The group of "Home" no longer exists. The entry is then hidden, and its tag is not used to
  // read past the end of the groups.
  renamed.resize(1);
  EXPECT_FALSE(UpdatePopupEntry(entries[4], renamed, caption));
}

TEST(ToolbarLayouts, TheTitleHeightFollowsPlaceAndSize) {
  // Beside the title the height is the button plus 2, as in 22 + 2 = 24. With the bar above it is
  // the button plus 24, as in 30 + 24 = 54. Buttons are one wider than high.
  const struct {
    uint8_t location, size, captions;
    bool above, large, labels;
    int32_t title, width, height;
  } cases[] = {{0, 0, 0, false, false, false, 24, 23, 22},
               {0, 1, 1, false, true, true, 32, 31, 30},
               {1, 0, 0, true, false, false, 46, 23, 22},
               {1, 1, 1, true, true, true, 54, 31, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TRef<TToolbarSettings> settings(new TToolbarSettings());
    settings->Location = c.location;
    settings->Size = c.size;
    settings->Captions = c.captions;
    const TToolbarLayout layout = ToolbarLayoutOf(*settings);
    EXPECT_EQ(layout.above, c.above);
    EXPECT_EQ(layout.large, c.large);
    EXPECT_EQ(layout.labels, c.labels);
    EXPECT_EQ(layout.title_height, c.title);
    EXPECT_EQ(layout.button_width, c.width);
    EXPECT_EQ(layout.button_height, c.height);
  }
}

// A clock and a tick count the test moves by hand.
struct FakeProgressClock {
  TDateTime now = 46000.5;
  uint64_t ticks = 5000;
  // Both functions read this object's fields on each call, so the clock must outlive the estimate
  // and stay in place.
  TProgressEstimate Estimate() {
    return TProgressEstimate([this] { return now; }, [this] { return ticks; });
  }
  // Moves both sources together: the date counts in days, hence the 86400, and the ticks in
  // milliseconds.
  void Advance(double seconds) {
    now += seconds / 86400.0;
    ticks += static_cast<uint64_t>(seconds * 1000);
  }
};

TEST(ProgressEstimates, RefreshesOnceASecondWithTheRemainingTime) {
  FakeProgressClock clock;
  TProgressEstimate estimate = clock.Estimate();
  estimate.Start();
  int asked = 0;
  double fraction = 0;
  // Counts its calls, so the test can see that the work's progress is not even asked for when no
  // refresh is due.
  auto question = [&] {
    ++asked;
    return fraction;
  };
  auto first = estimate.Update(question);  // always at once after Start
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->position, 0);
  EXPECT_EQ(first->remaining, "00:00:00");
  // 999 ms is one short of the second.
  clock.Advance(0.999);
  EXPECT_FALSE(estimate.Update(question).has_value());
  EXPECT_EQ(asked, 1);
  // The first row comes 30 s after the start. A quarter done in 30 s means 120 s in all, so 90 s
  // remain: "00:01:30". A fraction of zero or less gives position 0 and no remaining time, so
  // there is no division by zero. The times add up from row to row.
  const struct {
    double seconds_later;
    double fraction;
    int32_t position;
    const char* remaining;
  } cases[] = {{29.001, 0.25, 25, "00:01:30"},
               {1, -0.5, 0, "00:00:00"},
               {1, 0, 0, "00:00:00"},
               {1, 1.0, 100, "00:00:00"},
               {0, 0.001, 0, ""},  // within the second: not asked
               // 34 s for one thousandth: 33,966 s to go.
               {1, 0.001, 0, "09:26:06"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fraction);
    clock.Advance(c.seconds_later);
    fraction = c.fraction;
    auto reading = estimate.Update(question);
    // An empty text marks the row for which no reading is expected.
    if (!*c.remaining) {
      EXPECT_FALSE(reading.has_value());
      continue;
    }
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->position, c.position);
    EXPECT_EQ(reading->remaining, c.remaining);
  }
  // Brings the total to 172,834 s. At one hundredth that means 17,283,400 s in all and 17,110,566
  // s to go: 4752 hours, 56 minutes and 6 seconds.
  clock.Advance(86400.0 * 2);
  fraction = 0.01;
  // Hours do not wrap at 24: 172,834 s for one hundredth.
  EXPECT_EQ(estimate.Update(question)->remaining, "4752:56:06");
  estimate.Stop();
  // Compared with a margin, because the times are day numbers near 46000 held as doubles, and
  // their difference carries a small rounding error.
  EXPECT_NEAR(estimate.GetElapsed() * 86400.0, 172834.0, 1e-3);
  // A wrapped tick count refreshes at once.
  clock.ticks = 0;
  // The count is now far below that of the last refresh. Waiting for it to catch up would freeze
  // the display for days.
  EXPECT_TRUE(estimate.Update(question).has_value());
}

TEST(DockTexts, EndOfActionAndDocumentFilter) {
  // A day and a half becomes 1 day and 12 hours. The zero minutes are left out, but the seconds
  // are shown even at zero.
  EXPECT_EQ(EndActionText(false, 1.5), "Completed after <b>1 day, 12 hours, 0.00 seconds.</b>");
  EXPECT_EQ(EndActionText(true, 1.5), "Interrupted after <b>1 day, 12 hours, 0.00 seconds.</b>");
  // The pattern uses the first three letters of the name, "Tem" from "Templates"; a shorter name
  // such as "Ab" is used whole.
  EXPECT_EQ(DocumentFilter("Templates"), "Templates (*.Templates)|*.Tem*");
  EXPECT_EQ(DocumentFilter("Ab"), "Ab (*.Ab)|*.Ab*");
}

}  // namespace
