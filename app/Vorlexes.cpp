/*
 * Fixes the start time and program folder at construction and hands object reading and writing to
 * the settings-file functions; only reading passes a log, asked of the virtual ObjectLog at each
 * call.
 */
#include "app/Vorlexes.h"

#include "app/SettingsFiles.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvPaths.h"
#include "platform/Programs.h"

TVorlex::TVorlex()
    : start_time_(DateNow()),
      program_folder_(PathIncludeTrailingDelimiter(PathFolder(platform::RunningProgramPath()))) {}

bool TVorlex::LoadObject(TAdvPersistent& object, const std::string& file) {
  return LoadSettingsFile(object, file, ObjectLog());
}

void TVorlex::SaveObject(TAdvPersistent& object, const std::string& file) {
  SaveSettingsFile(object, file);
}

double TVorlex::GetUptime() { return DateNow() - start_time_; }
