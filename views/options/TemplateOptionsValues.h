#pragma once

// The report-criteria choices apart from the widgets: whether the criteria
// review pages show for drilldowns and details, whether criteria changes
// are saved, and where (the selected template, or a new one on the report
// wizard's page), with the rules that tie the controls together. Qt-free.

#include <string>

class TSettings;

struct TTemplateOptionsValues {
  bool show_drilldown_params = false;
  bool show_detail_params = false;
  bool persist_changes = false;
  bool save_to_new = false;  // else overwrite the selected template
  std::string new_name;      // on the wizard's page only

  // Either review page shows.
  bool ShowsParameters() const { return show_drilldown_params || show_detail_params; }
  // A review box was ticked or unticked: with neither left ticked, saving
  // changes is unticked too.
  void ReviewChanged();
};

// Which controls take input (and on the wizard's page, show).
struct TTemplateOptionsEnabling {
  bool persist = false;   // "Save changes": with either review box
  bool choices = false;   // the two radio buttons: while "Save changes" is ticked
  bool new_name = false;  // wizard page only: "Save to new template" enabled and ticked
};

TTemplateOptionsEnabling TemplateOptionsEnabling(const TTemplateOptionsValues& values,
                                                 bool wizard_page);

// "Save to new template" when "PersistParamChangesIndex" is not 0.
TTemplateOptionsValues LoadTemplateOptionsValues(const TSettings& settings);
// "PersistParamChangesIndex" 1 for a new template, else 0.
void SaveTemplateOptionsValues(const TTemplateOptionsValues& values, TSettings& settings);
