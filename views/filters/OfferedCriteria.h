#pragma once

// The criterion kinds the analysis-side filtered wizards offer, in the
// order the "Custom Filters" page lists them, and the values offered for
// the kinds whose values are known before any analysis: the departments of
// the alias catalogue, the profiles, and the protocols. Qt-free.

#include <vector>

class TAdvClassInfo;
class TCatalogue;
class TCriteria;
class TProfiles;

// The 26 kinds, departments first.
const std::vector<const TAdvClassInfo*>& OfferedCriterionKinds();
// The 26 kinds an import offers: the variants that test a hit's texts as
// the loader fills it, before it is stored, where there is one.
const std::vector<const TAdvClassInfo*>& ImportCriterionKinds();

// Forces every offered kind into `criteria` (kept in their order; missing
// kinds appended in the order above), each with the list's catalogue and
// emptied offered values; then fills the departments' values from the
// catalogue's "Departments" group (when it exists), the profiles' from
// `profiles` (every profile, then its Unknown name; none without profiles),
// and the protocols' with the eleven protocol captions.
void ForceOfferedCriteria(TCriteria& criteria, const TProfiles* profiles);
// The same for the given kinds; departments, profiles and protocols are
// recognised by their base kinds, so the import variants get their values.
void ForceCriterionKinds(TCriteria& criteria, const std::vector<const TAdvClassInfo*>& kinds,
                         const TProfiles* profiles);
