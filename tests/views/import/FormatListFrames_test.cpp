/*
 * Tests the list used to choose a format during import: a TfmeChooseFormat with its buttons around
 * the inner TfmeFormats list. The fixture connects the list to the test engine and the outer frame
 * to a browse module that records support mails. Most steps go to the inner list, after which
 * UpdateControls on the outer frame brings the buttons up to date. The tests cover both modes,
 * file and database, and the editing and resetting of a loader's settings.
 */
#include "views/import/FormatListFrames.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>

#include "app/modules/BrowseModules.h"
#include "controls/QelView.h"
#include "controls/ToolBars.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/import/ImportViewTesting.h"

namespace {

using import_view_testing::MakeTestLoaderEngine;
using import_view_testing::TestLoaderWithZone;

// Keeps the support mails asked for instead of opening a mail client.
class TSupportMailTestBrowse : public TBrowseModule {
  ADV_CLASS(TSupportMailTestBrowse, TBrowseModule)
  bool MailSupport(const std::string& address, const std::string& subject,
                   const std::string& body) override {
    // Joins address, subject and body with bars, so a mail with all three empty is recorded as
    // "||".
    mails.push_back(address + "|" + subject + "|" + body);
    return true;
  }
  std::vector<std::string> mails;
};

class FormatListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = MakeTestLoaderEngine();
    frame_ = CreateInitialised<TfmeChooseFormat>();
    frame_->fmeFormats->SetLoaderEngine(engine_.get());
    browse_ = MakeRef<TSupportMailTestBrowse>();
    frame_->SetBrowseModule(browse_.get());
  }
  void TearDown() override {
    frame_.reset();
    SetLoaderDialogRun({});
  }
  TfmeFormats& Formats() { return *frame_->fmeFormats; }

  TRef<TLoaderEngine> engine_;
  TRef<TSupportMailTestBrowse> browse_;
  // Declared last, so it is destroyed before the engine and the browse module whose plain pointers
  // it was given.
  TLifePtr<TfmeChooseFormat> frame_;
};

TEST_F(FormatListTest, ListsTheModesFormatsAndMarksTheChosenOne) {
  Formats().FilterLoaders(false);
  Formats().SelectByName("Cisco");
  frame_->UpdateControls();
  TQelView& view = *Formats().vewFormats;
  ASSERT_EQ(view.ItemCount(), 3);
  // The selected row is Cisco's alone, although the state below marks Squid's row as well.
  EXPECT_EQ(view.ItemIndex(), 2);
  EXPECT_EQ(view.GetItem(2).Captions()->GetString(0), "<b>Cisco</b>");
  EXPECT_EQ(view.GetItem(0).State, 1);  // Cisco's class derives from Squid's
  EXPECT_EQ(view.GetItem(1).State, 0);
  EXPECT_FALSE(frame_->btnProperties->isEnabled());
  // The same row again keeps the loader; another row takes a new one.
  TLoader* before = Formats().Loader();
  EXPECT_FALSE(Formats().SelectIndex(2));
  EXPECT_EQ(Formats().Loader(), before);
  EXPECT_TRUE(Formats().SelectIndex(0));
  // The selection in the view follows SelectIndex at once, whereas the Properties button is read
  // only after UpdateControls.
  EXPECT_EQ(view.ItemIndex(), 0);
  frame_->UpdateControls();
  EXPECT_TRUE(frame_->btnProperties->isEnabled());
  // Start row on entry and found row on return: "apa" is not at 0, so the search moves on to
  // Apache at 1.
  int32_t row = 0;
  EXPECT_TRUE(Formats().vewFormatsFind("apa", row));
  EXPECT_EQ(row, 1);

  Formats().FilterLoaders(true);
  frame_->UpdateControls();
  EXPECT_EQ(view.ItemCount(), 2);
  EXPECT_EQ(Formats().IndexOfCurrent(), -1);  // Squid is no database loader
  EXPECT_TRUE(Formats().Database());
}

TEST_F(FormatListTest, PropertiesSearchTheListedClassesAndResetForgetsTheDefaults) {
  Formats().FilterLoaders(false);
  Formats().SetLoader(TestLoaderWithZone(*engine_, "Squid Proxy", "+01:00"));
  const TLoaderClasses* searched = nullptr;
  SetLoaderDialogRun([&](TLoaderEngine& engine, TRef<TLoader>& loader, bool save, TLoaderClasses* registry) {
    searched = registry;
    loader->SetTimezone("+04:00");
    if (save) engine.SaveDefault(*loader);
    return true;
  });
  EXPECT_TRUE(Formats().EditProperties(true));
  // Compares addresses: the dialog must be given the very list that is on show, already filtered
  // by mode, and not a copy of it.
  EXPECT_EQ(searched, &Formats().Choice().Listed());
  EXPECT_EQ(Formats().Loader()->Timezone(), "+04:00");
  EXPECT_TRUE(Formats().HasSavedDefaults());
  Formats().ResetDefaults();
  EXPECT_FALSE(Formats().HasSavedDefaults());
  EXPECT_EQ(Formats().Loader()->Timezone(), "");
  Formats().SetLoader(nullptr);
  // Unlike TfmeFormat, which refuses null, this list accepts it and is then without a format.
  EXPECT_TRUE(Formats().IsUnknown());
  EXPECT_FALSE(Formats().EditProperties(true));
}

TEST_F(FormatListTest, SupportMailsGoThroughTheBrowseModule) {
  frame_->btnSupport->click();
  frame_->EmailSupport1->trigger();
  frame_->RequestaNewFormat1->trigger();
  // The button and the first menu action both send an empty mail; only the request for a new
  // format fills in a subject.
  EXPECT_EQ(browse_->mails, (std::vector<std::string>{"||", "||", "|new format request|"}));
}

TEST_F(FormatListTest, KeyboardNamesAndPicturesInBothModes) {
  for (const bool database : {false, true}) {
    Formats().FilterLoaders(database);
    // The name must belong to the mode just set, since the other mode's formats are not listed.
    Formats().SelectByName(database ? "Novell Nsure Audit (MySQL)" : "Squid Proxy");
    frame_->UpdateControls();
    frame_->resize(640, 300);
    EXPECT_TRUE(view_testing::UnnamedControls(*frame_).empty());
    const std::vector<std::string> order = view_testing::TabOrder(*Formats().vewFormats);
    // Only membership is checked: both controls must be reachable by Tab, in whatever order.
    EXPECT_NE(std::find(order.begin(), order.end(), "btnSupport"), order.end());
    EXPECT_NE(std::find(order.begin(), order.end(), "vewFormats"), order.end());
    // Each mode has its own picture name, so the second pass does not overwrite the first.
    EXPECT_FALSE(view_testing::SaveScreenshot(*frame_, "import",
                                              database ? "formats-database" : "formats-files",
                                              QSize(640, 300))
                     .empty());
  }
}

}  // namespace
