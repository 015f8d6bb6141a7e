/*
 * Drives a real Profiles dock through its list, task pad, dialogs, file drops and guide links,
 * with the services around it replaced by recorders. Message boxes are answered from preset values
 * and kept for checking, while scripts pushed beforehand act as the user in modal dialogs. A test
 * therefore sets its answers and scripts first, then calls the dock, then looks at the profiles,
 * the boxes and the updating guard. The fixture supplies three profiles, News, Gambling and
 * Webmail, and an analysis no older than they are.
 */
#include "views/profiles/ProfilesDocks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "app/Guides.h"
#include "app/Settings.h"
#include "app/modules/ProfilesModules.h"
#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Profiles.h"
#include "model/summaries/Categories.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Locations.h"
#include "reports/tasks/ReportModules.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/profiles/ProfileTesting.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/ProblemDialogs.h"
#include "views/filters/NameDialogs.h"
#include "views/profiles/ProfileDialogs.h"
#include "views/profiles/ProfilesDockRules.h"
#include "views/profiles/ValidateProfilesDialogs.h"

namespace {

namespace fs = std::filesystem;
using profile_testing::PlannedProfiles;
using profile_testing::ProfileLines;

// Takes the main window's place for the dock: it notes the docks asked for by name and hands back
// the one navigator it was given, whatever the name, so no real switch takes place.
class TProfilesDockOwner final : public TDockOwner {
 public:
  TDockNavigator* ActiveNavigator() override { return active; }
  TDockNavigator* SwitchToDockName(std::string_view name) override {
    switched.emplace_back(name);
    return active;
  }
  void SelectDockInHome(std::string_view) override {}
  void SetChromeEnabled(bool) override {}
  void RefreshDockNamed(std::string_view name) override { refreshed.emplace_back(name); }

