/*
 * Pairs the class name of each settings form with a function that makes the form, and registers or
 * unregisters these pairs. Both ways start from LoaderFormRows, so the names taken out are the
 * same as those put in. No widget is made until a registered maker is called with an owner.
 */
#include "loader/forms/LoaderFormRegistry.h"

#include "controls/LoaderSettingsForms.h"
#include "loader/forms/LoaderForms.h"
#include "loader/forms/SqlForms.h"
#include "loader/forms/VendorForms.h"

namespace loader_forms {

namespace {

struct TLoaderFormRow {
  std::string_view name;
  TLoaderSettingsMaker maker;
};

template <class Form>
TLoaderFormRow LoaderFormRowOf(std::string_view name) {
  // The lambda captures nothing, as the template argument fixes the form. The stated return type
  // turns the Form pointer into the base pointer.
  return {name, [](QWidget* owner) -> TfrmLoaderSettings* { return MakeInitialised<Form>(owner); }};
}

// One row per form; a form of a new loader adds its row here.
std::vector<TLoaderFormRow> LoaderFormRows() {
  return {
      LoaderFormRowOf<TfrmLoader>("TfrmLoader"),
      LoaderFormRowOf<TfrmStream>("TfrmStream"),
      LoaderFormRowOf<TfrmDateFormat>("TfrmDateFormat"),
      LoaderFormRowOf<TfrmCustom>("TfrmCustom"),
      LoaderFormRowOf<TfrmCheckpoint>("TfrmCheckpoint"),
      LoaderFormRowOf<TfrmMDaemon>("TfrmMDaemon"),
      LoaderFormRowOf<TfrmExchange>("TfrmExchange"),
      LoaderFormRowOf<TfrmMIMESweeper>("TfrmMIMESweeper"),
      LoaderFormRowOf<TfrmNetgear>("TfrmNetgear"),
      LoaderFormRowOf<TfrmWebWasher>("TfrmWebWasher"),
      LoaderFormRowOf<TfrmWingate>("TfrmWingate"),
      LoaderFormRowOf<TfrmVorlex>("TfrmVorlex"),
      LoaderFormRowOf<TfrmSQL>("TfrmSQL"),
  };
}

}  // namespace

// The views point into string literals, so they stay valid after the rows built for this call are
// gone.
std::vector<std::string_view> LoaderFormNames() {
  std::vector<std::string_view> names;
  for (const TLoaderFormRow& row : LoaderFormRows()) names.push_back(row.name);
  return names;
}

void RegisterLibraryForms() {
  // LoaderFormRows builds a new vector on each call, so moving the makers out of it does not
  // affect a later one.
  for (TLoaderFormRow& row : LoaderFormRows()) {
    RegisterLoaderSettingsForm(row.name, std::move(row.maker));
  }
}

void UnregisterLibraryForms() {
  for (const std::string_view name : LoaderFormNames()) UnregisterLoaderSettingsForm(name);
}

}  // namespace loader_forms
