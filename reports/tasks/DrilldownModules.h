#pragma once

// TDrilldownModule: the drilldowns a user can drill into (each summary class
// with its view class, place and kind, and the drilldowns entering it brings
// in or takes away) and the analysis styles the user can choose.
//
// The drilldowns come from the model's one catalogue table
// (DrilldownCatalogue.h); the program's model context answers this
// module's Drilldowns as the catalogue levels make collections from. Three
// style names differ only by trailing blanks: names are kept as they are.
//
// Main thread only.

#include <cstdint>
#include <string_view>

#include "model/summaries/Drilldowns.h"
#include "reports/tasks/Modules.h"

class TStyles;

class TDrilldownModule : public TModule {
  ADV_CLASS(TDrilldownModule, TModule)

  // The style that receives every registered drilldown at Finish.
  static constexpr std::string_view kFullAnalysis = "Full Analysis";

  TDrilldownModule();

  // Sorted by Order; owned.
  TDrilldowns& Drilldowns() const { return *drilldowns_; }
  // Every analysis style; owned.
  TStyles& Styles() const { return *styles_; }
  // The styles offered to the user; owned.
  TStyles& OfferedStyles() const { return *offered_styles_; }

  // The module's reset; the drilldowns registered from the catalogue table
  // with their rules, the styles forced and filled, none offered.
  void Reset() override;
  // "Full Analysis" receives every drilldown's summary name and its
  // description is rebuilt; then the module's finish.
  void Finish() override;

  // A new drilldown of the classes, both registered with the class factory,
  // added in Order. Borrowed.
  virtual TDrilldown* Register(TSummariesClass summary_class, TAdvClass view_class, int32_t order,
                               int32_t kind);
  // Every style offered.
  virtual void OfferAllStyles();
  // The style of that name (made when missing) offered.
  virtual void OfferStyle(std::string_view name);
  // The drilldown of a summary name; none.
  virtual TDrilldown* FindDrilldown(std::string_view name) const;
  // The kind (picture) of the drilldown of the collection's class; -1 for
  // none.
  virtual int32_t GetKind(const TSummaries* summaries) const;

 protected:
  ~TDrilldownModule() override;

 private:
  void RegisterStyles();

  TRef<TDrilldowns> drilldowns_;
  TRef<TStyles> styles_;
  TRef<TStyles> offered_styles_;
};
