/*
 * Hands the factory the class descriptors behind stored criteria: the list and its base criterion,
 * the analysis-side kinds, their input-side variants, and finally the hit filters. Nothing is
 * created here; the call only makes the classes known to the factory it is given. The sequence of
 * registrations is part of the contract, so the entries are not free to be sorted or grouped anew.
 */
#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/selection/CriterionKinds.h"
#include "model/selection/HitFilters.h"

// Stored criteria lists name these classes; the order is the one other
// instances register them in.
void RegisterCriteriaClasses(TAdvFactory& factory) {
  // The first stretch lists kinds and then input variants; from TSuffixDomainsCriterion on, each
  // kind is followed directly by its own variant. An entry put in the middle shifts the position
  // of all that follow. Statuses, protocols and the two port kinds have no input variant, because
  // the same class serves both sides.
  factory.RegisterArray({
      &TCriteria::ClassInfo(),
      &TCriterion::ClassInfo(),
      &TDepartmentsCriterion::ClassInfo(),
      &TUsersCriterion::ClassInfo(),
      &TSitesCriterion::ClassInfo(),
      &TKeywordsCriterion::ClassInfo(),
      &TStatusesCriterion::ClassInfo(),
      &TProtocolsCriterion::ClassInfo(),
      &TProfilesCriterion::ClassInfo(),
      &TUserAddressesCriterion::ClassInfo(),
      &TUserPortsCriterion::ClassInfo(),
      &TSiteAddressesCriterion::ClassInfo(),
      &TSitePortsCriterion::ClassInfo(),
      &TResourcesCriterion::ClassInfo(),
      &TQueriesCriterion::ClassInfo(),
      &TBrowsersCriterion::ClassInfo(),
      &TInternetUsersCriterion::ClassInfo(),
      &TWebsiteDomainsCriterion::ClassInfo(),
      &TSenderDomainsCriterion::ClassInfo(),
      &TRecipientDomainsCriterion::ClassInfo(),
      &TInputDepartmentsCriterion::ClassInfo(),
      &TInputUsersCriterion::ClassInfo(),
      &TInputSitesCriterion::ClassInfo(),
      &TInputKeywordsCriterion::ClassInfo(),
      &TInputProfilesCriterion::ClassInfo(),
      &TInputUserAddressesCriterion::ClassInfo(),
      &TInputSiteAddressesCriterion::ClassInfo(),
      &TInputResourcesCriterion::ClassInfo(),
      &TInputQueriesCriterion::ClassInfo(),
      &TInputBrowsersCriterion::ClassInfo(),
      &TInputInternetUsersCriterion::ClassInfo(),
      &TInputWebsiteDomainsCriterion::ClassInfo(),
      &TInputSenderDomainsCriterion::ClassInfo(),
      &TInputRecipientDomainsCriterion::ClassInfo(),
      &TSuffixDomainsCriterion::ClassInfo(),
      &TInputSuffixDomainsCriterion::ClassInfo(),
      &TStatusCodesCriterion::ClassInfo(),
      &TInputStatusCodesCriterion::ClassInfo(),
      &TMethodsCriterion::ClassInfo(),
      &TInputMethodsCriterion::ClassInfo(),
      &TReferersCriterion::ClassInfo(),
      &TInputReferersCriterion::ClassInfo(),
      &TExtensionCriterion::ClassInfo(),
      &TInputExtensionCriterion::ClassInfo(),
      &TEmailsCriterion::ClassInfo(),
      &TInputEmailsCriterion::ClassInfo(),
      &TCachedCriterion::ClassInfo(),
      &TInputCachedCriterion::ClassInfo(),
      &TBlockedCriterion::ClassInfo(),
      &TInputBlockedCriterion::ClassInfo(),
      &TSuccessCriterion::ClassInfo(),
      &TInputSuccessCriterion::ClassInfo(),
  });
  // Registered after the whole array, so it takes the place behind the last criterion class.
  factory.Register(&THitFilters::ClassInfo());
}
