/*
 * Checks the registry of loaders and the shared library that exports it. A table lists every
 * loader class in registry order with its settings form; the pairing rule is first tested on a few
 * classes linked into this program, then the built library is copied to a temporary folder, loaded
 * from there and its exported walk compared with the table row by row. The library and this
 * program share one class factory, so the fixture saves the factory's entries before loading and
 * restores them after unloading. The last tests check that opening again and closing leave no
 * registry or factory entry behind.
 */
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "loader/LoaderRegistry.h"
#include "model/ModelClasses.h"
#include "model/loaders/Libraries.h"
#include "model/loaders/LoaderClasses.h"
#include "platform/Libraries.h"
#include "tests/model/selection/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Stand-ins with the names of the library's classes, for the pairing rule
// (which reads ancestry by class name).
class TDateFormatLoader : public TLoader {
  ADV_CLASS(TDateFormatLoader, TLoader)
};
class TCustomBaseLoader : public TDateFormatLoader {
  // Stands between the date-format loader and two of the loaders below, to show that the pairing
  // rule looks past the direct parent.
  ADV_CLASS(TCustomBaseLoader, TDateFormatLoader)
};
class TAladdinLoader : public TDateFormatLoader {
  ADV_CLASS(TAladdinLoader, TDateFormatLoader)
  void GetFormatName(std::string& name) const override { name = "Aladdin"; }
};
class TAstaroLoader : public TCustomBaseLoader {
  ADV_CLASS(TAstaroLoader, TCustomBaseLoader)
  void GetFormatName(std::string& name) const override { name = "Astaro"; }
};
class TFortinetLoader : public TCustomBaseLoader {
  ADV_CLASS(TFortinetLoader, TCustomBaseLoader)
  void GetFormatName(std::string& name) const override { name = "Fortinet"; }
};
// Descends from TLoader directly, so it has no date-format ancestor and gets the general form.
class TNetWallLoader : public TLoader {
  ADV_CLASS(TNetWallLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = "NetWall"; }
};

