/*
 * Builds a catalogue of four drilldowns and follows how a manager moves them between its offered
 * and withdrawn lists. Empty summary classes serve as the targets, and the fixture links Users to
 * the two classes it excludes. Reset fills the offered list from the catalogue, after which
 * entering, leaving, offering and withdrawing change it. The lists are read back as names joined
 * by spaces, so one string checks both content and order. Whether a drilldown is already in a list
 * is decided by its Order, but removal needs the same object.
 */
#include "model/summaries/Drilldowns.h"

#include <string>

#include <gtest/gtest.h>

#include "model/summaries/SummaryHashes.h"

namespace {

class TTestUsers : public THashSummaries {
  SUMMARIES_CLASS(TTestUsers, THashSummaries)
};

class TTestYears : public THashSummaries {
  SUMMARIES_CLASS(TTestYears, THashSummaries)
};

class TTestMonths : public THashSummaries {
  SUMMARIES_CLASS(TTestMonths, THashSummaries)
};

class TTestPages : public THashSummaries {
  SUMMARIES_CLASS(TTestPages, THashSummaries)

  static bool ShownByDefault() { return false; }
  // A detail is left out by Reset, comes into the offered list once entering Users has withdrawn
  // others, and goes again when Users is left.
  static bool IsDetail() { return true; }
};

// The caller owns the result: it either hands it to a catalogue with release() or keeps it as a
// look-alike that no catalogue holds.
TRef<TDrilldown> Drilldown(TSummariesClass summary_class, int32_t order) {
  auto drilldown = MakeRef<TDrilldown>();
  drilldown->SetSummaryClass(summary_class);
  drilldown->SetOrder(order);
  return drilldown;
}

std::string Names(const TDrilldowns& list) {
  std::string out;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (i) out += ' ';
    out += list.GetDrilldown(i)->GetName();
  }
  return out;
}

// Users (1) withdraws Years and Months; Pages (4) is a detail.
class DrilldownsTest : public ::testing::Test {
 protected:
  // The entries go in with Orders 4, 3, 1, 2, so a list that reads Users, Years, Months, Pages was
  // sorted by Order and not by insertion.
  DrilldownsTest() {
    TDrilldowns& catalogue = manager_->Catalogue();
    // Add takes a plain pointer; release() gives up this reference, leaving the object to the
    // catalogue.
    catalogue.Add(Drilldown(&TTestPages::SummariesClass(), 4).release());
    catalogue.Add(Drilldown(&TTestMonths::SummariesClass(), 3).release());
    catalogue.Add(Drilldown(&TTestUsers::SummariesClass(), 1).release());
    catalogue.Add(Drilldown(&TTestYears::SummariesClass(), 2).release());
    auto withdrawn = MakeRef<TSummariesClasses>();
    withdrawn->AddAll({&TTestYears::SummariesClass(), &TTestMonths::SummariesClass()});
    auto users = MakeRef<TSummariesClasses>();
    users->Add(&TTestUsers::SummariesClass());
    // Users is already in the catalogue at this point, and its entry ends up with two excluded
    // classes.
    catalogue.SetExcludesOfAll(*users, *withdrawn);
  }

  TRef<TDrilldownManager> manager_ = MakeRef<TDrilldownManager>();
};

}  // namespace

TEST(SummariesClasses, SortedByNameEachOnce) {
  auto classes = MakeRef<TSummariesClasses>();
  // Years is given twice but counts once. By class name the order is Months, Users, Years, which
  // puts Users at index 1.
  classes->AddAll({&TTestYears::SummariesClass(), &TTestMonths::SummariesClass(),
                   &TTestYears::SummariesClass(), &TTestUsers::SummariesClass()});
  ASSERT_EQ(classes->Count(), 3);
  EXPECT_EQ(classes->GetSummariesClass(0), &TTestMonths::SummariesClass());
  EXPECT_EQ(classes->GetSummariesClass(2), &TTestYears::SummariesClass());
  // Here the look-up takes the full class name with its leading T, whereas drilldown names go
  // without it; both ignore case.
  EXPECT_EQ(classes->IndexByName("ttestusers"), 1);
  EXPECT_TRUE(classes->ExistsClass(&TTestUsers::SummariesClass()));
  EXPECT_FALSE(classes->ExistsClass(&TTestPages::SummariesClass()));
}

