#pragma once

// The model's injected context as the running program answers it: the
// settings' part (TSettingsContext), and the workspace modules' documents:
// the alias catalogue of the aliases module, the profiles of the profiles
// module with its shared profiler, and the departments-changed flag.
//
// The main thread only.

#include "app/SettingsContexts.h"

class TAliasesModule;
class TProfilerSource;
class TProfilesModule;

class TWorkspaceContext : public TSettingsContext {
 public:
  // Everything borrowed; it must outlive the context.
  TWorkspaceContext(const TSettings& settings, TAliasesModule& aliases, TProfilesModule& profiles)
      : TSettingsContext(settings), aliases_(aliases), profiles_(profiles) {}

  // The aliases module's catalogue.
  TCatalogue* ApplicationCatalogue() override;
  // The profiles module's profiles.
  TProfiles* ApplicationProfiles() override;
  // The profiles module, which lends out the shared profiler.
  TProfilerSource& SharedProfiler();

  // Set by a batch task's run for the length of its report step, in which
  // the "Departments" group may be rewritten; cleared afterwards.
  bool DepartmentsChanged() const { return departments_changed_; }
  void SetDepartmentsChanged(bool changed) { departments_changed_ = changed; }

 private:
  TAliasesModule& aliases_;
  TProfilesModule& profiles_;
  bool departments_changed_ = false;
};
