#include "app/WorkspaceContexts.h"

#include <gtest/gtest.h>

#include "app/modules/AliasesModules.h"
#include "app/modules/ProfilesModules.h"
#include "model/selection/Profilers.h"
#include "tests/app/SettingsFixture.h"

namespace {

TEST(WorkspaceContexts, TheModelFindsTheWorkspaceDocuments) {
  RegisterSettingsTestClasses();
  TTestSettingsEnvironment environment;
  TRef<TSettings> settings(new TSettings());
  settings->SetEnvironment(&environment);
  settings->SetDefaults();
  auto aliases = MakeRef<TAliasesModule>();
  auto profiles = MakeRef<TProfilesModule>();
  TWorkspaceContext context(*settings, *aliases, *profiles);
  TModelContext* previous = SetModelContext(&context);
  EXPECT_EQ(ModelContext().ApplicationCatalogue(), &aliases->Catalogue());
  EXPECT_EQ(ModelContext().ApplicationProfiles(), &profiles->Profiles());
  EXPECT_EQ(ModelContext().ApplicationMetrics(), &settings->Metrics());
  TProfiler* shared = context.SharedProfiler().AcquireProfiler();
  EXPECT_EQ(profiles->ProfilerUsers(), 1);
  context.SharedProfiler().ReleaseProfiler(shared);
  EXPECT_EQ(profiles->ProfilerUsers(), 0);
  EXPECT_FALSE(context.DepartmentsChanged());
  context.SetDepartmentsChanged(true);
  EXPECT_TRUE(context.DepartmentsChanged());
  SetModelContext(previous);
}

}  // namespace
