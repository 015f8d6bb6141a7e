// The criterion kinds the filtered wizards offer and their known values.

#include "views/filters/OfferedCriteria.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/selection/Aliases.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Criteria.h"
#include "model/selection/CriterionKinds.h"
#include "model/selection/Profiles.h"

namespace {

// Class names in list order, so one comparison checks both which kinds are present and how they
// are arranged.
std::vector<std::string> Names(const TCriteria& criteria) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < criteria.GetCount(); ++i)
    names.push_back(criteria.GetCriterion(i)->ClassName());
  return names;
}

// Copies the offered values, not the includes a user has chosen, and keeps their order so that
// sorting can be checked.
std::vector<std::string> Values(const TCriterion& criterion) {
  std::vector<std::string> values;
  for (int32_t i = 0; i < criterion.Values().Count(); ++i)
    values.push_back(criterion.Values().GetString(i));
  return values;
}

TEST(OfferedCriteria, AnEmptyListGetsEveryKindInOrderWithKnownValues) {
  auto catalogue = MakeRef<TCatalogue>();
  TAliases* departments = catalogue->ForceGroup("Departments");
  departments->ForceByName("Sales");
  // Added after "Sales" but expected before it, which shows that the offer is sorted and does not
  // follow the order of insertion.
  departments->ForceByName("R&D <lab>");
  auto profiles = MakeRef<TProfiles>();
  profiles->ForceByName("News");
  auto criteria = MakeRef<TCriteria>();
  // Has to come before the call below: the departments are offered from the criteria's own
  // catalogue, while the profiles are passed in separately.
  criteria->SetCatalogue(catalogue.get());
  ForceOfferedCriteria(*criteria, profiles.get());

  // The order matters beyond this comparison: the checks below pick departments, users, profiles
  // and protocols by their positions 0, 1, 10 and 11. A kind inserted before one of these shifts
  // the numbers, in the import test too.
  const std::vector<std::string> expected = {
      "TDepartmentsCriterion",    "TUsersCriterion",         "TUserAddressesCriterion",
      "TSitesCriterion",          "TSiteAddressesCriterion", "TInternetUsersCriterion",
      "TWebsiteDomainsCriterion", "TSenderDomainsCriterion", "TRecipientDomainsCriterion",
      "TSuffixDomainsCriterion",  "TProfilesCriterion",      "TProtocolsCriterion",
      "TResourcesCriterion",      "TQueriesCriterion",       "TKeywordsCriterion",
      "TBrowsersCriterion",       "TUserPortsCriterion",     "TSitePortsCriterion",
      "TStatusCodesCriterion",    "TMethodsCriterion",       "TReferersCriterion",
      "TExtensionCriterion",      "TEmailsCriterion",        "TCachedCriterion",
      "TBlockedCriterion",        "TSuccessCriterion"};
  EXPECT_EQ(Names(*criteria), expected);
  // Offered values are kept sorted.
  EXPECT_EQ(Values(*criteria->GetCriterion(0)), (std::vector<std::string>{"R&D <lab>", "Sales"}));
  // "Miscellaneous" is never added to the profiles here; it is offered along with the ones that
  // were.
  EXPECT_EQ(Values(*criteria->GetCriterion(10)),
            (std::vector<std::string>{"Miscellaneous", "News"}));
  // Nothing in this test supplies protocols, so their values do not come from the catalogue or the
  // profiles. Only the count and two of the names are pinned.
  const std::vector<std::string> protocols = Values(*criteria->GetCriterion(11));
  EXPECT_EQ(protocols.size(), 11u);
  EXPECT_NE(std::find(protocols.begin(), protocols.end(), "Domain Name Lookup"), protocols.end());
  EXPECT_NE(std::find(protocols.begin(), protocols.end(), "Unknown"), protocols.end());
  // The catalogue holds a group for departments only, so the users criterion exists but has
  // nothing to offer.
  EXPECT_TRUE(Values(*criteria->GetCriterion(1)).empty());
  // Compares pointers: each criterion must refer to the very catalogue given to the list, not to
  // an equal copy.
  for (int32_t i = 0; i < criteria->GetCount(); ++i)
    EXPECT_EQ(criteria->GetCriterion(i)->Catalogue(), catalogue.get());
}

