/*
 * Checks the summary collections that count hits by the indexes a hit holds into its storage's
 * dictionaries, from users and sites to keywords and referrers. Fill turns a row of the hit table
 * into block indexes on one shared hit, and Counted feeds such hits to a collection between
 * Prepare and Complete. The tests compare the resulting items, filters, browsing times, merges and
 * requested rows with values worked out from the table. They pick its rows by position, so moving
 * or editing a row changes expectations in several tests. The last two tests need no storage and
 * cover address order and creation by class name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFactories.h"
#include "model/ModelClasses.h"
#include "model/ModelContext.h"
#include "model/hits/TalladorHits.h"
#include "model/summaries/Addresses.h"
#include "model/summaries/DictionaryDimensions.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/Overviews.h"
#include "model/summaries/Sites.h"
#include "model/summaries/Users.h"

namespace {

// A hit as a day store holds it, by its texts; interned into the storage's
// dictionaries when filled.
struct TStoredHit {
  const char* user;
  const char* site;
  int64_t ms;  // of day 45000
  const char* agent;
  const char* method;
  const char* referer;
  const char* extension;
  const char* keyword;
  uint32_t source_ip;
  uint32_t destination_ip;
  // Rows that stop at the destination address take these defaults: plain HTTP, 100 bytes in and 10
  // out.
  uint8_t protocol = kProtocolHTTP;
  uint32_t bytes_in = 100;
  uint32_t bytes_out = 10;
};

// The rows include empty texts, zero addresses and spellings that differ only in case, such as
// "cats" and "CATS". Row 3 has no user and source address 0; row 4 has destination address 0 and
// no bytes.
const std::vector<TStoredHit>& Hits() {
  static const std::vector<TStoredHit> hits = {
      {"fred", "a.example", 0, "Agent/1", "GET", "http://r.example/", ".html", "cats", 0x0A000001,
       0xC0A80001},
      {"fred", "b.example", 1000, "Agent/2", "POST", "", ".gif", "", 0x0A000001, 0xC0A80002},
      {"anna@corp.example", "a.example", 2000, "", "GET", "http://q.example/", ".html", "Dogs",
       0x0A000002, 0xC0A80001, kProtocolHTTPS},
      {"", "c.example", 400000, "agent/1", "", "", "", "CATS", 0, 0xC0A80003, kProtocolFTP},
      {"bob", "c.example", 900000, "Agent/2", "get", "", ".HTML", "dogs", 0x0A000003, 0,
       kProtocolHTTP, 0, 0},
  };
  return hits;
}

const TSummariesClassInfo* const kDimensions[] = {
    &TUsers::SummariesClass(),      &TSites::SummariesClass(),
    &TSourceAddresses::SummariesClass(), &TDestinationAddresses::SummariesClass(),
    &TExtensions::SummariesClass(), &TBrowsers::SummariesClass(),
    &THttpMethods::SummariesClass(), &TKeywords::SummariesClass(),
    &TReferers::SummariesClass(),
};

// Fixes the session gap, in milliseconds, beyond which a user's next hit starts a new span of
// browsing time.
class TGapContext : public TModelContext {
 public:
  explicit TGapContext(int64_t gap) : gap_(gap) {}
  int64_t Sessions() override { return gap_; }

 private:
  int64_t gap_;
};

// A storage in memory whose dictionaries look texts up (ignoring case), and
// one hit bound to it, reused as a reader reuses it.
class IndexedDimensions : public ::testing::Test {
 protected:
  IndexedDimensions() : storage_(new TStorage()), hit_(MakeRef<TTalladorHit>()) {
    // The address dictionaries are cast because a braced list in a range-for must have one element
    // type. The dictionaries stay in update mode unless a test ends it, as the gap test does for
    // Sources to get two entries for one name.
    for (TReference* dictionary :
         {storage_->Sources(), storage_->Destinations(), storage_->Agents(), storage_->Referers(),
          storage_->Extensions(), storage_->Keywords(), storage_->HTTPMethods(),
          static_cast<TReference*>(storage_->SourceIP()),
          static_cast<TReference*>(storage_->DestinationIP())}) {
      dictionary->BeginUpdate();
    }
    // Every text known before any collection reads the dictionaries' sizes.
    for (const TStoredHit& fields : Hits()) Fill(fields);
  }

  // Overwrites the fixture's single hit and returns a reference to it, so the result is valid only
  // until the next Fill, including those inside Counted. Clearing first keeps values of the
  // previous row from leaking into this one.
  TTalladorHit& Fill(const TStoredHit& fields) {
    hit_->Clear();
    hit_->SetStorage(storage_.get());
    THitBlock& block = hit_->Block();
    block.Protocol = fields.protocol;
    // Times are fractional days: 400000 ms gives about 45000.00463.
    block.DateTime = 45000 + static_cast<double>(fields.ms) / 86400000.0;
    block.BytesIn = fields.bytes_in;
    block.BytesOut = fields.bytes_out;
    block.SourceIndex = Index(storage_->Sources()->Intern(fields.user));
    block.DestinationIndex = Index(storage_->Destinations()->Intern(fields.site));
    block.AgentIndex = Index(storage_->Agents()->Intern(fields.agent));
    block.MethodIndex = Index(storage_->HTTPMethods()->Intern(fields.method));
    block.RefererIndex = Index(storage_->Referers()->Intern(fields.referer));
    block.ExtensionIndex = Index(storage_->Extensions()->Intern(fields.extension));
    block.KeywordIndex = Index(storage_->Keywords()->Intern(fields.keyword));
    // Addresses are interned by number, where the other dictionaries take texts.
    block.SourceAddressIndex = Index(storage_->SourceIP()->InternAddress(fields.source_ip));
    block.DestinationAddressIndex =
        Index(storage_->DestinationIP()->InternAddress(fields.destination_ip));
    return *hit_;
  }

  // Prepared, fed and completed.
  TRef<TSummaries> Counted(const TSummariesClassInfo& dimension,
                           const std::vector<TStoredHit>& hits, bool filtered = false) {
    TRef<TSummaries> collection = dimension.Create();
    // The storage and the filtered flag are set before Prepare, which readies the collection for
    // that storage. The tests label filtered collections "sparse" and unfiltered ones "dense", and
    // expect the same counts from both.
    collection->SetStorage(storage_.get());
    collection->SetFiltered(filtered);
    collection->Prepare();
    // Every row passes through the same hit object, so a collection has to take what it needs from
    // the hit during AddHit.
    for (const TStoredHit& fields : hits) collection->AddHit(Fill(fields));
    collection->Complete();
    return collection;
  }

  // Converts a signed dictionary index to the block's unsigned type. A negative index would not
  // stay negative: -1 becomes 4294967295.
  static uint32_t Index(int32_t index) { return static_cast<uint32_t>(index); }

  TRef<TStorage> storage_;
  TRef<TTalladorHit> hit_;
};

// Walks the collection with its own cursor, which First rewinds. The pointers returned hold no
// reference, so the collection must outlive them.
std::vector<TSummary*> ItemsOf(TSummaries& collection) {
  std::vector<TSummary*> items;
  collection.First();
  while (collection.More()) items.push_back(collection.Next());
  return items;
}

// Distance from the start of the first span to the end of the last, including any pauses between
// them. Needs at least one span.
int64_t Width(const THitTimes& times) {
  return times.Spans().back().Finish - times.Spans().front().Start;
}

// Returns -1 when the cast finds no TTime, which makes a comparison fail instead of dereferencing
// null.
int64_t BrowsingTimeOf(TSummaries& collection, std::string_view name) {
  const auto* item = AdvCast<const TTime>(collection.Get(name));
  return item ? item->GetBrowsingTime() : -1;
}

}  // namespace

// Uses a collection fed a single hit as the reference: whatever item that hit produces names the
// one filter that must accept it. The list filter over all items must accept exactly the hits that
// were counted at all.
TEST_F(IndexedDimensions, EachFilterKeepsExactlyTheHitsItsItemCounted) {
  for (const TSummariesClassInfo* dimension : kDimensions) {
    for (bool filtered : {false, true}) {
      SCOPED_TRACE(std::string(dimension->info.name) + (filtered ? " sparse" : " dense"));
      TRef<TSummaries> all = Counted(*dimension, Hits(), filtered);
      const std::vector<TSummary*> items = ItemsOf(*all);
      ASSERT_FALSE(items.empty());
      auto list = MakeRef<TAdvList>();
      for (TSummary* item : items) list->Add(item->Link());
      TRef<TFilter> any = all->Filter(*list);

      for (const TStoredHit& fields : Hits()) {
        SCOPED_TRACE(fields.ms);
        // The item that counted the hit, seen alone.
        TRef<TSummaries> alone = Counted(*dimension, {fields}, filtered);
        const bool counted = alone->GetCount() == 1;
        const std::string key = counted ? std::string(ItemsOf(*alone)[0]->Name()) : "";
        EXPECT_EQ(any->Accepts(Fill(fields)), counted);
        for (TSummary* item : items) {
          TRef<TFilter> one = all->Filter(*item);
          EXPECT_TRUE(one->Enabled());
          // An uncounted hit leaves key empty, so the counted check keeps it from matching an item
          // whose own name is empty. Case is ignored because "CATS" may be counted under an item
          // named "cats".
          EXPECT_EQ(one->Accepts(Fill(fields)), counted && AsciiEqualsIgnoreCase(item->Name(), key))
              << "item " << item->Name();
          std::string text;
          if (one->HasHitText()) one->GetHitText(Fill(fields), text);
          if (counted && one->HasHitText()) {
            EXPECT_TRUE(AsciiEqualsIgnoreCase(text, key)) << text;
          }
        }
      }
    }
  }
}

// With empty dictionaries, any index in the hit lies past the end, so AddHit must throw instead of
// creating an item.
TEST_F(IndexedDimensions, EachRefusesAnIndexPastItsDictionary) {
  TRef<TStorage> empty(new TStorage());
  auto hit = MakeRef<THit>();
  for (const TSummariesClassInfo* dimension : kDimensions) {
    for (bool filtered : {false, true}) {
      SCOPED_TRACE(std::string(dimension->info.name) + (filtered ? " sparse" : " dense"));
      TRef<TSummaries> collection = dimension->Create();
      collection->SetStorage(empty.get());
      collection->SetFiltered(filtered);
      collection->Prepare();
      try {
        collection->AddHit(*hit);
        // Reached only if AddHit returns. The failure is not fatal, so the remaining dimensions
        // are still tried.
        ADD_FAILURE() << "index accepted";
      } catch (const EAdvanced& e) {
        // The message is compared whole, so its spelling here must match the thrown text letter
        // for letter.
        EXPECT_EQ(e.Message(), std::string("(") + dimension->info.name +
                                   ".RetreiveSummary): Possibly corrupt normalisation");
      }
    }
  }
}

TEST_F(IndexedDimensions, WhatEachDimensionLeavesOut) {
  // Hits without a keyword are not counted at all; agents, methods and
  // referrers without a text are counted, then dropped unnamed.
  TRef<TSummaries> keywords = Counted(TKeywords::SummariesClass(), {});
  // Counted has already completed this collection without hits; preparing it again lets it take
  // hits one at a time, so the result of each AddHit can be seen.
  keywords->Prepare();
  EXPECT_EQ(keywords->AddHit(Fill(Hits()[1])), nullptr);
  EXPECT_NE(keywords->AddHit(Fill(Hits()[0])), nullptr);
  keywords->Complete();
  EXPECT_EQ(keywords->GetCount(), 1);

  struct Case {
    const TSummariesClassInfo* dimension;
    std::vector<std::string> names;  // in the order of the hits
  } cases[] = {
      {&TKeywords::SummariesClass(), {"cats", "Dogs"}},
      {&TBrowsers::SummariesClass(), {"Agent/1", "Agent/2"}},
      {&THttpMethods::SummariesClass(), {"GET", "POST"}},
      {&TReferers::SummariesClass(), {"http://r.example/", "http://q.example/"}},
      // Unnamed entries are kept here.
      {&TUsers::SummariesClass(), {"fred", "anna@corp.example", "", "bob"}},
      {&TExtensions::SummariesClass(), {".html", ".gif", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dimension->info.name);
    TRef<TSummaries> collection = Counted(*c.dimension, Hits());
    // The exact count together with the names below rules out extra items. For keywords, "cats",
    // "", "Dogs", "CATS" and "dogs" come down to two.
    EXPECT_EQ(collection->GetCount(), static_cast<int32_t>(c.names.size()));
    for (const std::string& name : c.names) EXPECT_TRUE(collection->Exists(name)) << name;
  }
  // Rows 0 and 3 carry this keyword in different cases.
  EXPECT_EQ(Counted(TKeywords::SummariesClass(), Hits())->Get("CATS")->Hits(), 2u);
}

TEST_F(IndexedDimensions, AddressCollectionsOfOnlyTheEmptyAddressHaveNoItems) {
  TRef<TSummaries> empty = Counted(TSourceAddresses::SummariesClass(), {Hits()[3]});
  EXPECT_EQ(empty->GetCount(), 1);
  EXPECT_TRUE(empty->Exists("0.0.0.0"));
  EXPECT_FALSE(empty->HasItems());
  EXPECT_TRUE(Counted(TSourceAddresses::SummariesClass(), {Hits()[0], Hits()[3]})->HasItems());
  EXPECT_FALSE(Counted(TDestinationAddresses::SummariesClass(), {Hits()[4]})->HasItems());
  EXPECT_FALSE(Counted(TDestinationAddresses::SummariesClass(), {})->HasItems());
  // Kept in a local because the address pointer below refers to an item inside it.
  const TRef<TSummaries> sites = Counted(TDestinationAddresses::SummariesClass(), Hits());
  const auto* address = AdvCast<const TAddress>(sites->Get("192.168.0.3"));
  ASSERT_NE(address, nullptr);
  // 0xC0A80003 splits into the bytes 192, 168, 0 and 3.
  EXPECT_EQ(address->Address(), 0xC0A80003u);
}

TEST_F(IndexedDimensions, UsersTakeTheGapWhenMadeAndSumTheBrowsingOfFoldedEntries) {
  // "Fred" and "FRED" as two entries of the dictionary: one user once
  // complete, browsing for the time of both.
  storage_->Sources()->EndUpdate();
  // Interned after EndUpdate, so the two spellings get separate entries instead of being folded on
  // lookup.
  const uint32_t fred = Index(storage_->Sources()->Intern("Fred"));
  const uint32_t shouting = Index(storage_->Sources()->Intern("FRED"));
  const uint32_t ann = Index(storage_->Sources()->Intern("ann"));
  struct Timed {
    uint32_t user;
    int64_t ms;
  } const timed[] = {{fred, 0}, {fred, 1000}, {shouting, 500}, {shouting, 5000},
                     {ann, 0},  {ann, 2000}};
  // The gap is read when the collection is made; worker copies take it
  // along, whatever the setting says when they are prepared.
  TGapContext context(1000);
  // The context lives on the stack, so the previous one is put back right after the collection is
  // made and before any copy is prepared.
  TModelContext* before = SetModelContext(&context);
  TRef<TSummaries> made = TUsers::SummariesClass().Create();
  SetModelContext(before);
  for (bool filtered : {false, true}) {
    SCOPED_TRACE(filtered ? "sparse" : "dense");
    TRef<TSummaries> users(AdvClone(made.get()));
    users->SetStorage(storage_.get());
    users->SetFiltered(filtered);
    users->Prepare();
    for (const Timed& t : timed) {
      // Row 0 supplies the other fields; the user and the time are then replaced.
      TTalladorHit& hit = Fill(Hits()[0]);
      hit.Block().SourceIndex = t.user;
      hit.SetDateTime(45000 + static_cast<double>(t.ms) / 86400000.0);
      users->AddHit(hit);
    }
    users->Complete();
    EXPECT_EQ(users->GetCount(), 2);
    EXPECT_EQ(users->Get("fred")->Hits(), 4u);
    // "Fred" at 0 and 1000 ms is exactly one gap apart and stays one span, 1000 - 0 + 1 = 1001.
    // "FRED" at 500 and 5000 ms makes two spans of 1 each. The times are added, although 500 lies
    // within the first span.
    EXPECT_EQ(BrowsingTimeOf(*users, "fred"), 1001 + 2);
    EXPECT_EQ(BrowsingTimeOf(*users, "ann"), 2);  // 2000 ms apart: past the gap of 1000
  }
}

TEST_F(IndexedDimensions, WorkerCopiesMergeUsersByName) {
  TRef<TSummaries> root = Counted(TUsers::SummariesClass(), {Hits()[0], Hits()[2]});
  TRef<TSummaries> worker = Counted(TUsers::SummariesClass(), {Hits()[1], Hits()[4]});
  // Items are matched by name: fred is in both collections, anna only in the root and bob only in
  // the worker, which leaves three.
  root->Merge(*worker);
  EXPECT_EQ(root->GetCount(), 3);
  EXPECT_EQ(root->Get("fred")->Hits(), 2u);
  // 0 and 1000 ms, each a span of its own before the merge.
  EXPECT_EQ(BrowsingTimeOf(*root, "fred"), 2);
  EXPECT_EQ(BrowsingTimeOf(*root, "bob"), 1);
}

TEST_F(IndexedDimensions, FullTextsOfUsersAndSites) {
  TRef<TSummaries> users = Counted(TUsers::SummariesClass(), Hits());
  // A user name with an at sign gives a mail link; a plain name has no full text.
  EXPECT_EQ(users->Get("anna@corp.example")->GetFullText(), "mailto:anna@corp.example");
  EXPECT_EQ(users->Get("fred")->GetFullText(), "");
  TRef<TSummaries> sites = Counted(TSites::SummariesClass(), Hits());
  // The protocol of the last hit counted.
  EXPECT_EQ(sites->Get("a.example")->GetFullText(), "https://a.example");
  EXPECT_EQ(sites->Get("c.example")->GetFullText(), "http://c.example");
  EXPECT_EQ(static_cast<TSite*>(sites->Get("b.example"))->LastProtocol(), kProtocolHTTP);
  auto merged = MakeRef<TSite>();
  // Merging into a fresh site takes over the last protocol but not the name, so nothing follows
  // the scheme.
  merged->Merge(*sites->Get("a.example"));
  EXPECT_EQ(merged->GetFullText(), "https://");
}

namespace {
// The rows a collection asks for, whatever the metrics show.
class TIndexedRecordedPrimaries : public TPrimaries {
 public:
  std::vector<std::string> captions;
  // Keeps the caption with its %s unfilled, followed by the kind; the comparison and the value are
  // ignored.
  void Add(TItemCompare /*compare*/, std::string_view caption, uint8_t kind,
           int64_t /*value*/) override {
    captions.push_back(std::string(caption) + " " + std::to_string(kind));
  }
};
}  // namespace

