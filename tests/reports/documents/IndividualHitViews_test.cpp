/*
 * Checks the table of single hits in two halves: the list that orders and shows its fields, and
 * the view that turns kept hits into rows, texts, numbers and totals. The view is given hits,
 * metrics and captions, then prepared, and only then are its columns and total read. Its rows are
 * walked with First, More and Next, and GetText and GetNumber answer for the current row.
 */
#include "reports/documents/IndividualHitViews.h"

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "model/hits/Hits.h"
#include "model/summaries/KeptHits.h"
#include "tests/reports/ReportTesting.h"

namespace {

// Makes three hits whose values follow from the index, so each row can be recognised. Incoming
// bytes are 1024, 2048 and 3072, and only the middle hit has the category "News".
std::unique_ptr<TKeptHits> SomeHits() {
  auto hits = std::make_unique<TKeptHits>();
  for (uint32_t i = 0; i < 3; ++i) {
    auto hit = MakeRef<THit>();
    hit->Clear();  // no content
    hit->SetSource("user" + std::to_string(i));
    hit->SetDestination("site" + std::to_string(i));
    hit->Block().BytesIn = 1024 * (i + 1);
    hit->Block().BytesOut = 10;
    hit->Block().Duration = 1000;
    hit->Block().Protocol = static_cast<uint8_t>(i);
    hit->SetCategory(i == 1 ? "News" : "");
    hits->Add(*hit);
  }
  return hits;
}

TEST(HitFields, DefaultsAddMissingAndMove) {
  auto fields = MakeRef<THitFields>();
  EXPECT_EQ(fields->Count(), 17);
  EXPECT_EQ(fields->ShownCount(), 7);
  fields->Clear();
  fields->Add(16, 1);
  fields->Add(2, 1);
  // Missing fields are appended after the ones present and start hidden: 16, 2 becomes 16, 2, 0
  // and so on, up to 17 fields.
  fields->AddMissing();
  EXPECT_EQ(fields->Count(), 17);
  EXPECT_EQ(fields->GetField(2), 0);
  EXPECT_FALSE(fields->GetShown(2));
  fields->Move(0, 2);  // down: 2, 0, 16, ...
  EXPECT_EQ(fields->GetField(0), 2);
  EXPECT_EQ(fields->GetField(2), 16);
  fields->Move(2, 0);  // up again
  EXPECT_EQ(fields->GetField(0), 16);
  // Refused moves: onto the same place, from a negative index, and to 17, one past the last index
  // 16.
  for (auto [from, to] : {std::pair{1, 1}, std::pair{-1, 2}, std::pair{0, 17}}) {
    try {
      fields->Move(from, to);
      ADD_FAILURE() << "no error";
    } catch (const EAdvanced& e) {
      EXPECT_NE(std::string(e.what()).find("Cannot move item"), std::string::npos);
    }
  }
}

TEST(IndividualHitView, RowsTextsValuesAndTotals) {
  RegisterAllClasses();
  auto view = MakeRef<TIndividualHitView>();
  // Without hits the view behaves as an empty table: no rows, empty text and zero numbers.
  EXPECT_EQ(view->GetHitCount(), 0);
  view->First();
  EXPECT_FALSE(view->More());
  EXPECT_EQ(view->GetText(2), "");
  EXPECT_EQ(view->GetNumber(13), 0);
  auto hits = SomeHits();
  // Hits is a plain pointer, so the list must stay alive while the view reads from it.
  view->Hits = hits.get();
  TMetrics metrics;
  metrics.SizeUnit = 1;
  view->SetMetrics(&metrics);
  view->Captions = CaptionsOf({"Users", "Sites"});
  view->Prepare();
  // 1024 + 2048 + 3072 = 6144.
  EXPECT_EQ(view->TotalIn, 6144);
  EXPECT_EQ(view->Columns()->GetColumn(2)->Title(), "User");
  EXPECT_EQ(view->Columns()->GetColumn(0)->Footer(), "Total: 3");
  // Column 0 is hidden, yet it still has a footer and its text can be read below.
  EXPECT_FALSE(view->Columns()->GetColumn(0)->Visible());
  EXPECT_NE(view->Columns()->GetColumn(13)->Title().find("Incoming ("), std::string::npos);
  std::vector<std::string> classes;
  for (view->First(); view->More(); view->Next()) classes.push_back(view->RowClass());
  EXPECT_EQ(classes, (std::vector<std::string>{"RowEven", "RowOdd", "RowEven"}));
  view->First();
  view->Next();
  EXPECT_EQ(view->GetText(0), "Mail");
  EXPECT_EQ(view->GetText(2), "user1");
  EXPECT_EQ(view->GetNumber(13), 2048);
  EXPECT_EQ(view->GetText(16), "No");
  EXPECT_EQ(view->GetText(12), "News");
  // -1 sorts downwards, so user2 with 3072 bytes comes first; 1 sorts upwards.
  view->Sort(13, -1);
  view->First();
  EXPECT_EQ(view->GetText(2), "user2");
  view->Sort(2, 1);
  view->First();
  EXPECT_EQ(view->GetText(2), "user0");
  EXPECT_EQ(CaptionsOf({"Senders"}), THitCaptions::Mail);
  EXPECT_EQ(CaptionsOf({"Users", "Senders"}), THitCaptions::Mixed);
}

}  // namespace
