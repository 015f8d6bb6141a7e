/*
 * Lists the kinds of criteria on offer and makes sure a criteria set holds each kind it is asked
 * for, with known values filled in. There are two fixed lists, one plain and one for imports;
 * ForceOfferedCriteria passes the first to ForceCriterionKinds, which takes other lists as well.
 * Values for departments, profiles and protocols come from the catalogue, the given profiles and a
 * fixed table; other kinds stay as ForceCriterion returns them.
 */
#include "views/filters/OfferedCriteria.h"

#include "model/hits/Hits.h"
#include "model/selection/Aliases.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Criteria.h"
#include "model/selection/CriterionKinds.h"
#include "model/selection/Profiles.h"

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. ForceCriterionKinds goes through the kinds in the order given here.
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

// Runs parallel to the offered list, position by position, with TInput classes in place of the
// plain ones. Protocols, user ports and site ports are the exceptions: they use the same class in
// both lists.
const std::vector<const TAdvClassInfo*>& ImportCriterionKinds() {
  static const std::vector<const TAdvClassInfo*> kinds = {
      &TInputDepartmentsCriterion::ClassInfo(),      &TInputUsersCriterion::ClassInfo(),
      &TInputUserAddressesCriterion::ClassInfo(),    &TInputSitesCriterion::ClassInfo(),
      &TInputSiteAddressesCriterion::ClassInfo(),    &TInputInternetUsersCriterion::ClassInfo(),
      &TInputWebsiteDomainsCriterion::ClassInfo(),   &TInputSenderDomainsCriterion::ClassInfo(),
      &TInputRecipientDomainsCriterion::ClassInfo(), &TInputSuffixDomainsCriterion::ClassInfo(),
      &TInputProfilesCriterion::ClassInfo(),         &TProtocolsCriterion::ClassInfo(),
      &TInputResourcesCriterion::ClassInfo(),        &TInputQueriesCriterion::ClassInfo(),
      &TInputKeywordsCriterion::ClassInfo(),         &TInputBrowsersCriterion::ClassInfo(),
      &TUserPortsCriterion::ClassInfo(),             &TSitePortsCriterion::ClassInfo(),
      &TInputStatusCodesCriterion::ClassInfo(),      &TInputMethodsCriterion::ClassInfo(),
      &TInputReferersCriterion::ClassInfo(),         &TInputExtensionCriterion::ClassInfo(),
      &TInputEmailsCriterion::ClassInfo(),           &TInputCachedCriterion::ClassInfo(),
      &TInputBlockedCriterion::ClassInfo(),          &TInputSuccessCriterion::ClassInfo(),
  };
  return kinds;
}

void ForceOfferedCriteria(TCriteria& criteria, const TProfiles* profiles) {
  ForceCriterionKinds(criteria, OfferedCriterionKinds(), profiles);
}

void ForceCriterionKinds(TCriteria& criteria, const std::vector<const TAdvClassInfo*>& kinds,
                         const TProfiles* profiles) {
  for (const TAdvClassInfo* kind : kinds) {
    TCriterion* criterion = criteria.ForceCriterion(*kind);
    TAdvStrings& values = criterion->Values();
    // InheritsFrom also accepts derived kinds, so a subclass of TDepartmentsCriterion is filled
    // like its base.
    if (kind->InheritsFrom(TDepartmentsCriterion::ClassInfo())) {
      // Without a catalogue, or without a group of that name, the criterion is still there but
      // gets no values from here.
      if (TCatalogue* catalogue = criteria.Catalogue()) {
        if (TAliases* departments = catalogue->FindGroup("Departments")) {
          for (int32_t i = 0; i < departments->GetCount(); ++i)
            values.Add(departments->GetAlias(i)->Name());
        }
      }
    } else if (kind->InheritsFrom(TProfilesCriterion::ClassInfo())) {
      if (profiles) {
        for (int32_t i = 0; i < profiles->GetCount(); ++i)
          values.Add(profiles->GetProfile(i)->Name());
        // The name for unknown profiles follows the real ones, so two profiles lead to three Add
        // calls. A null profiles adds nothing, not even this name.
        values.Add(std::string(profiles->Unknown()));
      }
    } else if (kind->InheritsFrom(TProtocolsCriterion::ClassInfo())) {
      for (std::string_view name : ProtocolCaptions) values.Add(name);
    }
  }
}
