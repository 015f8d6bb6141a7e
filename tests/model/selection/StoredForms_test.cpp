// Goldens of the stored selection forms: the filter bundle, value and
// dimension filter lists and criteria (the tagged form of a storage's parts), the alias
// catalogue and the profiles file (XML documents), and the metrics of the
// settings (XML). Each expected
// form is written out by hand; the object built with known values must write
// exactly it, and reading it must give those values back.

#include <string>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "model/ModelClasses.h"
#include "model/selection/Catalogues.h"
#include "model/selection/CriterionKinds.h"
#include "model/selection/DateFilters.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/HitFilters.h"
#include "model/selection/Metrics.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/Profiles.h"
#include "model/selection/StringAliases.h"
#include "model/selection/ValueFilters.h"
#include "tests/model/StoredFormsTesting.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/selection/TempFolder.h"

using namespace stored_forms;

namespace {

// The recording context is a member, so it is built before the constructor body and is current
// while a test saves and loads. It registers the same classes itself, so registration runs twice
// for each test and has to tolerate that. The four small methods name the writer or reader class
// that SavedWith and LoadWith are to use.
class StoredSelectionForms : public ::testing::Test {
 protected:
  StoredSelectionForms() {
    RegisterFoundationClasses();
    RegisterModelClasses();
  }
  TAdvClass Tagged() { return &TAdvWriter::ClassInfo(); }
  TAdvClass TaggedReader() { return &TAdvReader::ClassInfo(); }
  TAdvClass XML() { return &TAdvXMLWriter::ClassInfo(); }
  TAdvClass XMLReader() { return &TAdvXMLReader::ClassInfo(); }

  TRecordingContext context_;
};

// Ranges of a set, each as Start then Finish, `width` bytes apiece.
std::string Ranges(std::initializer_list<int64_t> bounds, int width) {
  std::string bytes;
  for (int64_t bound : bounds) bytes += LittleEndian(static_cast<uint64_t>(bound), width);
  return bytes;
}

// Ends each string with ";" rather than putting it between them, so an empty list gives "" while a
// list holding one empty string gives ";".
std::string Texts(const TAdvStrings& strings) {
  std::string text;
  for (int32_t i = 0; i < strings.Count(); ++i) text += strings.GetString(i) + ";";
  return text;
}

}  // namespace

