#pragma once

// The report tasks: which report to make, from which template, in which
// layout and with which overrides. ReportTasks.cpp holds their stored keys,
// defaults and copies; ReportTasks_Layouts.cpp builds the simple and session
// layouts and applies the overrides to a template.
//
// A parameter finds its element by Path: the child indexes from the element
// up to the root, followed from the last to the first. A template edited
// since the task was saved may no longer have that place; applying such a
// parameter raises "ApplyTo" naming the parameter's title, and nothing of
// the template past that parameter is changed.
//
// Stored form (Define); [key] is read only when the next value has the
// key's type and is always written, unless said otherwise:
//   TSimpleReport  "ShowLevel1".."ShowLevel4" Boolean, "Level1".."Level4"
//                  String, "Alias1".."Alias4" String
//   TReportParam   "Path" String (the old path), "Title", "Summaries",
//                  "Aliases" String, "Aliased" Boolean, "Selection" Object;
//                  then, when an Enumerated follows: "Element Type"
//                  Enumerated, "Path" Object (TAdvIntegers or Nil),
//                  "RankBy", "Direction", "Level" Integer (otherwise the
//                  parameter needs a path); then ["ReportType" Enumerated]
//   TReportParams  ["ReportType" Enumerated], the items
//   TReportTask    TFilteredTask's keys, "Template" String, "Publish",
//                  "Params" Object, ["UseInstance" Boolean: read and
//                  dropped, never written], "TemplateInst", "Chart",
//                  Object, "ReportType" Enumerated, "SimpleReport",
//                  "SessionReport" Object, "OrgOverview", "DrillOverview"
//                  Boolean, ["SessionReportType" Enumerated], ["UsingParams"
//                  Boolean], ["NewName" String], ["SaveAction" Enumerated],
//                  ["CanCommitTask" Boolean]

#include <cstdint>
#include <string>

#include "foundation/collections/AdvIntegers.h"
#include "foundation/collections/AdvLists.h"
#include "reports/tasks/Tasks.h"

class TBranchElement;
class TCatalogue;
class TChartDisplay;
class TDrilldowns;
class TElement;
class TMetrics;
class TPublishTask;
class TSelection;
class TTemplate;

// The element's index in its parent, then the parent's in its own, up to the
// root (an empty list for the root).
void ElementPath(const TElement& element, TAdvIntegers& path);

class TSimpleReport : public TAdvPersistent {
  ADV_CLASS(TSimpleReport, TAdvPersistent)

  TSimpleReport();

  bool ShowLevel[4];
  std::string Level[4];
  std::string Alias[4];
  int32_t RankColumn = 2;  // not stored

  // Rebuilds the template: the root emptied, the description cleared, and
  // for each shown level with a summary name, in order, a display element
  // (alias or summary name + " Overview", top 5 by the rank column) and,
  // but for the last, a branch of the same summary sharing that display's
  // selection, which holds the next level's elements.
  void ApplyToTemplate(TTemplate& template_) const;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

class TReportParam : public TAdvPersistent {
  ADV_CLASS(TReportParam, TAdvPersistent)

  TReportParam();

  std::string LegacyPath;
  std::string Title;
  std::string Summaries;
  std::string Aliases;
  bool Aliased = false;
  uint8_t ElementType = 0;
  int32_t RankBy = 2;
  int32_t Direction = -1;
  int32_t Level = -1;
  bool NeedsPath = false;  // not stored
  uint8_t ReportType = 0;
  // Owned.
  TSelection& Selection() const { return *selection_; }
  // The element's child indexes up to the root; none when not known.
  TRef<TAdvIntegers> Path;

