#pragma once

// Shared pieces of the workspace modules' tests: a model context whose
// publications are held while a module's shared-files guard is raised, as
// the shared-files object holds them, and the synopsis read as text.

#include <string>

#include "app/modules/SharedDocumentModules.h"
#include "model/selection/Synopses.h"
#include "tests/model/selection/RecordingContext.h"

class TGuardedContext : public TRecordingContext {
 public:
  // Binds the module's guard to this context.
  void Guard(TSharedDocumentModule& module) {
    module.SetOnUpdating([this](bool updating) {
      guard += updating ? 1 : -1;
      ++guard_calls;
    });
  }

  void PublishAliases() override {
    if (guard == 0) ++publications;
  }
  void PublishProfiles() override {
    if (guard == 0) ++profile_publications;
  }

  int guard = 0;
  int guard_calls = 0;
};

// The synopsis lines, each "style:text" and a line feed; a reason in
// italics at the end of a line is shown as " <i>…</i>".
inline std::string SynopsisText(const TModule& module) {
  std::string text;
  for (int32_t i = 0; i < module.Synopsis().Count(); ++i) {
    const TSynopsis* line = module.Synopsis().GetChild(i);
    std::string name = line->Name();
    const std::size_t reason = name.find(" <i>");
    if (reason != std::string::npos && name.size() > reason + 9 &&
        name.compare(name.size() - 5, 5, " </i>") == 0) {
      name = name.substr(0, reason) + " <i>…</i>";
    }
    text += std::to_string(line->Style()) + ":" + name + "\n";
  }
  return text;
}