// Users ask for byte rows only when there are bytes: all hits total 400 in and 40 out, while row 4
// alone has none and leaves three rows out. The lists are compared whole, so the order of the rows
// matters too.
TEST_F(IndexedDimensions, MostActiveRowsFollowTheTotals) {
  struct Case {
    const TSummariesClassInfo* dimension;
    std::vector<TStoredHit> hits;
    std::vector<std::string> rows;
  } cases[] = {
      {&TUsers::SummariesClass(),
       Hits(),
       {"Most active %s by hits 4", "Most active %s by browsing time 3",
        "Most active %s by downloads 0", "Most active %s by uploads 1",
        "Most active %s by size transferred 2"}},
      {&TUsers::SummariesClass(),
       {Hits()[4]},  // no bytes
       {"Most active %s by hits 4", "Most active %s by browsing time 3"}},
      {&TSites::SummariesClass(), Hits(), {"Most active %s by hits 4"}},
      {&TSourceAddresses::SummariesClass(), Hits(), {"Most active %s by hits 4"}},
      {&TExtensions::SummariesClass(), Hits(), {"Most downloaded %s by hits 4"}},
      {&TBrowsers::SummariesClass(), Hits(), {"Most common %s 4"}},
      {&THttpMethods::SummariesClass(), Hits(), {"Most common %s 4"}},
      {&TKeywords::SummariesClass(), Hits(), {"Most common %s 4"}},
      {&TReferers::SummariesClass(), Hits(), {"Most common %s 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dimension->info.name);
    auto primaries = MakeRef<TIndexedRecordedPrimaries>();
    Counted(*c.dimension, c.hits)->AddPrimaries(*primaries);
    EXPECT_EQ(primaries->captions, c.rows);
  }
}

TEST_F(IndexedDimensions, AddressesMergeTimesApartAndUniteThemAsMembers) {
  TRef<TSummaries> addresses = Counted(TSourceAddresses::SummariesClass(), Hits());
  const auto& first = *static_cast<TAddress*>(addresses->Get("10.0.0.1"));  // 0 and 1000 ms
  const auto& second = *static_cast<TAddress*>(addresses->Get("10.0.0.2"));  // 2000 ms
  EXPECT_EQ(first.GetBrowsingTime(), 1001);
  // Clones are merged so that first keeps its own times and can serve again for the second half.
  TRef<TAddress> merged(AdvClone(&first));
  merged->Merge(second);
  // Merge adds the times, 1001 + 1, and leaves the spans as they were.
  EXPECT_EQ(merged->GetBrowsingTime(), 1002);
  EXPECT_EQ(Width(merged->Times()), 1000);  // the other's span left out
  EXPECT_EQ(merged->Address(), 0x0A000001u);
  TRef<TAddress> member(AdvClone(&first));
  // MergeMember unites the spans instead, and the total is then taken from the united span: 2000 -
  // 0 + 1 = 2001.
  member->MergeMember(second);
  EXPECT_EQ(Width(member->Times()), 2000);  // within the gap: one span 0..2000
  EXPECT_EQ(member->GetBrowsingTime(), 2001);
}

TEST(IndexedDimensionViews, AddressesOrderByNumber) {
  auto view = MakeRef<TSourceAddressView>();
  TRef<TSummary> nine = TSummary::Create(TAddress::ClassInfo(), "9.0.0.1");
  TRef<TSummary> ten = TSummary::Create(TAddress::ClassInfo(), "10.0.0.1");
  TRef<TSummary> high = TSummary::Create(TAddress::ClassInfo(), "200.0.0.1");
  TRef<TSummary> plain = TSummary::Create(TTotal::ClassInfo(), "10.0.0.1");
  EXPECT_LT(view->CompareKey(*nine, *ten), 0);
  EXPECT_LT(view->CompareKey(*ten, *high), 0);  // unsigned
  // A TTotal carries no address, so the names are compared, and "9" sorts after "1".
  EXPECT_GT(view->CompareKey(*nine, *plain), 0);  // by name when one is no address
}

TEST(IndexedDimensionClasses, AreMadeByTheTableNamesAndAnswerFromIt) {
  // A factory of its own holds just what the two calls below register, so a class missing from
  // them shows up as a null result.
  auto factory = MakeRef<TAdvFactory>();
  RegisterSummaryClasses(*factory);  // TFiniteSummary, the item of several
  RegisterIndexedDimensionClasses(*factory);
  for (const TSummariesClassInfo* dimension : kDimensions) {
    // The table row is found by the collection's class name and supplies every expected value
    // below.
    const TDimensionRow& row = DimensionRow(dimension->info.name);
    SCOPED_TRACE(row.collection);
    for (std::string_view name :
         {row.collection, row.item, row.view, row.filter, row.list_filter}) {
      TRef<TAdvObject> made = factory->Make(name);
      ASSERT_NE(made.get(), nullptr) << name;
      EXPECT_EQ(std::string_view(made->ClassName()), name);
    }
    EXPECT_EQ(dimension->ItemClass().name, row.item);
    TRef<TSummaries> collection = dimension->Create();
    EXPECT_EQ(collection->Name(), row.default_name);
    EXPECT_EQ(collection->Description(), row.default_description);
    EXPECT_EQ(dimension->ProtocolMask(), row.protocol_mask);
    EXPECT_TRUE(collection->IsHitFed());
  }
}