// The bundle a storage keeps as "_Filters": the six members in their fixed
// order, each an object under its key.
TEST_F(StoredSelectionForms, HitFilters) {
  // Each set is the number of its ranges followed by their bounds: one range of days, two of
  // times. The last member has eight booleans. With the enabled flag first, as in the other
  // members, the days run from Monday to Sunday, so day 1 is stored second and day 0 at the very
  // end, unlike the numbering that SetDay uses.
  const std::string golden = Object(
      "THitFilters",
      Object("TDatesFilter", Boolean(true) +
                                 Object("TAdvSet", Integer(1) + Binary(Ranges({45000, 45002}, 4))) +
                                 Enumerated(1)) +
          Object("TRelativeFilter", Boolean(true) + Integer(3) + Enumerated(2) + Boolean(true)) +
          Object("TAbsoluteFilter", Boolean(false) + Integer(45000) + Integer(45010)) +
          Object("TTimesFilter",
                 Boolean(true) +
                     Object("TAdvLargeSet",
                            Integer(2) +
                                Binary(Ranges({32400000, 61200000, 64800000, 68400000}, 8)))) +
          Object("TCriteria", Boolean(false) + Collection("TAdvList", {})) +
          Object("TDaysOfWeekFilter", Boolean(true) + Boolean(true) + Boolean(false) +
                                          Boolean(false) + Boolean(false) + Boolean(false) +
                                          Boolean(false) + Boolean(true)));

  auto filters = MakeRef<THitFilters>();
  // Dates are never enabled explicitly here, yet the expected form has them enabled. The criteria
  // are not touched at all and must come out disabled with an empty list.
  filters->Dates().AddRange(45000, 45002);
  filters->Dates().SetStyle(1);
  filters->Relative().SetLast(3);
  filters->Relative().SetStyle(TCalendarUnit::Month);
  filters->Relative().SetUpToNow(true);
  // Disabled before the bounds are set: the expected false shows that SetStart and SetFinish do
  // not switch the filter on again.
  filters->Absolute().SetEnabled(false);
  filters->Absolute().SetStart(45000);
  filters->Absolute().SetFinish(45010);
  filters->Times().AddRange(32400000, 61200000);  // 9:00 to 17:00
  // The hour left free after 17:00 keeps this range apart from the first, so the set is stored
  // with a count of 2.
  filters->Times().AddRange(64800000, 68400000);  // 18:00 to 19:00
  filters->DaysOfWeek().SetDay(1, true);          // Monday
  filters->DaysOfWeek().SetDay(0, true);          // Sunday
  EXPECT_EQ(SavedWith(*filters, Tagged()), golden);

  auto loaded = MakeRef<THitFilters>();
  LoadWith(*loaded, golden, TaggedReader());
  EXPECT_EQ(loaded->Dates().GetFirstDay(), 45000);
  // Both ends of a range belong to it: 45000, 45001 and 45002 make three days.
  EXPECT_EQ(loaded->Dates().GetDayCount(), 3);
  EXPECT_EQ(loaded->Dates().Style(), 1);
  EXPECT_EQ(loaded->Relative().Last(), 3);
  EXPECT_EQ(loaded->Relative().Style(), TCalendarUnit::Month);
  EXPECT_TRUE(loaded->Relative().UpToNow());
  EXPECT_FALSE(loaded->Absolute().Enabled());
  EXPECT_EQ(loaded->Absolute().Start(), 45000);
  EXPECT_EQ(loaded->Absolute().Finish(), 45010);
  EXPECT_TRUE(loaded->Times().Matches(32400000));
  // 19:00 is the finish of the second range and still matches. The time tried next, 62000000 ms,
  // is 17:13:20 and falls in the gap between the two ranges.
  EXPECT_TRUE(loaded->Times().Matches(68400000));
  EXPECT_FALSE(loaded->Times().Matches(62000000));
  EXPECT_FALSE(loaded->Criteria().Enabled());
  EXPECT_EQ(loaded->Criteria().GetCount(), 0);
  // Codes 0 and 1 are Sunday and Monday; the other five must have stayed off.
  for (int day = 0; day < 7; ++day) {
    SCOPED_TRACE(day);
    EXPECT_EQ(loaded->DaysOfWeek().Day(day), day <= 1);
  }
}

// A plain filter list with value filters: the size filter keeps its flags
// and limit; a time filter keeps only its "Enabled", its range being made by
// code.
TEST_F(StoredSelectionForms, ValueFilters) {
  // The size filter is stored as enabled, source flag, destination flag and limit. The limit is a
  // 64-bit number, and -1 has to survive with its sign.
  const std::string golden =
      Object("TFilters",
             Boolean(true) +
                 Collection("TAdvList", {Object("TSizeFilter", Boolean(true) + Boolean(true) +
                                                                   Boolean(false) + Integer64(-1)),
                                         Object("TTimeFilter", Boolean(false))}));

  auto filters = MakeRef<TFilters>();
  filters->SetEnabled(true);
  auto size = MakeRef<TSizeFilter>();
  size->SetSourceSize(true);
  size->SetLimit(-1);
  filters->Add(size);
  // Given a real range so that the comparison shows none of it reaches the stored form: the object
  // in the golden ends right after its one boolean.
  auto time = MakeRef<TTimeFilter>(32400000, 61200000);
  time->SetEnabled(false);
  filters->Add(time);
  EXPECT_EQ(SavedWith(*filters, Tagged()), golden);

  auto loaded = MakeRef<TFilters>();
  LoadWith(*loaded, golden, TaggedReader());
  EXPECT_TRUE(loaded->Enabled());
  ASSERT_EQ(loaded->GetCount(), 2);
  // The list hands out its members by a base type, so the cast checks that the reader created the
  // stored class. The assertion behind it ends the test before a null pointer could be used.
  auto* size_back = dynamic_cast<TSizeFilter*>(loaded->GetFilter(0));
  ASSERT_NE(size_back, nullptr);
  EXPECT_TRUE(size_back->Enabled());
  EXPECT_TRUE(size_back->SourceSize());
  EXPECT_FALSE(size_back->DestinationSize());
  EXPECT_EQ(size_back->Limit(), -1);
  auto* time_back = dynamic_cast<TTimeFilter*>(loaded->GetFilter(1));
  ASSERT_NE(time_back, nullptr);
  EXPECT_FALSE(time_back->Enabled());
}