  TDockNavigator* active = nullptr;
  std::vector<std::string> switched;
  std::vector<std::string> refreshed;
};

// Places of the groups in the task pad, used as indexes by Task and RerunGroupShown, so they must
// follow the order in which the dock holds its groups.
enum : int32_t { kProfilesPadManagement, kProfilesPadProfiles, kProfilesPadAdvanced, kProfilesPadRerun };

// Builds a dock that is shown, active and at its list before each test, with modules, settings and
// guides of its own, so that no test sees another's changes.
class ProfilesDockTest : public ::testing::Test {
 protected:
  ProfilesDockTest() {
    RegisterAllClasses();
    view_testing::UseScreenshotFont();
    TRef<TProfiles> planned = PlannedProfiles(
        {{"News", {"news", "newsroom"}, {"newsletter"}, true, "Newspapers and\r\nagencies"},
         {"Gambling", {"casino", "poker"}, {"pokemon"}, false, "Betting <and> games"},
         {"Webmail", {"webmail"}, {}, true, "Mail read in a browser"}});
    profiles().Assign(planned.get());
    profiles().SetModified(0);  // as old as the analysis: nothing to apply
    // Notes each raising and lowering of the updating guard as true or false; ExpectGuardBalanced
    // reads this record at the end of a test.
    module_->SetOnUpdating([this](bool updating) { guard_.push_back(updating); });
    dock_->SetProfilesModule(module_.get());
    dock_->SetReportModule(report_.get());
    TDockContext context;
    context.settings = settings_.get();
    context.history = history_.get();
    context.guides = guides_.get();
    context.owner = &owner_;
    context.colour_pale = 0xF5F3F3;
    context.colour_taskpad_back = 0xC56A31;
    context.colour_taskpad_header = 0x7F3F00;
    dock_->SetContext(context);
    owner_.active = &dock_->Navigator();
    dock_->LoadControls();
    dock_->resize(1024, 700);
    dock_->show();
    dock_->Activate();
    // The dock may come up at its guide, and the tests work with rows of the list, so it is moved
    // there first.
    if (dock_->Navigator().IsGuideLocation()) dock_->btnInformationClick();
    dock_->Navigator().GoToRoot();
    dock_->UpdateControls();
  }
  ~ProfilesDockTest() override {
    // Scripts left over from a failed test would otherwise answer the dialogs of the next one.
    ClearModalScripts();
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  TProfiles& profiles() { return module_->Profiles(); }
  // An analysis whose first level holds the Profiles summary.
  void OpenAnalysis() {
    TRef<TLevel> level = MakeRef<TLevel>();
    level->AddSummaries(*MakeRef<TCategories>());
    report_->Levels().AddLevel(*level);
  }
  // Finds a task by its place in the pad, so a test can read whether it is shown and what it is
  // called.
  const TQelAction& Task(int32_t group, int32_t action) {
    return *dock_->padTasks->Groups().GetItem(group)->Actions.GetItem(action);
  }
  bool RerunGroupShown() { return dock_->padTasks->Groups().GetItem(kProfilesPadRerun)->Visible; }
  int32_t Row(const char* name) { return profiles().IndexByName(name); }
  // Even places must hold true and odd ones false, as in true, false, true, false. Raising twice
  // in a row or lowering twice fails at that place, and an empty record fails at once, since the
  // work under test must have used the guard.
  void ExpectGuardBalanced() {
    ASSERT_FALSE(guard_.empty());
    for (std::size_t i = 0; i < guard_.size(); ++i) EXPECT_EQ(guard_[i], i % 2 == 0) << i;
  }
  std::string Path(const char* name) {
    if (folder_.empty()) {
      // The folder is made on first use only, and the process number in its name keeps test
      // programs running side by side out of each other's files.
      folder_ = fs::temp_directory_path() / ("profiles-dock-" + std::to_string(::getpid()));
      fs::create_directories(folder_);
    }
    return (folder_ / name).string();
  }

  // Declared first, so the recorder is in place before the modules and the dock are made, and is
  // still there while they are destroyed.
  support_testing::TRecordingUiServices ui_;
  TRef<TProfilesModule> module_ = MakeRef<TProfilesModule>();
  TRef<TReportModule> report_ = MakeRef<TReportModule>();
  TRef<TSettings> settings_{new TSettings()};
  TRef<THistory> history_{new THistory()};
  TRef<TGuides> guides_{new TGuides()};
  TProfilesDockOwner owner_;
  std::vector<bool> guard_;
  fs::path folder_;
  // Declared last, so the dock is destroyed first, while the modules, the owner and the context
  // objects it points to still exist.
  TLifePtr<TdckProfiles> dock_ = CreateInitialised<TdckProfiles>();
};

TEST_F(ProfilesDockTest, ListShowsProfilesAndOffersToReapplyAChange) {
  EXPECT_TRUE(dock_->vewProfiles->isVisible());
  EXPECT_EQ(dock_->vewProfiles->ItemCount(), 3);
  EXPECT_EQ(dock_->vewProfiles->Columns()->GetColumn(0)->Footer, "Total: 3");
  // Includes and excludes together: 3 in News, 3 in Gambling and 1 in Webmail.
  EXPECT_EQ(dock_->vewProfiles->Columns()->GetColumn(2)->Footer, "7");
  EXPECT_EQ(dock_->GetLocationText(), "Profiles");
  EXPECT_EQ(dock_->property("helpContext").toInt(), 7);
  EXPECT_FALSE(RerunGroupShown()) << "no analysis open";
  OpenAnalysis();
  dock_->RefreshTaskpad();
  EXPECT_FALSE(RerunGroupShown()) << "the analysis is as new as the profiles";
  // One step later than the analysis is enough to make it out of date; the offer appears once the
  // controls are brought up to date.
  profiles().SetModified(report_->AnalysedAt() + 1);
  dock_->vewProfiles->SetItemIndex(Row("News"));  // Gambling, disabled, shows greyed
  dock_->UpdateControls();
  EXPECT_TRUE(RerunGroupShown());
  EXPECT_EQ(Task(kProfilesPadRerun, 0).Name, "Apply profiles");

  EXPECT_EQ(view_testing::UnnamedControls(*dock_), std::vector<std::string>{});
  const std::vector<std::string> order = view_testing::TabOrder(*dock_->vewProfiles);
  EXPECT_NE(std::find(order.begin(), order.end(), "vewProfiles"), order.end());
  view_testing::SaveScreenshot(*dock_, "profiles", "profile-list");

  // The popup's keys in the list: F2 edits the focused profile, Insert adds.
  dock_->activateWindow();
  // A widget receives the keyboard focus only in the active window, and the keys below are meant
  // for the list.
  QApplication::setActiveWindow(dock_.get());
  dock_->vewProfiles->setFocus();
  for (const auto& [key, caption] :
       {std::pair{Qt::Key_F2, "Edit Profile - News"}, {Qt::Key_Insert, "New Profile"}}) {
    // The script closes the dialog again without saving. That none is pending afterwards proves
    // the key opened a dialog.
    PushModalScript([caption](QDialog& shown) {
      EXPECT_EQ(ToStdString(shown.windowTitle()), caption);
      shown.reject();
    });
    QTest::keyClick(dock_->vewProfiles, key);
    EXPECT_EQ(PendingModalScripts(), 0) << caption;
  }
  // With No as the answer the key only has to ask; News stays for the steps that follow.
  ui_.answer = TModalResult::No;
  QTest::keyClick(dock_->vewProfiles, Qt::Key_Delete);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, DeleteProfileQuestion("News"));