// The registry's full order with each class's settings form.
struct SpecRow {
  // Class names are kept as text because the classes themselves are in the library and are
  // compared by name.
  const char* loader_class;
  const char* form_class;
};
// The order counts: the walk over the library compares its n-th class with the n-th row, so a
// loader added to the registry needs its row at the same place here, and the counts in the next
// test need changing with it.
const SpecRow kSpecRegistry[] = {
    {"TAladdinLoader", "TfrmDateFormat"},
    {"TApacheLoader", "TfrmDateFormat"},
    {"TAppliedDataControlLoader", "TfrmDateFormat"},
    {"TArkoonLoader", "TfrmDateFormat"},
    {"TAstaroLoader", "TfrmCustom"},
    {"TAvirtLoader", "TfrmCustom"},
    {"TAVMLoader", "TfrmDateFormat"},
    {"TBarracudaLoader", "TfrmDateFormat"},
    {"TBlueCoatLoader", "TfrmDateFormat"},
    {"TBloxxLoader", "TfrmDateFormat"},
    {"TBorderwareLoader", "TfrmDateFormat"},
    {"TBTLoader", "TfrmCustom"},
    {"TCacheFlowProxyLoader", "TfrmDateFormat"},
    {"TCacheXpressLoader", "TfrmCustom"},
    {"TCheckpointLoader", "TfrmCheckpoint"},
    {"TCiscoLoader", "TfrmCustom"},
    {"TClavisterLoader", "TfrmDateFormat"},
    {"TConSealLoader", "TfrmDateFormat"},
    {"THarrowlineLoader", "TfrmCustom"},
    {"TCProxyLoader", "TfrmDateFormat"},
    {"TCCProxyLoader", "TfrmDateFormat"},
    {"TCSMLoader", "TfrmCustom"},
    {"TCustomLoader", "TfrmCustom"},
    {"TCyberguardLoader", "TfrmDateFormat"},
    {"TDansGuardianLoader", "TfrmCustom"},
    {"TDLinkLoader", "TfrmDateFormat"},
    {"TDrayTekVigorLoader", "TfrmDateFormat"},
    {"TEdgeforeLoader", "TfrmDateFormat"},
    {"TEighty6Loader", "TfrmDateFormat"},
    {"TMerivaneLoader", "TfrmDateFormat"},
    {"TEximLoader", "TfrmDateFormat"},
    {"TExindaLoader", "TfrmDateFormat"},
    {"TFinjanLoader", "TfrmDateFormat"},
    {"TFortinetLoader", "TfrmDateFormat"},
    {"TFTGateLoader", "TfrmCustom"},
    {"TGauntletNewLoader", "TfrmDateFormat"},
    {"TGeNUGateLoader", "TfrmDateFormat"},
    {"TGFiLoader", "TfrmDateFormat"},
    {"TGlobalScapeLoader", "TfrmDateFormat"},
    {"TGnatboxLoader", "TfrmCustom"},
    {"TIBMLoader", "TfrmDateFormat"},
    {"TInfernoNettverkLoader", "TfrmDateFormat"},
    {"TIngateLoader", "TfrmDateFormat"},
    {"TInterquickLoader", "TfrmDateFormat"},
    {"TInterscanLoader", "TfrmDateFormat"},
    {"TiPrismLoader", "TfrmDateFormat"},
    {"TIPSwitchLoader", "TfrmDateFormat"},
    {"TIronPortLoader", "TfrmDateFormat"},
    {"TJanaProxyLoader", "TfrmDateFormat"},
    {"TJiveLoader", "TfrmDateFormat"},
    {"TJuniperLoader", "TfrmDateFormat"},
    {"TLinkSYSLoader", "TfrmCustom"},
    {"TLotusDominoLoader", "TfrmDateFormat"},
    {"TMailgateLoader", "TfrmCustom"},
    {"TMailMarshalLoader", "TfrmDateFormat"},
    {"TMailtraqLoader", "TfrmCustom"},
    {"TMcAfeeLoader", "TfrmCustom"},
    {"TMDaemonLoader", "TfrmMDaemon"},
    {"TMecureLoader", "TfrmDateFormat"},
    {"TMicrosoftExchangeLoader", "TfrmExchange"},
    {"TMicrosoftIISLoader", "TfrmCustom"},
    {"TMicrosoftIISSMTPLoader", "TfrmDateFormat"},
    {"TMicrosoftMediaLoader", "TfrmDateFormat"},
    {"TMicrosoftProxyLoader", "TfrmCustom"},
    {"TMicrosoftISAServerLoader", "TfrmCustom"},
    {"TMicrosoftRadiusLoader", "TfrmCustom"},
    {"TMidPointLoader", "TfrmDateFormat"},
    {"TMIMESweeperLoader", "TfrmMIMESweeper"},
    {"TNetasqLoader", "TfrmDateFormat"},
    {"TNetboxLoader", "TfrmDateFormat"},
    {"TNetCacheLoader", "TfrmCustom"},
    {"TNetgearLoader", "TfrmNetgear"},
    {"TNetintactLoader", "TfrmDateFormat"},
    {"TNetProxyLoader", "TfrmCustom"},
    {"TNetscapeLoader", "TfrmCustom"},
    {"TNetScreenLoader", "TfrmCustom"},
    {"TNetWallLoader", "TfrmLoader"},
    {"TNortelLoader", "TfrmDateFormat"},
    {"TNovellBordermanagerLoader", "TfrmDateFormat"},
    {"TPiSoftLoader", "TfrmDateFormat"},
    {"TPostFixLoader", "TfrmDateFormat"},
    {"TPostOfficeLoader", "TfrmDateFormat"},
    {"TProFTPLoader", "TfrmDateFormat"},
    {"TProxyNowLoader", "TfrmCustom"},
    {"TProxyPlusLoader", "TfrmCustom"},
    {"TQmailLoader", "TfrmCustom"},
    {"TRaptorLoader", "TfrmDateFormat"},
    {"TRhinoLoader", "TfrmDateFormat"},
    {"TRMSmartcacheLoader", "TfrmDateFormat"},
    {"TSambarLoader", "TfrmCustom"},
    {"TSecureComputingLoader", "TfrmDateFormat"},
    {"TSendmailLoader", "TfrmDateFormat"},
    {"TSidewinderLoader", "TfrmDateFormat"},
    {"TSmartFilterLoader", "TfrmCustom"},
    {"TSmoothWallProxyLoader", "TfrmDateFormat"},
    {"TSonicWallLoader", "TfrmDateFormat"},
    {"TSophosLoader", "TfrmDateFormat"},
    {"TSquidLoader", "TfrmCustom"},
    {"TStoneSoftLoader", "TfrmCustom"},
    {"TSunLoader", "TfrmDateFormat"},
    {"TSWYXWareLoader", "TfrmDateFormat"},
    {"TSyGateLoader", "TfrmDateFormat"},
    {"TSymantecLoader", "TfrmDateFormat"},
    {"TThreeComLoader", "TfrmDateFormat"},
    {"TVicomsoftLoader", "TfrmCustom"},
    {"TVisneticLoader", "TfrmDateFormat"},
    {"TWatchguardLoader", "TfrmCustom"},
    {"TWebSenseLoader", "TfrmCustom"},
    {"TVorlexLoader", "TfrmVorlex"},
    {"TWebStarLoader", "TfrmCustom"},
    {"TWebWasherLoader", "TfrmWebWasher"},
    {"TWELFLoader", "TfrmDateFormat"},
    {"TWingateLoader", "TfrmWingate"},
    {"TWinProxyLoader", "TfrmCustom"},
    {"TWinrouteLoader", "TfrmCustom"},
    {"TZyxelLoader", "TfrmDateFormat"},
    {"TSqlLoader", "TfrmSQL"},
    {"TNsureLoader", "TfrmSQL"},
};