// The date filters of the summary dimensions, as a selection keeps them: a
// day, flags of months, weeks and days of the week as bytes 0 or 1 in code
// order, and a list of years.
TEST_F(StoredSelectionForms, DimensionDateFilters) {
  // One byte per code, all zero at first. The first and last codes of months and weeks are set, so
  // a list that is a byte short or shifted would show: months use 0 to 11, weeks 0 to 53.
  std::string months(12, '\0'), weeks(54, '\0'), days(7, '\0');
  months[0] = months[11] = 1;  // January, December
  weeks[0] = weeks[53] = 1;
  days[0] = 1;  // Sunday
  const std::string golden = Object(
      "TDataFilters",
      Boolean(true) +
          Collection(
              "TAdvList",
              {Object("TDateFilter", Boolean(true) + Integer(45000)),
               Object("TMonthFilter", Boolean(true) + Binary(months)),
               Object("TWeekFilter", Boolean(false) + Binary(weeks)),
               Object("TDayFilter", Boolean(true) + Binary(days)),
               Object("TYearFilter", Boolean(true) + Collection("TAdvIntegers",
                                                                {Integer(2023), Integer(2024)}))}));

  auto filters = MakeRef<TDataFilters>();
  filters->SetEnabled(true);
  filters->Add(MakeRef<TDateFilter>(45000));
  auto month = MakeRef<TMonthFilter>();
  month->SetFlag(0, true);
  month->SetFlag(11, true);
  filters->Add(month);
  auto week = MakeRef<TWeekFilter>();
  // The one disabled filter of the five. Its flags are set afterwards, and the golden expects it
  // still disabled, so SetFlag must not enable it.
  week->SetEnabled(false);
  week->SetFlag(0, true);
  week->SetFlag(53, true);
  filters->Add(week);
  auto day = MakeRef<TDayFilter>();
  day->SetFlag(0, true);
  filters->Add(day);
  auto year = MakeRef<TYearFilter>();
  // Added with the later year first, while the golden has 2023 before 2024: the list of years is
  // kept in ascending order.
  year->AddYear(2024);
  year->AddYear(2023);
  filters->Add(year);
  EXPECT_EQ(SavedWith(*filters, Tagged()), golden);

  auto loaded = MakeRef<TDataFilters>();
  LoadWith(*loaded, golden, TaggedReader());
  ASSERT_EQ(loaded->GetCount(), 5);
  const TFilters& members = *loaded;  // the members, not only value filters
  auto* date_back = dynamic_cast<TDateFilter*>(members.GetFilter(0));
  ASSERT_NE(date_back, nullptr);
  EXPECT_EQ(date_back->Date(), 45000);
  auto* month_back = dynamic_cast<TMonthFilter*>(members.GetFilter(1));
  ASSERT_NE(month_back, nullptr);
  for (int code = 0; code < 12; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(month_back->Flag(code), code == 0 || code == 11);
  }
  auto* week_back = dynamic_cast<TWeekFilter*>(members.GetFilter(2));
  ASSERT_NE(week_back, nullptr);
  EXPECT_FALSE(week_back->Enabled());
  EXPECT_TRUE(week_back->Flag(53));
  // The neighbour of a flag that is set, to catch flags read back one place off.
  EXPECT_FALSE(week_back->Flag(52));
  auto* day_back = dynamic_cast<TDayFilter*>(members.GetFilter(3));
  ASSERT_NE(day_back, nullptr);
  EXPECT_TRUE(day_back->Flag(0));
  EXPECT_FALSE(day_back->Flag(1));
  auto* year_back = dynamic_cast<TYearFilter*>(members.GetFilter(4));
  ASSERT_NE(year_back, nullptr);
  ASSERT_EQ(year_back->Years().Count(), 2);
  EXPECT_EQ(year_back->Years().GetInteger(0), 2023);
  EXPECT_EQ(year_back->Years().GetInteger(1), 2024);
}

