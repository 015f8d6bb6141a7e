/*
 * Turns the inherited template list into a picker of one template. A select event moves chosen_
 * and repaints the view, RowData then gives the tick to the row that matches, and GetSelected maps
 * the index to a template.
 */
#include "views/templates/SelectTemplatesFrames.h"

#include <QAction>
#include <QMenu>

#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "reports/templates/Templates.h"
#include "views/filters/CheckStateImages.h"

TfmeSelectTemplates::TfmeSelectTemplates(QWidget* parent)
    : TfmeTemplates(parent), ticks_(MakeCheckStateImages(*vewTemplates)) {
  setObjectName(QStringLiteral("fmeSelectTemplates"));
  vewTemplates->SetMultiSelect(false);
  vewTemplates->SetAcceptFiles(false);
  vewTemplates->ShowSelection = false;
  vewTemplates->ShowFocus = false;
  vewTemplates->SetStates(ticks_.get());
  // A choice only: none of the list's commands, keys or links.
  vewTemplates->SetPopupMenu(nullptr);
  // This removes the actions from the frame, not from the menu: a shortcut registered on the frame
  // would work even without the popup.
  for (QAction* command : pmTemplates->actions()) removeAction(command);
  vewTemplates->OnDblClick = nullptr;
  vewTemplates->OnLink = nullptr;
  vewTemplates->OnDropFiles = nullptr;
  vewTemplates->SetOnSelect([this](TQelView* view, int32_t row) {
    if (SetChosen(row)) view->viewport()->update();
  });
}

// The view belongs to the base class and outlives ticks_, so it must let go of the images before
// they are destroyed.
TfmeSelectTemplates::~TfmeSelectTemplates() { vewTemplates->SetStates(nullptr); }

std::string TfmeSelectTemplates::FormatName(const std::string& name) const { return name; }

void TfmeSelectTemplates::RowData(int32_t row, TQelItem& item) {
  TfmeTemplates::RowData(row, item);
  item.State = row == chosen_ ? 1 : 0;
}

TTemplate* TfmeSelectTemplates::GetSelected() const {
  const TTemplates* templates = Templates();
  // The index is stored unchecked and the list can change afterwards, so the range is tested on
  // each call.
  return templates && chosen_ >= 0 && chosen_ < templates->Count() ? templates->GetTemplate(chosen_)
                                                                   : nullptr;
}

bool TfmeSelectTemplates::SetChosen(int32_t index) {
  // Stored even when it is no template: -1 matches no row, so no row gets the tick.
  chosen_ = index;
  return GetSelected() != nullptr;
}

void TfmeSelectTemplates::ShowChosen() {
  if (vewTemplates->ValidRow(chosen_)) vewTemplates->MakeVisible(chosen_);
}
