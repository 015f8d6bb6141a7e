/*
 * Works out small answers for the storages dock from plain strings and flags, without touching
 * widgets or files. Whether a storage exists or an analysis is present is therefore told by the
 * caller.
 */
#include "views/storages/StoragesDockCommands.h"

#include <algorithm>

#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"

namespace {

constexpr std::string_view kNewStorageExtension = ".Storage";

}  // namespace

TStoragesGuideCommand StoragesGuideCommandFor(std::string_view link) {
  const std::string lower = StringLower(link);
  // Length 7 means "import" plus one character: "Import1" matches, while plain "import" has 6 and
  // falls through to Other.
  if (lower.size() == 7 && lower.starts_with("import")) return TStoragesGuideCommand::Import;
  if (lower == "support") return TStoragesGuideCommand::Support;
  if (lower == "summaries") return TStoragesGuideCommand::Summaries;
  if (lower == "analysis") return TStoragesGuideCommand::Analysis;
  if (lower == "newstorage") return TStoragesGuideCommand::NewStorage;
  if (lower == "locations") return TStoragesGuideCommand::Locations;
  if (lower == "aboutstorages") return TStoragesGuideCommand::AboutStorages;
  if (lower == "hideguide") return TStoragesGuideCommand::HideGuide;
  return TStoragesGuideCommand::Other;
}

// The flags run parallel to `closing`, one per name in the same order, and are filled even when no
// question results. Names are compared exactly, including case. Without an analysis every flag is
// false.
TCloseQuestion CloseQuestionFor(const std::vector<std::string>& closing,
                                const std::vector<std::string>& analysed_storages,
                                bool has_analysis) {
  TCloseQuestion question;
  bool any = false;
  for (const std::string& name : closing) {
    const bool analysed =
        has_analysis &&
        std::find(analysed_storages.begin(), analysed_storages.end(), name) != analysed_storages.end();
    question.analysed.push_back(analysed);
    any = any || analysed;
  }
  if (!any) return question;
  question.message =
      closing.size() == 1
          ? "This storage was used by the last analysis. Closing it will clear your current "
            "analysis. Would you like to proceed?"
          : "Some of these storages were used by the last analysis. Closing them will clear your "
            "current analysis. Would you like to proceed?";
  return question;
}

std::string LastStorageCaption(const std::string& last_storage, bool exists) {
  if (!exists || last_storage.empty()) return "(none)";
  return "(" + PathTitle(last_storage) + ")";
}

std::string NewStorageFile(const std::string& path) {
  // The size test has to come first: for a shorter path the subtraction would wrap round and
  // substr would throw. "Web.STORAGE" is returned unchanged, "Web" becomes "Web.Storage".
  if (path.size() >= kNewStorageExtension.size() &&
      StringCompareInsensitive(std::string_view(path).substr(path.size() - kNewStorageExtension.size()),
                               kNewStorageExtension) == 0) {
    return path;
  }
  return path + std::string(kNewStorageExtension);
}
