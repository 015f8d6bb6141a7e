// The export module on levels the summary engine computed from storages:
// all views, the current view, individual hits and page views, published
// as plain text or Word 2003 XML, with the failures an export can meet and
// the mail it sends.

#include "reports/tasks/ExportModules.h"

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/DateTimeFormats.h"
#include "foundation/support/Locales.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/HitFilters.h"
#include "model/selection/StringAliases.h"
#include "model/selection/Synopses.h"
#include "model/selection/ValueFilters.h"
#include "model/storage/StorageNames.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Levels.h"
#include "model/hits/Hits.h"
#include "model/summaries/PageSummaries.h"
#include "model/summaries/PageviewViews.h"
#include "model/summaries/Selections.h"
#include "model/summaries/SummaryViews.h"
#include "model/summaries/Users.h"
#include "reports/charts/ChartSettings.h"
#include "reports/documents/Documents.h"
#include "reports/documents/IndividualHitViews.h"
#include "reports/documents/WordMLDocuments.h"
#include "reports/engines/SummaryActions.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportModules.h"
#include "reports/templates/Reports.h"
#include "reports/templates/Styles.h"
#include "tests/foundation/net/NetTesting.h"
#include "tests/reports/charts/ChartTesting.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/reports/documents/DocumentTesting.h"
#include "tests/reports/engines/EngineTesting.h"

namespace {

using support_testing::ReadWholeFile;

// A day number; the time of day is added as a fraction, so n seconds after midnight is n /
// 86400.0.
constexpr int32_t kExportDay = 45000;
constexpr int64_t kExportHourMs = 3600000;

// Counts how often the document walks it. With `fail_at` 0 it fails when
// the walk begins; above 0 at the text of the row after that many Next.
template <class View>
class TWalkedView : public View {
 public:
  // Both counters add up over all the walks of the view and are not reset by First, so tests
  // compare nexts with firsts times the number of rows.
  int32_t firsts = 0;
  int32_t nexts = 0;
  // With -1 neither check below applies and the view only counts.
  int32_t fail_at = -1;

  // Counted before the failure, so a walk that breaks at its start shows in firsts too.
  void First() override {
    ++firsts;
    if (fail_at == 0) throw std::runtime_error("the view broke");
    View::First();
  }
  void Next() override {
    ++nexts;
    View::Next();
  }
  // Since nexts only grows, every text asked for after the failing row fails as well, also in a
  // later walk.
  std::string GetText(int32_t column) override {
    if (fail_at > 0 && nexts >= fail_at) throw std::runtime_error("the view broke");
    return View::GetText(column);
  }

 protected:
  // The protected destructor rules out objects on the stack and a plain delete from the tests,
  // which hold the view in a TRef.
  ~TWalkedView() override = default;
};

// The users' view that cannot show its rows.
class TBrokenUserView : public TUserView {
  // The class information made here lets a test give this view to a drilldown through
  // SetViewClass, where TWalkedView objects are handed over ready made.
  ADV_CLASS(TBrokenUserView, TUserView)

  std::string GetText(int32_t /*column*/) override { throw std::runtime_error("the view broke"); }

 protected:
  ~TBrokenUserView() override = default;
};

// A one-column view of `rows` made-up rows that counts the rows read.
class TCountedRowsView final : public TView {
 public:
  explicit TCountedRowsView(int32_t rows) : rows_(rows) { SetColumnCount(1); }
  // Atomic, because the rows are read on a worker while the test looks at the count from the idle
  // callback.
  std::atomic<int32_t> read{0};

  std::string GetText(int32_t /*column*/) override { return "row " + std::to_string(row_); }
  void First() override { row_ = 0; }
  // `read` goes up when a row is left, so it counts the rows that are done with.
  void Next() override {
    ++row_;
    ++read;
  }
  bool More() override { return row_ < rows_; }

 protected:
  ~TCountedRowsView() override = default;

