// The registration of the upgrades' classes beside the model's.

#include "upgrades/UpgradeClasses.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "model/ModelClasses.h"
#include "upgrades/Tallador3Classes.h"
#include "upgrades/Tallador3Summaries.h"

namespace {

TEST(UpgradeClasses, Version3ClassesTakeQualifiedNamesBesideTheModels) {
  // The model's TSummary and the upgrades' TSummary share one factory here, which works because
  // the upgrades' class goes in under a name with kUnitPrefix in front,
  // Tallador3Upgrades.TSummary.
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterUpgradesClasses();
  const TAdvClass model_summary = Factory().GetClass("TSummary");
  ASSERT_NE(model_summary, nullptr);
  EXPECT_NE(model_summary, &Tallador3Upgrades::TSummary::ClassInfo()) << "the model's stays";
  for (const std::string_view name : Tallador3Upgrades::StoredNames()) {
    SCOPED_TRACE(std::string(name));
    const std::string qualified = std::string(Tallador3Upgrades::kUnitPrefix) + std::string(name);
    const TAdvClass made = Factory().GetClass(qualified);
    // The hit list, the inputs and the ranges are only ever read in place.
    if (name == "THits" || name == "TInputs" || name == "TRange") {
      EXPECT_EQ(made, nullptr);
      continue;
    }
    ASSERT_NE(made, nullptr);
    // The class itself bears the long name too, not just its entry in the factory.
    EXPECT_EQ(made->name, qualified);
  }
  EXPECT_NE(Factory().GetClass("TTuvo1Catalogue"), nullptr);
}

TEST(UpgradeClasses, ANameHeldByAnotherClassFailsAtStartUp) {
  // A factory of the test's own keeps the deliberate clash out of the shared one.
  TAdvFactory factory;
  // TSummaries takes the name that belongs to TSummary, so the registration below meets another
  // class under it and throws.
  factory.Register(&Tallador3Upgrades::TSummaries::ClassInfo(),
                   Tallador3Upgrades::TSummary::ClassInfo().name);
  try {
    RegisterUpgradesClasses(factory);
    FAIL() << "registered";
  } catch (const EAdvFactory& e) {
    EXPECT_EQ(e.Reason(), "Class name Tallador3Upgrades.TSummary is registered twice");
  }
  // Registering the same classes again is harmless.
  TAdvFactory again;
  // A new factory, since the first still holds the clash.
  RegisterUpgradesClasses(again);
  EXPECT_NO_THROW(RegisterUpgradesClasses(again));
}

}  // namespace
