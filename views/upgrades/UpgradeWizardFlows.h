#pragma once

// The upgrade wizard's rules, without widgets: the layout an installation's
// version kept its files in, the folders and masks searched for each kind of
// data, the pages of the checked kinds in order, and the summary's text.
// Qt-free; main thread only.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "views/upgrades/UpgradeWizardInstallations.h"

// What the settings page chose.
struct TUpgradeChoice {
  std::array<bool, kUpgradeKindCount> checked{};
  // The user picks the single files on a page per kind.
  bool specify = false;

  bool Checked(TUpgradeKind kind) const { return checked[static_cast<std::size_t>(kind)]; }
  bool AnyChecked() const;
};

// The current installation's folders the searches start from.
struct TUpgradeSearchFolders {
  // The user's documents folder, with its trailing delimiter.
  std::string documents;
  // The settings' user folders of profiles, aliases, templates and tasks
  // (index by TUpgradeKind), each with its trailing delimiter.
  std::array<std::string, 4> user;
};

// An installation's display name taken apart: "Vorlex", "Tallador
// Ambertin", "4.1". Versions that keep their files in "Configuration" and
// the documents folder are of the newer layout.
struct TUpgradeLayout {
  std::string maker;
  std::string product;
  std::string version;
  bool newer = false;
};
TUpgradeLayout UpgradeLayoutOf(std::string_view display_name);

// One search: the files directly in `folder` matching any of `masks`.
struct TUpgradeSearch {
  std::string folder;
  std::vector<std::string> masks;
};
// The searches for a kind, in order.
std::vector<TUpgradeSearch> UpgradeSearchesFor(const TInstallation& installation, TUpgradeKind kind,
                                               const TUpgradeSearchFolders& folders);

// The settings page's Next: the profiles, aliases, templates and storages
// lists emptied (the tasks list keeps its files and flags), then the
// candidates of every checked kind added, selected. A folder reached twice
// (the relative and the documents roots meet on this system) lists its
// files once.
void CollectUpgradeCandidates(TInstallation& installation, const TUpgradeChoice& choice,
                              const TUpgradeSearchFolders& folders);

// The checked kind after `after` (from the first with none), in the order
// of TUpgradeKind; none after the last.
std::optional<TUpgradeKind> NextCheckedKind(const TUpgradeChoice& choice,
                                            std::optional<TUpgradeKind> after);

// The summary page's memo.
std::string UpgradeSummaryText(const TInstallation& installation, const TUpgradeChoice& choice);

// Texts of the kinds: the file page's title, the process page's row.
const char* UpgradeKindPageTitle(TUpgradeKind kind);
const char* UpgradeKindRowCaption(TUpgradeKind kind);

// A storage file's size as the storage page shows it: "%.2f MB".
std::string UpgradeFileSizeText(int64_t bytes);

inline constexpr char kUpgradeSelectVersion[] =
    "Please select a version to upgrade from, and then click next.";
// Said by the installed page, and by its Next, when the search found none.
inline constexpr char kUpgradeNoneFound[] =
    "No earlier installation of Tallador was found beside the program or its settings folder: "
    "there is nothing to upgrade.";
inline constexpr char kUpgradeInstalledText[] = "You have these versions of Tallador installed:";
inline constexpr char kUpgradeChooseInstalled[] = "Please select the one you wish to &upgrade.";
inline constexpr char kUpgradeSelectKind[] =
    "Please select at least one file type to upgrade, and then click next.";
