#pragma once

// The interactive analysis's modules in the application: the drilldown
// module (the registered drilldowns and analysis styles) and the report
// module (new analysis, drilldown, individual hits and page views), their
// wiring to the other modules and the settings, and the workspace questions
// the application asks of them (the analysis on open, the summary sort
// defaults).

#include <string>
#include <vector>

#include "foundation/collections/AdvStringMatches.h"

class TDrilldownModule;
class TModuleHooks;
class TReportModule;
class TTallador;

void InstallAnalysisModuleHooks(TModuleHooks& hooks);

// The modules of the application; nullptr when absent.
TDrilldownModule* DrilldownModuleOf(const TTallador& app);
TReportModule* ReportModuleOf(const TTallador& app);

// Adds, for each drilldown of `drilldowns` in its order, its name mapped to
// the caption of the third column of its default view, cut before the first
// "(": only when the view has more than two columns and the caption, trimmed,
// is not empty and holds no "%".
class TDrilldown;
class TDrilldowns;
class TCatalogue;
class TMetrics;
void AddSummarySortDefaults(TDrilldowns& drilldowns, TCatalogue* catalogue, const TMetrics* metrics,
                            TAdvStringMatch& sort);

// The columns a default sort of `drilldown`'s summary may name, from a
// report of that summary made with `drilldowns`, `catalogue` and `metrics`:
// each column of its default view from the third on whose caption, trimmed,
// is not empty and holds no "%", cut before its first "(" (a blank in front
// of the "(" stays). Empty when the drilldown makes no summary.
std::vector<std::string> SummarySortColumns(const TDrilldown& drilldown, TDrilldowns& drilldowns,
                                            TCatalogue* catalogue, const TMetrics* metrics);
