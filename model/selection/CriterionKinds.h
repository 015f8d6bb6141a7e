#pragma once

// The criterion kinds, one per hit field, each with its input-side variant
// where the import can test that field. The value each tests:
//
//   kind              analysis side (fetched)          input side (fields)
//   Users             source                           Source
//   Sites             destination                      Destination
//   Protocols         protocol caption                 (the same kind)
//   Statuses          status caption                   (the same kind)
//   Profiles          Category                         Category, else the profile found
//   UserAddresses     source address, dotted           SourceAddress
//   UserPorts         source port                      (the same kind)
//   SiteAddresses     destination address, dotted      DestinationAddress
//   SitePorts         destination port                 (the same kind)
//   Resources         resource                         Resource
//   Queries           query                            Query
//   Keywords          "_Keywords" text                 the query's search words
//   Browsers          agent                            Agent
//   Departments       the source's department          the same of Source
//   InternetUsers     source; mail: and recipient      see the class
//   WebsiteDomains    WebsiteDomainOf(destination)     the same of Destination
//   SenderDomains     EmailDomainOf(source)            the same of Source
//   RecipientDomains  EmailDomainOf(destination)       the same of Destination
//   SuffixDomains     top-level domain                 the same
//   StatusCodes       status code, unsigned            the same
//   Methods           method                           Method
//   Referers          referer                          Referer
//   Extension         "_Extensions" text               the resource's extension
//   Emails            source and recipient             see the class
//   Cached, Blocked, Success: the flag's caption       the same

#include <string>

#include "model/selection/Criteria.h"

class TGroupAccess;
class TInputProfiler;

// An analysis-side kind: its test and its name.
#define TALLADOR_CRITERION_KIND(Name)                  \
  class Name : public TCriterion {                     \
    ADV_CLASS(Name, TCriterion)                        \
    Name() = default;                                  \
    bool Accepts(THit& hit) override;                  \
    void GetName(std::string& text) const override;    \
  };

// An input-side variant: the kind's name, its own test.
#define TALLADOR_INPUT_CRITERION(Name, Kind) \
  class Name : public Kind {                 \
    ADV_CLASS(Name, Kind)                    \
    Name() = default;                        \
    bool Accepts(THit& hit) override;        \
  };

TALLADOR_CRITERION_KIND(TUsersCriterion)
TALLADOR_CRITERION_KIND(TSitesCriterion)
TALLADOR_CRITERION_KIND(TKeywordsCriterion)
TALLADOR_CRITERION_KIND(TStatusesCriterion)
TALLADOR_CRITERION_KIND(TProtocolsCriterion)
TALLADOR_CRITERION_KIND(TProfilesCriterion)
TALLADOR_CRITERION_KIND(TUserAddressesCriterion)
TALLADOR_CRITERION_KIND(TUserPortsCriterion)
TALLADOR_CRITERION_KIND(TSiteAddressesCriterion)
TALLADOR_CRITERION_KIND(TSitePortsCriterion)
TALLADOR_CRITERION_KIND(TResourcesCriterion)
TALLADOR_CRITERION_KIND(TQueriesCriterion)
TALLADOR_CRITERION_KIND(TBrowsersCriterion)
TALLADOR_CRITERION_KIND(TWebsiteDomainsCriterion)
TALLADOR_CRITERION_KIND(TSenderDomainsCriterion)
TALLADOR_CRITERION_KIND(TRecipientDomainsCriterion)
TALLADOR_CRITERION_KIND(TSuffixDomainsCriterion)
TALLADOR_CRITERION_KIND(TStatusCodesCriterion)
TALLADOR_CRITERION_KIND(TMethodsCriterion)
TALLADOR_CRITERION_KIND(TReferersCriterion)
TALLADOR_CRITERION_KIND(TExtensionCriterion)
TALLADOR_CRITERION_KIND(TCachedCriterion)
TALLADOR_CRITERION_KIND(TBlockedCriterion)
TALLADOR_CRITERION_KIND(TSuccessCriterion)

// The source, and for a mail also the recipient: in include sense a mail
// passes when either address passes, in exclude sense only when both do.
TALLADOR_CRITERION_KIND(TInternetUsersCriterion)
// The same for every hit, whatever its protocol.
TALLADOR_CRITERION_KIND(TEmailsCriterion)

