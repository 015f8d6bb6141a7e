#pragma once

// The report tasks: which report to make, from which template, in which
// layout and with which overrides. This unit holds their stored keys,
// defaults and copies; building the layouts and applying the overrides come
// with the template module.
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

class TChartDisplay;
class TPublishTask;
class TSelection;
class TTemplate;

class TSimpleReport : public TAdvPersistent {
  ADV_CLASS(TSimpleReport, TAdvPersistent)

  TSimpleReport();

  bool ShowLevel[4];
  std::string Level[4];
  std::string Alias[4];
  int32_t RankColumn = 2;  // not stored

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

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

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
};
