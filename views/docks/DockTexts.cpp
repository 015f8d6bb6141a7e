/*
 * Composes two display strings by plain concatenation, with no state.
 */
#include "views/docks/DockTexts.h"

#include "model/selection/Metrics.h"

std::string EndActionText(bool stopped, TDateTime elapsed) {
  return std::string(stopped ? "Interrupted after <b>" : "Completed after <b>") +
         FormatDuration(elapsed) + ".</b>";
}

std::string DocumentFilter(std::string_view extension) {
  const std::string ext(extension);
  // substr stops at the end, so "db" gives "*.db*".
  return ext + " (*." + ext + ")|*." + ext.substr(0, 3) + "*";
}
