#pragma once

// The storages dock's command rules, Qt-free: what a guide link runs, the
// one question before closing storages an analysis used, the last
// storage's caption in the import wizard, and the file a new storage gets.

#include <string>
#include <string_view>
#include <vector>

enum class TStoragesGuideCommand : uint8_t {
  Import,         // the guide button's action, then the import wizard
  Support,        // the main window's support mail
  Summaries,      // switch to the summaries dock
  Analysis,       // switch there and configure an analysis
  NewStorage,     // recognised; does nothing
  Locations,      // the options' locations page
  AboutStorages,  // the help topic on storages
  HideGuide,      // the guide button's action
  Other,          // the dock base's own links
};

// Compared without regard to case; "import" and any one more character is
// an import link.
TStoragesGuideCommand StoragesGuideCommandFor(std::string_view link);

// Closing storages: which of them an analysis used, and the one question
// asked for all of them (none when no analysis used any).
struct TCloseQuestion {
  std::vector<bool> analysed;  // per storage being closed
  std::string message;         // empty: nothing to ask
};
TCloseQuestion CloseQuestionFor(const std::vector<std::string>& closing,
                                const std::vector<std::string>& analysed_storages,
                                bool has_analysis);

// "(<file name without folder and extension>)" for an existing last
// storage, else "(none)".
std::string LastStorageCaption(const std::string& last_storage, bool exists);

// The path a new storage is saved to: ".Storage" appended unless the path
// ends so already, in any letter case.
std::string NewStorageFile(const std::string& path);
