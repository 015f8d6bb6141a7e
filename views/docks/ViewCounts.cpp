/*
 * Gives a refilled view a starting row unless one is focused already.
 */
#include "views/docks/ViewCounts.h"

#include "controls/QelView.h"

void SetViewCount(TQelView& view, int32_t count) {
  view.SetItemCount(count);
  if (view.ShowSelection && count > 0 && view.ItemIndex() < 0) view.SetItemIndex(0);
}
