#include "views/templates/ElementEditing.h"

#include "controls/LifeCycles.h"
#include "reports/templates/Elements.h"
#include "views/templates/BranchElementDialogs.h"
#include "views/templates/DisplayElementDialogs.h"
#include "views/templates/ElementDialogs.h"

namespace {

template <class Dialog>
bool EditElementIn(QWidget* parent, TElement& element, const TElementSources& sources) {
  TLifePtr<Dialog> dialog = CreateInitialised<Dialog>(parent);
  dialog->SetSources(sources);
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