 private:
  int32_t rows_;
  int32_t row_ = 0;
};

// Joins the two halves an export needs: a report module that computes levels from storages, and
// the export module that writes and publishes them. Both use the same catalogue and the same
// drilldowns, so an alias or a view class changed by a test counts for both. Tests call Analyse
// first, hand the module a level or a view, and then call Export.
class ExportModules : public engine_testing::EngineFixture {
 protected:
  ExportModules() {
    EnsureGuiApplication();
    drilldowns_->Reset();
    // These two names decide the collections of a first level, and so the sections 1.1 and 1.2 of
    // an export of all views.
    analysis_->Style().Add("Users");
    analysis_->Style().Add("Sites");
    report_module_->SetTask(analysis_.get());
    report_module_->SetDrilldownModule(drilldowns_.get());
    report_module_->SetStorages(open_.get());
    report_module_->SetCatalogue(catalogue_.get());
    report_module_->SummaryEngine().SetSleepInterval(1);

    publish_->DocumentName = "Export";
    publish_->Prefix = false;
    publish_->Display().SetEnabled(false);
    module_->SetPublishTask(publish_.get());
    module_->SetSettings(mail_.get());
    std::filesystem::create_directories(folder_ / "Styles");
    module_->SetReportsFolder(folder_ / "Reports/");
    module_->SetStylesFolder(folder_ / "Styles/");
    module_->SetTitle("Users Export");
    module_->SetProductTitle("Tallador Ambertin");
    module_->SetScheduledRun(true);
    module_->SetChartSettings(charts_.get());
    module_->SetCatalogue(catalogue_.get());
    module_->SetDrilldowns(&drilldowns_->Drilldowns());
    module_->SetReportModule(report_module_.get());
    // The path is put into the headings and sentences as it stands, up to a trailing " | ". Tests
    // that drill down set their own.
    module_->SetPathText("Organization");
  }

  // The first level over a storage of `users` users, user<n> making n + 1
  // hits to site<n % sites>, every hit in the hour after midnight.
  TLevel& Analyse(int users, int sites) {
    TRef<TStorage> storage =
        WriteStorageWith("Export.Storage", [&](TStorage&, THitStore& store, THit& hit) {
          // Numbers the hits across all users, not for each user.
          int n = 0;
          for (int user = 0; user < users; ++user) {
            // User 0 makes one hit, user 1 two, user 2 three, and user 3 one again: 12 users make
            // 24 hits.
            for (int hits = 0; hits <= user % 3; ++hits, ++n) {
              // Fills the hit first; the source, URL and time set below must come after it to
              // replace what it put there.
              storage_testing::FillHit(hit, n);
              hit.SetSource("user" + std::to_string(user));
              hit.ApplyURL("http://site" + std::to_string(user % sites) + ".example/");
              // One second per hit, starting again at midnight after 3600 hits, so the time stays
              // within the first hour.
              hit.SetDateTime(kExportDay + (n % 3600) / 86400.0);
              store.SelectDay(kExportDay);
              store.WriteHit(hit);
            }
          }
        });
    // The storage has to be in the open list and its path in the task before NewAnalysis runs.
    open_->Add(AdvLink(storage.get()));
    analysis_->StorageNames().AddNew(storage->Path(), false);
    report_module_->Reset();
    EXPECT_TRUE(report_module_->NewAnalysis()) << SynopsisText(report_module_->Synopsis());
    return *report_module_->Levels().GetLevel(0);
  }

  static std::string SynopsisText(const TSynopsis& synopsis) {
    std::string text;
    for (int32_t i = 0; i < synopsis.Count(); ++i) text += synopsis.GetChild(i)->Name() + "\n";
    return text;
  }

