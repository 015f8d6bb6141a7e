/*
 * Checks the contract of summary items and of the collections that hold them: naming, look-up,
 * merging, assigning and storing. Most tests build a TTestSites, feed it rows of hits and compare
 * the text PrintSummary gives, so one string covers names, counts and nesting at once. The merge
 * tests run two routes to the same result on equal inputs and compare the outcomes. A collection
 * has a hit count of its own, apart from the counts of its items, and several expected texts rest
 * on that difference.
 */
#include "model/summaries/Summaries.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/collections/AdvLists.h"
#include "foundation/FoundationClasses.h"
#include "foundation/collections/Hashes.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/streams/AdvMemories.h"
#include "model/ModelClasses.h"
#include "model/storage/Storages.h"
#include "model/summaries/SummaryLists.h"
#include "model/summaries/SummaryHashes.h"
#include "model/summaries/Totals.h"
#include "tests/model/summaries/SummaryPrinter.h"
#include "tests/model/summaries/SummaryTesting.h"

namespace {

// A collection the catalogue may name freely.
class TGroups : public THashSummaries {
  SUMMARIES_CLASS(TGroups, THashSummaries)
};

// Runs `f` and gives back the text of the EAdvanced it raises. Other exception types pass through
// and fail the test. A call that raises nothing yields a text that matches no expected message, so
// the failure shows what happened.
template <class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const EAdvanced& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

}  // namespace

TEST(Summaries, EveryWayOfMakingACollectionCarriesItsClassDefaults) {
  auto made = MakeRef<TTestSites>();
  TRef<TSummaries> by_record = TTestSites::SummariesClass().Create();
  TRef<TAdvObject> by_factory(TTestSites::ClassInfo().CreateInstance());
  TRef<TTestSites> by_clone(AdvClone(made.get()));
  // The hash is made with the collection class as its item class, so its probe is a TTestSites
  // too. The probe belongs to `probes`, which has to stay alive while `by_probe` is used.
  auto probes = MakeRef<TSummaryHash>(TTestSites::ClassInfo());
  const TSummary* by_probe = &probes->Probe();
  for (const TSummary* collection :
       {static_cast<const TSummary*>(made.get()), static_cast<const TSummary*>(by_record.get()),
        static_cast<const TSummary*>(by_factory.get()), static_cast<const TSummary*>(by_clone.get()),
        by_probe}) {
    // The cast down is valid because each of the five pointers leads to a TTestSites.
    const auto& sites = static_cast<const TSummaries&>(*collection);
    EXPECT_EQ(sites.Name(), "TestSites");
    EXPECT_EQ(sites.Description(), "Activity by test site");
    // The hash code has to match the default name even though nobody called SetName on these
    // objects.
    EXPECT_EQ(sites.HashCode(), StringHashBase27("TestSites"));
  }
}

TEST(Summaries, ClassLevelAnswersComeWithoutAnInstance) {
  const TSummariesClassInfo& sites = TTestSites::SummariesClass();
  EXPECT_EQ(sites.DefaultName(), "TestSites");
  EXPECT_EQ(sites.ProtocolMask(), 345u);
  // Compares addresses: a class is identified by its one class info object, not by its contents.
  EXPECT_EQ(&sites.ItemClass(), &TTotal::ClassInfo());
  EXPECT_FALSE(sites.ShownByDefault());
  EXPECT_TRUE(sites.IsDetail());
  // Unset answers are the parent's, down to the base.
  const TSummariesClassInfo& totals = TTotals::SummariesClass();
  EXPECT_EQ(totals.DefaultName(), "Totals");
  EXPECT_EQ(totals.ProtocolMask(), 2047u);
  EXPECT_TRUE(totals.ShownByDefault());
  EXPECT_FALSE(totals.IsDetail());
  EXPECT_EQ(totals.DefaultDescription(), "");
  EXPECT_EQ(TTestSites::DefaultName(), "TestSites");
  // An instance answers for its own class, also through a base pointer.
  auto instance = MakeRef<TTestSites>();
  // The static type is the base here, so the answer has to come from the object's own class.
  const TSummaries& base = *instance;
  EXPECT_EQ(&base.Class(), &TTestSites::SummariesClass());
}