  // Header click: by number of keywords, ties by name.
  dock_->vewProfiles->OnColumnClick(dock_->vewProfiles, dock_->vewProfiles->Columns()->GetColumn(2));
  // Webmail has one keyword and the others three each, so it moves to the top.
  EXPECT_EQ(profiles().GetProfile(0)->Name(), "Webmail");
  // Type-to-find from the focused row, cyclically, case ignored.
  int32_t row = 2;
  ASSERT_TRUE(dock_->vewProfiles->OnFind(dock_->vewProfiles, "ne", row));
  EXPECT_EQ(profiles().GetProfile(row)->Name(), "News");
}

TEST_F(ProfilesDockTest, ApplyProfilesRunsInSummariesWithTheOfferHidden) {
  OpenAnalysis();
  profiles().SetModified(report_->AnalysedAt() + 1);
  // Both start with the value the test does not want, so the checks also fail if the source below
  // is never called.
  bool applying = false;
  bool offered = true;
  // Called in the middle of the run, which is the only moment to see that the dock is applying and
  // has withdrawn its offer. Returning null ends the run without a Summaries dock.
  dock_->SummariesDockSource = [&]() -> TdckSummaries* {
    applying = dock_->ApplyingProfiles();
    offered = dock_->RerunShown();
    return nullptr;
  };
  dock_->mnuRunAnalysis();
  EXPECT_EQ(owner_.switched, std::vector<std::string>{"Summaries"});
  EXPECT_TRUE(applying);
  EXPECT_FALSE(offered);
  // The state has to be cleared again even though no Summaries dock was found.
  EXPECT_FALSE(dock_->ApplyingProfiles());
}

TEST_F(ProfilesDockTest, CancelledEditKeepsTheTimeAndSavedEditEnables) {
  OpenAnalysis();
  const int32_t gambling = Row("Gambling");
  PushModalScript([](QDialog& shown) {
    auto& dialog = static_cast<TdlgProfile&>(shown);
    EXPECT_EQ(ToStdString(shown.windowTitle()), "Edit Profile - Gambling");
    dialog.edtName->setText(QStringLiteral("Games"));
    dialog.btnCancel->click();
  });
  EXPECT_FALSE(dock_->EditProfile(gambling, -1, -1));
  // The fixture set the time to 0 and a cancelled edit must not touch it, or the dock would offer
  // to apply a change that never happened.
  EXPECT_EQ(profiles().Modified(), 0.0);
  EXPECT_EQ(profiles().GetProfile(gambling)->Name(), "Gambling");
  dock_->RefreshTaskpad();
  EXPECT_FALSE(RerunGroupShown());

  // The second edit goes to the same row, which is still Gambling because the name typed before
  // was discarded.
  PushModalScript([](QDialog& shown) {
    auto& dialog = static_cast<TdlgProfile&>(shown);
    EXPECT_FALSE(dialog.chkExcludePages->isChecked());
    dialog.fmeIncludes->Values().Add("Dice");
    dialog.chkExcludePages->setChecked(true);
    dialog.btnOk->click();
  });
  EXPECT_TRUE(dock_->EditProfile(gambling, -1, -1));
  const TProfile& edited = *profiles().GetProfile(gambling);
  EXPECT_TRUE(edited.Enabled()) << "saving enables a disabled profile";
  EXPECT_TRUE(edited.ExcludePages());
  // The keyword was typed as Dice; saving lowers it and puts it in its place between the other
  // two.
  EXPECT_EQ(edited.Includes().GetAsText(), "casino, dice, poker") << "stored lower case";
  EXPECT_EQ(edited.Details(), "Betting <and> games");
  EXPECT_GT(profiles().Modified(), report_->AnalysedAt());
  dock_->RefreshTaskpad();
  EXPECT_TRUE(RerunGroupShown());
  ExpectGuardBalanced();
}

TEST_F(ProfilesDockTest, ProfileDialogPagesAndNameCheck) {
  // The dialog works on a copy here, so the dock's own profiles stay as planned whatever the
  // script does.
  TRef<TProfiles> copy(AdvClone(&profiles()));
  copy->BeginUpdate();
  // Points into the copy, which must outlive it: the checks after Execute read the saved values
  // through this pointer.
  TProfile* news = copy->FindProfile("News");
  TLifePtr<TdlgProfile> dialog = CreateInitialised<TdlgProfile>();
  dialog->setWindowTitle(QStringLiteral("Edit Profile - News"));
  dialog->SetProfiles(copy.get());
  dialog->SetProfile(news);
  // Runs inside Execute below. A refused OK leaves the dialog open, so this one script can try a
  // taken name, an empty one and finally a good one.
  PushModalScript([&](QDialog& shown) {
    auto& profile = static_cast<TdlgProfile&>(shown);
    EXPECT_EQ(profile.pcProfile->currentIndex(), 0) << "Includes first";
    // The profile holds its line break as CR LF, while Qt's text box gives it as LF alone. Saving
    // has to turn it back, which the check of Details after Execute covers.
    EXPECT_EQ(ToStdString(profile.memDescription->toPlainText()), "Newspapers and\nagencies");
    EXPECT_EQ(view_testing::UnnamedControls(profile), std::vector<std::string>{});
    const std::vector<std::string> order = view_testing::TabOrder(*profile.edtName);
    for (const char* name : {"memDescription", "qt_tabwidget_tabbar", "btnOk", "btnCancel"}) {
      EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
    }
    for (const auto& [page, picture] : {std::pair{0, "profile-includes"},
                                        {1, "profile-excludes"}, {2, "profile-advanced"}}) {
      profile.pcProfile->setCurrentIndex(page);
      view_testing::SaveScreenshot(profile, "profiles", picture, QSize());
    }
    // Pasted keywords the classification cannot hold are refused and named.
    QApplication::clipboard()->setText(QStringLiteral("sport\ntab\there\nNewsWire\n"));
    profile.fmeIncludes->PasteValues();
    // The line with the tab is refused while the rest of the paste goes in. NewsWire keeps its
    // capitals in the dialog and is lowered only when the profile is saved.
    EXPECT_EQ(profile.fmeIncludes->Values().Count(), 4);  // news, newsroom, sport, NewsWire
    EXPECT_EQ(profile.fmeIncludes->Values().IndexOf("tab\there"), -1);
    // Another profile's name, in other case, is refused on the Includes page.
    profile.edtName->setText(QStringLiteral("WEBMAIL"));
    profile.btnOk->click();
    EXPECT_TRUE(profile.isVisible());
    EXPECT_EQ(profile.pcProfile->currentIndex(), 0);
    profile.edtName->setText(QString());
    profile.btnOk->click();
    EXPECT_TRUE(profile.isVisible());
    // Its own name in other case is no clash, so this OK is accepted and ends the dialog.
    profile.edtName->setText(QStringLiteral("NEWS"));
    profile.memDescription->setPlainText(QStringLiteral("Papers\nand wires"));
    profile.btnOk->click();
  });
  EXPECT_TRUE(dialog->Execute());
  // One box for the refused keyword, one for the taken name and one for the empty name, in the
  // order the script caused them.
  ASSERT_EQ(ui_.boxes.size(), 3u);
  EXPECT_NE(ui_.boxes[0].message.find("'tab\there' holds chr(9)"), std::string::npos);
  EXPECT_EQ(ui_.boxes[1].message, kProfileNameExists);
  EXPECT_EQ(ui_.boxes[2].message, kProfileNameEmpty);
  EXPECT_EQ(news->Name(), "NEWS");
  EXPECT_EQ(news->Details(), "Papers\r\nand wires");
  EXPECT_EQ(news->Includes().GetAsText(), "news, newsroom, newswire, sport");
}

// Each search needs two scripts, pushed in the order the dialogs open: first the one that asks for
// the mask, then the profile's dialog on the hit.
TEST_F(ProfilesDockTest, FindOpensTheDialogOnTheMatchingKeyword) {
  const struct {
    const char* mask;
    const char* caption;
    int page;
    int include_row, exclude_row;
  } cases[] = {
      {"poke?on", "Edit Profile - Gambling", 1, -1, 0},  // an exclude only
      {"news?*", "Edit Profile - News", 0, 1, 0},        // the include wins
      {"Webmail", "Edit Profile - Webmail", 0, -1, -1},  // a name: no keyword
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    PushModalScript([&c](QDialog& shown) {
      static_cast<TdlgName&>(shown).edtName->setText(QString::fromUtf8(c.mask));
      static_cast<TdlgName&>(shown).btnOk->click();
    });
    PushModalScript([&c](QDialog& shown) {
      auto& dialog = static_cast<TdlgProfile&>(shown);
      EXPECT_EQ(ToStdString(shown.windowTitle()), c.caption);
      EXPECT_EQ(dialog.pcProfile->currentIndex(), c.page);
      // A row of -1 means that no keyword was hit, so there is no selection to check.
      if (c.include_row >= 0) {
        EXPECT_EQ(dialog.fmeIncludes->vewValues->ItemIndex(), c.include_row);
      }
      // For news?* the exclude newsletter matches too, but the dialog opens on the include, so the
      // exclude's row is checked only where its page is the one shown.
      if (c.exclude_row >= 0 && c.page == 1) {
        EXPECT_EQ(dialog.fmeExcludes->vewValues->ItemIndex(), c.exclude_row);
      }
      dialog.btnCancel->click();
    });
    dock_->mnuFindClick();
    EXPECT_EQ(PendingModalScripts(), 0);
  }
  PushModalScript([](QDialog& shown) {
    static_cast<TdlgName&>(shown).edtName->setText(QStringLiteral("zzz"));
    static_cast<TdlgName&>(shown).btnOk->click();
  });
  dock_->mnuFindClick();
  // The only box so far: the three searches that found something showed none, and this one opens
  // no profile dialog after the mask.
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, "Could not find keyword 'zzz'");
}