// A criteria list with an analysis-side and an input-side kind; the value
// lists are string lists, the includes kept sorted.
TEST_F(StoredSelectionForms, Criteria) {
  // A criterion is stored as enabled flag, alias group name, includes, excludes and style. The
  // numbers of the style are part of the stored form: Exclude is 0 and Include is 1, so reordering
  // the enumeration would change the meaning of existing data.
  const std::string golden = Object(
      "TCriteria",
      Boolean(true) +
          Collection(
              "TAdvList",
              {Object("TUsersCriterion", Boolean(true) + String("Departments") +
                                             Strings("TAdvStrings", {"fred", "mary"}) +
                                             Strings("TAdvStrings", {"bob"}) + Enumerated(0)),
               Object("TInputSitesCriterion", Boolean(false) + String("") +
                                                  Strings("TAdvStrings", {"*.example"}) +
                                                  Strings("TAdvStrings", {}) + Enumerated(1))}));

  auto criteria = MakeRef<TCriteria>();
  criteria->SetEnabled(true);
  // Returns the criterion of that class inside the list, so the changes made through the pointer
  // are what gets saved. The criteria are stored in the order of these calls.
  TCriterion* users = criteria->ForceCriterion(TUsersCriterion::ClassInfo());
  users->SetEnabled(true);
  users->SetAliases("Departments");
  // "mary" goes in before "fred", but the golden has "fred" first, which proves the sorting.
  users->Includes().Add("mary");
  users->Includes().Add("fred");
  users->Excludes().Add("bob");
  users->SetStyle(TCriterionStyle::Exclude);
  // Left as created apart from one include. The golden therefore also fixes the starting values:
  // disabled, no alias group, no excludes and the style Include.
  TCriterion* sites = criteria->ForceCriterion(TInputSitesCriterion::ClassInfo());
  sites->Includes().Add("*.example");
  EXPECT_EQ(SavedWith(*criteria, Tagged()), golden);

  auto loaded = MakeRef<TCriteria>();
  LoadWith(*loaded, golden, TaggedReader());
  EXPECT_TRUE(loaded->Enabled());
  ASSERT_EQ(loaded->GetCount(), 2);
  const TCriterion* users_back = loaded->GetCriterion(0);
  EXPECT_STREQ(users_back->ClassName(), "TUsersCriterion");
  EXPECT_TRUE(users_back->Enabled());
  EXPECT_EQ(users_back->Aliases(), "Departments");
  EXPECT_EQ(Texts(users_back->Includes()), "fred;mary;");
  EXPECT_EQ(Texts(users_back->Excludes()), "bob;");
  EXPECT_EQ(users_back->Style(), TCriterionStyle::Exclude);
  const TCriterion* sites_back = loaded->GetCriterion(1);
  EXPECT_STREQ(sites_back->ClassName(), "TInputSitesCriterion");
  EXPECT_FALSE(sites_back->Enabled());
  EXPECT_EQ(Texts(sites_back->Includes()), "*.example;");
  EXPECT_EQ(sites_back->Style(), TCriterionStyle::Include);
}

