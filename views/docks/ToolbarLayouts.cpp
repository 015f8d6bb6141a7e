/*
 * Derives the dock tool bar's flags and pixel sizes from three integer settings, where any
 * non-zero value counts as on, so 2 acts like 1.
 */
#include "views/docks/ToolbarLayouts.h"

#include "reports/tasks/ToolbarSettings.h"

TToolbarLayout ToolbarLayoutOf(const TToolbarSettings& settings) {
  TToolbarLayout layout;
  layout.above = settings.Location != 0;
  layout.large = settings.Size != 0;
  layout.labels = settings.Captions != 0;
  if (layout.above) {
    layout.title_height = layout.large ? 54 : 46;
  } else {
    layout.title_height = layout.large ? 32 : 24;
  }
  layout.button_width = layout.large ? 31 : 23;
  layout.button_height = layout.large ? 30 : 22;
  return layout;
}