  // A view of the level's collection as the dock shows it: the top `keep`
  // rows by hits, or all.
  TSummaryView& DockView(TLevel& level, const char* summaries, int32_t keep) {
    // One report serves every call, so it is emptied first. Finish with the view of one call
    // before asking for the next.
    dock_report_->Clear();
    dock_report_->SetSummaries(AdvLink(level.GetSummariesByName(summaries)));
    dock_report_->SetDrilldowns(&drilldowns_->Drilldowns());
    if (keep > 0) {
      dock_report_->Selection().SelectTop(keep);
    } else {
      dock_report_->Selection().SelectAll();
    }
    dock_report_->Process();
    return *dock_report_->View();
  }

  // Reset, Export and Finish in `format`; the published file's text.
  std::string Export(TExportKind kind, uint8_t format) {
    // The format and the kind are set before Reset, which makes the document: after Reset with
    // format 5 the writer is a TWordMLDocument.
    publish_->Format = format;
    module_->SetExportKind(kind);
    module_->Reset();
    EXPECT_TRUE(module_->Export()) << SynopsisText(module_->Synopsis());
    EXPECT_DOUBLE_EQ(module_->Progress(), 1.0);
    // Finish publishes the document, so PublishedFile can be read only after it.
    module_->Finish();
    return ReadWholeFile(module_->PublishedFile());
  }

  // The text after the title page of a plain-text export.
  static std::string Body(const std::string& text) {
    // The date on the title page comes from the fixed clock below. The date and its line break are
    // 12 + 2 = 14 characters, which is the step taken past them.
    std::size_t at = text.find("4 March 2026\r\n");
    if (at == std::string::npos) return text;
    at += 14;
    while (text.compare(at, 2, "\r\n") == 0) at += 2;  // the page break
    return text.substr(at);
  }

  // Counts without overlap, as the search goes on after the whole match. `part` must not be empty:
  // the position would never move and the loop never end.
  static int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
      ++count;
    }
    return count;
  }

  TFixedClock clock_{1772618400000};  // 2026-03-04 10:00 UTC
  // Declared after the clock it refers to: members are destroyed in reverse order, so the scope
  // ends while the clock still exists.
  TClockScope clock_scope_{clock_};
  // Fixes the month name in "4 March 2026" and the comma in "1,250", whatever the machine's own
  // settings are.
  TLocaleScope english_{TLocale{}};
  TRecordingContext context_;
  TRef<TDrilldownModule> drilldowns_ = MakeRef<TDrilldownModule>();
  TRef<TDrilldownTask> analysis_ = TDrilldownTask::CreateNamed("Export");
  TRef<TStorages> open_ = MakeRef<TStorages>();
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TReportModule> report_module_ = MakeRef<TReportModule>();
  TRef<TReport> dock_report_ = MakeRef<TReport>();
  TRef<TChartSettings> charts_ = MakeRef<TChartSettings>();
  TRef<TPublishTask> publish_ = MakeRef<TPublishTask>();
  TRef<TEmailSettings> mail_ = MakeRef<TEmailSettings>();
  TRef<TExportModule> module_ = MakeRef<TExportModule>();
};

