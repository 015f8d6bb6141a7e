/*
 * Drives the criterion frame and the criteria frame with its dialog as real widgets, by mouse
 * clicks, key presses and menu actions, and checks what reaches the criterion. FrameFixture shows
 * a frame for one users criterion; the last test works on a whole list of criteria. Dialogs are
 * modal, so a script for each is queued before the action that opens it. Results are read from the
 * editor's selection or from the criterion after saving, and the tests also look for unnamed
 * controls and save pictures.
 */
#include "views/filters/CriterionFrames.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "controls/CheckBoxes.h"
#include "controls/ComboBoxes.h"
#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/CriterionKinds.h"
#include "model/summaries/Levels.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/filters/FilterTesting.h"
#include "views/filters/CriteriaFrames.h"
#include "views/filters/CriterionDialogs.h"
#include "views/filters/CriterionPanels.h"
#include "views/filters/NameDialogs.h"

namespace {

using filter_testing::Describe;
using filter_testing::Entries;

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Types into the name dialog and presses Enter (its default button is OK).
TModalScript TypeName(const QString& text) {
  // The text is captured by value because the script runs later, when the dialog is open.
  return [text](QDialog& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edtName"));
    ASSERT_NE(edit, nullptr);
    // When a value is edited the box may already hold the old name; selecting it lets the typed
    // text replace it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  };
}

// The catalogue and the analysis are declared before the frame, which holds pointers to them, so
// they outlive it.
struct FrameFixture {
  TRef<TCatalogue> catalogue = filter_testing::SampleCatalogue();
  TRef<TLevels> analysis = filter_testing::SampleAnalysis();
  TLifePtr<TfmeCriterion> frame = CreateInitialised<TfmeCriterion>();

  explicit FrameFixture(bool with_analysis) {
    view_testing::UseScreenshotFont();
    TRef<TCriterion> criterion = MakeRef<TUsersCriterion>();
    criterion->Includes().Add("bob");
    criterion->Excludes().Add("<i>x</i>");
    criterion->SetAliases("Teams");
    frame->SetCatalogue(catalogue.get());
    frame->SetDrilldowns(&ModelContext().DrilldownCatalogue());
    // The callback is set in either case; a frame without an analysis gets null from it when it
    // asks.
    frame->SetAnalysis([this, with_analysis] { return with_analysis ? analysis.get() : nullptr; });
    frame->SetCriterion(criterion.get());
    // LoadControls comes after the setters because it fills the controls from the criterion,
    // catalogue and list set above.
    frame->LoadControls();
    frame->UpdateControls();
    frame->resize(520, 420);
    frame->show();
  }
};

TEST(CriterionFrames, IsNamedReachableByKeyboardAndPictured) {
  FrameFixture f(true);
  TCriterionPanel& panel = *f.frame->panel;
  EXPECT_TRUE(panel.chkAliases->isChecked());
  EXPECT_EQ(panel.cboAliases->currentText(), QStringLiteral("Teams"));
  EXPECT_TRUE(panel.rbInclude->isChecked());
  EXPECT_TRUE(panel.rbInclude->font().bold());
  EXPECT_FALSE(panel.rbExclude->font().bold());
  EXPECT_EQ(view_testing::UnnamedControls(*f.frame), std::vector<std::string>{});
  // Follows the focus chain from the alias box; each control named below must turn up in it to be
  // reachable with the Tab key.
  const std::vector<std::string> order = view_testing::TabOrder(*panel.chkAliases);
  for (const char* name :
       {"cboAliases", "btnAdd", "btnDisplayPrevious", "btnInvert", "vewSelect", "rbInclude"}) {
    EXPECT_TRUE(Holds(order, name)) << name;
  }
  EXPECT_FALSE(view_testing::SaveScreenshot(*f.frame, "filters", "criterion-frame", QSize(520, 420))
                   .empty());
}

TEST(CriterionFrames, ValueCommandsRunFromTheKeyboard) {
  FrameFixture f(false);
  TCriterionPanel& panel = *f.frame->panel;
  ASSERT_EQ(Entries(f.frame->Editor().Selection()), "<i>x</i>- bob+ ");

  // Must be queued before AddValue, which does not return until its dialog is closed.
  PushModalScript(TypeName(QStringLiteral("zed")));
  f.frame->AddValue();
  // Nothing left in the queue shows that the name dialog did open and used up the script.
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_EQ(Entries(f.frame->Editor().Selection()), "<i>x</i>- bob+ zed+ ");

  // Space on the focused row flips its tick; type-ahead moves the focus.
  panel.vewSelect->setFocus();
  panel.vewSelect->SetItemIndex(0);
  QTest::keyClick(panel.vewSelect, Qt::Key_Space);
  EXPECT_EQ(Entries(f.frame->Editor().Selection()), "<i>x</i>+ bob+ zed+ ");
  QTest::keyClicks(panel.vewSelect, QStringLiteral("ze"));
  // The typed "ze" finds "zed", the third row.
  EXPECT_EQ(panel.vewSelect->ItemIndex(), 2);

  PushModalScript(TypeName(QStringLiteral("Blue")));
  // Edits the focused row 2: "zed" becomes "Blue", keeps its tick and moves to row 1, as the list
  // is in name order.
  panel.mnuEdit->trigger();
  EXPECT_EQ(Entries(f.frame->Editor().Selection()), "<i>x</i>+ Blue+ bob+ ");
  // Row 0 is the unwanted "<i>x</i>". With it deleted, only ticked values remain, so the saved
  // criterion has no excludes.
  panel.vewSelect->SetItemIndex(0);
  panel.mnuDelete->trigger();
  // On the button itself: the layout stretches it past its caption.
  QTest::mouseClick(panel.rbExclude, Qt::LeftButton, {}, QPoint(8, panel.rbExclude->height() / 2));
  EXPECT_TRUE(panel.rbExclude->font().bold());
  f.frame->SaveControls();
  EXPECT_EQ(Describe(*f.frame->Criterion()), "Blue,bob||Teams|exclude");
}

TEST(CriterionFrames, DisplayKnownWarnsWithoutAnAnalysisAddsFixedValuesAndKeepsTheChosen) {
  struct Case {
    bool with_analysis;
    bool untick;
    int warnings;
    const char* entries;
  };
  // The included "bob" stays chosen among the values shown.
  const Case cases[] = {
      {false, true, 1, "bob+ "},
      {true, true, 0, "<dave>- ann- bob+ carol- "},
      {false, false, 0, "bob+ Others- Red- "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    FrameFixture f(c.with_analysis);
    std::vector<std::string> messages;
    THeadlessUiServices recorder;
    // Takes the place of the user's answer to a message box: it notes each text and checks that it
    // is a warning.
    recorder.SetOnAnswer([&](const std::string& message, TMsgDlgType kind, TModalResult) {
      EXPECT_EQ(kind, TMsgDlgType::Warning);
      messages.push_back(message);
    });
    TUiServices* before = SetUiServices(&recorder);
    if (c.untick) QTest::mouseClick(f.frame->panel->chkAliases, Qt::LeftButton);
    QTest::mouseClick(f.frame->panel->btnDisplayPrevious, Qt::LeftButton);
    // Put back before the checks, since the recorder lives only as long as this round of the loop.
    SetUiServices(before);
    EXPECT_EQ(static_cast<int>(messages.size()), c.warnings);
    if (c.warnings) {
      EXPECT_EQ(messages[0], kNoKnownValuesWarning);
    }
    EXPECT_EQ(Entries(f.frame->Editor().Selection()), c.entries);
    // No override cursor may be left once the values have been read.
    EXPECT_FALSE(QApplication::overrideCursor());
  }
}

TEST(CriteriaFrames, EditsACriterionInTheFilterPropertiesDialog) {
  view_testing::UseScreenshotFont();
  TRef<TCatalogue> catalogue = filter_testing::SampleCatalogue();
  TLifePtr<TfmeCriteria> frame = CreateInitialised<TfmeCriteria>();
  frame->SetCatalogue(catalogue.get());
  frame->SetDrilldowns(&ModelContext().DrilldownCatalogue());
  // The pointer leads to the criterion in the frame's own list, so what the frame and its dialog
  // do can be read through it later. The same holds for the sites below.
  TCriterion* users = frame->Criteria().ForceCriterion(TUsersCriterion::ClassInfo());
  users->Includes().Add("Red");
  users->SetAliases("Teams");
  users->SetEnabled(true);
  TCriterion* sites = frame->Criteria().ForceCriterion(TSitesCriterion::ClassInfo());
  // An offered value, neither included nor excluded. It looks like markup, so a row that was not
  // escaped would lose it from view.
  sites->Values().Add("<script>");
  frame->UpdateControls();
  frame->resize(520, 300);
  frame->show();
  EXPECT_EQ(view_testing::UnnamedControls(*frame), std::vector<std::string>{});
  EXPECT_FALSE(
      view_testing::SaveScreenshot(*frame, "filters", "criteria-frame", QSize(520, 300)).empty());

  // Set inside the script and checked after the click, so the test fails if the dialog never opens
  // or the script stops early.
  bool shown = false;
  PushModalScript([&](QDialog& dialog) {
    auto* criterion = qobject_cast<TdlgCriterion*>(&dialog);
    ASSERT_NE(criterion, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Filter Properties"));
    // The dialog uses the same panel as the frame but has no button for known values, so code that
    // shares the panel must allow for null here.
    EXPECT_EQ(criterion->panel->btnDisplayPrevious, nullptr);
    EXPECT_EQ(Entries(criterion->Editor().Selection()), "<script>- ");
    EXPECT_EQ(dialog.focusWidget(), criterion->panel->rbInclude);
    EXPECT_EQ(view_testing::UnnamedControls(dialog), std::vector<std::string>{});
    // Ticks the single offered value, which OK then saves as an include.
    QTest::mouseClick(criterion->panel->btnAll, Qt::LeftButton);
    shown = !view_testing::SaveScreenshot(dialog, "filters", "criterion-dialog", QSize(420, 460))
                 .empty();
    QTest::mouseClick(criterion->btnOk, Qt::LeftButton);
  });
  // Space ticks the focused criterion; Edit fills it.
  frame->vewCriteria->setFocus();
  // Users was added first, so the sites are row 1.
  frame->vewCriteria->SetItemIndex(1);
  QTest::keyClick(frame->vewCriteria, Qt::Key_Space);
  ASSERT_TRUE(sites->Enabled());
  QTest::mouseClick(frame->btnEdit, Qt::LeftButton);
  EXPECT_TRUE(shown);
  // The edit left a value behind, so the tick stays; a criterion left empty would have lost it.
  EXPECT_TRUE(sites->Enabled());
  EXPECT_EQ(Describe(*sites), "<script>|||include");
  EXPECT_EQ(frame->GetDescription(), "Users / Senders, Sites / Recipients");

  // Cancelled: the criterion keeps its values; ticked off it forgets them.
  PushModalScript([](QDialog& dialog) { dialog.reject(); });
  frame->mnuEdit->trigger();
  EXPECT_EQ(Describe(*sites), "<script>|||include");
  // The tick comes off, and the include goes with it.
  QTest::keyClick(frame->vewCriteria, Qt::Key_Space);
  EXPECT_FALSE(sites->Enabled());
  EXPECT_EQ(Describe(*sites), "|||include");
}

}  // namespace
