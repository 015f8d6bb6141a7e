/*
 * Checks how successful web hits are gathered into page views per user, and which address each
 * page view is given. MakeHit and Feed send hits into a TPageSummary; BuildPageViews turns its
 * state into a list, which Print writes as one line per page view. Further tests cover merging,
 * cloning and resetting summaries, the table view over the list, and hits loaded from two storages
 * whose indices differ. The expected lines hold time offsets from kSummaryBase, so the dates on
 * the hits must start from it too.
 */
#include "model/summaries/PageSummaries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/support/AdvDates.h"
#include "model/hits/Hits.h"
#include "model/hits/TalladorHits.h"
#include "model/storage/MultiReferences.h"
#include "model/storage/References.h"
#include "model/storage/Storages.h"
#include "model/selection/Profiles.h"
#include "model/summaries/PageviewViews.h"

namespace {

constexpr int64_t kSummaryBase = int64_t{45000} * 86400000;

// The defaults describe a hit that counts, plain HTTP and successful, so a case spells out
// protocol, status or category only where it matters.
struct THitFields {
  const char* user;
  int64_t time;  // milliseconds after kSummaryBase
  const char* url;
  uint8_t protocol = kProtocolHTTP;
  uint8_t status = kStatusSuccessful;
  const char* category = "";
};

TRef<THit> MakeHit(const THitFields& fields) {
  auto hit = MakeRef<THit>();
  hit->Clear();
  hit->SetProtocol(fields.protocol);
  hit->SetStatus(fields.status);
  hit->SetSource(fields.user);
  hit->ApplyURL(fields.url);
  hit->SetCategory(fields.category);
  // The offset becomes a date in days, the unit that SetDateTime takes; Print turns it back.
  hit->SetDateTime(static_cast<double>(kSummaryBase + fields.time) / 86400000.0);
  return hit;
}

// The helper's hit is let go right after its AddHit, so the summary is tested on what it took over
// from it.
void Feed(TPageSummary& summary, const std::vector<THitFields>& hits) {
  for (const THitFields& fields : hits) summary.AddHit(*MakeHit(fields));
}

// "user @time address [hits] urls" per listed page view.
std::string Print(const TPageSummary& summary) {
  // The list is built afresh on each call, so Print can be repeated after a merge or a reset.
  TRef<TPageViews> views = summary.BuildPageViews();
  std::string text;
  for (int32_t i = 0; i < views->Count(); ++i) {
    const TPageView& view = *views->GetPageView(i);
    // Days go back to milliseconds. The cast cuts off the fraction, so adding 0.5 first rounds to
    // the nearest one and a start of 1999.9999 still reads 2000.
    const int64_t at = static_cast<int64_t>(view.Start * 86400000.0 + 0.5) - kSummaryBase;
    text += view.User + " @" + std::to_string(at) + " " + view.Address + " [" +
            std::to_string(view.Hits) + "] " + view.Urls + "\n";
  }
  return text;
}

}  // namespace

