#pragma once

// Fixtures of the filter frames' tests: a catalogue with alias lists for the
// users and the protocols, and an analysis whose top level holds users and
// the departments grouped from them.

#include <string>
#include <string_view>

#include "foundation/objects/AdvObjects.h"

class TCatalogue;
class TCriterion;
class TLevels;
class TStringSelection;

namespace filter_testing {

// "Usernames" (for Users: "Admins" = bob, ann), "Staff" (for Users, layered
// on "Usernames": "Office" = Admins), "Teams" (for Users: "Red" = carol;
// Unknown "Others"), "Carriers" (for Protocols: "Fast" = Web).
TRef<TCatalogue> SampleCatalogue();

// Top level: Users bob, ann, carol, "<dave>"; Departments from them.
TRef<TLevels> SampleAnalysis();

// "name+ name- " in list order.
std::string Entries(const TStringSelection& selection);

// "Includes|Excludes|Aliases|style" of a criterion.
std::string Describe(const TCriterion& criterion);

}  // namespace filter_testing