TEST(LoaderRegistry, TheSpecTableHoldsTheFormsItCounts) {
  std::map<std::string, int> forms;
  // Counts the rows for each form. The four forms checked make 71 + 1 + 36 + 2 = 110 rows, and the
  // other 8 rows each have a form of their own, which gives 118.
  for (const SpecRow& row : kSpecRegistry) ++forms[row.form_class];
  EXPECT_EQ(std::size(kSpecRegistry), 118u);
  EXPECT_EQ(forms["TfrmDateFormat"], 71);
  EXPECT_EQ(forms["TfrmLoader"], 1);
  EXPECT_EQ(forms["TfrmCustom"], 36);
  EXPECT_EQ(forms["TfrmSQL"], 2);
}

TEST(LoaderRegistry, PairsFormsByAncestryUnlessARowNamesOne) {
  // Covers the outcomes of the rule. TAstaroLoader and TFortinetLoader have the same parent, yet
  // the first gets TfrmCustom because its row names it, and the second gets TfrmDateFormat from
  // its ancestor TDateFormatLoader.
  const TLoaderRow rows[] = {
      LOADER_ROW(TAladdinLoader),
      LOADER_ROW_WITH_FORM(TAstaroLoader, TfrmCustom),
      LOADER_ROW(TFortinetLoader),
      LOADER_ROW(TNetWallLoader),
  };
  TRef<TLoaderClasses> registry = BuildLoaderRegistry(rows);
  // Fatal on a mismatch, because the loop below runs to the registry's count and indexes four
  // expected rows with it.
  ASSERT_EQ(registry->Count(), 4);
  const char* expected[][2] = {{"TAladdinLoader", "TfrmDateFormat"},
                               {"TAstaroLoader", "TfrmCustom"},
                               {"TFortinetLoader", "TfrmDateFormat"},
                               {"TNetWallLoader", "TfrmLoader"}};
  for (int32_t i = 0; i < registry->Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(registry->GetLoaderClass(i)->name, expected[i][0]);
    EXPECT_EQ(registry->GetFormClass(i), expected[i][1]);
  }
}