TEST_F(DrilldownsTest, LookUpsByClassNameAndInstance) {
  const TDrilldowns& catalogue = manager_->Catalogue();
  EXPECT_EQ(Names(catalogue), "TestUsers TestYears TestMonths TestPages");
  EXPECT_EQ(catalogue.IndexOfName("testmonths"), 2);
  EXPECT_EQ(catalogue.IndexOfName("Nothing"), -1);
  EXPECT_EQ(catalogue.IndexOfClass(&TTestPages::SummariesClass()), 3);
  auto years = MakeRef<TTestYears>();
  // The instance is new and unknown to the catalogue; its class alone leads to the Years entry at
  // index 1.
  EXPECT_EQ(catalogue.GetByInstance(years.get()), catalogue.GetDrilldown(1));
  EXPECT_EQ(catalogue.GetByInstance(nullptr), nullptr);
  EXPECT_EQ(catalogue.ViewClassOfInstance(nullptr), nullptr);
  // Same class and same Order, yet not found, because this look-up compares object pointers.
  EXPECT_EQ(catalogue.IndexOfObject(Drilldown(&TTestYears::SummariesClass(), 2).get()), -1);
  TRef<TSummaries> made = catalogue.CreateByName("TESTPAGES");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->ClassName(), std::string("TTestPages"));
  EXPECT_FALSE(catalogue.CreateByName("Nothing"));
  // A null is refused with -1 and adds no entry, so the count below is still 4.
  EXPECT_EQ(manager_->Catalogue().Add(nullptr), -1);
  EXPECT_EQ(catalogue.Count(), 4);
  // A copy keeps every field, the class lists by value.
  TRef<TDrilldown> copy(AdvClone(catalogue.GetDrilldown(0)));
  EXPECT_EQ(copy->Excludes().Count(), 2);
  // The copy has its own exclude list, so changing one drilldown's excludes leaves the other's
  // alone.
  EXPECT_NE(&copy->Excludes(), &catalogue.GetDrilldown(0)->Excludes());
  EXPECT_EQ(copy->Order(), 1);
}

TEST_F(DrilldownsTest, EnterWithdrawsAndLeaveIncludesAgain) {
  TDrilldownManager& m = *manager_;
  m.Reset();
  EXPECT_EQ(Names(m.Offered()), "TestUsers TestYears TestMonths");

  m.EnterByName("TestUsers");
  EXPECT_EQ(Names(m.Offered()), "TestUsers TestPages");
  EXPECT_EQ(Names(m.Withdrawn()), "TestMonths TestYears");  // in class-name order
  m.OfferByClass(&TTestYears::SummariesClass());
  EXPECT_EQ(Names(m.Offered()), "TestUsers TestPages");  // refused while withdrawn

  m.LeaveByName("testusers");
  // Everything is offered again, so the detail goes.
  EXPECT_EQ(Names(m.Offered()), "TestUsers TestYears TestMonths");
  EXPECT_EQ(m.Withdrawn().Count(), 0);
  // Years is in the offered list already, so including it again must not show it twice.
  m.Include(m.Catalogue().GetDrilldown(1));
  EXPECT_EQ(Names(m.Offered()), "TestUsers TestYears TestMonths");  // once per Order
}

TEST_F(DrilldownsTest, MembershipByOrderRemovalByIdentity) {
  TDrilldownManager& m = *manager_;
  m.Reset();
  // Another object of Years' Order counts as Years for membership...
  auto twin = Drilldown(&TTestYears::SummariesClass(), 2);
  // The twin has Order 2 like the offered Years, so it is taken as present and the count stays 3.
  m.Offer(twin.get());
  EXPECT_EQ(m.Offered().Count(), 3);
  // ...but removes nothing: removals go by the very object.
  m.Remove(twin.get());
  // Withdraw does two things: it puts the twin in the withdrawn list, and it tries to remove that
  // very object from the offered list, where it finds nothing.
  m.Withdraw(twin.get());
  EXPECT_EQ(Names(m.Offered()), "TestUsers TestYears TestMonths");
  EXPECT_EQ(m.Withdrawn().Count(), 1);
  // A drilldown not in the catalogue is never offered; unknown names do nothing.
  auto stranger = Drilldown(&TTestPages::SummariesClass(), 9);
  // Order 9 belongs to no catalogue entry, so the offer is ignored.
  m.Offer(stranger.get());
  m.RemoveByName("Nothing");
  m.EnterByName("Nothing");
  m.Enter(nullptr);
  EXPECT_EQ(Names(m.Offered()), "TestUsers TestYears TestMonths");
  m.WithdrawByClass(&TTestMonths::SummariesClass());
  EXPECT_EQ(Names(m.Offered()), "TestUsers TestYears");

  auto copy = MakeRef<TDrilldownManager>();
  copy->Assign(manager_.get());
  // Assign shares the drilldown objects between the managers instead of cloning them, so removal
  // by identity still works across the copy.
  EXPECT_EQ(copy->Offered().GetDrilldown(0), m.Offered().GetDrilldown(0));
  // The two are the twin withdrawn above and the catalogue's own Months.
  EXPECT_EQ(copy->Withdrawn().Count(), 2);
  m.ClearAll();
  EXPECT_EQ(m.Catalogue().Count() + m.Offered().Count() + m.Withdrawn().Count(), 0);
}
