#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/Issues.h"
#include "model/inputs/Periods.h"

void RegisterInputClasses(TAdvFactory& factory) {
  factory.RegisterArray({
      &TInput::ClassInfo(),
      &TInputs::ClassInfo(),
      &TInputIssue::ClassInfo(),
      &TInputIssues::ClassInfo(),
      &TIssue::ClassInfo(),
      &TIssues::ClassInfo(),
      &TPeriod::ClassInfo(),
      &TPeriods::ClassInfo(),
  });
}