TEST_F(ExportModules, ALevelWhoseCollectionsAreAllEmptyGivesOnlyTheOverview) {
  // Only the storage and the report module it sets up are needed; the level it returns is not
  // used.
  Analyse(6, 2);
  // A first level of the same storage with every hit outside the time
  // range.
  THitFilters& outside = analysis_->Filters();
  // From 43,200,000 to 46,800,000 ms, noon to one o'clock. Analyse puts every hit in the hour
  // after midnight, so none gets through.
  outside.Times().AddRange(12 * kExportHourMs, 13 * kExportHourMs);
  outside.Times().SetEnabled(true);
  auto computed = MakeRef<TLevel>();
  TLevel& level = *computed;
  level.SetName("Organization");
  for (const char* name : {"Users", "Sites"}) {
    level.AddSummaries(*drilldowns_->Drilldowns().GetByName(name)->CreateSummaries());
  }
  level.SetShowSummaries(true);
  level.Selects().SetCatalogue(catalogue_.get());
  level.Selects().AddHitFilters(outside);
  ASSERT_TRUE(report_module_->AnalyseLevel(level));
  // With a single collection a missing section would prove less; here there are two, and both are
  // empty.
  ASSERT_GT(level.GetSummaryCount(), 1);
  ASSERT_FALSE(level.AnyHasItems());

  module_->SetLevel(&level);
  const std::string text = Export(TExportKind::AllViews, 3);
  // The whole body is compared, so a heading for the empty Users or Sites would fail the test.
  EXPECT_EQ(Body(text),
            "Overview\r\n"
            "This is an export of all the summaries under the drilldown of Organization.\r\n")
      << text;
  EXPECT_NE(text.find("Export of a drilldown by Organization\r\nDate range: " +
                      DateFormatShort(kExportDay) + "\r\nTime range: 12:00 - 13:00"),
            std::string::npos)
      << text;
  // Having nothing to show is not reported as a problem.
  EXPECT_EQ(module_->Synopsis().Count(), 0) << SynopsisText(module_->Synopsis());
}

// An overview of both collections, then one section each, charted only
// when it has more than one row; the aliases module is asked for the
// default alias of each collection.
TEST_F(ExportModules, AllViewsGiveTheOverviewThenEachCollectionWithItsChart) {
  TLevel& level = Analyse(12, 1);
  std::vector<std::string> asked;
  // The lookup notes each name it is asked for. An empty answer means that the collection has no
  // default alias.
  module_->SetDefaultAliasLookup([&](std::string_view summary) {
    asked.emplace_back(summary);
    return std::string();
  });
  module_->SetLevel(&level);
  module_->SetPathText("user1 | ");
  const std::string text = Export(TExportKind::AllViews, 5);
  for (const char* part :
       {"1. Overview", "This is an export of all the summaries under the drilldown of user1 | .",
        "1.1. All Users", "Users.", "1.2. All Sites", "Sites.", "user11", "site0.example"}) {
    // The tab before and the line break after make each part a whole line, so "Users." is not
    // found inside a longer sentence.
    EXPECT_NE(text.find("\t" + std::string(part) + "\r\n"), std::string::npos) << part;
  }
  EXPECT_LT(text.find("1.1. All Users"), text.find("1.2. All Sites"));
  // Twelve users are charted; the one site is not.
  EXPECT_EQ(Count(text, "<w:binData "), 1);
  // Each collection is asked about once, although it appears both in the overview and in its own
  // section.
  EXPECT_EQ(asked, (std::vector<std::string>{"Users", "Sites"}));

  // Keeping no rows in the charts leaves out even the chart of the twelve users.
  charts_->Keep = 0;
  EXPECT_EQ(Count(Export(TExportKind::AllViews, 5), "<w:binData "), 0);

  // With a group alias for the users the overview names the group, while
  // the users' own section still lists each user.
  auto* usernames = static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain("Usernames"));
  // These four make 2 + 3 + 2 + 3 = 10 of the 24 hits, while no single user makes more than 3, so
  // the group has to come out as the most active.
  for (const char* user : {"user1", "user2", "user4", "user5"}) {
    static_cast<TStringAlias*>(usernames->ForceByName("Staff"))->AddPattern(user);
  }
  // The names noted by the two exports above are dropped, so that the last check sees the grouped
  // export alone.
  asked.clear();
  module_->SetDefaultAliasLookup([&](std::string_view summary) {
    asked.emplace_back(summary);
    return summary == "Users" ? std::string("Usernames") : std::string();
  });
  const std::string grouped = Export(TExportKind::AllViews, 3);
  const std::size_t overview = grouped.find("Most active");
  // Cuts out just the line that begins with "Most active", so that "Staff" elsewhere in the text
  // does not count. Without such a line substr throws and the test fails.
  const std::string most_active = grouped.substr(overview, grouped.find("\r\n", overview) - overview);
  EXPECT_NE(most_active.find("Staff"), std::string::npos) << grouped;
  EXPECT_NE(grouped.find(" user11 "), std::string::npos) << grouped;
  EXPECT_EQ(asked, (std::vector<std::string>{"Users", "Sites"}));
}

