/*
 * Checks the choice of a log format without any widget: which loaders are listed, how their rows
 * read, and which loader is current. The fixture gives a TFormatChoice the test engine, and
 * FilterLoaders then decides whether row numbers refer to the file formats or the database
 * formats. Loaders reach the choice directly, by row, by name or from a properties dialog, and the
 * time zone serves as the setting that shows whether a loader was kept, copied or replaced. Saved
 * defaults live in the engine, so several tests look at both objects.
 */
#include "views/import/FormatChoices.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/views/import/ImportViewTesting.h"

namespace {

using import_view_testing::MakeTestLoaderEngine;
using import_view_testing::TestLoaderWithZone;

std::vector<std::string> ListedNames(const TFormatChoice& choice) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < choice.ListedCount(); ++i) names.push_back(choice.Listed().GetFormatName(i));
  return names;
}

class FormatChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = MakeTestLoaderEngine();
    choice_.SetEngine(engine_.get());
  }

  // Declared before choice_, so it is destroyed after it; the choice is given a plain pointer to
  // this engine.
  TRef<TLoaderEngine> engine_;
  TFormatChoice choice_;
};

TEST_F(FormatChoiceTest, DatabaseModeListsOnlyTheDatabaseLoadersAndFileModeNeither) {
  choice_.FilterLoaders(true);
  EXPECT_EQ(ListedNames(choice_),
            (std::vector<std::string>{"microsoft sql loader", "Novell Nsure Audit (MySQL)"}));
  choice_.FilterLoaders(false);
  EXPECT_EQ(ListedNames(choice_),
            (std::vector<std::string>{"Squid Proxy", "Apache <httpd>", "Cisco"}));
  EXPECT_FALSE(choice_.Database());
}

TEST_F(FormatChoiceTest, NamesAreProminentOrDatabaseIgnoringCase) {
  struct Case {
    const char* name;
    bool prominent;
    bool database;
  };
  // Both checks compare the whole name: "Microsoft SQL" is only the start of a database loader's
  // name and matches neither, and "Novell" is prominent while the longer Novell name is not.
  const Case cases[] = {
      {"squid proxy", true, false},        {"VORLEX", true, false},
      {"Microsoft ISA Server", true, false}, {"Apache", false, false},
      {"MICROSOFT SQL LOADER", false, true}, {"novell nsure audit (mysql)", false, true},
      {"Novell", true, false},              {"Microsoft SQL", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsProminentFormatName(c.name), c.prominent) << c.name;
    EXPECT_EQ(IsDatabaseLoaderName(c.name), c.database) << c.name;
  }
}

TEST_F(FormatChoiceTest, RowsEscapeNamesBoldTheProminentAndMarkTheChosenClass) {
  choice_.FilterLoaders(false);
  EXPECT_EQ(choice_.RowName(0), "<b>Squid Proxy</b>");
  EXPECT_EQ(choice_.RowName(1), "Apache &lt;httpd&gt;");
  EXPECT_EQ(choice_.RowName(2), "<b>Cisco</b>");
  EXPECT_EQ(choice_.RowDescription(0), "<i>Versions 2 &amp; 3 </i>");
  // The blank before the closing tag remains when there is no text to show, so the row still has a
  // description line.
  EXPECT_EQ(choice_.RowDescription(1), "<i> </i>");
  // No loader: nothing is marked.
  EXPECT_EQ(choice_.RowState(0), 0);
  // A Cisco loader derives from the Squid class: both rows show it.
  choice_.SelectByName("Cisco");
  // The state asks whether the current loader is of the row's class, derived classes included. It
  // can therefore mark two rows, while IndexOfCurrent gives a single row.
  EXPECT_EQ(choice_.RowState(0), 1);
  EXPECT_EQ(choice_.RowState(1), 0);
  EXPECT_EQ(choice_.RowState(2), 1);
}

TEST_F(FormatChoiceTest, PickingAnotherRowTakesTheEnginesLoaderAndTheSameRowKeepsTheSettings) {
  choice_.FilterLoaders(false);
  // The zone differs from a new loader's empty one, so the checks below can tell a kept loader
  // from a fresh one. Setting a loader this way does not raise the changed flag.
  choice_.SetLoader(TestLoaderWithZone(*engine_, "Squid Proxy", "+02:00"));
  EXPECT_EQ(choice_.IndexOfCurrent(), 0);
  // The current row again: the loader and its settings stay.
  TLoader* before = choice_.Loader();
  EXPECT_FALSE(choice_.SelectIndex(0));
  EXPECT_EQ(choice_.Loader(), before);
  EXPECT_EQ(choice_.Loader()->Timezone(), "+02:00");
  EXPECT_FALSE(choice_.Changed());
  // Another row: a new loader of that class, the flag set.
  EXPECT_TRUE(choice_.SelectIndex(1));
  EXPECT_EQ(choice_.Loader()->FormatName(), "Apache <httpd>");
  EXPECT_TRUE(choice_.Changed());
  EXPECT_EQ(choice_.IndexOfCurrent(), 1);
  // Invalid rows change nothing.
  EXPECT_FALSE(choice_.SelectIndex(-1));
  // Three file formats are listed, so 2 is the last valid row and 3 is one past the end.
  EXPECT_FALSE(choice_.SelectIndex(3));
  EXPECT_EQ(choice_.IndexOfCurrent(), 1);
}

