// The classes the program registers at start (as RunTalladorProgram does, every
// layer in turn): each stored class it has is made from its stored name, the
// renamed ones from their earlier names too, so that no file that names one
// fails to load.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "controls/ControlClasses.h"
#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "model/ModelClasses.h"
#include "reports/ReportClasses.h"
#include "upgrades/UpgradeClasses.h"
#include "tests/foundation/persistence/FactoryNames.h"
#include "tests/foundation/persistence/StoredClassNames.h"

namespace {

// Stored names whose classes this program does not have: files of the old
// program that name them are refused with "Unknown class". The version-3
// model classes are registered under qualified names
// ("Tallador3Upgrades.TLevels"), which the readers of the older files
// translate the stored names to, so their bare names stay unregistered.
const std::set<std::string> kStoredClassesNotBuilt = {
    "TAdvTasks",
    // version 3
    "TOrganisation", "TSummaryLevel", "TDrilldownLevel", "TLevels", "TDrilldown", "TDrilldowns",
    "TContents", "TSource", "TSources", "TStatusRequest", "TProtocolRequest", "TPeriodRequest",
    "TDatePeriodRequest", "TTimePeriodRequest", "TProfileRequest", "TDepartmentRequest",
    "TRequests", "TTextSource", "TFileSource", "TTa3Profile", "TTa3Profiles", "TTa3Alias",
    "TTa3Aliases"};

// Registered by the loader library when the program binds it.
const std::set<std::string> kStoredClassesOfTheLoaderLibrary = {"TFormatHash", "TFormatHashable"};

void RegisterEveryLayersClasses() {
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterUpgradesClasses();
  RegisterReportClasses();
  RegisterAppClasses();
  RegisterControlClasses();
}

TEST(ProgramClasses, EveryStoredClassIsMadeFromItsStoredName) {
  RegisterEveryLayersClasses();
  std::vector<std::pair<std::string, std::string>> cases;
  for (const std::string& name : NameWords(kStoredClassNames)) cases.emplace_back(name, name);
  for (const auto& renamed : kRenamedStoredClassNames) cases.emplace_back(renamed[0], renamed[1]);
  std::vector<std::string> missing;
  for (const auto& [stored, made] : cases) {
    SCOPED_TRACE(stored);
    const TAdvClass found = Factory().GetClass(stored);
    if (kStoredClassesOfTheLoaderLibrary.contains(stored)) continue;
    if (kStoredClassesNotBuilt.contains(stored)) {
      EXPECT_EQ(found, nullptr) << "registered now: take it off the list of classes not built";
      continue;
    }
    if (found == nullptr) {
      missing.push_back(stored);
      continue;
    }
    EXPECT_EQ(std::string(found->name), made);
    TRef<TAdvObject> object = Factory().Make(stored);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->ClassName(), made);
  }
  std::string listed;
  for (const std::string& name : missing) listed += " " + name;
  EXPECT_TRUE(missing.empty()) << "not registered:" << listed;
}

}  // namespace
