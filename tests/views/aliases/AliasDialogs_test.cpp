// The alias dialogs: the group dialog with its item editor, the alias
// properties, the question that can be silenced, and the troubleshooter
// with its problem dialog.

#include "views/aliases/AliasDialogs.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/StringSets.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Drilldowns.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/aliases/AliasTesting.h"
#include "views/aliases/AliasDialogRules.h"
#include "views/aliases/AliasesDialogs.h"
#include "views/aliases/DontShowAgainDialogs.h"
#include "views/aliases/EditAliasFrames.h"
#include "views/aliases/RelationComboDelegates.h"
#include "views/aliases/ValidateAliasesDialogs.h"
#include "views/docks/ProblemDialogs.h"
#include "views/drilldowns/DrilldownFrames.h"
#include "views/filters/NameDialogs.h"

using alias_testing::PlannedCatalogue;

namespace {

// An exact, case-sensitive search. It tells that the control is reached at some point, not where
// in the order it comes.
bool Reaches(const std::vector<std::string>& order, const char* name) {
  return std::find(order.begin(), order.end(), name) != order.end();
}

// Three dialogs share one set of silenced names, and the steps build on each other: a plain No
// leaves the set empty, a No with the box ticked adds the dialog's name, and the third dialog then
// answers Yes unasked. Scripts are pushed before Execute, which returns only once the dialog has
// closed.
TEST(AliasDialogs, SilencedQuestionCountsAsYesUntilTheNameLeaves) {
  view_testing::UseScreenshotFont();
  RegisterAllClasses();
  TRef<TStringSet> dont_show = MakeRef<TStringSet>();
  {
    auto dialog = CreateInitialised<TdlgUnassignedWarning>();
    dialog->SetDontShow(dont_show.get());
    PushModalScript([&](QDialog& shown) {
      EXPECT_EQ(view_testing::UnnamedControls(shown), std::vector<std::string>{});
      EXPECT_TRUE(Reaches(view_testing::TabOrder(*dialog->chkDontShowAgain), "btnOk"));
      view_testing::SaveScreenshot(shown, "aliases", "unassigned-warning", QSize());
      dialog->btnCancel->click();
    });
    EXPECT_FALSE(dialog->Execute()) << "No";
    EXPECT_EQ(dont_show->Count(), 0);
  }
  {
    auto dialog = CreateInitialised<TdlgUnassignedWarning>();
    dialog->SetDontShow(dont_show.get());
    PushModalScript([&](QDialog&) {
      dialog->chkDontShowAgain->setChecked(true);
      dialog->btnCancel->click();  // "No", but silenced from now on
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_GE(dont_show->IndexOf("dlgUnassignedWarning"), 0);
  }
  auto dialog = CreateInitialised<TdlgUnassignedWarning>();
  dialog->SetDontShow(dont_show.get());
  // No script waits here. A dialog shown with nobody to answer returns false, as the last check of
  // this test proves, so true can come only from the silenced name.
  EXPECT_TRUE(dialog->Execute()) << "not shown, and Yes";
  EXPECT_EQ(PendingModalScripts(), 0);
  // The same dialog object is executed again, which shows that the set is looked up on Execute and
  // not once in SetDontShow.
  dont_show->Exclude("dlgUnassignedWarning");
  EXPECT_FALSE(dialog->Execute()) << "asked again: nobody answers offscreen";
}

// Follows one editing session through refused and accepted input. ui collects the message boxes,
// so the refusals can be compared in order after the dialog has closed.
TEST(AliasDialogs, GroupDialogChecksNamesAndMasks) {
  view_testing::UseScreenshotFont();
  support_testing::TRecordingUiServices ui;
  TRef<TCatalogue> catalogue =
      PlannedCatalogue({{"Usernames", {{"Admins", {"bob", "b*"}}, {"Staff", {"ann"}}}}});
  auto& alias = *AdvCast<TStringAliases>(catalogue->GetAliases(0));
  TStringAlias& admins = *alias.GetStringAlias(0);
  PushModalScript([&](QDialog& shown) {
    auto& dialog = static_cast<TdlgAlias&>(shown);
    EXPECT_EQ(dialog.fmeItems->vewValues->ItemIndex(), 1) << "the item asked for is focused";
    EXPECT_EQ(view_testing::UnnamedControls(shown), std::vector<std::string>{});
    EXPECT_TRUE(Reaches(view_testing::TabOrder(*dialog.edtName), "vewValues"));
    view_testing::SaveScreenshot(shown, "aliases", "group-dialog", QSize());
    // "staff" matches the other group Staff only when case is ignored. The refused OK leaves the
    // dialog open, so the same script can go on editing.
    dialog.edtName->setText(QStringLiteral("staff"));
    dialog.btnOk->click();
    EXPECT_TRUE(shown.isVisible()) << "another group's name";
    EXPECT_FALSE(dialog.fmeItems->AddText("c[a")) << "no valid mask";
    EXPECT_TRUE(dialog.fmeItems->AddText("c[ae]*"));
    // Five lines with mixed line ends. dan and eve are added, BOB is dropped without a message
    // because bob is already there in another case, and x[y and [z have an open bracket and are
    // reported together. PasteValues answers true although lines were skipped.
    QApplication::clipboard()->setText(QStringLiteral("dan\r\nx[y\nBOB\n[z\neve"));
    EXPECT_TRUE(dialog.fmeItems->PasteValues());
    // A group's own name in another case is no clash, so this OK closes the dialog and the new
    // spelling is kept.
    dialog.edtName->setText(QStringLiteral("ADMINS"));
    dialog.btnOk->click();
  });
  EXPECT_TRUE(EditAliasGroup(nullptr, "Edit Admins", alias, admins, 1, 125));
  ASSERT_EQ(ui.boxes.size(), 3u);
  EXPECT_EQ(ui.boxes[0].message, kAliasNameExists);
  EXPECT_EQ(ui.boxes[1].message, AliasItemProblem("c[a", true));
  EXPECT_EQ(ui.boxes[2].message,
            AliasItemProblem("x[y", true) + "\r" + AliasItemProblem("[z", true))
      << "one message for every skipped line";
  EXPECT_EQ(admins.Name(), "ADMINS");
  EXPECT_EQ(admins.Patterns().GetAsText(), "bob, b*, c[ae]*, dan, eve");

  // Without wildcards the same text is a plain item, also when edited.
  alias.SetWildcards(false);
  PushModalScript([&](QDialog& shown) {
    auto& dialog = static_cast<TdlgAlias&>(shown);
    // With wildcards on, "c[a" was refused above. Here it is taken, and the box count staying at 3
    // shows that nothing was reported.
    EXPECT_TRUE(dialog.fmeItems->AddText("c[a"));
    dialog.btnOk->click();
  });
  EXPECT_TRUE(EditAliasGroup(nullptr, "Edit Admins", alias, admins, -1, 125));
  EXPECT_EQ(ui.boxes.size(), 3u);
}

// A mask refused on Add or Edit comes back in the name dialog, to be
// corrected rather than typed anew; Cancel there changes nothing.
TEST(AliasDialogs, ARefusedMaskStaysInItsBoxToBeCorrected) {
  support_testing::TRecordingUiServices ui;
  // edit picks EditFocused instead of AddValue, corrected tells whether the second name dialog is
  // accepted, and items is the whole list expected afterwards.
  struct TCase {
    const char* what;
    bool edit;
    bool corrected;
    std::string items;
  };
  const TCase cases[] = {{"add, corrected", false, true, "ann, c[ae]*"},
                         {"add, cancelled", false, false, "ann"},
                         {"edit, corrected", true, true, "c[ae]*"},
                         {"edit, cancelled", true, false, "ann"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ui.boxes.clear();
    TfmeEditAlias frame;
    frame.RunInitialise();
    frame.Values().Add("ann");
    frame.UpdateControls();
    frame.vewValues->SetItemIndex(0);
    std::vector<std::string> offered;
    // Both scripts are queued before the call, since AddValue or EditFocused opens the two name
    // dialogs within the one call. Scripts are taken in the order they were pushed: the first
    // enters a bad mask, the second sees what comes back.
    PushModalScript([&](QDialog& shown) {
      auto& dialog = static_cast<TdlgName&>(shown);
      offered.push_back(dialog.GetName());
      dialog.SetName("c[a*");
      dialog.accept();
    });
    PushModalScript([&](QDialog& shown) {
      auto& dialog = static_cast<TdlgName&>(shown);
      offered.push_back(dialog.GetName());
      if (!c.corrected) return dialog.reject();
      dialog.SetName("c[ae]*");
      dialog.accept();
    });
    EXPECT_EQ(c.edit ? frame.EditFocused() : frame.AddValue(), c.corrected);
    // Edit starts with the item's text and Add with an empty box. In both, the second dialog must
    // hold the refused "c[a*" and not the starting text.
    EXPECT_EQ(offered, (std::vector<std::string>{c.edit ? "ann" : "", "c[a*"}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].message, AliasItemProblem("c[a*", true));
    // || binds tighter than ?:, so this reads (edit or not corrected) ? 1 : 2. Only a corrected
    // Add grows the list from 1 to 2; a corrected Edit replaces "ann" in place.
    EXPECT_EQ(frame.Values().Count(), c.edit || !c.corrected ? 1 : 2);
    std::string items;
    for (int32_t i = 0; i < frame.Values().Count(); ++i) {
      items += (i ? ", " : "") + frame.Values().Value(i);
    }
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(PendingModalScripts(), 0);
  }
}

// Each test gets a fresh fixture, so a change made to an alias in one test does not reach the
// next. Alias indices follow the plan of catalogue_: 0 is A, 2 is C.
class AliasPropertiesTest : public testing::Test {
 protected:
  void SetUp() override {
    view_testing::UseScreenshotFont();
    FillDrilldowns(*drilldowns_);
  }

  // Runs the dialog on `alias` with the script; answers Execute.
  bool Run(TGroupAliases& alias, const std::function<void(TdlgAliases&)>& script) {
    // The catalogue, the summaries and the alias are set before Execute shows the dialog.
    // Capturing by reference holds because the script runs inside Execute, before Run returns.
    auto dialog = CreateInitialised<TdlgAliases>();
    dialog->SetCatalogue(catalogue_.get());
    dialog->SetDrilldowns(drilldowns_.get());
    dialog->SetAlias(&alias);
    PushModalScript([&](QDialog&) { script(*dialog); });
    return dialog->Execute();
  }

  TGroupAliases& Alias(int32_t index) {
    return *static_cast<TGroupAliases*>(catalogue_->GetAliases(index));
  }

  support_testing::TRecordingUiServices ui_;
  TRef<TDrilldowns> drilldowns_ = MakeRef<TDrilldowns>();
  // A is based on B, B on C.
  TRef<TCatalogue> catalogue_ = PlannedCatalogue({{"A", {}, true, {"Users"}, "B"},
                                                  {"B", {}, true, {"Users"}, "C"},
                                                  {"C", {}, true, {"Sites"}},
                                                  {"D", {}, true, {"Sites"}}});
};

// Edits C, the end of the chain A to B to C. Choosing A for C closes the ring C, A, B, C and is
// refused; D has no relation, so C based on D ends there and is accepted.
TEST_F(AliasPropertiesTest, PagesShowTheAliasAndRefuseALoop) {
  EXPECT_TRUE(Run(Alias(2), [&](TdlgAliases& dialog) {
    EXPECT_EQ(ToStdString(dialog.edtName->text()), "C");
    EXPECT_FALSE(dialog.chkRelation->isChecked());
    EXPECT_FALSE(dialog.cboRelation->isEnabled());
    EXPECT_EQ(dialog.cboRelation->count(), 3) << "every alias but the one edited";
    EXPECT_FALSE(dialog.cboRelation->itemIcon(0).isNull()) << "the picture of Users, A's summary";
    EXPECT_EQ(view_testing::UnnamedControls(dialog), std::vector<std::string>{});
    EXPECT_TRUE(Reaches(view_testing::TabOrder(*dialog.edtName), "memDescription"));
    view_testing::SaveScreenshot(dialog, "aliases", "alias-general", QSize());
    dialog.pcAliases->setCurrentIndex(1);
    EXPECT_GT(dialog.fmeDrilldowns->vewDrilldowns->ItemCount(), 0) << "every summary is offered";
    EXPECT_GE(dialog.fmeDrilldowns->Chosen().IndexOf("Sites"), 0);
    view_testing::SaveScreenshot(dialog, "aliases", "alias-summaries", QSize());
    dialog.pcAliases->setCurrentIndex(2);
    dialog.chkRelation->setChecked(true);
    EXPECT_TRUE(dialog.cboRelation->isEnabled());
    dialog.cboRelation->setCurrentIndex(dialog.cboRelation->findText(QStringLiteral("A")));
    dialog.chkOriginal->setChecked(true);
    // Typed before the refused OK and not touched again. That it still reaches the alias at the
    // end shows that a refusal keeps the other entries.
    dialog.edtUnknown->setText(QStringLiteral("Others"));
    view_testing::SaveScreenshot(dialog, "aliases", "alias-advanced", QSize());
    dialog.btnOk->click();
    EXPECT_TRUE(dialog.isVisible()) << "C based on A loops";
    EXPECT_EQ(dialog.pcAliases->currentIndex(), 0);
    dialog.cboRelation->setCurrentIndex(dialog.cboRelation->findText(QStringLiteral("D")));
    dialog.btnOk->click();
  }));
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, kAliasRelationLoops);
  EXPECT_EQ(Alias(2).Relation(), "D");
  EXPECT_EQ(Alias(2).Unknown(), "Others");
}

TEST_F(AliasPropertiesTest, NameChecksAndTheQuestionWithoutSummaries) {
  TRef<TGroupAliases> fresh = MakeRef<TGroupAliases>();
  // The boxes take these answers in order: OK for the refused name, No to the first question,
  // which brings up the page at index 1, and Yes to the second, which lets the dialog close. One
  // box more or less would shift them.
  ui_.answers = {TModalResult::OK, TModalResult::No, TModalResult::Yes};
  EXPECT_TRUE(Run(*fresh, [&](TdlgAliases& dialog) {
    dialog.edtName->setText(QStringLiteral("Users"));
    dialog.btnOk->click();
    EXPECT_TRUE(dialog.isVisible()) << "a summary's name";
    dialog.edtName->setText(QStringLiteral("Departments"));
    dialog.chkRelation->setChecked(true);  // nothing chosen: no relation
    dialog.btnOk->click();
    EXPECT_TRUE(dialog.isVisible()) << "No to saving without summaries";
    EXPECT_EQ(dialog.pcAliases->currentIndex(), 1);
    dialog.btnOk->click();
  }));
  ASSERT_EQ(ui_.boxes.size(), 3u);
  EXPECT_EQ(ui_.boxes[0].message, kAliasNameIsSummary);
  EXPECT_EQ(ui_.boxes[1].message, kAliasWithoutSummaries);
  EXPECT_EQ(fresh->Name(), "Departments");
  EXPECT_EQ(fresh->Relation(), "");
}

// Runs on A, so the list holds B, C and D with B chosen. The delegate is asked for its style
// options directly, which tests fonts and brushes without comparing pictures; one painted row then
// shows that they take effect.
TEST_F(AliasPropertiesTest, RelationListShowsTheChoiceInBoldOnAlternatingRows) {
  EXPECT_FALSE(Run(Alias(0), [&](TdlgAliases& dialog) {
    QComboBox& combo = *dialog.cboRelation;
    auto* delegate = dynamic_cast<TAliasRelationDelegate*>(combo.itemDelegate());
    const QPalette colours = combo.palette();
    // Without the delegate the calls below would go through a null pointer, and with two equal
    // background colours the row checks would prove nothing. ASSERT would return at once, before
    // the dialog could be cancelled.
    if (!delegate || combo.currentText() != QStringLiteral("B") ||
        colours.color(QPalette::Base) == colours.color(QPalette::AlternateBase)) {
      ADD_FAILURE() << "the relation list is not drawn by its own rows, or B is not chosen";
      dialog.btnCancel->click();
      return;
    }
    // Rows B, C, D; the cursor on D. Painted while the combo is disabled,
    // the rows still read as enabled.
    combo.setEnabled(false);
    struct TRowLook {
      int row;
      bool under_cursor, bold;
      QPalette::ColorRole background;  // NoRole: left to the highlight
    };
    // Row 0 is B, the chosen alias: bold on the base colour. Row 1 is C on the alternate colour.
    // Row 2 is D under the cursor, with no brush of its own, so the highlight shows.
    for (const TRowLook& look : {TRowLook{0, false, true, QPalette::Base},
                                 TRowLook{1, false, false, QPalette::AlternateBase},
                                 TRowLook{2, true, false, QPalette::NoRole}}) {
      QStyleOptionViewItem option;
      option.initFrom(&combo);
      option.state = look.under_cursor ? QStyle::State_Selected : QStyle::State_None;
      delegate->initStyleOption(&option, combo.model()->index(look.row, 0));
      EXPECT_EQ(option.font.bold(), look.bold) << "row " << look.row;
      if (look.background == QPalette::NoRole) {
        EXPECT_EQ(option.backgroundBrush.style(), Qt::NoBrush) << "row " << look.row;
      } else {
        EXPECT_EQ(option.backgroundBrush.color(), colours.color(QPalette::Active, look.background))
            << "row " << look.row;
        // Even the disabled group of the option's palette must carry the active text colour; that
        // keeps the text from turning grey in a disabled combo.
        EXPECT_EQ(option.palette.color(QPalette::Disabled, QPalette::Text),
                  colours.color(QPalette::Active, QPalette::Text))
            << "row " << look.row;
      }
    }
    combo.setEnabled(true);
    // The second row's background reaches the picture.
    QStyleOptionViewItem option;
    option.initFrom(&combo);
    option.state = QStyle::State_Enabled;
    option.rect = QRect(0, 0, 120, 20);
    QImage row(option.rect.size(), QImage::Format_RGB32);
    // Red gives away a pixel that the delegate leaves unpainted. The pixel read below lies near
    // the right edge at half height, clear of the short text "C".
    row.fill(Qt::red);
    {
      // The block ends the painter before the image is read.
      QPainter canvas(&row);
      delegate->paint(&canvas, option, combo.model()->index(1, 0));
    }
    EXPECT_EQ(row.pixelColor(118, 10), colours.color(QPalette::Active, QPalette::AlternateBase));
    dialog.pcAliases->setCurrentIndex(2);
    dialog.chkRelation->setChecked(true);
    combo.showPopup();
    QApplication::processEvents();
    view_testing::SaveScreenshot(*combo.view()->window(), "aliases", "alias-relation-list",
                                 QSize());
    combo.hidePopup();
    dialog.btnCancel->click();
  }));
}

// Plays a whole session: check, resolve one problem, ignore another, export, OK. The plan yields
// four problems: bob in A and B, A's b* before B's bob, A's b* beside A's own bob, and <x> in B
// against <X> in C.
TEST(AliasDialogs, TroubleshooterListsResolvesIgnoresAndExports) {
  view_testing::UseScreenshotFont();
  support_testing::TRecordingUiServices ui;
  TRef<TCatalogue> catalogue = PlannedCatalogue(
      {{"Usernames", {{"A", {"bob", "b*"}}, {"B", {"bob", "<x>"}}, {"C", {"<X>"}}}}});
  auto dialog = CreateInitialised<TdlgValidateAliases>();
  dialog->Catalogue().Assign(catalogue.get());
  QTemporaryDir folder;
  const std::string exported = ToStdString(folder.filePath(QStringLiteral("problems.txt")));
  PushModalScript([&](QDialog& shown) {
    EXPECT_FALSE(dialog->btnOk->isEnabled()) << "until the check ends";
    EXPECT_TRUE(dialog->btnCancel->isEnabled());
    // Called by hand, so the check runs to its end right here instead of waiting for the timer.
    EXPECT_TRUE(dialog->tmrStartClick());
    EXPECT_TRUE(dialog->btnOk->isEnabled());
    EXPECT_FALSE(dialog->pnlProgress->isVisible());
    ASSERT_EQ(dialog->Problems().Count(), 4);
    dialog->vewProblems->SetItemIndex(0);
    EXPECT_EQ(view_testing::UnnamedControls(shown), std::vector<std::string>{});
    EXPECT_TRUE(Reaches(view_testing::TabOrder(*dialog->vewProblems), "cbSort"));
    view_testing::SaveScreenshot(shown, "aliases", "troubleshooter", QSize());
    // A and B both holding bob: deleted from B.
    int32_t overlap = 0;
    while (dialog->Problems().Get(overlap).kind != TAliasProblemKind::Overlap) ++overlap;
    dialog->vewProblems->SetItemIndex(overlap);
    // trigger opens the problem dialog and returns only when it has closed, so the answer must be
    // queued first, from inside the outer script.
    PushModalScript([&](QDialog& problem) {
      auto& choice = static_cast<TdlgProblem&>(problem);
      EXPECT_EQ(ToStdString(problem.windowTitle()), "Resolve Alias Problem");
      EXPECT_FALSE(choice.btnOk->isEnabled());
      EXPECT_TRUE(choice.rbChoice[2]->isVisible());
      EXPECT_EQ(view_testing::UnnamedControls(problem), std::vector<std::string>{});
      view_testing::SaveScreenshot(problem, "aliases", "problem-dialog", QSize());
      // The button at index 1 is the second answer, which for an overlap deletes the item from the
      // second group, here B.
      choice.rbChoice[1]->setChecked(true);
      EXPECT_TRUE(choice.btnOk->isEnabled());
      choice.btnOk->click();
    });
    dialog->btnResolve->trigger();
    // Only the answered problem leaves the list, 4 to 3. The one about A's b* and B's bob stays,
    // although bob has just gone from B.
    EXPECT_EQ(dialog->Problems().Count(), 3);
    dialog->vewProblems->SetItemIndex(0);
    dialog->btnIgnore->trigger();
    EXPECT_FALSE(dialog->Problems().Get(0).active);
    EXPECT_EQ(dialog->vewProblems->ItemIndex(), 1) << "Ignore moves on";
    EXPECT_TRUE(dialog->ExportProblems(exported));
    dialog->btnOk->click();
  });
  EXPECT_TRUE(dialog->Execute());
  const auto* alias = AdvCast<TStringAliases>(dialog->Catalogue().GetAliases(0));
  EXPECT_EQ(alias->GetStringAlias(1)->Patterns().GetAsText(), "<x>") << "bob left B";
  QFile file(ToQString(exported));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string text = file.readAll().toStdString();
  EXPECT_NE(text.find("In Usernames, B and C both contain \"<x>\".\n"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << "ignored problems too";
}

// One group with one item has nothing to clash with. The label takes the place of the list, and
// Cancel still makes Execute answer false.
TEST(AliasDialogs, TroubleshooterWithoutProblems) {
  view_testing::UseScreenshotFont();
  TRef<TCatalogue> catalogue = PlannedCatalogue({{"Usernames", {{"A", {"bob"}}}}});
  auto dialog = CreateInitialised<TdlgValidateAliases>();
  dialog->Catalogue().Assign(catalogue.get());
  PushModalScript([&](QDialog& shown) {
    EXPECT_TRUE(dialog->tmrStartClick());
    EXPECT_TRUE(dialog->lblNoIssues->isVisible());
    EXPECT_FALSE(dialog->vewProblems->isVisible());
    EXPECT_TRUE(dialog->btnOk->isEnabled());
    view_testing::SaveScreenshot(shown, "aliases", "troubleshooter-none", QSize());
    dialog->btnCancel->click();
  });
  EXPECT_FALSE(dialog->Execute());
}

}  // namespace
