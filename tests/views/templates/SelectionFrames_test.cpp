/*
 * Checks the selection frame and the report wizard's parameter frame as widgets: loading a
 * selection into the controls, which controls a style enables, and saving back. A frame is first
 * given its metrics, its selection or parameter, and the column captions; LoadControls then fills
 * the controls and SaveControls writes them to the same object. The tests change that object
 * between rounds and load again. The names editor is reached through a queued modal script.
 */
#include "views/templates/SelectionFrames.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "controls/LifeCycles.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/Locales.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Metrics.h"
#include "model/summaries/Selections.h"
#include "reports/tasks/ReportTasks.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/templates/ColumnChoosers.h"
#include "views/templates/NamesEditorDialogs.h"
#include "views/templates/SelectParamsFrames.h"
#include "views/templates/ValueEditFrames.h"

namespace {

// The columns of a users summary as a report shows them: one without a
// caption and a percentage among them.
const std::vector<std::string>& SelectionFrameColumns() {
  // The place in this list is the column number used throughout the tests: 3 is a size, 8 a cost.
  // Entries 0, 7 and 10 cannot be chosen. The list is static, so the returned reference stays
  // valid.
  static const std::vector<std::string> columns{"#",
                                                "Users",
                                                "Hits",
                                                "Size (MB)",
                                                "In (MB)",
                                                "Out (MB)",
                                                "Browsing (h:m:s)",
                                                "",
                                                "Cost by Size ($)",
                                                "Cost by Time ($)",
                                                "% of Hits"};
  return columns;
}

class SelectionFrameTest : public ::testing::Test {
 protected:
  // The frame only gets its sources here. Nothing is loaded yet, because a test first sets up the
  // selection and then calls LoadControls itself.
  SelectionFrameTest() {
    view_testing::UseScreenshotFont();
    frame_->SetMetrics(metrics_.get());
    frame_->SetSelection(selection_.get());
    frame_->SetColumns(SelectionFrameColumns());
    frame_->resize(520, 300);
  }
  // Drops a names editor script that a failed test left in the queue, so it cannot run on a later
  // dialog.
  ~SelectionFrameTest() override { ClearModalScripts(); }

