#pragma once

// The version-3 classes bear the names of current classes ("TSummary",
// "THits", ...), because those names are in the old files. They live in the
// C++ namespace Tallador3Upgrades and their class records carry the qualified
// name "Tallador3Upgrades.<name>", under which they are registered; readers
// of the old files translate the stored bare names to them
// (Tallador3StoredNames), so no current class is shadowed and no stored
// version-3 object is made as a current one.

#include <span>
#include <string_view>

#include "foundation/objects/AdvObjects.h"

#define TALLADOR3_QUALIFIED(Name) "Tallador3Upgrades." #Name

// ADV_CLASS with the qualified name.
#define TALLADOR3_CLASS(Name, Parent)                                                \
 public:                                                                             \
  using inherited = Parent;                                                          \
  static const TAdvClassInfo& ClassInfo() {                                          \
    static const TAdvClassInfo info{TALLADOR3_QUALIFIED(Name), &Parent::ClassInfo(), \
                                    ::adv_detail::CreatorOf<Name>(), sizeof(Name)};  \
    return info;                                                                     \
  }                                                                                  \
  const TAdvClassInfo& ClassType() const override { return ClassInfo(); }

namespace Tallador3Upgrades {

// The prefix of the qualified names.
inline constexpr std::string_view kUnitPrefix = "Tallador3Upgrades.";

// The bare names the version-3 files store, each read as the class
// registered under kUnitPrefix + name.
std::span<const std::string_view> StoredNames();

}  // namespace Tallador3Upgrades
