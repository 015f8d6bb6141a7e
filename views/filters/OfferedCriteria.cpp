#include "views/filters/OfferedCriteria.h"

#include "model/hits/Hits.h"
#include "model/selection/Aliases.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Criteria.h"
#include "model/selection/CriterionKinds.h"
#include "model/selection/Profiles.h"

const std::vector<const TAdvClassInfo*>& OfferedCriterionKinds() {
  static const std::vector<const TAdvClassInfo*> kinds = {
      &TDepartmentsCriterion::ClassInfo(),      &TUsersCriterion::ClassInfo(),
      &TUserAddressesCriterion::ClassInfo(),    &TSitesCriterion::ClassInfo(),
      &TSiteAddressesCriterion::ClassInfo(),    &TInternetUsersCriterion::ClassInfo(),
      &TWebsiteDomainsCriterion::ClassInfo(),   &TSenderDomainsCriterion::ClassInfo(),
      &TRecipientDomainsCriterion::ClassInfo(), &TSuffixDomainsCriterion::ClassInfo(),
      &TProfilesCriterion::ClassInfo(),         &TProtocolsCriterion::ClassInfo(),
      &TResourcesCriterion::ClassInfo(),        &TQueriesCriterion::ClassInfo(),
      &TKeywordsCriterion::ClassInfo(),         &TBrowsersCriterion::ClassInfo(),
      &TUserPortsCriterion::ClassInfo(),        &TSitePortsCriterion::ClassInfo(),
      &TStatusCodesCriterion::ClassInfo(),      &TMethodsCriterion::ClassInfo(),
      &TReferersCriterion::ClassInfo(),         &TExtensionCriterion::ClassInfo(),
      &TEmailsCriterion::ClassInfo(),           &TCachedCriterion::ClassInfo(),
      &TBlockedCriterion::ClassInfo(),          &TSuccessCriterion::ClassInfo(),
  };
  return kinds;
}

void ForceOfferedCriteria(TCriteria& criteria, const TProfiles* profiles) {
  for (const TAdvClassInfo* kind : OfferedCriterionKinds()) {
    TCriterion* criterion = criteria.ForceCriterion(*kind);
    TAdvStrings& values = criterion->Values();
    if (kind == &TDepartmentsCriterion::ClassInfo()) {
      if (TCatalogue* catalogue = criteria.Catalogue()) {
        if (TAliases* departments = catalogue->FindGroup("Departments")) {
          for (int32_t i = 0; i < departments->GetCount(); ++i)
            values.Add(departments->GetAlias(i)->Name());
        }
      }
    } else if (kind == &TProfilesCriterion::ClassInfo()) {
      if (profiles) {
        for (int32_t i = 0; i < profiles->GetCount(); ++i)
          values.Add(profiles->GetProfile(i)->Name());
        values.Add(std::string(profiles->Unknown()));
      }
    } else if (kind == &TProtocolsCriterion::ClassInfo()) {
      for (std::string_view name : ProtocolCaptions) values.Add(name);
    }
  }
}