// The alias catalogue (".Aliases"): a list of groups, each an alias file with
// its aliases, relation, wildcards flag, drilldowns and union flag.
TEST_F(StoredSelectionForms, AliasCatalogue) {
  // The comparison is exact, down to the indentation, which is four spaces deeper for list items
  // than for plain members. Text is escaped although it stands in CDATA: "&" is written as
  // "&amp;", and the reader has to undo that, since an XML parser leaves CDATA as it is.
  const std::string golden = Lines({
      R"(<object name="Catalogue" classname="TCatalogue">)",
      R"(    <item name="Item[0]">)",
      R"(      <object name="Object" classname="TGroupAliases">)",
      R"(        <string name="Name"><![CDATA[Departments]]></string>)",
      R"(        <string name="Description"><![CDATA[People &amp; teams]]></string>)",
      R"(        <string name="Unknown"><![CDATA[Miscellaneous]]></string>)",
      R"(        <object name="Items" classname="TAdvNamedList">)",
      R"(            <item name="Item[0]">)",
      R"(              <object name="Object" classname="TGroupAlias">)",
      R"(                <string name="Name"><![CDATA[Sales]]></string>)",
      R"(                <object name="Strings" classname="TAdvStrings">)",
      R"(                    <item name="Item[0]">)",
      R"(                      <string name="String"><![CDATA[fred]]></string>)",
      R"(                    </item>)",
      R"(                    <item name="Item[1]">)",
      R"(                      <string name="String"><![CDATA[f*]]></string>)",
      R"(                    </item>)",
      R"(                </object>)",
      R"(              </object>)",
      R"(            </item>)",
      R"(        </object>)",
      R"(        <string name="Relation"><![CDATA[Usernames]]></string>)",
      R"(        <boolean name="Wildcards">True</boolean>)",
      R"(        <object name="Drilldowns" classname="TStringSet">)",
      R"(            <item name="Item[0]">)",
      R"(              <string name="String"><![CDATA[Users]]></string>)",
      R"(            </item>)",
      R"(        </object>)",
      R"(        <boolean name="UnionOriginal">True</boolean>)",
      R"(      </object>)",
      R"(    </item>)",
      R"(</object>)",
  });

  auto catalogue = MakeRef<TCatalogue>();
  auto* group = static_cast<TGroupAliases*>(catalogue->ForceGroupPlain("Departments"));
  group->SetDescription("People & teams");
  group->SetUnknown("Miscellaneous");
  group->SetRelation("Usernames");
  group->SetWildcards(true);
  // Empties the set first, so that it holds just "Users" whatever drilldowns a new group starts
  // with.
  group->Drilldowns().Clear();
  group->Drilldowns().Add("Users");
  group->SetUnionOriginal(true);
  auto* sales = static_cast<TStringAlias*>(group->ForceByName("Sales"));
  // Patterns keep the order in which they were added. Sorted, "f*" would come before "fred", but
  // the golden has it second.
  sales->AddPattern("fred");
  sales->AddPattern("f*");
  TTempFolder folder;
  const std::string path = folder.File("Golden.Aliases");
  // Saved without naming a writer, so this also checks that a catalogue is written as XML by
  // default.
  catalogue->SaveToFile(path);
  EXPECT_EQ(TTempFolder::Read(path), golden);

  auto loaded = MakeRef<TCatalogue>();
  loaded->LoadFromFile(path);
  ASSERT_EQ(loaded->Count(), 1);
  auto* group_back = dynamic_cast<TGroupAliases*>(loaded->GetAliases(0));
  ASSERT_NE(group_back, nullptr);
  EXPECT_EQ(group_back->Name(), "Departments");
  EXPECT_EQ(group_back->Description(), "People & teams");
  EXPECT_EQ(group_back->Unknown(), "Miscellaneous");
  EXPECT_EQ(group_back->Relation(), "Usernames");
  EXPECT_TRUE(group_back->Wildcards());
  EXPECT_EQ(Texts(group_back->Drilldowns()), "Users;");
  EXPECT_TRUE(group_back->UnionOriginal());
  ASSERT_EQ(group_back->GetCount(), 1);
  auto* sales_back = dynamic_cast<TGroupAlias*>(group_back->GetAlias(0));
  ASSERT_NE(sales_back, nullptr);
  EXPECT_EQ(sales_back->Name(), "Sales");
  std::string patterns;
  // Puts the patterns, joined by ", ", into the string passed in.
  sales_back->GetDescription(patterns);
  EXPECT_EQ(patterns, "fred, f*");
}

