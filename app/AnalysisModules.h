#pragma once

// The interactive analysis's modules in the application: the drilldown
// module (the registered drilldowns and analysis styles) and the report
// module (new analysis, drilldown, individual hits and page views), their
// wiring to the other modules and the settings, and the workspace questions
// the application asks of them (the analysis on open, the summary sort
// defaults).

#include <string>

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
class TDrilldowns;
class TCatalogue;
class TMetrics;
void AddSummarySortDefaults(TDrilldowns& drilldowns, TCatalogue* catalogue, const TMetrics* metrics,
                            TAdvStringMatch& sort);
