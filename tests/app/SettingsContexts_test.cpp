/*
 * Checks that a context wrapped around a settings object answers the model's questions from those
 * settings as they stand at the moment of the call, so changes made after the context was built
 * show up in later reads.
 */
#include "app/SettingsContexts.h"

#include <gtest/gtest.h>

#include "reports/tasks/Paths.h"
#include "tests/app/SettingsFixture.h"

namespace {

TEST(SettingsContexts, TheModelReadsTheUsersSettings) {
  RegisterSettingsTestClasses();
  TTestSettingsEnvironment environment;
  TRef<TSettings> settings(new TSettings());
  settings->SetEnvironment(&environment);
  settings->SetDefaults();
  settings->Paths().SetMatch("Storages", "/home/u/Storages/");
  TSettingsContext context(*settings);
  // The call hands back the context it replaces, which the last line reinstates because this one
  // dies with the test.
  TModelContext* previous = SetModelContext(&context);
  EXPECT_EQ(ModelContext().StoragesFolder(), "/home/u/Storages/");
  EXPECT_EQ(ModelContext().SummarySort("Sites"), "Visits ");
  EXPECT_EQ(ModelContext().SummarySort("Unknown"), "");
  settings->SummarySort().SetMatch("Unknown", "Bytes");
  EXPECT_EQ(ModelContext().SummarySort("Unknown"), "Bytes");
  EXPECT_EQ(ModelContext().ApplicationMetrics(), &settings->Metrics());
  settings->Sessions = 600000;
  settings->PageThreshold = 25;
  EXPECT_EQ(ModelContext().Sessions(), 600000);
  EXPECT_EQ(ModelContext().PageThreshold(), 25);
  SetModelContext(previous);
}

}  // namespace