TEST_F(ProfilesDockTest, DroppedFilesOpenOrImport) {
  // A separate list serves only to write the CSV file, so Sport is unknown to the dock until the
  // file is dropped.
  TRef<TProfiles> sport = PlannedProfiles({{"Sport", {"football"}}});
  const std::string csv = Path("sport.csv");
  sport->ExportCSV(csv);
  const std::string document = Path("Saved.PROFILES");
  // Saved before the merge, so the file holds the three planned profiles. Its upper-case extension
  // must still be taken as a profiles document.
  profiles().SaveToFile(document);

  ui_.dropped = {csv};
  ui_.answers = {TModalResult::Cancel};  // merge? Cancel: nothing
  // Calls the list's drop handler directly; the files come from the recorder, so no real drag is
  // needed.
  dock_->vewProfiles->OnDropFiles(dock_->vewProfiles, ui_.kDrop);
  EXPECT_EQ(profiles().GetCount(), 3);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, MergeProfilesQuestion(csv));
  ui_.answers = {TModalResult::Yes};  // merged into the three
  dock_->vewProfiles->OnDropFiles(dock_->vewProfiles, ui_.kDrop);
  // The three planned profiles plus Sport from the file.
  EXPECT_EQ(profiles().GetCount(), 4);
  EXPECT_EQ(dock_->vewProfiles->ItemCount(), 4);

  ui_.dropped = {document};
  ui_.answers = {TModalResult::No};  // opened in place of the four
  dock_->vewProfiles->OnDropFiles(dock_->vewProfiles, ui_.kDrop);
  EXPECT_EQ(ProfileLines(profiles()).size(), 3u);
  // Sport came in by the merge and is not in the saved document, so its absence shows that opening
  // replaced the list and did not add to it.
  EXPECT_FALSE(profiles().FindProfile("Sport"));
  ExpectGuardBalanced();
}