TEST_F(ExportModules, TheCurrentViewIsHeadedByTheRowsItShowsOfAll) {
  TLevel& level = Analyse(1250, 3);
  struct Case {
    int32_t keep;
    std::string heading;
    int charts;
  };
  // A `keep` of 0 shows all rows and is headed without numbers. A single row gets its heading but
  // no chart.
  for (const Case& c : {Case{10, "10 of 1,250 Users", 1}, Case{250, "250 of 1,250 Users", 1},
                        Case{0, "All Users", 1}, Case{1, "1 of 1,250 Users", 0}}) {
    SCOPED_TRACE(c.heading);
    TSummaryView& view = DockView(level, "Users", c.keep);
    EXPECT_EQ(TExportModule::CurrentViewHeading(view), c.heading);
    module_->SetCurrentView(&view);
    module_->SetPathText("Organization | ");
    const std::string text = Export(TExportKind::CurrentView, 5);
    EXPECT_NE(text.find("1. " + c.heading), std::string::npos);
    EXPECT_NE(text.find("Users. This is the drilldown of Organization | ."), std::string::npos);
    EXPECT_EQ(Count(text, "<w:binData "), c.charts);
  }
}

// Individual hits and page views go to the document row by row from the
// dock's views: the views are walked, not copied.
TEST_F(ExportModules, HitsAndPageViewsAreWrittenRowByRowFromTheDocksViews) {
  TLevel& first = Analyse(30, 4);
  auto* users = static_cast<TUsers*>(first.GetSummariesByName("Users"));
  // The drilldown takes a list of selected items; a link is added, so the users' collection keeps
  // its own reference.
  auto selected = MakeRef<TAdvList>();
  selected->Add(AdvLink(users->Get("user29")));
  ASSERT_TRUE(report_module_->Drilldown(*users, *selected, false, true));
  TLevel& hits_level = *report_module_->Levels().GetLevel(1);
  const int32_t hit_count = hits_level.GetHits().Count();
  // 29 % 3 is 2, so user29 makes three hits.
  ASSERT_EQ(hit_count, 3);

  auto hits = TRef<TWalkedView<TIndividualHitView>>(new TWalkedView<TIndividualHitView>());
  hits->Hits = &hits_level.GetHits();
  hits->Prepare();
  module_->SetHitsView(hits.get());
  module_->SetPathText("user29 | ");
  std::string text = Export(TExportKind::IndividualHits, 2);
  EXPECT_NE(text.find("\"Individual hits\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Individual hits of the drilldown user29 | .\""), std::string::npos);
  EXPECT_EQ(Count(text, "\"user29\""), hit_count) << text;
  EXPECT_GE(hits->firsts, 1);
  // Each walk steps once past every row. A walk that stopped early or went over a row twice would
  // break the equation.
  EXPECT_EQ(hits->nexts, hits->firsts * hit_count);
  // The view still points at the level's own hits after the export, and the next check shows that
  // none were taken out.
  EXPECT_EQ(hits->Hits, &hits_level.GetHits());
  EXPECT_EQ(hits_level.GetHits().Count(), hit_count);

  // Three pages a minute apart, each with a picture.
  auto pages_of_user = MakeRef<TPageSummary>();
  for (int page = 0; page < 3; ++page) {
    for (const char* file : {".html", ".gif"}) {
      auto hit = MakeRef<THit>();
      hit->Clear();
      hit->SetProtocol(kProtocolHTTP);
      hit->SetStatus(kStatusSuccessful);
      hit->SetSource("user29");
      hit->ApplyURL("http://site1.example/p" + std::to_string(page) + file);
      // Page p lies at p * 60 seconds and its picture one second later; the second character tells
      // ".gif" from ".html".
      hit->SetDateTime(kExportDay + (page * 60 + (file[1] == 'g' ? 1 : 0)) / 86400.0);
      pages_of_user->AddHit(*hit);
    }
  }
  TRef<TPageViews> page_views = pages_of_user->BuildPageViews();
  // Six hits give three page views, as a picture belongs to the page before it.
  ASSERT_EQ(page_views->Count(), 3);
  auto pages = TRef<TWalkedView<TPageviewView>>(new TWalkedView<TPageviewView>());
  pages->SetPageViews(page_views.get());
  pages->SetupColumns();
  module_->SetPageViewsView(pages.get());
  text = Export(TExportKind::PageViews, 2);
  EXPECT_NE(text.find("\"Page Views of the drilldown user29 | .\""), std::string::npos) << text;
  EXPECT_EQ(pages->nexts, pages->firsts * page_views->Count());
  for (const char* page : {"p0.html", "p1.html", "p2.html"}) {
    EXPECT_NE(text.find(page), std::string::npos) << page;
  }
}