// The profiles file (".Profiles"), written as XML; older files in the tagged
// form are still read.
TEST_F(StoredSelectionForms, Profiles) {
  // The keywords are added as "news" and then "bbc" but are stored sorted. The markup in the
  // details is escaped inside CDATA, so "<b>" becomes "&lt;b&gt;" and must come back as "<b>".
  const std::string golden = Lines({
      R"(<object name="Profiles" classname="TProfiles">)",
      R"(  <string name="Name"><![CDATA[Web]]></string>)",
      R"(  <string name="Description"><![CDATA[Categories of use]]></string>)",
      R"(  <string name="Unknown"><![CDATA[Other]]></string>)",
      R"(  <object name="Items" classname="TAdvNamedList">)",
      R"(      <item name="Item[0]">)",
      R"(        <object name="Object" classname="TProfile">)",
      R"(          <string name="Name"><![CDATA[News]]></string>)",
      R"(          <object name="Includes" classname="TAdvStrings">)",
      R"(              <item name="Item[0]">)",
      R"(                <string name="String"><![CDATA[bbc]]></string>)",
      R"(              </item>)",
      R"(              <item name="Item[1]">)",
      R"(                <string name="String"><![CDATA[news]]></string>)",
      R"(              </item>)",
      R"(          </object>)",
      R"(          <object name="Excludes" classname="TAdvStrings">)",
      R"(              <item name="Item[0]">)",
      R"(                <string name="String"><![CDATA[weather]]></string>)",
      R"(              </item>)",
      R"(          </object>)",
      R"(          <string name="Details"><![CDATA[Daily &lt;b&gt;news&lt;/b&gt;]]></string>)",
      R"(          <boolean name="Enabled">False</boolean>)",
      R"(          <boolean name="ExcludePages">True</boolean>)",
      R"(        </object>)",
      R"(      </item>)",
      R"(  </object>)",
      R"(</object>)",
  });

  auto profiles = MakeRef<TProfiles>();
  profiles->SetName("Web");
  profiles->SetDescription("Categories of use");
  profiles->SetUnknown("Other");
  profiles->AddInclude("News", "news");
  profiles->AddInclude("News", "bbc");
  profiles->AddExclude("News", "weather");
  // Borrowed from the profiles, which keep the object; the settings below therefore reach the
  // saved form.
  TProfile* news = profiles->GetProfile(0);
  news->SetDetails("Daily <b>news</b>");
  news->SetEnabled(false);
  news->SetExcludePages(true);
  EXPECT_EQ(SavedWith(*profiles, XML()), golden);

  TTempFolder folder;
  const std::string path = folder.File("Golden.Profiles");
  TTempFolder::Write(path, golden);
  auto loaded = MakeRef<TProfiles>();
  // The name is not compared afterwards: loading from a file replaces the stored "Web" with the
  // path.
  loaded->LoadFromFile(path);
  EXPECT_EQ(loaded->Description(), "Categories of use");
  EXPECT_EQ(loaded->Unknown(), "Other");
  ASSERT_EQ(loaded->GetCount(), 1);
  const TProfile* news_back = loaded->GetProfile(0);
  EXPECT_EQ(news_back->Name(), "News");
  EXPECT_EQ(Texts(news_back->Includes()), "bbc;news;");
  EXPECT_EQ(Texts(news_back->Excludes()), "weather;");
  EXPECT_EQ(news_back->Details(), "Daily <b>news</b>");
  EXPECT_FALSE(news_back->Enabled());
  EXPECT_TRUE(news_back->ExcludePages());

  // The tagged form of older files, read first; they end before
  // "ExcludePages".
  const std::string older = Object(
      "TProfiles",
      String("Old") + String("") + String("Miscellaneous") +
          Collection(
              "TAdvNamedList",
              {Object("TProfile", String("Shopping") + Strings("TAdvStrings", {"shop"}) +
                                      Strings("TAdvStrings", {}) + String("") + Boolean(true))}));
  TTempFolder::Write(path, older);
  // Loads into the object that still holds News. The count of one below shows that the old
  // profiles are dropped, and the name is the path again rather than the stored "Old".
  loaded->LoadFromFile(path);
  EXPECT_EQ(loaded->Name(), path);
  EXPECT_EQ(loaded->Unknown(), "Miscellaneous");
  ASSERT_EQ(loaded->GetCount(), 1);
  EXPECT_EQ(loaded->GetProfile(0)->Name(), "Shopping");
  EXPECT_EQ(Texts(loaded->GetProfile(0)->Includes()), "shop;");
  EXPECT_TRUE(loaded->GetProfile(0)->Enabled());
  // With no stored value the flag keeps its starting value, false.
  EXPECT_FALSE(loaded->GetProfile(0)->ExcludePages());
}

