#pragma once

// The model's view of the settings: the part of the model's injected
// context (model/ModelContext.h) that the settings answer. The application's
// context derives from it for the rest.

#include <string>

#include "model/ModelContext.h"

class TSettings;

class TSettingsContext : public TModelContext {
 public:
  // `settings` is borrowed and must outlive the context.
  explicit TSettingsContext(const TSettings& settings) : settings_(settings) {}

  // The user-data folder "Storages".
  std::string StoragesFolder() override;
  // The "SummarySort" entry of the collection; empty for none.
  std::string SummarySort(const std::string& collection_name) override;
  // The settings' "Metrics".
  const TMetrics* ApplicationMetrics() override;
  // The settings' "Sessions" and "PageThreshold".
  int64_t Sessions() override;
  int32_t PageThreshold() override;

 private:
  const TSettings& settings_;
};