// Binds the built library from a folder, as the program does. The library
// registers its classes over the same-named ones this test program links
// (the formats' own suites use those), and its Close removes them: the
// factory is given back as it was, so that the suites that follow find
// their classes in any order.
class LoaderExportsTest : public ::testing::Test {
 protected:
  using Procedure = void (*)();
  using Test = bool (*)();

  // The order matters: the program's classes are registered first, then the factory is recorded,
  // and only then is the library loaded, since loading replaces entries of the same name.
  void SetUp() override {
    RegisterFoundationClasses();
    RegisterModelClasses();
    Factory().ForEach([&](TAdvHashable* item) {
      const auto* entry = static_cast<TAdvClassHashable*>(item);
      // Copies the name and the class reference out of the entry, so the record does not depend on
      // entries that the library later replaces or removes.
      factory_before_.emplace_back(entry->Name(), entry->ClassReference());
    });
    const std::string folder = folder_.File("loaders");
    fs::create_directory(folder);
    // Sets the mode to 0755 outright, so that the folder does not depend on the umask the tests
    // run under.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    // Copied into a folder of its own, so that the library is the only file there and the count of
    // 1 below is exact.
    fs::copy_file(TALLADOR_LOADER_LIBRARY, folder + "/libloader.so");
    libraries_ = MakeRef<TLoaderLibraries>();
    TSkippedLibraries skipped;
    libraries_->LoadFolder(folder, skipped);
    // The reason is read from the list only when the check fails, that is when it has an entry. A
    // fatal failure in SetUp keeps the test body from running, but TearDown still runs.
    ASSERT_TRUE(skipped.empty()) << skipped.front().file_name << ": " << skipped.front().reason;
    ASSERT_EQ(libraries_->Count(), 1);
    library_ = libraries_->GetLibrary(0);
  }

  template <class Function>
  Function Export(const char* name) {
    auto function = reinterpret_cast<Function>(library_->GetProc(name));
    EXPECT_NE(function, nullptr) << name;
    return function;
  }

  void TearDown() override {
    // A plain pointer into what libraries_ holds, so it is cleared before that is released.
    library_ = nullptr;
    libraries_ = nullptr;  // the library closed and unloaded
    for (const auto& [name, klass] : factory_before_) {
      // Must come after the release above: closing the library removes its entries by the names
      // both sides share, and would take these away again if they were registered earlier. Entries
      // recorded without a class are left out.
      if (klass) Factory().Register(klass, name);
    }
  }

  TTempFolder folder_;
  TRef<TLoaderLibraries> libraries_;
  TLoaderLibrary* library_ = nullptr;
  std::vector<std::pair<std::string, TAdvClass>> factory_before_;
};

// Needs no fixture, as the values are asked for by the file's path and not through a loaded
// library.
TEST(LoaderLibraryValues, CarriesItsVersionValues) {
  const char* values[][2] = {
      {"category", "Vorlex Loader 4.3"}, {"FileDescription", "Vorlex Loaders"},
      {"InternalName", "Loaders"},       {"ProductName", "Vorlex Loaders"},
      {"ProductVersion", "4.3"},         {"Comments", ""}};
  for (const auto& value : values) {
    EXPECT_EQ(FileVersionValue(TALLADOR_LOADER_LIBRARY, value[0]), value[1]) << value[0];
  }
}

TEST_F(LoaderExportsTest, IsFoundByItsCategoryAndOpened) {
  EXPECT_EQ(VersionToString(library_->Version()), "4.3.2.1");
  EXPECT_NE(library_->GetLoaders(), nullptr);
}

