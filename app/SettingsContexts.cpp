/*
 * Answers the model's questions straight from the settings object at each call and keeps no copy,
 * so a changed value shows at the next question.
 */
#include "app/SettingsContexts.h"

#include "app/Settings.h"
#include "foundation/collections/AdvStringMatches.h"
#include "reports/tasks/Paths.h"

std::string TSettingsContext::StoragesFolder() { return settings_.Paths().GetMatch("Storages"); }

std::string TSettingsContext::SummarySort(const std::string& collection_name) {
  return settings_.SummarySort().GetMatch(collection_name);
}

const TMetrics* TSettingsContext::ApplicationMetrics() { return &settings_.Metrics(); }

int64_t TSettingsContext::Sessions() { return settings_.Sessions; }

int32_t TSettingsContext::PageThreshold() { return settings_.PageThreshold; }
