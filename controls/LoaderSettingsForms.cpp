/*
 * Keeps a map from form class names to the functions that make those forms; registering fills it,
 * and making a form looks the name up and calls its maker with the owner.
 */
#include "controls/LoaderSettingsForms.h"

#include <map>

namespace {

// Form class names compare as written: the registry pairs them by the names
// the loader libraries give.
std::map<std::string, TLoaderSettingsMaker, std::less<>>& LoaderSettingsMakers() {
  // Built on the first call, so makers registered during static initialisation find it ready;
  // std::less<> allows lookups by string_view without building a string.
  static std::map<std::string, TLoaderSettingsMaker, std::less<>> makers;
  return makers;
}

}  // namespace

void RegisterLoaderSettingsForm(std::string_view form_class, TLoaderSettingsMaker maker) {
  LoaderSettingsMakers()[std::string(form_class)] = std::move(maker);
}

void UnregisterLoaderSettingsForm(std::string_view form_class) {
  auto& makers = LoaderSettingsMakers();
  // An unknown name is ignored, so unregistering twice does no harm.
  if (auto found = makers.find(form_class); found != makers.end()) makers.erase(found);
}

bool HasLoaderSettingsForm(std::string_view form_class) {
  return LoaderSettingsMakers().contains(form_class);
}

TfrmLoaderSettings* MakeLoaderSettingsForm(std::string_view form_class, QWidget* owner) {
  const auto& makers = LoaderSettingsMakers();
  const auto found = makers.find(form_class);
  return found == makers.end() ? nullptr : found->second(owner);
}