// Goes through the three answers to the question before clearing: Cancel and a failed Yes must
// keep all the profiles, and only No clears them without saving.
TEST_F(ProfilesDockTest, ClearingAsksToSaveFirstAndEmptyProfilesHideExport) {
  ui_.answers = {TModalResult::Cancel};
  EXPECT_FALSE(dock_->DoNew());
  EXPECT_EQ(profiles().GetCount(), 3);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, kSaveProfilesBeforeClear);
  EXPECT_EQ(ui_.boxes[0].help_context, 43);
  // Yes saves first; a save that does not happen clears nothing.
  ui_.answers = {TModalResult::Yes};
  PushModalScript([](QDialog& shown) {
    EXPECT_EQ(ToStdString(shown.windowTitle()), "Save Profiles ...");
    shown.reject();
  });
  // The user agreed to save but closed the file dialog, so clearing now would lose the profiles.
  EXPECT_FALSE(dock_->DoNew());
  EXPECT_EQ(profiles().GetCount(), 3);
  ui_.answers = {TModalResult::No};
  EXPECT_TRUE(dock_->DoNew());
  EXPECT_EQ(profiles().GetCount(), 0);
  dock_->UpdateControls();
  EXPECT_FALSE(Task(kProfilesPadAdvanced, 1).Visible) << "Export to a CSV file";
  EXPECT_FALSE(Task(kProfilesPadManagement, 1).Visible) << "Save current profiles";
  EXPECT_FALSE(Task(kProfilesPadProfiles, 3).Visible) << "Delete all profiles";
  EXPECT_FALSE(dock_->DoNew()) << "nothing to clear";
  dock_->DoGuideLink("exportProfilesCSV");
  // Three boxes from the first three calls of DoNew and one from the export link: the call on the
  // empty list asked nothing.
  ASSERT_EQ(ui_.boxes.size(), 4u);
  EXPECT_EQ(ui_.boxes[3].message, kNoProfilesToExport);
  ExpectGuardBalanced();
}