TEST(OfferedCriteria, AnImportOffersTheKindsThatTestTheLoadersTextsWithTheSameValues) {
  auto catalogue = MakeRef<TCatalogue>();
  catalogue->ForceGroup("Departments")->ForceByName("Sales");
  auto profiles = MakeRef<TProfiles>();
  profiles->ForceByName("News");
  auto criteria = MakeRef<TCriteria>();
  criteria->SetCatalogue(catalogue.get());
  // The same filling step with an explicit list of kinds, so the sources of the values match those
  // of the first test.
  ForceCriterionKinds(*criteria, ImportCriterionKinds(), profiles.get());
  // Position for position the same subjects as in the first test, which is why the indexes below
  // carry over. Protocols, user ports and site ports keep their ordinary classes; the others
  // switch to their TInput counterparts.
  const std::vector<std::string> expected = {
      "TInputDepartmentsCriterion",    "TInputUsersCriterion",
      "TInputUserAddressesCriterion",  "TInputSitesCriterion",
      "TInputSiteAddressesCriterion",  "TInputInternetUsersCriterion",
      "TInputWebsiteDomainsCriterion", "TInputSenderDomainsCriterion",
      "TInputRecipientDomainsCriterion", "TInputSuffixDomainsCriterion",
      "TInputProfilesCriterion",       "TProtocolsCriterion",
      "TInputResourcesCriterion",      "TInputQueriesCriterion",
      "TInputKeywordsCriterion",       "TInputBrowsersCriterion",
      "TUserPortsCriterion",           "TSitePortsCriterion",
      "TInputStatusCodesCriterion",    "TInputMethodsCriterion",
      "TInputReferersCriterion",       "TInputExtensionCriterion",
      "TInputEmailsCriterion",         "TInputCachedCriterion",
      "TInputBlockedCriterion",        "TInputSuccessCriterion"};
  EXPECT_EQ(Names(*criteria), expected);
  EXPECT_EQ(Values(*criteria->GetCriterion(0)), std::vector<std::string>{"Sales"});
  EXPECT_EQ(Values(*criteria->GetCriterion(10)),
            (std::vector<std::string>{"Miscellaneous", "News"}));
  EXPECT_EQ(Values(*criteria->GetCriterion(11)).size(), 11u);
  EXPECT_TRUE(Values(*criteria->GetCriterion(1)).empty());
}

TEST(OfferedCriteria, AListKeepsItsOrderAndValuesAndGetsTheMissingKindsAppended) {
  auto criteria = MakeRef<TCriteria>();
  // This pointer is read again after the call below, so an existing criterion has to stay the same
  // object and must not be replaced by a new one.
  TCriterion* sites = criteria->ForceCriterion(TSitesCriterion::ClassInfo());
  sites->Includes().Add("example.org");
  // Values are only an offer and are rebuilt by the call. Sites have no known values, so this
  // entry must vanish, while the include above is the user's choice and has to survive.
  sites->Values().Add("stale offer");
  criteria->ForceCriterion(TProtocolsCriterion::ClassInfo());
  // Null profiles are allowed, and no catalogue has been set on this list either.
  ForceOfferedCriteria(*criteria, nullptr);
  // The 2 kinds already present plus the 24 missing ones; a duplicate of either would give more.
  // The test stops here on a mismatch because the checks below read by position.
  ASSERT_EQ(criteria->GetCount(), 26);
  EXPECT_EQ(std::string(criteria->GetCriterion(0)->ClassName()), "TSitesCriterion");
  EXPECT_EQ(std::string(criteria->GetCriterion(1)->ClassName()), "TProtocolsCriterion");
  // The missing kinds follow in their usual order, so departments, the first of them, come right
  // after the two existing entries.
  EXPECT_EQ(std::string(criteria->GetCriterion(2)->ClassName()), "TDepartmentsCriterion");
  EXPECT_EQ(sites->Includes().GetString(0), "example.org");
  EXPECT_TRUE(Values(*sites).empty());
  // An existing criterion gets its offer refreshed as well, and the protocols need neither
  // catalogue nor profiles for it.
  EXPECT_EQ(Values(*criteria->GetCriterion(1)).size(), 11u);
  // Without a catalogue or profiles their offers stay empty.
  EXPECT_TRUE(Values(*criteria->GetCriterion(2)).empty());
  // Looked up by class because the two leading entries shift the usual positions: profiles move
  // from 10 to 11. Without a profiles object even "Miscellaneous" is not offered.
  EXPECT_TRUE(
      Values(*criteria->GetCriterion(criteria->IndexOfClass(TProfilesCriterion::ClassInfo())))
          .empty());
}

}  // namespace
