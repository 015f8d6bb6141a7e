// The templates the program ships (data/Defaults/Configuration/
// Default.Templates) are made here: the file is what this generator writes
// (TALLADOR_UPDATE_GOLDEN=1 rewrites it), and every element names a summary
// the drilldowns know and no alias that a fresh catalogue lacks.
//
// The shipped styles (data/Styles/, written by scripts/make-styles.py) are
// checked beside them: the stylesheet, the logo and the nine pictures a
// report document opens with.

#include <filesystem>
#include <string>
#include <vector>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Selections.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "tests/TestData.h"
#include "tests/reports/ReportTesting.h"

namespace {

// Relative to the test data folder, from which it climbs out to the program's own data.
constexpr char kShippedTemplatesFile[] = "../data/Defaults/Configuration/Default.Templates";

// Makes a display sorted by column 2, descending. A `top` of 0 leaves the selection as it was
// made, so no limit applies; otherwise the same column picks the top entries, so that choice and
// order agree.
TRef<TDisplayElement> ShippedDisplay(const std::string& name, const std::string& summaries,
                                     int32_t top, bool chart) {
  auto display = MakeRef<TDisplayElement>();
  display->SetName(name);
  display->SetSummaries(summaries);
  display->SetSortColumn(2);
  display->SetSortDirection(-1);
  if (top > 0) {
    display->Selection().SelectTop(top);
    display->Selection().SetColumn(2);
  }
  display->Chart().SetVisible(chart);
  // Set even for a hidden chart, so that one made visible later has something to draw; with a Keep
  // of 0 it would count as invisible.
  display->Chart().Keep = 10;
  return display;
}

// "Users and sites": the busiest users, and for each of them the sites
// visited most, with an overview of sites and days beside each user.
void AddShippedUsersAndSites(TTemplates& templates) {
  // Force gives back an entry owned by `templates`, so the reference is good only while that
  // collection lives.
  TTemplate& shipped = *templates.Force("Users and sites");
  shipped.SetDescription("The busiest users and the sites each of them visited most.");
  TBranchElement& root = shipped.Root();
  root.Overview().Summaries().Add("Users", "");
  root.Overview().Summaries().Add("Sites", "");
  // The order of the Add calls is the order in the stored file: first the list of users, then the
  // branch that goes into each of them.
  root.Add(ShippedDisplay("Busiest users", "Users", 10, true).release());

  auto users = MakeRef<TBranchElement>();
  users->SetName("Sites by user");
  users->SetDescription("The sites each of the busiest users visited.");
  users->SetSummaries("Users");
  users->SetSortColumn(2);
  users->SetSortDirection(-1);
  // The same top 10 by column 2 as in "Busiest users", so the branch opens just the users listed
  // there.
  users->Selection().SelectTop(10);
  users->Selection().SetColumn(2);
  users->Overview().Summaries().Add("Sites", "");
  users->Overview().Summaries().Add("Days", "");
  // Repeated for each user, so it goes without a chart.
  users->Add(ShippedDisplay("Sites visited", "Sites", 10, false).release());
  root.Add(users.release());
}

// "Days": the hits day by day, and for each day its busiest users and
// sites.
void AddShippedDays(TTemplates& templates) {
  TTemplate& shipped = *templates.Force("Days");
  shipped.SetDescription("Activity day by day, with the busiest users and sites of each day.");
  TBranchElement& root = shipped.Root();
  root.Overview().Summaries().Add("Days", "");
  auto days_display = ShippedDisplay("Activity by day", "Days", 0, true);
  // Replaces the descending sort by column 2 that ShippedDisplay sets: days are to run in
  // ascending order of column 1, not by activity.
  days_display->SetSortColumn(1);
  days_display->SetSortDirection(1);
  root.Add(days_display.release());

  // No selection is set, so the branch is not cut to a top few, in line with the display above,
  // which passes 0.
  auto days = MakeRef<TBranchElement>();
  days->SetName("Each day");
  days->SetSummaries("Days");
  days->SetSortColumn(1);
  days->SetSortDirection(1);
  days->Overview().Summaries().Add("Users", "");
  // Five entries and no chart keep the part for a single day short.
  days->Add(ShippedDisplay("Busiest users", "Users", 5, false).release());
  days->Add(ShippedDisplay("Busiest sites", "Sites", 5, false).release());
  root.Add(days.release());
}

// The order of the two calls fixes the order of the templates in the file, and changing it changes
// the bytes the golden test compares.
TRef<TTemplates> GenerateShippedTemplates() {
  auto templates = MakeRef<TTemplates>();
  AddShippedUsersAndSites(*templates);
  AddShippedDays(*templates);
  return templates;
}

class ShippedTemplates : public ::testing::Test {
 protected:
  // Registration comes before the tests read or write any element.
  ShippedTemplates() { RegisterAllClasses(); }
};

TEST_F(ShippedTemplates, TheFileIsWhatTheGeneratorWrites) {
  const std::string xml = XmlOf(*GenerateShippedTemplates());
  // Compared byte for byte, so a change to the generator needs the shipped file to be written
  // again.
  EXPECT_EQ(xml, GoldenBytes(kShippedTemplatesFile, xml));

  auto loaded = MakeRef<TTemplates>();
  // Reads the shipped file itself, not the text in memory, and writes it out again: equal XML
  // shows that the reader loses nothing the generator wrote.
  loaded->LoadFromFile((TestDataFolder() / kShippedTemplatesFile).string());
  EXPECT_EQ(XmlOf(*loaded), xml);
  ASSERT_EQ(loaded->Count(), 2);
}

TEST_F(ShippedTemplates, EveryElementNamesAKnownSummaryAndNoMissingAlias) {
  auto templates = GenerateShippedTemplates();
  const TDrilldowns& drilldowns = ModelContext().DrilldownCatalogue();
  // A new catalogue holds only the groups it starts with, so an alias that depends on a user's own
  // groups would not be found.
  auto fresh = MakeRef<TCatalogue>();
  int32_t named = 0;
  for (int32_t t = 0; t < templates->Count(); ++t) {
    TTemplate& shipped = *templates->GetTemplate(t);
    EXPECT_FALSE(shipped.Description().empty()) << shipped.Name();
    ForEachElement(shipped.Root(), [&](TElement& element) {
      // The root stands for the whole organization and names no summary, so it is neither checked
      // nor counted.
      if (!element.Parent()) return;
      SCOPED_TRACE(shipped.Name() + ": " + element.Name());
      ++named;
      EXPECT_TRUE(drilldowns.ExistsName(element.Summaries())) << element.Summaries();
      // An empty alias means no grouping and needs no group in the catalogue.
      if (!element.Aliases().empty()) { EXPECT_TRUE(fresh->FindGroup(element.Aliases())); }
    });
  }
  // Three elements in "Users and sites" (the display, the branch and its child) and four in "Days"
  // (the display, the branch and its two children). The count shows that the walk reached the
  // nested ones, and must follow any change to the generator.
  EXPECT_EQ(named, 7);
}

TEST_F(ShippedTemplates, TheStylesHoldTheStylesheetTheLogoAndTheNinePictures) {
  const std::filesystem::path styles = TestDataFolder() / "../data/Styles";
  EXPECT_TRUE(std::filesystem::is_regular_file(styles / "Tallador.css"));
  struct Picture {
    const char* file;
    int width;
    int height;
  };
  // Sizes are in pixels. The logo comes first, then the nine pictures: two of 9 by 9 and seven of
  // 16 by 16.
  const std::vector<Picture> pictures = {
      {"Tallador.bmp", 120, 36}, {"expand.bmp", 9, 9},      {"collapse.bmp", 9, 9},
      {"document.bmp", 16, 16},  {"pie.bmp", 16, 16},       {"horzbar.bmp", 16, 16},
      {"vertbar.bmp", 16, 16},   {"piesel.bmp", 16, 16},    {"horzbarsel.bmp", 16, 16},
      {"vertbarsel.bmp", 16, 16}};
  for (const Picture& picture : pictures) {
    SCOPED_TRACE(picture.file);
    QImage image(QString::fromStdString((styles / picture.file).string()));
    // QImage reports a missing or unreadable file as a null image. The test stops there, as the
    // size checks would only repeat the failure.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), picture.width);
    EXPECT_EQ(image.height(), picture.height);
  }
}

}  // namespace