// Covers both forms of the question: a single profile is named in it, while for several selected
// rows it speaks of the selection.
TEST_F(ProfilesDockTest, DeletesOneAfterNamingItOrTheSelectedFromTheHighestDown) {
  ui_.answer = TModalResult::Yes;
  dock_->vewProfiles->SetItemIndex(Row("Gambling"));
  EXPECT_TRUE(dock_->DoDelete());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, "Are you sure you want to delete the profile\r'Gambling'?");
  EXPECT_EQ(ui_.boxes[0].help_context, 68);
  dock_->UpdateControls();
  // Makes row 0 the focused one and then adds row 1 to the selection, which together are the two
  // profiles left.
  dock_->vewProfiles->SetItemIndex(0);
  dock_->vewProfiles->Select(1);
  dock_->RefreshTaskpad();
  EXPECT_FALSE(Task(kProfilesPadProfiles, 1).Visible) << "no Edit for two rows";
  EXPECT_FALSE(dock_->mnuEdit->isEnabled());
  EXPECT_TRUE(dock_->mnuDelete->isEnabled());
  EXPECT_TRUE(dock_->DoDelete());
  EXPECT_EQ(ui_.boxes[1].message, kDeleteSelectedProfiles);
  EXPECT_EQ(profiles().GetCount(), 0);
  ExpectGuardBalanced();
}