  // A parameter loaded from the element, with its selection.
  static TRef<TReportParam> CreateFromElement(const TElement& element);
  // Path, and when the element names summaries its caption, summaries,
  // alias, sort (RankBy at least 2), depth and, when asked, a copy of its
  // selection; ElementType 0 for exactly a branch, 1 for exactly a display.
  void LoadFromElement(const TElement& element, bool with_selection);
  // The element is at Path, of ElementType's class, and has the caption,
  // summaries, alias, aliasing and sort column of the parameter.
  bool MatchesBranch(const TElement& element) const;
  // The element is at Path, of ElementType's class, with the caption and
  // summaries of the parameter.
  bool MatchesDisplay(const TElement& element) const;
  // The element at Path (and for a simple or session report its siblings
  // of the same summaries) takes the selection, the sort and, for a
  // display, RankBy as its chart's column. A path leading nowhere raises
  // "ApplyTo".
  void ApplyTo(TTemplate& template_) const;
  int32_t GetRankBy() const { return RankBy; }
  void SetRankBy(int32_t rank_by) { RankBy = rank_by; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TReportParam() override;

 private:
  TRef<TSelection> selection_;
};

class TReportParams : public TAdvList {
  ADV_CLASS(TReportParams, TAdvList)

  uint8_t ReportType = 0;

  const TAdvClassInfo& ItemClass() const override { return TReportParam::ClassInfo(); }
  TReportParam* GetParam(int32_t index) const {
    return static_cast<TReportParam*>(GetObject(index));
  }

  // Every parameter takes the list's ReportType and is applied; then every
  // element naming summaries is processed over an empty collection of them
  // (its alias when aliased), which raises "Summaries '%s' not registered"
  // for a summary no drilldown knows. The three are borrowed.
  void ApplyTo(TTemplate& template_, TDrilldowns& drilldowns, TCatalogue* catalogue,
               const TMetrics* metrics) const;
  // The first parameter matching the element by MatchesBranch (mode 0) or
  // MatchesDisplay (mode 1); none. Borrowed.
  TReportParam* FindFor(const TElement& element, int32_t mode) const;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

class TReportTask : public TAnalysisTask {
  ADV_CLASS(TReportTask, TAnalysisTask)

  TReportTask();

  std::string TemplateName;
  uint8_t ReportType = 0;
  bool DrillOverview = true;
  bool OrgOverview = true;
  uint8_t SessionReportType = 0;
  bool UsingParams = false;
  uint8_t SaveAction = 0;
  std::string NewName;
  bool CanCommitTask = false;
  bool ParamsNeedPaths = false;  // not stored

  // Owned.
  TPublishTask& Publish() const { return *publish_; }
  TReportParams& Params() const { return *params_; }
  TTemplate& TemplateInstance() const { return *template_; }
  TSimpleReport& SimpleReport() const { return *simple_; }
  TSimpleReport& SessionReport() const { return *session_; }
  TChartDisplay& Chart() const { return *chart_; }

  // A simple or session report rebuilds TemplateInstance from its layout,
  // shows each branch's overview by OrgOverview (the root) or DrillOverview
  // (the others) and gives each display directly below a branch the Chart
  // options. A template report keeps its template as it is.
  void PrepareTemplate();
  // ReportType and the parameters' ReportType.
  void SetReportType(uint8_t type);

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
  // The stored form, then the paths of parameters stored without one,
  // rebuilt for a simple or session layout ("Not enough parameters" when the
  // list is too short for the shown levels).
  void Load(TAdvFiler& filer) override;

 protected:
  ~TReportTask() override;

 private:
  TRef<TPublishTask> publish_;
  TRef<TReportParams> params_;
  TRef<TTemplate> template_;
  TRef<TSimpleReport> simple_;
  TRef<TSimpleReport> session_;
  TRef<TChartDisplay> chart_;
};

class TReportTasks : public TTasks {
  ADV_CLASS(TReportTasks, TTasks)

  const TAdvClassInfo& ItemClass() const override { return TReportTask::ClassInfo(); }
  TReportTask* GetTask(int32_t index) const {
    return static_cast<TReportTask*>(GetObject(index));
  }
  // ParamsNeedPaths of the last task; false for none.
  bool GetLastParamsFlag() const;
  // By TemplateName, ignoring case.
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;
};