// The rows of a table are written on a worker while the module polls: a
// Stop that comes while they are written ends them within a block of rows,
// and nothing is published.
TEST_F(ExportModules, StopEndsATableWithinABlockOfRows) {
  // Enough rows that the table is still being written when the module polls.
  constexpr int32_t kRows = 1000000;
  auto view = TRef<TCountedRowsView>(new TCountedRowsView(kRows));
  module_->SetHitsView(view.get());
  publish_->Format = 3;
  module_->SetExportKind(TExportKind::IndividualHits);
  module_->Reset();
  int32_t read_at_stop = -1;
  module_->SetOnIdle([&] {
    // Stops once, and only after a row has been read, so that the stop falls inside the table and
    // not before it.
    if (read_at_stop < 0 && view->read.load() > 0) {
      module_->Stop();
      // Taken after Stop returns, so rows read in the meantime do not count against the limit
      // checked below.
      read_at_stop = view->read.load();
    }
  });
  // A stopped export still returns true; the stop shows only in the missing file and in the
  // synopsis.
  EXPECT_TRUE(module_->Export());
  ASSERT_GE(read_at_stop, 0) << "the rows were written without a poll";
  // At most the rest of the block under way.
  EXPECT_LE(view->read.load() - read_at_stop, 256);
  EXPECT_LT(view->read.load(), kRows);
  module_->Finish();
  EXPECT_EQ(module_->PublishedFile(), "");
  EXPECT_NE(SynopsisText(module_->Synopsis()).find("has not been published as it was interrupted"),
            std::string::npos)
      << SynopsisText(module_->Synopsis());
}

