/*
 * Carries out copying, filing and lookup for saved analyses. A task owns its style, so Assign
 * copies the style's content and does not share the object, and Define files the style ahead of
 * the name.
 */
#include "reports/tasks/DrilldownTasks.h"

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "reports/templates/Styles.h"

TDrilldownTask::TDrilldownTask() : style_(new TStyle()) {}

TDrilldownTask::~TDrilldownTask() = default;

TRef<TDrilldownTask> TDrilldownTask::CreateNamed(std::string_view name) {
  TRef<TDrilldownTask> task(new TDrilldownTask());
  task->Name.assign(name);
  return task;
}

bool TDrilldownTask::HasStorages(const TStorages& open) const {
  // The overload without arguments rejects an empty storage list; otherwise the loop below would
  // pass without checking anything.
  if (!HasStorages() || !style_->HasSummaries()) return false;
  std::string resolved;
  for (int32_t i = 0; i < StorageNames().Count(); ++i) {
    StorageNames().GetName(i)->GetResolvedName(resolved);
    if (!open.Find(resolved)) return false;
  }
  return true;
}

void TDrilldownTask::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TDrilldownTask*>(source);
  Name = other->Name;
  style_->Assign(other->style_.get());
}

void TDrilldownTask::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Style").DefineObject(style_);
  // Peek is asked of readers only. When no string follows, Name keeps its present value.
  if (!IsA<TAdvReader>(&filer) || filer.Peek() == TAdvFilerType::String) {
    filer.Field("Name").DefineString(Name);
  }
}

int32_t TDrilldownTasks::IndexOfName(std::string_view name) const {
  // With tasks named A, B, A, looking for A gives 2.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (GetTask(i) && GetTask(i)->Name == name) return i;
  }
  return -1;
}

TDrilldownTask* TDrilldownTasks::Force(std::string_view name) {
  const int32_t index = IndexOfName(name);
  if (index >= 0) return GetTask(index);
  // The list takes over the new reference, and Add's index leads back to the task.
  return GetTask(Add(TDrilldownTask::CreateNamed(name).release()));
}
