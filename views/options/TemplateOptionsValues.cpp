/*
 * Moves the report-criteria choices between the settings and a plain struct, and derives the
 * enabled controls from that struct on each call without keeping state.
 */
#include "views/options/TemplateOptionsValues.h"

#include "app/Settings.h"

void TTemplateOptionsValues::ReviewChanged() {
  if (!ShowsParameters()) persist_changes = false;
}

TTemplateOptionsEnabling TemplateOptionsEnabling(const TTemplateOptionsValues& values,
                                                 bool wizard_page) {
  TTemplateOptionsEnabling enabling;
  enabling.persist = values.ShowsParameters();
  // Reads persist_changes alone, so ReviewChanged has to run first when a review box is unticked.
  enabling.choices = values.persist_changes;
  enabling.new_name = wizard_page && enabling.choices && values.save_to_new;
  return enabling;
}

TTemplateOptionsValues LoadTemplateOptionsValues(const TSettings& settings) {
  TTemplateOptionsValues values;
  values.show_drilldown_params = settings.ShowDrilldownParams;
  values.show_detail_params = settings.ShowDetailParams;
  values.persist_changes = settings.PersistParamChanges;
  // Any nonzero index reads as a new template, so a stored 2 is written back as 1.
  values.save_to_new = settings.PersistParamChangesIndex != 0;
  return values;
}

void SaveTemplateOptionsValues(const TTemplateOptionsValues& values, TSettings& settings) {
  settings.ShowDrilldownParams = values.show_drilldown_params;
  settings.ShowDetailParams = values.show_detail_params;
  settings.PersistParamChanges = values.persist_changes;
  settings.PersistParamChangesIndex = values.save_to_new ? 1 : 0;
}