// A failure ends the sections the export opened and goes on to the caller;
// the document stays whole and can still be published.
TEST_F(ExportModules, AFailureEndsItsSectionsAndReachesTheCaller) {
  TLevel& level = Analyse(12, 3);
  TDrilldown& users = *drilldowns_->Drilldowns().GetByName("Users");
  const TAdvClass users_view = users.ViewClass();
  TSummaryView& view = DockView(level, "Users", 4);
  // The dock's view of 4 users, breaking at its third row.
  auto failing = TRef<TWalkedView<TSummaryView>>(new TWalkedView<TSummaryView>());
  failing->Bind(view.Summaries());
  failing->ShowTop(TSummaryView::kNameColumn, 1, 4);
  failing->SetupColumns();
  // Two Next calls lead to the third row, so two rows are already written when the text fails.
  failing->fail_at = 2;
  auto broken = TRef<TWalkedView<TIndividualHitView>>(new TWalkedView<TIndividualHitView>());
  // It is given no hits: First throws before the real view would need them.
  broken->fail_at = 0;
  module_->SetLevel(&level);
  module_->SetCurrentView(failing.get());
  module_->SetHitsView(broken.get());
  struct Case {
    TExportKind kind;
    std::string heading;
  };
  for (const Case& c : {Case{TExportKind::AllViews, "1.1. All Users"},
                        Case{TExportKind::CurrentView, "1. 4 of 12 Users"},
                        Case{TExportKind::IndividualHits, "1. Individual hits"}}) {
    SCOPED_TRACE(c.heading);
    // An export of all views makes its views from the drilldown's class, so the failure goes in
    // there. The other two kinds use the views set above and get the usual class back.
    users.SetViewClass(c.kind == TExportKind::AllViews ? &TBrokenUserView::ClassInfo()
                                                       : users_view);
    publish_->Format = 5;
    module_->SetExportKind(c.kind);
    module_->Reset();
    // Fetched after Reset, which makes the document, and before the failure, so that its depth can
    // be checked afterwards.
    auto* writer = AdvCast<TWordMLDocument>(module_->Document()->Writer());
    ASSERT_NE(writer, nullptr);
    try {
      module_->Export();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "the view broke");
    }
    // No section is left open; otherwise the elements of the published XML would not be closed.
    EXPECT_EQ(writer->Depth(), 0);
    EXPECT_DOUBLE_EQ(module_->Progress(), 1.0);
    module_->Finish();
    const std::string text = ReadWholeFile(module_->PublishedFile());
    // The heading was written before the failure and stays in the published document.
    EXPECT_NE(text.find(c.heading), std::string::npos);
    if (documents_testing::HaveXmllint()) {
      // With --noout xmllint prints only errors, so an empty output means well-formed XML. The
      // check is left out where the tool is not installed.
      EXPECT_EQ(documents_testing::RunCommand("xmllint --noout '" + module_->PublishedFile() + "'"),
                "");
    }
  }
  users.SetViewClass(users_view);
}

// The mail says what was exported, followed by the publish module's lines.
TEST_F(ExportModules, TheMailBodyNamesTheExportedDrilldown) {
  net_testing::TSmtpRecorder server;
  if (!server.Ready()) GTEST_SKIP() << "the SMTP recorder did not start";
  TLevel& level = Analyse(5, 2);
  const std::string address = server.Address();
  mail_->Transport = 0;
  // The recorder's address has the form host:port and is split at the colon.
  mail_->Server = address.substr(0, address.find(':'));
  mail_->Port = std::stoi(address.substr(address.find(':') + 1));
  mail_->Sender = "reports@example.com";
  publish_->Email().SetEnabled(true);
  publish_->Email().Tos().Add("boss@example.com");
  // The expected body below does not hold this line, so the export has to empty the body before it
  // writes its own.
  publish_->Email().Body().Add("left from the last export");
  module_->SetLevel(&level);
  module_->SetPathText("user1 | ");
  Export(TExportKind::AllViews, 3);
  // Export has already called Finish, which sends the mail along with publishing.
  ASSERT_EQ(server.Messages().size(), 1u) << SynopsisText(module_->Synopsis());
  std::vector<std::string> body;
  for (int32_t i = 0; i < publish_->Email().Body().Count(); ++i) {
    body.push_back(publish_->Email().Body().GetString(i));
  }
  // The last line is the date of the fixed clock, so building the expected text from DateNow gives
  // the same day.
  EXPECT_EQ(body, (std::vector<std::string>{"Users Export", "", "Export of a drilldown by user1 | .",
                                            "", "Sent by Tallador Ambertin",
                                            FormatDateTime("ddddd", DateNow())}));
  const std::string data = server.Data(server.Messages()[0]);
  // The body must also reach the server in this order, with its blank lines and with CRLF line
  // ends.
  EXPECT_NE(data.find("Users Export\r\n\r\nExport of a drilldown by user1 | .\r\n\r\nSent by "
                      "Tallador Ambertin\r\n"),
            std::string::npos)
      << data;
}

}  // namespace
