/*
 * Chooses the dialog by the element's class at run time, creates and initialises it, and runs it
 * modally on the caller's element. Drilldowns are tested first, then details, and anything else
 * gets the base dialog.
 */
#include "views/templates/ElementEditing.h"

#include <cstdint>

#include "controls/LifeCycles.h"
#include "foundation/application/AdvApplications.h"
#include "reports/templates/Elements.h"
#include "views/templates/BranchElementDialogs.h"
#include "views/templates/DisplayElementDialogs.h"
#include "views/templates/ElementDialogs.h"

namespace {

// The help topics: the root, another drilldown, any other element.
int32_t ElementEditingHelpTopic(const TElement& element) {
  if (!AdvCast<TBranchElement>(&element)) return 85;
  return element.Parent() ? 84 : 91;
}

template <class Dialog>
bool EditElementIn(QWidget* parent, TElement& element, const TElementSources& sources) {
  // The dialog lives for this call only, so the borrowed element and sources need to last no
  // longer than that.
  TLifePtr<Dialog> dialog = CreateInitialised<Dialog>(parent);
  dialog->setProperty(kHelpContextProperty, ElementEditingHelpTopic(element));
  dialog->SetSources(sources);
  // Set before Execute, since LoadControls leaves the pages unfilled while there is no element.
  dialog->SetElement(&element);
  return dialog->Execute();
}

}  // namespace

bool EditElement(QWidget* parent, TElement& element, const TElementSources& sources) {
  if (AdvCast<TBranchElement>(&element)) {
    return EditElementIn<TdlgBranchElement>(parent, element, sources);
  }
  if (AdvCast<TDisplayElement>(&element)) {
    return EditElementIn<TdlgDisplayElement>(parent, element, sources);
  }
  return EditElementIn<TdlgElement>(parent, element, sources);
}
