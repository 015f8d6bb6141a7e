/*
 * Supplies the splitter wizard's decisions and texts as plain string functions that keep no state,
 * so they can be called in any order and without a window.
 */
#include "views/splitter/SplitterRules.h"

#include <array>

#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"

bool CanSplitBy(std::string_view summaries_class_name) {
  // Names are compared exactly, case included. Keep the size in step with the list: a spare slot
  // would be an empty string and make an empty class name refused.
  static constexpr std::array<std::string_view, 7> kTooMany = {
      "TURLs", "TResources", "TQueries", "TSubjects", "TSessions", "TInternetUsers", "TEmails"};
  for (std::string_view name : kTooMany) {
    if (summaries_class_name == name) return false;
  }
  return true;
}

// For example, "/data" and "Site" give "/data/Site (Split)/".
std::string SplitDefaultFolder(std::string_view storages_folder, std::string_view display_name) {
  return PathIncludeTrailingDelimiter(storages_folder) + std::string(display_name) + " (Split)/";
}

std::string SplitFolderCaption(std::string_view folder, std::string_view storages_folder) {
  std::string caption = PathExcludeTrailingDelimiter(folder);
  const std::string root = PathIncludeTrailingDelimiter(storages_folder);
  // The root is compared with its delimiter, so "/data" shortens "/data/Site" to "Site" but leaves
  // "/database/Site" alone. The storages folder itself stays whole, as its caption has lost the
  // delimiter and is shorter than the root.
  if (!storages_folder.empty() && caption.size() >= root.size() &&
      StringCompareInsensitive(std::string_view(caption).substr(0, root.size()), root) == 0) {
    caption.erase(0, root.size());
  }
  return caption;
}

std::string SplitSummaryText(std::string_view storage, std::string_view folder,
                             std::string_view summary, std::string_view alias) {
  std::string criteria(summary);
  // An empty alias is not the same as the "(no aliases)" item and would read "(aliased with )".
  if (alias != kSplitNoAliasesItem) criteria += " (aliased with " + std::string(alias) + ")";
  return Format("Input storage:\r\n  %s\r\n\r\nOutput folder:\r\n  %s\r\n\r\nSplit criteria:\r\n  %s\r\n\r\n",
                {std::string(storage), std::string(folder), criteria});
}