// The source mapped to its department through the catalogue's "Departments"
// group (and that group's relations). Without that group every hit is
// refused. The accessor is bound to the group as it is when the run is
// prepared, so a run sees one state of the departments.
class TDepartmentsCriterion : public TCriterion {
  ADV_CLASS(TDepartmentsCriterion, TCriterion)

  TDepartmentsCriterion();

  bool Accepts(THit& hit) override;
  void GetName(std::string& text) const override;
  // The criterion's own preparing, then the accessor bound and opened.
  void Prepare() override;
  void Unprepare() override;

 protected:
  ~TDepartmentsCriterion() override;
  // The department of a user; refuses without the group.
  bool AcceptsSource(std::string_view source);

 private:
  TRef<TGroupAccess> access_;
  std::string department_;  // reused per hit
};

TALLADOR_INPUT_CRITERION(TInputDepartmentsCriterion, TDepartmentsCriterion)
TALLADOR_INPUT_CRITERION(TInputUsersCriterion, TUsersCriterion)
TALLADOR_INPUT_CRITERION(TInputSitesCriterion, TSitesCriterion)
TALLADOR_INPUT_CRITERION(TInputKeywordsCriterion, TKeywordsCriterion)
// A hit's Category when it has one, else the profile its Destination,
// Resource and Protocol fall into (the default profile's name when none).
// The criterion's own profiler is open while the criterion is prepared.
class TInputProfilesCriterion : public TProfilesCriterion {
  ADV_CLASS(TInputProfilesCriterion, TProfilesCriterion)

  TInputProfilesCriterion();

  bool Accepts(THit& hit) override;
  // The criterion's own preparing, then profiling begun.
  void Prepare() override;
  // Profiling ended, then the criterion's own unpreparing.
  void Unprepare() override;

 protected:
  ~TInputProfilesCriterion() override;

 private:
  TRef<TInputProfiler> profiler_;
  std::string profile_;  // reused per hit
};

TALLADOR_INPUT_CRITERION(TInputUserAddressesCriterion, TUserAddressesCriterion)
TALLADOR_INPUT_CRITERION(TInputSiteAddressesCriterion, TSiteAddressesCriterion)
TALLADOR_INPUT_CRITERION(TInputResourcesCriterion, TResourcesCriterion)
TALLADOR_INPUT_CRITERION(TInputQueriesCriterion, TQueriesCriterion)
TALLADOR_INPUT_CRITERION(TInputBrowsersCriterion, TBrowsersCriterion)
// A mail passes when its Source or else its Destination passes, in either
// sense; other hits on Source.
TALLADOR_INPUT_CRITERION(TInputInternetUsersCriterion, TInternetUsersCriterion)
TALLADOR_INPUT_CRITERION(TInputWebsiteDomainsCriterion, TWebsiteDomainsCriterion)
TALLADOR_INPUT_CRITERION(TInputSenderDomainsCriterion, TSenderDomainsCriterion)
TALLADOR_INPUT_CRITERION(TInputRecipientDomainsCriterion, TRecipientDomainsCriterion)
TALLADOR_INPUT_CRITERION(TInputSuffixDomainsCriterion, TSuffixDomainsCriterion)
TALLADOR_INPUT_CRITERION(TInputStatusCodesCriterion, TStatusCodesCriterion)
TALLADOR_INPUT_CRITERION(TInputMethodsCriterion, TMethodsCriterion)
TALLADOR_INPUT_CRITERION(TInputReferersCriterion, TReferersCriterion)
TALLADOR_INPUT_CRITERION(TInputExtensionCriterion, TExtensionCriterion)
// Source passes or else Destination passes, for every hit.
TALLADOR_INPUT_CRITERION(TInputEmailsCriterion, TEmailsCriterion)
TALLADOR_INPUT_CRITERION(TInputCachedCriterion, TCachedCriterion)
TALLADOR_INPUT_CRITERION(TInputBlockedCriterion, TBlockedCriterion)
TALLADOR_INPUT_CRITERION(TInputSuccessCriterion, TSuccessCriterion)

#undef TALLADOR_CRITERION_KIND
#undef TALLADOR_INPUT_CRITERION
