/*
 * Exercises the registry that pairs loader classes with the names of their forms: reading a format
 * name from a class, the order of entries, lookup by name or class, and one registry taking over
 * the entries of another. The small loaders below differ in the format name they answer, and two
 * of those names differ in case alone, which provokes a clash. Names flattens a registry into one
 * string, so a single comparison covers order, format names and form names.
 */
#include "model/loaders/LoaderClasses.h"

#include <gtest/gtest.h>

#include "foundation/persistence/AdvFactories.h"

namespace {

class TBetaLoader : public TLoader {
  ADV_CLASS(TBetaLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = "Beta"; }
};
// The name starts in lower case, so a byte-wise sort would put it after "Zulu"; the sorted test
// thereby tells an order that ignores case from one that does not.
class TAlphaLoader : public TLoader {
  ADV_CLASS(TAlphaLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = "alpha"; }
};
class TZuluLoader : public TLoader {
  ADV_CLASS(TZuluLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = "Zulu"; }
};
// Another class answering a name the registry already holds.
class TOtherBetaLoader : public TLoader {
  ADV_CLASS(TOtherBetaLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = "BETA"; }
};

// Entries come out as "format=form;" in index order. An empty form name leaves nothing after the
// equals sign, as in "Unknown=;".
std::string Names(const TLoaderClasses& classes) {
  std::string names;
  for (int32_t i = 0; i < classes.Count(); ++i) {
    names += classes.GetFormatName(i) + "=" + classes.GetFormClass(i) + ";";
  }
  return names;
}

TEST(LoaderClasses, FormatNameOfAClassComesWithoutAnObjectOfTheCaller) {
  EXPECT_EQ(FormatNameOfClass(&TLoader::ClassInfo()), "Unknown");
  EXPECT_EQ(FormatNameOfClass(&TBetaLoader::ClassInfo()), "Beta");
  // TLoaders holds loaders but is not one itself, so it has no format name to give and is refused
  // with the same exception as a null class.
  EXPECT_THROW(FormatNameOfClass(&TLoaders::ClassInfo()), ELoader);
  EXPECT_THROW(FormatNameOfClass(nullptr), ELoader);
}

TEST(LoaderClasses, UnsortedKeepsTheOrderOfAdding) {
  TRef<TLoaderClasses> classes = MakeRef<TLoaderClasses>();
  classes->Add(&TZuluLoader::ClassInfo(), "TfrmZulu");
  classes->Add(&TLoader::ClassInfo(), "");
  classes->Add(&TBetaLoader::ClassInfo(), "TfrmBeta");
  EXPECT_EQ(Names(*classes), "Zulu=TfrmZulu;Unknown=;Beta=TfrmBeta;");
  // The name is found ignoring case in an unsorted list too; a miss answers -1 instead of raising.
  EXPECT_EQ(classes->IndexOfName("beta"), 2);
  EXPECT_EQ(classes->IndexOfName("Gamma"), -1);
}

TEST(LoaderClasses, SortedPutsUnknownFirstThenNamesIgnoringCase) {
  TRef<TLoaderClasses> classes = MakeRef<TLoaderClasses>();
  // Sorting is switched on while the registry is empty, so the additions below must each find
  // their own place.
  classes->SetSorted(true);
  classes->Add(&TZuluLoader::ClassInfo(), "TfrmZulu");
  classes->Add(&TBetaLoader::ClassInfo(), "TfrmBeta");
  classes->Add(&TLoader::ClassInfo(), "TfrmLoader");
  classes->Add(&TAlphaLoader::ClassInfo(), "TfrmAlpha");
  // By letters "Unknown" would stand between "Beta" and "Zulu"; it has a fixed place at the front
  // instead.
  EXPECT_EQ(Names(*classes), "Unknown=TfrmLoader;alpha=TfrmAlpha;Beta=TfrmBeta;Zulu=TfrmZulu;");
  // The lookup has to follow the same order as the sort: a binary search by letters alone could
  // look for "unknown" behind "Beta" and miss it at index 0.
  for (const char* name : {"unknown", "ALPHA", "beta", "zulu"}) {
    SCOPED_TRACE(name);
    const int32_t index = classes->IndexOfName(name);
    ASSERT_GE(index, 0);
    EXPECT_EQ(classes->GetLoaderClass(index), classes->GetByName(name));
  }
  EXPECT_EQ(classes->IndexOfName("Yankee"), -1);
}

TEST(LoaderClasses, LooksUpFormsAndFailsOnUnknownNames) {
  TRef<TLoaderClasses> classes = MakeRef<TLoaderClasses>();
  classes->Add(&TBetaLoader::ClassInfo(), "TfrmBeta");
  TRef<TOtherBetaLoader> other = MakeRef<TOtherBetaLoader>();
  // The class of this loader was not added. Its format name "BETA" equals the entry "Beta"
  // ignoring case, so the form is found by name, not by class identity.
  EXPECT_EQ(classes->FormClassFor(*other), "TfrmBeta");
  EXPECT_EQ(classes->FormClassForClass(&TBetaLoader::ClassInfo()), "TfrmBeta");
  // A class whose format name is not registered gets an empty form name, whereas GetByName raises.
  EXPECT_EQ(classes->FormClassForClass(&TAlphaLoader::ClassInfo()), "");
  try {
    classes->GetByName("Squid");
    FAIL() << "no error";
  } catch (const ELoader& error) {
    EXPECT_EQ(error.Reason(), "Format 'Squid' not registered in loader library.");
    EXPECT_EQ(error.MethodName(), "Get");
  }
  // One entry is registered, so index 1 is the first one past the end.
  EXPECT_THROW(classes->GetLoaderClass(1), EAdvanced);
}

TEST(LoaderClasses, TakingKeepsTheFirstClassOfANameAndRegistersIt) {
  TRef<TLoaderClasses> newer = MakeRef<TLoaderClasses>();
  newer->Add(&TBetaLoader::ClassInfo(), "TfrmBeta");
  TRef<TLoaderClasses> older = MakeRef<TLoaderClasses>();
  older->Add(&TOtherBetaLoader::ClassInfo(), "TfrmOther");
  older->Add(&TAlphaLoader::ClassInfo(), "TfrmAlpha");

  TRef<TAdvFactory> factory = MakeRef<TAdvFactory>();
  TRef<TLoaderClasses> program = MakeRef<TLoaderClasses>();
  program->SetSorted(true);
  // The order of these two calls decides the clash: "Beta" is taken first, so the later "BETA" is
  // dropped together with its form, while "alpha" from the same registry still comes in.
  program->TakeFrom(*newer, *factory);
  program->TakeFrom(*older, *factory);
  EXPECT_EQ(Names(*program), "alpha=TfrmAlpha;Beta=TfrmBeta;");
  EXPECT_EQ(program->GetByName("beta"), &TBetaLoader::ClassInfo());
  EXPECT_EQ(factory->GetClass("TBetaLoader"), &TBetaLoader::ClassInfo());
  EXPECT_EQ(factory->GetClass("TAlphaLoader"), &TAlphaLoader::ClassInfo());
  // A class dropped as a duplicate is not registered with the factory either, so registry and
  // factory agree on the classes in use.
  EXPECT_EQ(factory->GetClass("TOtherBetaLoader"), nullptr);
}

}  // namespace
