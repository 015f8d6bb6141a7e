/*
 * Puts the classes needed for reading older data into a class factory, so that objects in those
 * files can be created by their stored names. One table lists the classes, and each entry passes a
 * check against the name's present holder before it is registered. The overload without a
 * parameter applies the same table to the global factory.
 */
#include "upgrades/UpgradeClasses.h"

#include <mutex>

#include "foundation/persistence/AdvFactories.h"
#include "upgrades/Organisations.h"
#include "upgrades/Tallador3Aliases.h"
#include "upgrades/Tuvo1Aliases.h"

namespace {

void RegisterUpgradeClassOnce(TAdvFactory& factory, TAdvClass class_reference) {
  // The lookup comes before Register because registering replaces the holder of a name. The same
  // class under its own name passes, so running the table twice on one factory raises nothing.
  const TAdvClass held = factory.GetClass(class_reference->name);
  if (held && held != class_reference) {
    throw EAdvFactory(&factory, "Register",
                      std::string("Class name ") + class_reference->name + " is registered twice");
  }
  factory.Register(class_reference);
}

}  // namespace

void RegisterUpgradesClasses(TAdvFactory& factory) {
  using namespace Tallador3Upgrades;
  // A clash stops the loop at that entry; classes listed before it stay registered.
  for (const TAdvClass class_reference : {
           &TOrganisation::ClassInfo(),
           &TSummaryLevel::ClassInfo(),
           &TDrilldownLevel::ClassInfo(),
           &TLevels::ClassInfo(),
           &TSummaries::ClassInfo(),
           &TSummary::ClassInfo(),
           &TDrilldown::ClassInfo(),
           &TDrilldowns::ClassInfo(),
           &TProtocol::ClassInfo(),
           &TProtocols::ClassInfo(),
           &TContents::ClassInfo(),
           &TSource::ClassInfo(),
           &TSources::ClassInfo(),
           &TStatusRequest::ClassInfo(),
           &TProtocolRequest::ClassInfo(),
           &TPeriodRequest::ClassInfo(),
           &TDatePeriodRequest::ClassInfo(),
           &TTimePeriodRequest::ClassInfo(),
           &TProfileRequest::ClassInfo(),
           &TDepartmentRequest::ClassInfo(),
           &TRequests::ClassInfo(),
           &TTextSource::ClassInfo(),
           &TFileSource::ClassInfo(),
           &TTa3Profile::ClassInfo(),
           &TTa3Profiles::ClassInfo(),
           &TTa3Alias::ClassInfo(),
           &TTa3Aliases::ClassInfo(),
           // the first large-capacity generation
           &TTuvo1Profile::ClassInfo(),
           &TTuvo1Profiles::ClassInfo(),
           &TTuvo1Alias::ClassInfo(),
           &TTuvo1Aliases::ClassInfo(),
           &TTuvo1Catalogue::ClassInfo(),
           &TTuvo1StringAliases::ClassInfo(),
           &TTuvo1StringAlias::ClassInfo(),
           &TTuvo1GroupAliases::ClassInfo(),
           &TTuvo1GroupAlias::ClassInfo(),
       }) {
    RegisterUpgradeClassOnce(factory, class_reference);
  }
}

void RegisterUpgradesClasses() {
  static std::once_flag once;
  // If the registration throws, call_once leaves the flag unset: the exception reaches the caller,
  // and the next call runs the table again from its start.
  std::call_once(once, [] { RegisterUpgradesClasses(Factory()); });
}
