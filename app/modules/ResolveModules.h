#pragma once

// TResolveModule: looks the IPv4 addresses among a collection of names up by
// reverse look-up and records the host names found as aliases of a chosen
// alias kind (ResolveActions.h). Used by the summaries' resolve dialogs and
// by the IP resolutions of batch tasks. Its synopsis, "Resolution Summary",
// tells how many addresses were recorded.
//
// Main thread; the look-ups run on the engine's workers, up to
// kMaxResolveActions of them.

#include <cstdint>
#include <functional>

#include "reports/tasks/Modules.h"

class TCatalogue;
class THashSummaries;
class TResolveEngine;
class TStringAliases;

class TResolveModule : public TModule {
  ADV_CLASS(TResolveModule, TModule)

  // The most actions (and so workers) a run makes.
  static constexpr int32_t kMaxResolveActions = 32;

  TResolveModule();

  // Owned.
  TResolveEngine& Engine() const { return *engine_; }
  // The application's alias catalogue, given at start-up. Borrowed.
  TCatalogue* Catalogue() const { return catalogue_; }
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  // The names to test, given before each run. Borrowed.
  THashSummaries* Summaries() const { return summaries_; }
  void SetSummaries(THashSummaries* summaries) { summaries_ = summaries; }
  // The alias kind the host names go into (held by the engine). Borrowed.
  void SetAliases(TStringAliases* aliases);
  TStringAliases* GetAliases() const;

  // Without an alias kind: "You must choose ..." (style 10) and false.
  // Otherwise one action per name up to kMaxResolveActions, every name that
  // is an IPv4 address looked up, and the count recorded as the summary line
  // (style 12), after "Resolution was interrupted by the user." (style 10)
  // for a stopped run. The engine run's result.
  virtual bool Run();
  // The base's stop, then the engine's.
  void Stop() override;
  // The engine's.
  double Progress() override;

 protected:
  ~TResolveModule() override;

 private:
  TRef<TResolveEngine> engine_;
  TCatalogue* catalogue_ = nullptr;
  THashSummaries* summaries_ = nullptr;
};