TEST_F(FormatChoiceTest, SelectByNameTakesSavedDefaultsAndAnUnknownNameLeavesNoLoader) {
  choice_.FilterLoaders(false);
  engine_->SaveDefault(*TestLoaderWithZone(*engine_, "Squid Proxy", "-05:00"));
  // The name differs in case from the saved one and still finds its defaults.
  choice_.SelectByName("squid proxy");
  // The lines below dereference the loader, so a null must end the test here.
  ASSERT_NE(choice_.Loader(), nullptr);
  EXPECT_EQ(choice_.Loader()->Timezone(), "-05:00");
  EXPECT_TRUE(choice_.HasSavedDefaults());
  EXPECT_TRUE(choice_.HasSettingsForm());
  EXPECT_FALSE(choice_.IsUnknown());
  // A copy: changing it leaves the saved defaults alone.
  choice_.Loader()->SetTimezone("+01:00");
  EXPECT_EQ(engine_->LoaderFor("Squid Proxy")->Timezone(), "-05:00");

  choice_.SelectByName("No Such Format");
  // An unknown name drops the loader that was current instead of keeping it, and the queries below
  // must cope with null.
  EXPECT_EQ(choice_.Loader(), nullptr);
  EXPECT_TRUE(choice_.IsUnknown());
  EXPECT_FALSE(choice_.HasSettingsForm());
  EXPECT_FALSE(choice_.HasSavedDefaults());
  EXPECT_EQ(choice_.IndexOfCurrent(), -1);
}

TEST_F(FormatChoiceTest, ResetDefaultsForgetsTheSavedValuesAndTakesANewLoader) {
  engine_->SaveDefault(*TestLoaderWithZone(*engine_, "Apache <httpd>", "+03:00"));
  choice_.SelectByName("Apache <httpd>");
  EXPECT_EQ(choice_.Loader()->Timezone(), "+03:00");
  // The reset removes the engine's entry and then takes a loader of the same format again. With
  // the entry gone its zone is empty, not "+03:00".
  choice_.ResetDefaults();
  EXPECT_FALSE(engine_->Defaults().ExistsName("Apache <httpd>"));
  ASSERT_NE(choice_.Loader(), nullptr);
  EXPECT_EQ(choice_.Loader()->FormatName(), "Apache <httpd>");
  EXPECT_EQ(choice_.Loader()->Timezone(), "");
}

TEST_F(FormatChoiceTest, TypeToFindStartsAtTheRowAndWrapsOnce) {
  choice_.FilterLoaders(false);
  struct Case {
    const char* text;
    int32_t from;
    int32_t row;
  };
  // The rows are Squid Proxy 0, Apache 1 and Cisco 2. "AP" from 2 fails on Cisco, wraps and stops
  // at 1. A start of 7 is past the end and still finds row 0; no match gives -1.
  const Case cases[] = {{"ap", 0, 1}, {"AP", 2, 1}, {"c", 1, 2}, {"s", 1, 0},
                        {"squid", 7, 0}, {"x", 0, -1}, {"Squid Proxy and more", 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(choice_.FindRow(c.text, c.from), c.row) << c.text;
  TFormatChoice empty;
  EXPECT_EQ(empty.FindRow("a", 0), -1);
}

TEST_F(FormatChoiceTest, EditPropertiesKeepsTheDialogsLoaderOnlyAfterOk) {
  choice_.SetLoader(TestLoaderWithZone(*engine_, "Squid Proxy", "+01:00"));
  // No dialog.
  EXPECT_FALSE(choice_.EditProperties(true, nullptr, {}));
  bool answer = false;
  bool saved_flag = false;
  // Stands in for the dialog. It captures by reference, so changing answer between the calls turns
  // Cancel into OK. It sets the zone in both cases, which shows that a refused edit is thrown
  // away.
  const TLoaderDialogRun run = [&](TLoaderEngine& engine, TRef<TLoader>& loader, bool save,
                                   TLoaderClasses*) {
    saved_flag = save;
    EXPECT_EQ(&engine, engine_.get());
    loader->SetTimezone("+09:00");
    return answer;
  };
  TLoader* before = choice_.Loader();
  EXPECT_FALSE(choice_.EditProperties(false, nullptr, run));
  EXPECT_EQ(choice_.Loader(), before);
  EXPECT_EQ(choice_.Loader()->Timezone(), "+01:00");  // the dialog had a clone
  answer = true;
  EXPECT_TRUE(choice_.EditProperties(true, nullptr, run));
  EXPECT_TRUE(saved_flag);
  EXPECT_EQ(choice_.Loader()->Timezone(), "+09:00");
  // Without a loader nothing is shown.
  choice_.SetLoader(nullptr);
  EXPECT_FALSE(choice_.EditProperties(true, nullptr, run));
}

}  // namespace
