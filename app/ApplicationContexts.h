#pragma once

// The program's part of the model's injected context: what the settings
// answer (TSettingsContext), and problems in stored data written to the
// program's text log. The workspace modules add what they hold.

#include <string>

#include "app/SettingsContexts.h"

class TLog;

class TApplicationContext : public TSettingsContext {
 public:
  // Both borrowed; they must outlive the context.
  TApplicationContext(const TSettings& settings, TLog& log)
      : TSettingsContext(settings), log_(log) {}

  // A warning line of the text log.
  void ReportProblem(const std::string& text) override;

 private:
  TLog& log_;
};