// The walk lists the whole registry in the table's order, each class with
// its form, and then nothing.
TEST_F(LoaderExportsTest, TheWalkFollowsTheRegistryOrder) {
  // The walk keeps its position inside the library: First resets it, Next moves it, and More,
  // LoaderClass and Display answer for the current place.
  auto first = Export<Procedure>("First");
  auto more = Export<Test>("More");
  auto next = Export<Procedure>("Next");
  auto loader_class = Export<TAdvClass (*)()>("LoaderClass");
  auto display = Export<const char* (*)()>("Display");
  const TLoaderClasses* registry = library_->GetLoaders();
  ASSERT_NE(registry, nullptr);

  size_t spec = 0;
  int32_t walked = 0;
  // The walk index and the table row advance together, so a class missing from either side shows
  // up at the first row that differs.
  for (first(); more(); next(), ++walked) {
    TAdvClass klass = loader_class();
    ASSERT_NE(klass, nullptr);
    // Has to come before the row is read: a registry longer than the table would otherwise index
    // past its end.
    ASSERT_LT(spec, std::size(kSpecRegistry)) << klass->name << " is beyond the table";
    // Compared by name, because this program may link a class of the same name at another address.
    ASSERT_STREQ(klass->name, kSpecRegistry[spec].loader_class) << "row " << spec;
    EXPECT_STREQ(display(), kSpecRegistry[spec].form_class) << klass->name;
    // Here the pointers must be equal, since the walk and the registry both come from the library.
    EXPECT_EQ(registry->GetLoaderClass(walked), klass);
    ++spec;
  }
  // Catches a walk that ends early, which the checks inside the loop cannot see.
  EXPECT_EQ(walked, registry->Count());
  EXPECT_EQ(static_cast<size_t>(walked), std::size(kSpecRegistry));
  EXPECT_FALSE(more());
  EXPECT_EQ(loader_class(), nullptr);
  EXPECT_EQ(display(), nullptr);
  // Going on past the end must leave the walk at its end and not wrap round or step outside the
  // registry.
  next();
  EXPECT_EQ(loader_class(), nullptr);
}

TEST_F(LoaderExportsTest, ASecondOpenReleasesTheFirstRegistry) {
  // Keeps the first registry reachable after the library has dropped it, so that its count can
  // still be read and its address compared with that of the new one.
  TRef<TLoaderClasses> first = TRef<TLoaderClasses>::Linked(library_->GetLoaders());
  // The count reads 1 while the library holds the registry and 0 once the second Open has let it
  // go. Any other value here would make the later check meaningless, so it is fatal.
  ASSERT_EQ(first->ReferenceCount(), 1);
  Export<Procedure>("Open")();
  EXPECT_EQ(first->ReferenceCount(), 0) << "the library still holds the first registry";
  EXPECT_NE(library_->GetLoaders(), first.get());
}

TEST_F(LoaderExportsTest, CloseClearsTheRegistryAndTheFactoryEntries) {
  // Taken while the library is open, to be compared below with the library in which each
  // registered class lies.
  const void* identity = platform::LibraryIdentity(library_->Handle());
  // Calls the exported Close only. The library stays loaded, so its other exports can still be
  // looked up and called afterwards.
  Export<Procedure>("Close")();
  EXPECT_EQ(Export<TLoaderClasses* (*)()>("Loaders")(), nullptr);
  EXPECT_FALSE(Export<Test>("More")());
  Export<Procedure>("Close")();  // a second Close does nothing
  int32_t left = 0;
  Factory().ForEach([&](TAdvHashable* item) {
    // Goes by the address of the class, not its name, because the program has classes of the same
    // names. An entry still pointing into the library would dangle once it is unloaded.
    if (platform::LibraryOfAddress(static_cast<TAdvClassHashable*>(item)->ClassReference()) ==
        identity) {
      ++left;
    }
  });
  EXPECT_EQ(left, 0);
  libraries_->Clear();
}

}  // namespace