// Another instance publishes while the question is open: its reload is
// read only with the guard down and renumbers the rows; the answer deletes
// the profile the user chose.
TEST_F(ProfilesDockTest, AReloadWhileTheDeleteQuestionIsOpenCannotShiftTheRows) {
  ASSERT_GE(profiles().GetCount(), 3);
  // The names are kept because row numbers could shift while the question is open; the checks at
  // the end go by name.
  const std::string first = profiles().GetProfile(0)->Name();
  const std::string chosen = profiles().GetProfile(1)->Name();
  const std::string next = profiles().GetProfile(2)->Name();
  dock_->vewProfiles->SetItemIndex(1);
  ui_.answer = TModalResult::Yes;
  ui_.while_open = [this] {
    // The guard is up when it was raised more often than lowered. A record of true alone gives 1
    // against 0, and nothing is reloaded; true, false gives 1 against 1, so the reload goes ahead
    // and drops row 0.
    const auto raised = std::count(guard_.begin(), guard_.end(), true);
    if (raised > static_cast<std::ptrdiff_t>(guard_.size()) - raised) return;
    profiles().Delete(0);  // unguarded, the other instance's list is read
    dock_->UpdateControls();
  };
  EXPECT_TRUE(dock_->DoDelete());
  ui_.while_open = nullptr;
  EXPECT_EQ(profiles().IndexByName(chosen), -1);
  // Had the reload got through, the first profile would be gone and row 1 would hold the one after
  // the chosen profile. Finding both neighbours shows that the guard was up during the question
  // and that the right row was deleted.
  EXPECT_GE(profiles().IndexByName(first), 0);
  EXPECT_GE(profiles().IndexByName(next), 0);
  ExpectGuardBalanced();
}

// Takes the troubleshooter through check, resolve, ignore, export and OK, and then looks in the
// dock's own profiles for the result.
TEST_F(ProfilesDockTest, TroubleshooterListsResolvesAndHandsBackOnOk) {
  profiles().FindProfile("Webmail")->Includes().Add("poker");  // also in Gambling
  PushModalScript([this](QDialog& shown) {
    auto& troubleshooter = static_cast<TdlgValidateProfiles&>(shown);
    EXPECT_FALSE(troubleshooter.btnOk->isEnabled()) << "until the check ends";
    // Starts the check by a direct call, so the test does not depend on a timer.
    EXPECT_TRUE(troubleshooter.tmrStartClick());
    EXPECT_TRUE(troubleshooter.btnOk->isEnabled());
    EXPECT_FALSE(troubleshooter.pnlProgress->isVisible());
    ASSERT_EQ(troubleshooter.Problems().Count(), 2);  // poker twice; News's newsroom
    EXPECT_EQ(view_testing::UnnamedControls(troubleshooter), std::vector<std::string>{});
    view_testing::SaveScreenshot(troubleshooter, "profiles", "troubleshooter-problems", QSize());
    // The exact duplicate sorts first; delete Webmail's poker.
    troubleshooter.vewProblems->SetItemIndex(0);
    // Pushed from inside the running script, because the problem's dialog opens on top of the
    // troubleshooter when Resolve is triggered.
    PushModalScript([](QDialog& problem) {
      EXPECT_EQ(ToStdString(problem.windowTitle()), "Resolve exact duplicate");
      // The second choice deletes the keyword from the later of the two profiles. Gambling comes
      // before Webmail, so Webmail loses poker.
      static_cast<TdlgProblem&>(problem).rbChoice[1]->setChecked(true);
      static_cast<TdlgProblem&>(problem).btnOk->click();
    });
    troubleshooter.btnResolve->trigger();
    EXPECT_EQ(troubleshooter.Problems().Count(), 1);
    // The resolved problem has left the list, so row 0 is now the one about newsroom.
    troubleshooter.vewProblems->SetItemIndex(0);
    troubleshooter.btnIgnore->trigger();
    // The ignored problem still counts in the list but is no longer active, and it is exported all
    // the same.
    EXPECT_FALSE(troubleshooter.Problems().Get(0).active);
    const std::string exported = Path("problems.txt");
    ASSERT_TRUE(troubleshooter.ExportProblems(exported));
    std::ifstream in(exported);
    std::string first;
    std::getline(in, first);
    // Descriptions carry tags for the screen; the exported line must have none.
    EXPECT_EQ(first.find('<'), std::string::npos) << first;
    troubleshooter.btnOk->click();
  });
  EXPECT_TRUE(dock_->Troubleshoot());
  // Only the added poker is gone, and the change made in the dialog has reached the dock's
  // profiles.
  EXPECT_EQ(profiles().FindProfile("Webmail")->Includes().GetAsText(), "webmail");
  ExpectGuardBalanced();
}