// The start and the URL list follow time, not the order of feeding: the bridging case feeds
// a.html, b.gif, c.css but lists c.css, at 7000, before b.gif, at 15000. The address is chosen
// apart from the start, so "images first" begins at 0 with i.gif yet is named after /news.
TEST(PageSummaries, FindsThePageAmongItsHits) {
  struct {
    const char* name;
    std::vector<THitFields> hits;
    // An empty text means that no page view is listed, as when there are only images to name it
    // after.
    const char* views;
  } cases[] = {
      {"page, image, style sheet",
       {{"ann", 0, "h.com/a.html"}, {"ann", 2000, "h.com/i.gif"}, {"ann", 4000, "h.com/s.css"}},
       "ann @0 http://h.com/a.html [3] http://h.com/a.html; http://h.com/i.gif; "
       "http://h.com/s.css; \n"},
      {"images first",
       {{"ann", 0, "h.com/i.gif"}, {"ann", 1000, "h.com/j.PNG"}, {"ann", 2000, "h.com/news"}},
       "ann @0 http://h.com/news [3] http://h.com/i.gif; http://h.com/j.PNG; "
       "http://h.com/news; \n"},
      {"images only are not listed", {{"ann", 0, "h.com/i.gif"}, {"ann", 1000, "h.com/j.jpg"}}, ""},
      {"a folder address wins and stays",
       {{"ann", 0, "h.com/x"}, {"ann", 1000, "h.com/d/"}, {"ann", 2000, "h.com/y.php"}},
       "ann @0 http://h.com/d/ [3] http://h.com/x; http://h.com/d/; http://h.com/y.php; \n"},
      {"a page extension keeps its place",
       {{"ann", 0, "h.com/a.asp"}, {"ann", 1000, "h.com/b.cgi"}},
       "ann @0 http://h.com/a.asp [2] http://h.com/a.asp; http://h.com/b.cgi; \n"},
      {"no page extension gives way",
       {{"ann", 0, "h.com/a.cgi"}, {"ann", 1000, "h.com/b.pl"}},
       "ann @0 http://h.com/b.pl [2] http://h.com/a.cgi; http://h.com/b.pl; \n"},
      {"a bridging hit joins two page views",
       {{"ann", 0, "h.com/a.html"}, {"ann", 15000, "h.com/b.gif"}, {"ann", 7000, "h.com/c.css"}},
       "ann @0 http://h.com/a.html [3] http://h.com/a.html; http://h.com/c.css; "
       "http://h.com/b.gif; \n"},
      {"beyond the threshold",
       {{"ann", 0, "h.com/a.html"}, {"ann", 10001, "h.com/b.html"}},
       "ann @0 http://h.com/a.html [1] http://h.com/a.html; \n"
       "ann @10001 http://h.com/b.html [1] http://h.com/b.html; \n"},
      {"failed, mail and secure web hits are not counted",
       {{"ann", 0, "h.com/a.html", kProtocolHTTP, kStatusFailed},
        {"ann", 0, "h.com/b.html", kProtocolSMTP},
        {"ann", 0, "h.com/c.html", kProtocolHTTPS},
        {"ann", 0, "h.com/d.html", kProtocolHTTP, kStatusCached}},
       "ann @0 http://h.com/d.html [1] http://h.com/d.html; \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto summary = MakeRef<TPageSummary>();
    // The cases rest on this default gap: hits 10001 ms apart make two page views.
    EXPECT_EQ(summary->Gap(), 10000);
    Feed(*summary, c.hits);
    EXPECT_EQ(Print(*summary), c.views);
  }
}

// A null result from AddHit means the hit was not counted, and Hits() must then stay as it was. A
// blocked web hit and a successful FTP hit are each refused.
TEST(PageSummaries, CountsOnlySuccessfulWebHits) {
  auto summary = MakeRef<TPageSummary>();
  EXPECT_EQ(summary->AddHit(*MakeHit({"ann", 0, "h/a", kProtocolHTTP, kStatusBlocked})), nullptr);
  EXPECT_EQ(summary->AddHit(*MakeHit({"ann", 0, "h/a", kProtocolFTP})), nullptr);
  EXPECT_EQ(summary->Hits(), 0u);
  EXPECT_NE(summary->AddHit(*MakeHit({"ann", 0, "h/a"})), nullptr);
  EXPECT_EQ(summary->Hits(), 1u);
}

TEST(PageSummaries, ProfilesExcludedFromPagesGiveNoAddress) {
  auto profiles = MakeRef<TProfiles>();
  auto ads = MakeRef<TProfile>();
  // The hit below carries the category "adverts" in lower case, so the match must ignore case.
  ads->SetName("Adverts");
  ads->SetExcludePages(true);
  // release() passes the reference on to the list, so `ads` must not be used after this line.
  profiles->Add(ads.release());
  auto summary = MakeRef<TPageSummary>();
  // Set before feeding, so that the profiles are known when the hits arrive.
  summary->SetExcludedProfiles(profiles.get());
  // An excluded hit loses only its claim to the address. It still counts in [2], stays in the URL
  // list and sets the start at 0.
  Feed(*summary, {{"ann", 0, "ads.com/banner", kProtocolHTTP, kStatusSuccessful, "adverts"},
                  {"ann", 1000, "h.com/real.html"}});
  EXPECT_EQ(Print(*summary),
            "ann @0 http://h.com/real.html [2] http://ads.com/banner; http://h.com/real.html; \n");
}

// Copies of several workers merge user by user as sessions merge, whatever
// order their URL tables took the texts in; Reset forgets the page views.
TEST(PageSummaries, MergeKeepsEveryWorkersPageViewsAndResetClears) {
  auto ours = MakeRef<TPageSummary>();
  Feed(*ours, {{"ann", 0, "a.com/x.html"}, {"bob", 0, "b.com/y.html"}});
  auto theirs = MakeRef<TPageSummary>();
  // ann's picture at 5000 is within the gap of her page at 0 and joins it, giving [2]. bob's hit
  // at 60000 is too far from his first and stays a page view of its own.
  Feed(*theirs, {{"cat", 0, "c.com/z.html"},
                 {"ann", 5000, "a.com/pic.gif"},
                 {"bob", 60000, "b.com/later.html"}});
  ours->Merge(*theirs);
  // Two hits of ours and three of theirs.
  EXPECT_EQ(ours->Hits(), 5u);
  const std::string merged = Print(*ours);
  // Each line is looked for by itself, so the test does not depend on the order of the users.
  for (const char* line :
       {"ann @0 http://a.com/x.html [2] http://a.com/x.html; http://a.com/pic.gif; \n",
        "bob @0 http://b.com/y.html [1] http://b.com/y.html; \n",
        "bob @60000 http://b.com/later.html [1] http://b.com/later.html; \n",
        "cat @0 http://c.com/z.html [1] http://c.com/z.html; \n"}) {
    EXPECT_NE(merged.find(line), std::string::npos) << line << " in\n" << merged;
  }
  // ann and bob occur on both sides and must not be doubled.
  EXPECT_EQ(ours->Users().Count(), 3);
  // A clone (a worker's copy) carries the page views along.
  TRef<TPageSummary> copy(static_cast<TPageSummary*>(ours->Clone()));
  EXPECT_EQ(Print(*copy), merged);
  ours->Reset();
  EXPECT_EQ(ours->Hits(), 0u);
  EXPECT_EQ(Print(*ours), "");
  // Printed again after the reset of `ours`, to show that the clone shares no page views with it.
  EXPECT_EQ(Print(*copy), merged);
}

TEST(PageSummaries, PageviewViewRows) {
  auto summary = MakeRef<TPageSummary>();
  Feed(*summary, {{"ann", 0, "h.com/a.html"}, {"ann", 1000, "h.com/b.gif"}});
  TRef<TPageViews> views = summary->BuildPageViews();
  // A page view made by hand with no address and no URLs, which gives the view a second row with
  // an empty cell.
  auto more = MakeRef<TPageView>();
  more->User = "bob";
  more->Hits = 4;
  views->Add(more.release());
  auto view = MakeRef<TPageviewView>();
  view->SetPageViews(views.get());
  view->SetupColumns();
  // An assertion that stops the test, since the loop below reads five columns by index.
  ASSERT_EQ(view->GetColumnCount(), 5);
  std::string titles;
  for (int32_t i = 0; i < 5; ++i) titles += view->Columns()->GetColumn(i)->Title() + "|";
  EXPECT_EQ(titles, "Initiated|User|Address|Hits|Urls|");
  EXPECT_EQ(view->Columns()->GetColumn(0)->Footer(), "Total: 2");
  // ann's 2 hits and bob's 4 make 6, given as text here and as a number below.
  EXPECT_EQ(view->Columns()->GetColumn(3)->Footer(), "6");
  EXPECT_EQ(view->GetFooterNumber(3), 6);
  std::vector<std::string> rows;
  for (view->First(); view->More(); view->Next()) {
    rows.push_back(view->RowClass() + " " + view->GetText(1) + " " + view->GetText(2) + " " +
                   view->GetText(3));
    // The row has just been pushed, so size 1 means the first row, ann's with 2 hits, and
    // otherwise it is bob's with 4.
    EXPECT_EQ(view->GetNumber(3), rows.size() == 1 ? 2 : 4);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"RowEven ann http://h.com/a.html 2",
                                            "RowOdd bob  4"}));
  // A list reads the rows on screen, in any order.
  EXPECT_EQ(view->RowCount(), 2);
  // Rows count from 0, so 1 is bob. Row 2 is one past the end and gives an empty text instead of
  // an error.
  view->SetRow(1);
  EXPECT_EQ(view->GetText(1), "bob");
  view->SetRow(2);
  EXPECT_EQ(view->GetText(1), "");
  // The row was left past the end, so the view goes back to its first row before the start is
  // read.
  view->First();
  const std::string start = DateTimeFormatShort(static_cast<double>(kSummaryBase) / 86400000.0);
  EXPECT_EQ(view->GetText(0), start);
  // A page view is named after its start when asked.
  auto* user = static_cast<TUserItem*>(summary->Users().Find("ann"));
  ASSERT_NE(user, nullptr);
  // The cursor of the user's own list must be set before Next can return its first page view.
  user->PageViews().First();
  EXPECT_EQ(user->PageViews().Next()->GetName(), start);
}

