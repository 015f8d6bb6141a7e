#pragma once

// What the storage splitter's wizard decides without a window: the
// summaries a storage can be split by, the folder it offers, the folder it
// shows while splitting, and the summary of the choices.

#include <string>
#include <string_view>

// The summary kinds whose items are too many, or not names of their own, to
// make a storage each: URLs, resources, queries, subjects, sessions,
// internet users and e-mails. Every other kind may split.
bool CanSplitBy(std::string_view summaries_class_name);

// "<storages folder>/<display name> (Split)/".
std::string SplitDefaultFolder(std::string_view storages_folder, std::string_view display_name);

// The folder without its trailing "/", without the storages folder in
// front when it begins with it (case ignored).
std::string SplitFolderCaption(std::string_view folder, std::string_view storages_folder);

// The summary page's text. The criteria is the summary's name, followed by
// " (aliased with <alias>)" unless the alias is "(no aliases)".
std::string SplitSummaryText(std::string_view storage, std::string_view folder,
                             std::string_view summary, std::string_view alias);

inline constexpr std::string_view kSplitNoAliasesItem = "(no aliases)";