  TLocaleScope locale_{TLocale{}};
  support_testing::TRecordingUiServices ui_;
  TRef<TMetrics> metrics_ = MakeRef<TMetrics>();
  TRef<TSelection> selection_ = MakeRef<TSelection>();
  // Declared last and so destroyed first, before the metrics and the selection whose plain
  // pointers it was given.
  TLifePtr<TfmeSelection> frame_ = CreateInitialised<TfmeSelection>();
};

TEST_F(SelectionFrameTest, EachStyleLoadsEnablesItsControlsAndSavesBack) {
  const struct {
    TSelectionStyle style;
    // A pointer to member lets the table name a radio button of the frame without having the frame
    // itself; it is resolved against frame_ in the loop.
    QRadioButton* TfmeSelection::*radio;
    const char* picture;
  } cases[] = {
      {TSelectionStyle::All, &TfmeSelection::rbAll, "selection-all"},
      {TSelectionStyle::TopOrBottom, &TfmeSelection::rbKeep, "selection-keep"},
      {TSelectionStyle::Matched, &TfmeSelection::rbNames, "selection-names"},
      {TSelectionStyle::Filtered, &TfmeSelection::rbHaving, "selection-having"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    selection_->SetStyle(c.style);
    // The column decides the unit of the threshold. Filtered uses a size column, where 5242880
    // bytes show as 5.00; the other styles use the hits column, where 1500 shows as 1,500.
    selection_->SetColumn(c.style == TSelectionStyle::Filtered ? 3 : 2);
    selection_->SetDirection(-1);
    selection_->SetKeep(10);
    selection_->SetValue(c.style == TSelectionStyle::Filtered ? 5242880 : 1500);
    // Both lists are cleared because SaveControls at the end of the previous round may have
    // written to them.
    selection_->Names().Clear();
    selection_->Filters().Clear();
    selection_->Filters().Add("*.example");
    selection_->Filters().Add("intranet");
    frame_->LoadControls();
    EXPECT_TRUE((frame_.get()->*c.radio)->isChecked());
    EXPECT_EQ(frame_->edtKeep->isEnabled(), c.style == TSelectionStyle::TopOrBottom);
    EXPECT_EQ(frame_->fmeColumns->cboColumns->isEnabled(), c.style == TSelectionStyle::TopOrBottom);
    EXPECT_EQ(frame_->btnNames->isEnabled(), c.style == TSelectionStyle::Matched);
    EXPECT_EQ(frame_->edtHaving->isEnabled(), c.style == TSelectionStyle::Filtered);
    EXPECT_EQ(frame_->chkWildcards->isChecked(), c.style == TSelectionStyle::Matched);
    // Names is empty and Filters is not, so the text shows which list was loaded: Matched reads
    // the filters, the other styles read the names.
    EXPECT_EQ(ToStdString(frame_->edtNames->text()),
              c.style == TSelectionStyle::Matched ? "*.example, intranet" : "");
    EXPECT_TRUE(frame_->rbTop->isChecked());
    EXPECT_EQ(ToStdString(frame_->edtHaving->text()),
              c.style == TSelectionStyle::Filtered ? "5.00" : "1,500");
    EXPECT_EQ(view_testing::UnnamedControls(*frame_), std::vector<std::string>{});
    EXPECT_FALSE(view_testing::SaveScreenshot(*frame_, "templates", c.picture, QSize()).empty());
    // Nothing was changed since loading, so the style and the value must come back as they were,
    // although the value went through its displayed text.
    frame_->SaveControls();
    EXPECT_EQ(selection_->Style(), c.style);
    EXPECT_EQ(selection_->Value(), c.style == TSelectionStyle::Filtered ? 5242880 : 1500);
  }
  const std::vector<std::string> order = view_testing::TabOrder(*frame_->rbAll);
  for (const char* name : {"rbAll", "edtHaving", "cboColumns"}) {
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
  }
}

TEST_F(SelectionFrameTest, ColumnsWithoutACaptionOrWithPercentCannotBeChosen) {
  selection_->SetStyle(TSelectionStyle::TopOrBottom);
  // Column 10 is "% of Hits", a stored choice that the drop-down has to refuse; the frame falls
  // back to a permitted entry instead of showing none.
  selection_->SetColumn(10);
  frame_->LoadControls();
  TfmeChooseColumns& keep = *frame_->fmeColumns;
  EXPECT_EQ(keep.CurrentEntry(), 1) << "the percentage is refused; the name column may rank";
  for (int32_t entry : {0, 7, 10}) EXPECT_FALSE(keep.EntryEnabled(entry)) << entry;
  EXPECT_TRUE(keep.EntryEnabled(1));
  EXPECT_FALSE(frame_->fmeHaving->EntryEnabled(1)) << "a threshold needs a value column";
  EXPECT_EQ(frame_->fmeHaving->CurrentEntry(), 2);

  // Choosing a column shows the threshold in its unit and moves the other
  // drop-down with it.
  frame_->edtHaving->setText(QStringLiteral("2,048"));
  keep.cboColumns->setCurrentIndex(2);
  // 2,048 was typed as a count of hits. The number is kept and shown in the new unit, and 2048
  // bytes are about 0.002 MB, hence "0.00".
  keep.cboColumns->setCurrentIndex(3);
  EXPECT_EQ(frame_->fmeHaving->CurrentEntry(), 3);
  EXPECT_EQ(ToStdString(frame_->edtHaving->text()), "0.00");
  frame_->edtHaving->setText(QStringLiteral("2.00"));
  // "2.00" is now held as 2097152 bytes, and at a rate of 1 for a megabyte the cost column shows
  // $2.00. Saving from there still gives 2097152.
  keep.cboColumns->setCurrentIndex(8);
  EXPECT_EQ(ToStdString(frame_->edtHaving->text()), "$2.00");
  frame_->edtKeep->setText(QStringLiteral("abc"));
  frame_->SaveControls();
  EXPECT_EQ(selection_->Column(), 8);
  EXPECT_EQ(selection_->Keep(), 25);
  EXPECT_EQ(selection_->Value(), 2097152);
}

TEST_F(SelectionFrameTest, TheNamesEditorChangesTheListShown) {
  selection_->SetStyle(TSelectionStyle::Selected);
  selection_->Names().Add("alice");
  frame_->LoadControls();
  // Queued before the click, since the click returns only after the names editor has closed.
  PushModalScript([](QDialog& shown) {
    auto& names = dynamic_cast<TdlgNames&>(shown);
    names.fmeEdit->AddText("bob");
    // Accepting is what carries the added name back to the frame's text.
    shown.accept();
  });
  frame_->btnNames->click();
  EXPECT_EQ(ToStdString(frame_->edtNames->text()), "alice, bob");
  // The box alone turns the style from Selected into Matched. The names are saved to both lists,
  // so they also serve as filters from now on.
  frame_->chkWildcards->setChecked(true);
  frame_->SaveControls();
  EXPECT_EQ(selection_->Style(), TSelectionStyle::Matched);
  EXPECT_EQ(selection_->Filters().GetAsText(), "alice, bob");
  EXPECT_EQ(selection_->Names().GetAsText(), "alice, bob");
}

TEST(SelectParamsFrame, LoadsTheParameterAndKeepsItsMasks) {
  view_testing::UseScreenshotFont();
  TLocaleScope locale{TLocale{}};
  TRef<TMetrics> metrics = MakeRef<TMetrics>();
  TRef<TReportParam> param = MakeRef<TReportParam>();
  param->Title = "Top 10 Users";
  param->Level = 2;
  // This type is shown as "Detail - ", with the level and the title in labels of their own.
  param->ElementType = 1;
  // The ranking column belongs to the parameter, whereas the threshold column set in the loop
  // belongs to its selection; the two drop-downs must show 3 and 4 without influencing each other.
  param->RankBy = 3;
  param->Direction = 1;
  // Created after the parameter and the metrics, so it is destroyed before them and its plain
  // pointers stay valid to the end.
  auto frame = CreateInitialised<TfmeSelectParams>();
  frame->SetParam(param.get());
  frame->SetMetrics(metrics.get());
  frame->SetColumns(SelectionFrameColumns());
  frame->resize(520, 320);
  const struct {
    TSelectionStyle style;
    const char* picture;
  } cases[] = {{TSelectionStyle::All, "select-params-all"},
               {TSelectionStyle::Matched, "select-params-names"},
               {TSelectionStyle::TopOrBottom, "select-params-keep"},
               {TSelectionStyle::Filtered, "select-params-having"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    param->Selection().SetStyle(c.style);
    param->Selection().SetColumn(4);
    // Column 4 is a size, so 3145728 bytes must show as 3.00. The threshold is loaded for every
    // style, even where its edit box is disabled.
    param->Selection().SetValue(3145728);
    frame->LoadControls();
    EXPECT_EQ(ToStdString(frame->lblParamLevelNum->text()), "Level 2 - ");
    EXPECT_EQ(ToStdString(frame->lblElementType->text()), "Detail - ");
    EXPECT_EQ(ToStdString(frame->lblParamLevel->text()), "Top 10 Users");
    EXPECT_TRUE(frame->rbAscending->isChecked());
    EXPECT_EQ(frame->fmeRankBy->CurrentEntry(), 3);
    EXPECT_EQ(frame->fmeHavingBy->CurrentEntry(), 4);
    EXPECT_EQ(ToStdString(frame->edtHaving->text()), "3.00");
    EXPECT_EQ(frame->edtKeep->isEnabled(), c.style == TSelectionStyle::TopOrBottom);
    EXPECT_EQ(frame->edtHaving->isEnabled(), c.style == TSelectionStyle::Filtered);
    EXPECT_EQ(view_testing::UnnamedControls(*frame), std::vector<std::string>{});
    EXPECT_FALSE(view_testing::SaveScreenshot(*frame, "templates", c.picture, QSize()).empty());
    // Changes one setting that has nothing to do with the style, so the save has something to
    // write while the style must stay.
    frame->rbDescending->setChecked(true);
    frame->SaveControls();
    EXPECT_EQ(param->Selection().Style(), c.style) << "a wildcard parameter stays one";
    EXPECT_EQ(param->Direction, -1);
    // Set back to ascending, because the next round expects rbAscending to be ticked after
    // loading.
    param->Direction = 1;
  }
}

}  // namespace