TEST_F(ProfilesDockTest, TroubleshooterWithoutProblemsSaysSo) {
  // No keyword here contains another, so the check has nothing to report.
  TRef<TProfiles> clean = PlannedProfiles({{"Sport", {"football"}}, {"Travel", {"flights"}}});
  profiles().Assign(clean.get());
  PushModalScript([](QDialog& shown) {
    auto& troubleshooter = static_cast<TdlgValidateProfiles&>(shown);
    // The check reports success by running to its end, even though it finds no problem.
    EXPECT_TRUE(troubleshooter.tmrStartClick());
    EXPECT_TRUE(troubleshooter.lblNoIssues->isVisible());
    EXPECT_FALSE(troubleshooter.vewProblems->isVisible());
    view_testing::SaveScreenshot(troubleshooter, "profiles", "troubleshooter-none", QSize());
    troubleshooter.btnCancel->click();
  });
  // Cancel hands nothing back, so the dock reports no change.
  EXPECT_FALSE(dock_->Troubleshoot());
}

// Links either switch to another dock, which the owner records, or open a dialog, which a script
// has to close.
TEST_F(ProfilesDockTest, GuideLinksReachTheirTargets) {
  dock_->DoGuideLink("summaries");
  dock_->DoGuideLink("reports");
  EXPECT_EQ(owner_.switched, (std::vector<std::string>{"Summaries", "Reports"}));
  PushModalScript([](QDialog& shown) {
    auto& dialog = static_cast<TdlgProfile&>(shown);
    EXPECT_EQ(ToStdString(shown.windowTitle()), "New Profile");
    dialog.edtName->setText(QStringLiteral("Sport"));
    dialog.fmeIncludes->Values().Add("football");
    dialog.btnOk->click();
  });
  dock_->DoGuideLink("addProfile");
  // The three planned profiles and the new Sport; the list on the screen must show the same
  // number.
  EXPECT_EQ(profiles().GetCount(), 4);
  EXPECT_EQ(dock_->vewProfiles->ItemCount(), 4);
  PushModalScript([](QDialog& shown) {
    EXPECT_EQ(ToStdString(shown.windowTitle()), "Import Profiles from ...");
    shown.reject();
  });
  dock_->DoGuideLink("importProfilesCSV");
  PushModalScript([](QDialog& shown) {
    EXPECT_EQ(ToStdString(shown.windowTitle()), "Export Profiles to ...");
    shown.reject();
  });
  // There are profiles to export this time, so the link opens the file dialog and shows no message
  // that there are none.
  dock_->DoGuideLink("exportProfilesCSV");
  // Had one of the links opened no dialog, its script would still be waiting here.
  EXPECT_EQ(PendingModalScripts(), 0);
}

}  // namespace
