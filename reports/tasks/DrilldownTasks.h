#pragma once

// TDrilldownTask: a saved analysis of the summaries dock (storages, filters,
// an analysis style and a name); TDrilldownTasks: the saved analyses, found
// by name compared exactly, searching from the last. This unit holds their
// stored keys, defaults and copies.
//
// Stored form (Define): TFilteredTask's keys, "Style" Object (TStyle), then
// "Name" String (read only when a string follows; always written).

#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "reports/tasks/Tasks.h"

class TStorages;
class TStyle;

class TDrilldownTask : public TAnalysisTask {
  ADV_CLASS(TDrilldownTask, TAnalysisTask)

  TDrilldownTask();
  static TRef<TDrilldownTask> CreateNamed(std::string_view name);

  std::string Name;
  // The summaries of the analysis. Owned.
  TStyle& Style() const { return *style_; }

  // Ready to run over the workspace's open storages: a storage is listed,
  // the style has summaries, and every listed name (its date patterns
  // resolved) is one of `open`.
  bool HasStorages(const TStorages& open) const;
  using TFilteredTask::HasStorages;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TDrilldownTask() override;

 private:
  TRef<TStyle> style_;
};

class TDrilldownTasks : public TAdvList {
  ADV_CLASS(TDrilldownTasks, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TDrilldownTask::ClassInfo(); }
  TDrilldownTask* GetTask(int32_t index) const {
    return static_cast<TDrilldownTask*>(GetObject(index));
  }
  // The last task named exactly `name`; -1 when none.
  int32_t IndexOfName(std::string_view name) const;
  bool Exists(std::string_view name) const { return IndexOfName(name) >= 0; }
  // The task of that name, added when missing. Borrowed.
  TDrilldownTask* Force(std::string_view name);
};
