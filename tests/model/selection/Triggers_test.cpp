/*
 * Checks that triggers judge a hit by the filter they hold, and that a list of triggers finds them
 * by name and keeps their filter settings. The first test runs one hit past several triggers. The
 * second sends a list through two writer and reader pairs, then copies a single trigger with
 * Assign.
 */
#include "model/selection/Triggers.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/hits/Hits.h"
#include "model/selection/CategoriesFilters.h"
#include "model/selection/ValueFilters.h"
#include "tests/model/selection/SelectionTesting.h"

TEST(Triggers, TestHitsThroughTheirFilter) {
  THit hit;
  hit.SetCategory("News");
  hit.SetBytesIn(600);
  hit.SetBytesOut(500);

  TProfileTrigger profile;
  profile.Categories().AddValue("NEWS");
  EXPECT_TRUE(profile.Accepts(hit)) << "categories match ignoring case";
  hit.SetCategory("Sport");
  EXPECT_FALSE(profile.Accepts(hit));
  std::string text;
  // The filter gives the hit's own category, though the trigger has just rejected this hit.
  profile.GetFilter().GetHitText(hit, text);
  EXPECT_EQ(text, "Sport");

  TSizeTrigger size;
  size.Size().SetSourceSize(true);
  size.Size().SetDestinationSize(true);
  // Both directions are counted, so the hit measures 600 + 500 = 1100 bytes: a limit of 1100 still
  // accepts it and 1101 does not.
  size.Size().SetLimit(1100);
  EXPECT_TRUE(size.Accepts(hit));
  size.Size().SetLimit(1101);
  EXPECT_FALSE(size.Accepts(hit));

  THitTrigger bare;
  try {
    bare.Accepts(hit);
    FAIL();
  } catch (const EAdvanced& e) {
    EXPECT_NE(std::string(e.what()).find("No filter implemented."), std::string::npos);
  }
}

TEST(Triggers, FindLastByNameAndKeepTheirFilter) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  THitTriggers triggers;
  auto first = MakeRef<TSizeTrigger>();
  first->SetName("Large");
  auto second = MakeRef<TSizeTrigger>();
  second->SetName("LARGE");
  second->Size().SetLimit(5000);
  triggers.Add(first.release());
  // Taken before release() empties the reference, to compare with what the list finds.
  TSizeTrigger* last = second.get();
  triggers.Add(second.release());
  EXPECT_EQ(triggers.FindByName("large"), last);
  EXPECT_EQ(triggers.FindByName("small"), nullptr);

  const std::pair<TAdvClass, TAdvClass> filers[] = {
      {&TAdvWriter::ClassInfo(), &TAdvReader::ClassInfo()},
      {&TAdvXMLWriter::ClassInfo(), &TAdvXMLReader::ClassInfo()}};
  for (const auto& [writer, reader] : filers) {
    auto loaded = RoundTrip(triggers, writer, reader);
    ASSERT_EQ(loaded->Count(), 2);
    // The cast shows that the concrete class survived loading; the limit of 5000 tells this
    // trigger from the first one.
    auto* found = dynamic_cast<TSizeTrigger*>(loaded->FindByName("Large"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name(), "LARGE");
    EXPECT_EQ(found->Size().Limit(), 5000);
  }

  TSizeTrigger copy;
  copy.Assign(last);
  EXPECT_EQ(copy.Name(), "LARGE");
  EXPECT_EQ(copy.Size().Limit(), 5000);
}