// Hits read back from storages: texts are fetched once per dictionary entry
// and cached per storage, so two storages that number the same texts
// differently still give each hit its own address.
TEST(PageSummaries, HitsOfTwoStoragesKeepTheirOwnTexts) {
  auto first = MakeRef<TStorage>();
  auto second = MakeRef<TStorage>();
  // Each dictionary is opened for update before texts are interned into it.
  for (TStorage* storage : {first.get(), second.get()}) {
    storage->Sources()->BeginUpdate();
    storage->Destinations()->BeginUpdate();
    storage->Resources()->BeginUpdate();
  }
  // Indices follow the order of interning, from 0. So "ann" is 0 in the first storage and 1 in the
  // second, and "/a.html" and "/b.gif" swap places between the two.
  first->Sources()->Intern("ann");
  first->Destinations()->Intern("a.com");
  first->Resources()->Intern("/a.html");
  first->Resources()->Intern("/b.gif");
  second->Sources()->Intern("bob");
  second->Sources()->Intern("ann");
  second->Destinations()->Intern("b.com");
  second->Resources()->Intern("/b.gif");
  second->Resources()->Intern("/a.html");
  auto summary = MakeRef<TPageSummary>();
  auto hit = MakeRef<TTalladorHit>();
  // Encodes a block and loads it again, so that the hit holds indices into `storage` instead of
  // texts, as one read from disk would. One hit object serves both storages.
  auto feed = [&](TStorage& storage, uint32_t user, uint32_t resource, int64_t time) {
    THitBlock block;
    block.Protocol = kProtocolHTTP;
    block.DateTime = static_cast<double>(kSummaryBase + time) / 86400000.0;
    block.SourceIndex = user;
    // Each storage has a single destination, so index 0 means a.com in the first and b.com in the
    // second.
    block.DestinationIndex = 0;
    block.ResourceIndex = resource;
    block.ContentOffset = -1;
    uint8_t bytes[THitBlock::kSize];
    block.Encode(bytes);
    // The storage is changed before the block is loaded, so the new indices are never paired with
    // the previous storage's texts.
    hit->SetStorage(&storage);
    hit->LoadBlock(bytes);
    summary->AddHit(*hit);
  };
  summary->Prepare();
  feed(*first, 0, 0, 0);
  feed(*first, 0, 1, 1000);
  // User 1 and resource 0 are ann and /b.gif here, while 0 and 0 in the first storage were ann and
  // /a.html. If cached texts were shared between storages, this hit would get a wrong address. At
  // 100000 it is also far enough from 1000 to open a second page view for ann.
  feed(*second, 1, 0, 100000);
  feed(*second, 1, 1, 101000);
  // The time goes back to 0 after 101000. That does no harm, as page views are kept per user and
  // this is bob's first hit.
  feed(*second, 0, 1, 0);
  // Users in the hash's order.
  EXPECT_EQ(Print(*summary),
            "bob @0 http://b.com/a.html [1] http://b.com/a.html; \n"
            "ann @0 http://a.com/a.html [2] http://a.com/a.html; http://a.com/b.gif; \n"
            "ann @100000 http://b.com/a.html [2] http://b.com/b.gif; http://b.com/a.html; \n");
}
