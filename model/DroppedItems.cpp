/*
 * Turns a count of dropped list items into a single problem report to the current model context,
 * and stays silent when the count is zero.
 */
#include "model/DroppedItems.h"

#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "model/ModelContext.h"

void ReportDroppedItems(std::string_view what, const std::string& file, int32_t count) {
  if (count == 0) return;
  ModelContext().ReportProblem(Format("The %s %s holds %d empty %s (stored without its object): "
                                      "left out.",
                                      {std::string(what), file, count,
                                       StringPlural("item", count)}));
}