TEST(Summaries, SetNameRefusesOtherNamesExceptForGroups) {
  auto sites = MakeRef<TTestSites>();
  // The comparison with the default name minds letter case, unlike the look-up of items, so
  // "testsites" is refused. The refusal leaves the old name in place.
  EXPECT_EQ(MessageOf([&] { sites->SetName("testsites"); }),
            "TSummaries.SetName(testsites) - Cannot set name other than DefaultName!");
  EXPECT_EQ(sites->Name(), "TestSites");
  // Setting the default name itself is allowed and raises nothing.
  sites->SetName("TestSites");
  // Create with a name goes through the same check, so a wrong name raises the same message
  // instead of giving an object.
  EXPECT_EQ(MessageOf([&] { TSummary::Create(TTestSites::ClassInfo(), "Sites"); }),
            "TSummaries.SetName(Sites) - Cannot set name other than DefaultName!");

  auto groups = MakeRef<TGroups>();
  groups->SetName("Departments");
  EXPECT_EQ(groups->Name(), "Departments");
  // The hash code follows a rename; a stale one would no longer agree with the name.
  EXPECT_EQ(groups->HashCode(), StringHashBase27("Departments"));
}

TEST(Summaries, BaseCollectionRefusesWhatItCannotDo) {
  auto base = MakeRef<TSummaries>();
  auto item = MakeRef<TSummary>();
  auto list = MakeRef<TAdvObjects>();
  // Each case pairs a call with its full message. The two Filter overloads differ by one letter,
  // "Filter" for a single item and "Filters" for a list, which shows which overload answered.
  struct Case {
    const char* expected;
    std::function<void()> call;
  } cases[] = {
      {"(TSummaries.Filter): Filter not defined", [&] { base->Filter(*item); }},
      {"(TSummaries.Filter): Filters not defined", [&] { base->Filter(*list); }},
      {"(TSummaries.Delete): Delete not implemented.", [&] { base->Delete(*item); }},
      {"(TSummaries.Force): Force not implemented.", [&] { base->Force("a"); }},
      {"(TSummaries.Get): Get not implemented.", [&] { base->Get("a"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(MessageOf(c.call), c.expected);
  }
  auto hit = MakeRef<THit>();
  // The base collection takes the hit without raising and without counting it, while a plain item
  // counts it and answers itself.
  base->AddHit(*hit);
  EXPECT_EQ(base->Hits(), 0u);
  EXPECT_EQ(item->AddHit(*hit), item.get());
  EXPECT_EQ(item->Hits(), 1u);
  EXPECT_FALSE(base->HasItems());
}

TEST(Summaries, CaptionAndNounFollowTheQualifier) {
  auto sites = MakeRef<TTestSites>();
  EXPECT_EQ(sites->GetCaption(), "TestSites");
  EXPECT_EQ(sites->GetNoun(), "TestSites");
  // With a qualifier the caption shows both, name first and the qualifier in brackets, while the
  // noun becomes the qualifier alone.
  sites->SetQualifier("hosts");
  EXPECT_EQ(sites->GetCaption(), "TestSites (hosts)");
  EXPECT_EQ(sites->GetNoun(), "hosts");
}

TEST(Summaries, LooksUpIgnoringCaseAndKeepsTheFirstSpelling) {
  auto sites = MakeRef<TTestSites>();
  // The fourth to sixth numbers of a row are bytes in, bytes out and time. The two spellings of
  // example.com fall into one item: in 100 + 200 = 300, out 10 + 10 = 20, time 5 + 5 = 10.
  FeedHits(*sites, {{"u", "Example.com", 0, 100, 10, 5, 1},
                    {"u", "example.COM", 0, 200, 10, 5, 1},
                    {"u", "other.org", 0, 300, 10, 0, 1}});
  EXPECT_EQ(sites->GetCount(), 2);
  ASSERT_NE(sites->Get("EXAMPLE.com"), nullptr);
  EXPECT_EQ(sites->Get("EXAMPLE.com")->Name(), "Example.com");
  // Get only looks: a missing name gives null and adds no item, so the printed text below still
  // has two.
  EXPECT_EQ(sites->Get("missing"), nullptr);
  EXPECT_EQ(PrintSummary(*sites),
            "TestSites hits=0\n"
            "  Example.com hits=2 in=300 out=20 time=10\n"
            "  other.org hits=1 in=300 out=10 time=0\n");
  // The totals are summed over the items, as the collection's own count is still 0: hits 2 + 1 =
  // 3, and bytes both ways (300 + 20) + (300 + 10) = 630.
  EXPECT_EQ(sites->TotalHits(), 3u);
  EXPECT_EQ(sites->TotalTransferred(), 630);
  sites->Reset();
  EXPECT_EQ(sites->GetCount(), 0);
}

TEST(Summaries, MergeAddsHitsAndCopiesMissingItems) {
  auto empty = MakeRef<TTestSites>();
  auto full = MakeRef<TTestSites>();
  FeedHits(*full, {{"u", "a.com", 0, 1, 2, 3, 1}, {"u", "b.com", 0, 1, 2, 3, 1}});
  // Gives the collection a count of its own, so that the merges below show it being added too: 0 +
  // 7 = 7 on the first, 7 + 7 = 14 on the second.
  full->SetHits(7);
  const std::string before = PrintSummary(*full);

  // Merging an empty collection has to leave items and counts as they were.
  full->Merge(*MakeRef<TTestSites>());
  EXPECT_EQ(PrintSummary(*full), before);

  empty->Merge(*full);
  EXPECT_EQ(PrintSummary(*empty), before);
  // Copies, not shared items.
  EXPECT_NE(empty->Get("a.com"), full->Get("a.com"));

  empty->Merge(*full);
  EXPECT_EQ(PrintSummary(*empty),
            "TestSites hits=14\n"
            "  a.com hits=2 in=2 out=4 time=6\n"
            "  b.com hits=2 in=2 out=4 time=6\n");
}

// A large merge asks memory for its look-ups ahead of them; the result must
// be that of merging the source's items one at a time in its walk order: the
// same items, counts and first spellings, in the same walk order, also while
// the target grows under the merge.
TEST(Summaries, LargeMergeEqualsMergingItemByItem) {
  // Makes the names for the numbers from `from` up to but not including `to`. With `upper`, each
  // number divisible by 3 gets the upper case prefix: 21 gives "SITE-21.example", which must meet
  // the target's "site-21.example" and leave that spelling standing.
  const auto names = [](int from, int to, bool upper) {
    std::vector<std::string> made;
    for (int i = from; i < to; ++i) {
      made.push_back((upper && i % 3 == 0 ? "SITE-" : "site-") + std::to_string(i) + ".example");
    }
    return made;
  };
  // Feeds one hit per name, with bytes in rising by one from `bytes`: the third site of a target
  // fed from 100 has 102. Counts that land on the wrong item therefore show in the printed text.
  const auto fed = [](const std::vector<std::string>& sites, uint32_t bytes) {
    auto sums = MakeRef<TTestSites>();
    std::vector<TTestHit> hits;
    for (std::size_t i = 0; i < sites.size(); ++i) {
      hits.push_back({"u", sites[i].c_str(), 0, bytes + static_cast<uint32_t>(i), 1, 2, 1});
    }
    FeedHits(*sums, hits);
    return sums;
  };
  // A small target (it grows several times) and a large one (it does not);
  // the source overlaps both, partly in other letter cases.
  for (const int target_size : {40, 6000}) {
    SCOPED_TRACE(target_size);
    const std::vector<std::string> target_names = names(0, target_size, false);
    // The source starts halfway into the target and ends 5000 past it. For 40 it runs from 20 to
    // 5039, with 20 names shared; for 6000 from 3000 to 10999, with 3000 shared.
    const std::vector<std::string> source_names = names(target_size / 2, target_size + 5000, true);
    auto merged = fed(target_names, 100);
    auto one_by_one = fed(target_names, 100);
    auto source = fed(source_names, 7);
    merged->Merge(*source);
    // First sets the walk to its start and Next both answers an item and moves on, so the loop has
    // no step of its own. The position is kept in the collection, so nothing else may walk
    // `source` meanwhile.
    for (source->First(); source->More();) {
      TSummary* item = source->Next();
      auto single = MakeRef<TTestSites>();
      // The clone goes into `single`, so the source keeps its item. The collection's own hits are
      // not carried this way; the results agree because feeding leaves that count at 0.
      single->Add(TRef<TSummary>(static_cast<TSummary*>(item->Clone())));
      one_by_one->Merge(*single);
    }
    // The shared names count once: for 40 the union is 0 to 5039, which makes 5040.
    EXPECT_EQ(merged->GetCount(), target_size + 5000);
    EXPECT_EQ(PrintSummary(*merged), PrintSummary(*one_by_one));
  }
}

// The merge that consumes its source (the engine's, of a worker's copy)
// releases the source's items as it goes: the target must come out as the
// copying merge leaves it (items, counts, first spellings, walk order),
// whether it grows under the merge or not, and the source without items.
TEST(Summaries, AbsorbLeavesTheTargetAsMergeDoes) {
  // Builds a collection with one hit for each number from `from` up to but not including `to`.
  // Equal arguments give equal collections, which the comparison of the two merges rests on.
  const auto absorb_sites = [](int from, int to, bool upper, uint32_t bytes) {
    auto sums = MakeRef<TTestSites>();
    std::vector<std::string> sites;
    for (int i = from; i < to; ++i) {
      sites.push_back((upper && i % 3 == 0 ? "HOST-" : "host-") + std::to_string(i) + ".example");
    }
    std::vector<TTestHit> hits;
    for (std::size_t i = 0; i < sites.size(); ++i) {
      hits.push_back({"u", sites[i].c_str(), 0, bytes + static_cast<uint32_t>(i), 1, 2, 1});
    }
    FeedHits(*sums, hits);
    return sums;
  };
  // The source range decides whether the target grows: 20 to 5039 adds 5000 names to a target of
  // 40, while 3000 to 4999 lies wholly inside a target of 6000 and adds none.
  struct TAbsorbCase {
    const char* what;
    int target_size;
    int source_from;
    int source_to;
  } cases[] = {{"a small target growing under the merge", 40, 20, 5040},
               {"a large target that does not grow", 6000, 3000, 5000},
               {"an empty target", 0, 0, 3000},
               {"an empty source", 300, 0, 0}};
  for (const TAbsorbCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Two equal targets and two equal sources are needed, since Absorb empties its source and
    // could not be followed by a Merge of the same one.
    auto merged = absorb_sites(0, c.target_size, false, 100);
    auto absorbed = absorb_sites(0, c.target_size, false, 100);
    auto source = absorb_sites(c.source_from, c.source_to, true, 7);
    auto consumed = absorb_sites(c.source_from, c.source_to, true, 7);
    // A source item held elsewhere outlives the merge whole.
    TRef<TSummary> held;
    if (consumed->GetCount() > 0) {
      consumed->First();
      // Linked takes a further reference, so the item stays alive when the collection lets go of
      // it. An empty source has no item to hold, hence the check on the count.
      held = TRef<TSummary>::Linked(consumed->Next());
    }
    const std::string held_before = held ? PrintSummary(*held) : "";
    merged->Merge(*source);
    absorbed->Absorb(*consumed);
    EXPECT_EQ(PrintSummary(*absorbed), PrintSummary(*merged));
    EXPECT_EQ(absorbed->Hits(), merged->Hits());
    EXPECT_EQ(consumed->GetCount(), 0);
    if (held) {
      // The absorbed item must not have been emptied or added to, although its collection gave it
      // up.
      EXPECT_EQ(PrintSummary(*held), held_before);
    }
    // The source takes new items afterwards as a reset one does.
    consumed->Reset();
    FeedHits(*consumed, {{"u", "after.example", 0, 1, 1, 1, 1}});
    EXPECT_EQ(consumed->GetCount(), 1);
  }
}

TEST(Summaries, HitsAddUpPastThirtyTwoBits) {
  auto a = MakeRef<TTotal>();
  auto b = MakeRef<TTotal>();
  a->SetHits(std::numeric_limits<uint32_t>::max());
  b->SetHits(2);
  a->Merge(*b);
  // The sum is 4294967297, where a 32-bit count would wrap to 1. The expected value is widened
  // before the addition for the same reason.
  EXPECT_EQ(a->Hits(), uint64_t{std::numeric_limits<uint32_t>::max()} + 2);
  EXPECT_EQ(a->GetCountedHits(), a->Hits());
}

TEST(Summaries, AssignCopiesAllButTheGroupName) {
  auto total = MakeRef<TTotal>();
  total->SetName("kept");
  total->SetHits(9);
  TRef<TTotal> copy(AdvClone(total.get()));
  EXPECT_EQ(copy->Name(), "kept");
  EXPECT_EQ(copy->Hits(), 9u);
  copy->SetGroupName("g");
  // Everything else comes over from the copy, but its group name "g" does not, so the target's
  // stays empty.
  total->Assign(copy.get());
  EXPECT_EQ(total->GroupName(), "");
}

// The days, the storage and the filtered flag a run gives a collection go
// with Assign (and so with a worker's copy) either way: to an object that
// never had them and back to the defaults from one that has none.
TEST(Summaries, AssignCarriesTheRunFieldsBothWays) {
  auto storage = MakeRef<TStorage>();
  auto run = MakeRef<TTotals>();
  run->SetFirstDay(45000);
  run->SetLastDay(45006);
  run->SetStorage(storage.get());
  run->SetFiltered(true);
  auto plain = MakeRef<TTotals>();
  EXPECT_EQ(plain->FirstDay(), 0);
  EXPECT_EQ(plain->LastDay(), 0);
  EXPECT_EQ(plain->Storage(), nullptr);
  EXPECT_FALSE(plain->Filtered());

  TRef<TTotals> copy(AdvClone(run.get()));
  EXPECT_EQ(copy->FirstDay(), 45000);
  EXPECT_EQ(copy->LastDay(), 45006);
  // The storage is passed on as the same object, not cloned.
  EXPECT_EQ(copy->Storage(), storage.get());
  EXPECT_TRUE(copy->Filtered());

  // Default values must overwrite too. An Assign that copied only fields that are set would leave
  // the old days and storage behind.
  copy->Assign(plain.get());
  EXPECT_EQ(copy->FirstDay(), 0);
  EXPECT_EQ(copy->LastDay(), 0);
  EXPECT_EQ(copy->Storage(), nullptr);
  EXPECT_FALSE(copy->Filtered());

  // Each set back by hand, and a group name set and cleared.
  run->SetFirstDay(0);
  run->SetStorage(nullptr);
  run->SetFiltered(false);
  run->SetGroupName("g");
  EXPECT_EQ(run->GroupName(), "g");
  run->SetGroupName("");
  EXPECT_EQ(run->FirstDay(), 0);
  // The last day was not set back, so it must still stand: clearing one of these fields leaves the
  // others alone.
  EXPECT_EQ(run->LastDay(), 45006);
  EXPECT_EQ(run->Storage(), nullptr);
  EXPECT_FALSE(run->Filtered());
  EXPECT_EQ(run->GroupName(), "");
}

TEST(Summaries, HashGrowsThroughThePrimes) {
  TRef<TSummaryHash> hash = MakeRef<TSummaryHash>(TTotal::ClassInfo());
  EXPECT_EQ(hash->Capacity(), 1009u);
  // The 1500 names are distinct, more than the first capacity of 1009, so the table has to grow on
  // the way. The look-up below then finds the last one in the grown table, ignoring case.
  for (int i = 0; i < 1500; ++i) hash->Force("item" + std::to_string(i));
  EXPECT_EQ(hash->Capacity(), 2161u);
  EXPECT_EQ(hash->Count(), 1500);
  EXPECT_NE(hash->Get("ITEM1499"), nullptr);
}

TEST(Summaries, StoredFormIsTheClassAndTheNameOnly) {
  // The load creates objects whose classes it learns from the stream, so the classes are
  // registered before it.
  RegisterFoundationClasses();
  RegisterModelClasses();
  auto list = MakeRef<TSummaryList>();
  TRef<TSummary> item = TSummary::Create(TTotal::ClassInfo(), "kept");
  item->SetHits(5);
  // Add takes over one reference. Link makes an extra one, so `item` stays usable here; release
  // below hands over the only one.
  list->Add(item.get()->Link());
  auto totals = MakeRef<TTotals>();
  totals->Force("not stored")->SetHits(3);
  list->Add(totals.release());
  // Each writer goes with the reader of its own format; both formats have to give the same result.
  const std::pair<TAdvClass, TAdvClass> filers[] = {
      {&TAdvWriter::ClassInfo(), &TAdvReader::ClassInfo()},
      {&TAdvXMLWriter::ClassInfo(), &TAdvXMLReader::ClassInfo()}};
  for (const auto& [writer, reader] : filers) {
    SCOPED_TRACE(writer->name);
    auto memory = MakeRef<TAdvStretchMemory>();
    list->SaveToStreamWith(memory.get(), writer);
    // The position stands at the end after saving and has to go back to the start before loading.
    memory->SetPosition(0);
    auto loaded = MakeRef<TSummaryList>();
    loaded->LoadFromStreamWith(memory.get(), reader);
    ASSERT_EQ(loaded->Count(), 2);
    EXPECT_STREQ(loaded->Member(0)->ClassName(), "TTotal");
    // The 5 hits of the item and the whole content of the collection are gone: only classes and
    // names come back, with counts at 0.
    EXPECT_EQ(PrintSummaryList(*loaded), "kept hits=0 in=0 out=0 time=0\nTotals hits=0\n");
    // The hash code must fit the loaded name, or look-ups by name would miss the item.
    EXPECT_EQ(loaded->Member(0)->HashCode(), StringHashBase27("kept"));
  }
}