// The metrics of the settings document, with both cost objects.
TEST_F(StoredSelectionForms, Metrics) {
  // The stored names are separate from the fields: SizeUnit is "Size", HitsFormat is "Hits", and
  // the Show flags lose their prefix. Renaming a field must leave these names alone, or existing
  // settings could no longer be read. The time cost has no "Measure", and a whole number is
  // written without decimals, as "15".
  const std::string golden = Lines({
      R"(<object name="Metrics" classname="TMetrics">)",
      R"(  <enumerated name="Size">1</enumerated>)",
      R"(  <enumerated name="Hits">0</enumerated>)",
      R"(  <enumerated name="Time">5</enumerated>)",
      R"(  <boolean name="Percent">False</boolean>)",
      R"(  <boolean name="Incoming">True</boolean>)",
      R"(  <boolean name="Outgoing">False</boolean>)",
      R"(  <boolean name="Total">True</boolean>)",
      R"(  <object name="CostSize" classname="TCostSize">)",
      R"(    <boolean name="Enabled">True</boolean>)",
      R"(    <real name="Multiplier">2.5</real>)",
      R"(    <enumerated name="Measure">2</enumerated>)",
      R"(    <enumerated name="Metric">3</enumerated>)",
      R"(  </object>)",
      R"(  <object name="CostTime" classname="TCostTime">)",
      R"(    <boolean name="Enabled">False</boolean>)",
      R"(    <real name="Multiplier">15</real>)",
      R"(    <enumerated name="Metric">4</enumerated>)",
      R"(  </object>)",
      R"(</object>)",
  });

  // HitsFormat, ShowIncoming and the enabled flag and multiplier of the time cost are not set
  // here, so the golden also fixes their defaults: 0, true, false and 15. Changing a default makes
  // this comparison fail.
  auto metrics = MakeRef<TMetrics>();
  metrics->SizeUnit = 1;
  metrics->TimeUnit = 5;
  metrics->ShowPercent = false;
  metrics->ShowOutgoing = false;
  metrics->ShowTotal = true;
  metrics->CostSize().Enabled = true;
  metrics->CostSize().Multiplier = 2.5;
  metrics->CostSize().Measure = 2;
  metrics->CostSize().Metric = 3;
  metrics->CostTime().Metric = 4;
  EXPECT_EQ(SavedWith(*metrics, XML()), golden);

  auto loaded = MakeRef<TMetrics>();
  LoadWith(*loaded, golden, XMLReader());
  EXPECT_EQ(loaded->SizeUnit, 1);
  EXPECT_EQ(loaded->HitsFormat, 0);
  EXPECT_EQ(loaded->TimeUnit, 5);
  EXPECT_FALSE(loaded->ShowPercent);
  EXPECT_TRUE(loaded->ShowIncoming);
  EXPECT_FALSE(loaded->ShowOutgoing);
  EXPECT_TRUE(loaded->ShowTotal);
  EXPECT_TRUE(loaded->CostSize().Enabled);
  // Exact comparison is fine for these values, since 2.5 and 15 have exact binary forms; a
  // multiplier such as 0.1 would rest on how the text is rounded.
  EXPECT_EQ(loaded->CostSize().Multiplier, 2.5);
  EXPECT_EQ(loaded->CostSize().Measure, 2);
  EXPECT_EQ(loaded->CostSize().Metric, 3);
  EXPECT_FALSE(loaded->CostTime().Enabled);
  EXPECT_EQ(loaded->CostTime().Multiplier, 15.0);
  EXPECT_EQ(loaded->CostTime().Metric, 4);
}
