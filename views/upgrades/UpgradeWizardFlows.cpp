/*
 * Turns an installation's display name and the kinds the user checked into candidate files, a page
 * order and texts. The name is split into maker, product and version, and product and version
 * together pick one of two folder layouts. The layout yields searches, each a folder with its
 * masks, and the files they match are added to the installation's lists as selected. The summary
 * reads those same lists, so when single files are specified it has to come after the collecting.
 * No state is kept between calls; only the installation passed in is changed.
 */
#include "views/upgrades/UpgradeWizardFlows.h"

#include "app/TalladorFolders.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"

namespace {

// This table and the two after it are indexed by the value of TUpgradeKind, so a change to the
// enum's order must be made in all of them.
constexpr const char* kUpgradeKindTitles[kUpgradeKindCount] = {
    "Upgrade Profiles", "Upgrade Aliases", "Upgrade Templates", "Upgrade Tasks",
    "Upgrade imported data"};
constexpr const char* kUpgradeKindRows[kUpgradeKindCount] = {"Profiles", "Aliases", "Templates",
                                                             "Tasks", "Data / Storage"};
constexpr const char* kUpgradeKindAllLines[kUpgradeKindCount] = {
    "All Profiles", "All Aliases", "All Templates", "All Tasks", "All Storages / Datafiles"};
// The folder below an installation (older layout) and below a root (newer
// layout) of each kind but storages, and its mask.
constexpr const char* kUpgradeKindFolders[4] = {"Profiles/", "Aliases/", "Templates/", "Tasks/"};
// Like the folders, this has no entry for Storages, whose index 4 would read past the end. Both
// layout functions therefore handle Storages before they index.
constexpr const char* kUpgradeKindMasks[4] = {"*.Profiles", "*.Aliases", "*.Templates", "*.Tasks"};

std::size_t UpgradeKindIndex(TUpgradeKind kind) { return static_cast<std::size_t>(kind); }

// The dot is part of the test: "4.1" is newer for an Ambertin, while "4" alone or "40" is not. The
// product is compared by its beginning, so a longer product name also matches. Everything unknown
// counts as older.
bool UpgradeLayoutIsNewer(const std::string& product, const std::string& version) {
  if (product.starts_with("Tallador Tuvo")) return version.starts_with("2.");
  if (product.starts_with("Tallador Ambertin") || product.starts_with("Tallador Orvalis")) {
    return version.starts_with("4.");
  }
  return false;
}

// For "Vorlex Tallador Ambertin 4.1" the edition is "Tallador Ambertin 4.1/", and the documents
// root is the documents folder followed by "Vorlex/Tallador Ambertin 4.1/". The display name thus
// has to match the folder names on disk exactly.
std::vector<TUpgradeSearch> NewerLayoutSearches(const TInstallation& installation,
                                                TUpgradeKind kind,
                                                const TUpgradeSearchFolders& folders) {
  const TUpgradeLayout layout = UpgradeLayoutOf(installation.Name);
  const std::string edition = layout.product + " " + layout.version + "/";
  const std::string documents_root = folders.documents + layout.maker + "/" + edition;
  if (kind == TUpgradeKind::Storages) return {{documents_root + "Storages/", {"*.Storage"}}};
  const std::size_t index = UpgradeKindIndex(kind);
  const std::vector<std::string> masks{kUpgradeKindMasks[index]};
  // The second search climbs two levels from the current user folder and descends into the earlier
  // edition's folder. The ".." parts stay in the path until CollectUpgradeCandidates normalises
  // it.
  std::vector<TUpgradeSearch> searches{
      {installation.Folder + "Configuration/", masks},
      {folders.user[index] + "../../" + edition + kUpgradeKindFolders[index], masks}};
  // Tasks are looked for only in the two folders above, not below the documents root.
  if (kind != TUpgradeKind::Tasks) {
    searches.push_back({documents_root + kUpgradeKindFolders[index], masks});
  }
  return searches;
}

// The older layout keeps everything below the installation's own folder. Aliases were spread over
// several extensions and storages over two folders; the remaining kinds have one folder and one
// mask each.
std::vector<TUpgradeSearch> OlderLayoutSearches(const TInstallation& installation,
                                                TUpgradeKind kind) {
  const std::string& folder = installation.Folder;
  switch (kind) {
    case TUpgradeKind::Aliases:
      return {{folder + "Aliases/",
               {"*.Aliases", "*.USERALIASES", "*.USERNAMES", "*.SITENAMES", "*.SITEALIASES",
                "*.FILEALIASES", "*.FILETYPES", "*.DEPARTMENTS"}}};
    case TUpgradeKind::Storages:
      return {{folder + "Storages/", {"*.Storage"}}, {folder + "Data/", {"*.Data"}}};
    default: {
      const std::size_t index = UpgradeKindIndex(kind);
      return {{folder + kUpgradeKindFolders[index], {kUpgradeKindMasks[index]}}};
    }
  }
}

}  // namespace

bool TUpgradeChoice::AnyChecked() const {
  for (bool kind : checked) {
    if (kind) return true;
  }
  return false;
}

// Cuts at the first and the last blank, so the product may hold blanks but the maker and the
// version may not. "Vorlex Tallador Tuvo 2.0" gives "Vorlex", "Tallador Tuvo" and "2.0", which is
// newer. With no blank the whole name is the maker; with a single blank there is no version. Both
// of those count as older.
TUpgradeLayout UpgradeLayoutOf(std::string_view display_name) {
  TUpgradeLayout layout;
  const std::size_t first = display_name.find(' ');
  layout.maker = display_name.substr(0, first);
  if (first == std::string_view::npos) return layout;
  const std::string_view rest = display_name.substr(first + 1);
  const std::size_t last = rest.rfind(' ');
  if (last == std::string_view::npos) {
    layout.product = rest;
  } else {
    layout.product = rest.substr(0, last);
    layout.version = rest.substr(last + 1);
  }
  layout.newer = UpgradeLayoutIsNewer(layout.product, layout.version);
  return layout;
}

std::vector<TUpgradeSearch> UpgradeSearchesFor(const TInstallation& installation, TUpgradeKind kind,
                                               const TUpgradeSearchFolders& folders) {
  return UpgradeLayoutOf(installation.Name).newer ? NewerLayoutSearches(installation, kind, folders)
                                                  : OlderLayoutSearches(installation, kind);
}

// Needs the installation's name and folder to be filled in already, since they decide where to
// search.
void CollectUpgradeCandidates(TInstallation& installation, const TUpgradeChoice& choice,
                              const TUpgradeSearchFolders& folders) {
  for (TUpgradeKind kind : {TUpgradeKind::Profiles, TUpgradeKind::Aliases, TUpgradeKind::Templates,
                            TUpgradeKind::Storages}) {
    installation.Files(kind).Clear();
  }
  for (int i = 0; i < kUpgradeKindCount; ++i) {
    const auto kind = static_cast<TUpgradeKind>(i);
    // A kind left unchecked after an earlier pass has just been emptied above, except tasks, so
    // its old candidates do not linger.
    if (!choice.Checked(kind)) continue;
    TStringSelection& files = installation.Files(kind);
    for (const TUpgradeSearch& search : UpgradeSearchesFor(installation, kind, folders)) {
      // Two searches may reach one folder by different spellings; the normalised path gives a file
      // the same full name both times.
      const std::string folder = PathNormalise(search.folder);
      for (const std::string& mask : search.masks) {
        std::vector<std::string> names;
        ListFiles(folder, names, 0, mask);
        for (const std::string& name : names) files.Add(folder + name, true);
      }
    }
  }
}

// Passing each result back in as `after` walks the checked kinds. With Profiles and Tasks checked,
// no `after` gives Profiles, Profiles gives Tasks, and Tasks gives none.
std::optional<TUpgradeKind> NextCheckedKind(const TUpgradeChoice& choice,
                                            std::optional<TUpgradeKind> after) {
  for (int i = after ? static_cast<int>(*after) + 1 : 0; i < kUpgradeKindCount; ++i) {
    if (choice.checked[static_cast<std::size_t>(i)]) return static_cast<TUpgradeKind>(i);
  }
  return std::nullopt;
}

std::string UpgradeSummaryText(const TInstallation& installation, const TUpgradeChoice& choice) {
  std::string text = "Upgrading : " + installation.Name + "\r\nFiles chosen for upgrade : \r\n";
  for (int i = 0; i < kUpgradeKindCount; ++i) {
    const auto kind = static_cast<TUpgradeKind>(i);
    if (!choice.Checked(kind)) continue;
    // Without single-file choice one general line stands for the kind, even if no candidates were
    // found for it.
    if (!choice.specify) {
      text += std::string(kUpgradeKindAllLines[i]) + "\r\n";
      continue;
    }
    const TStringSelection& files = installation.Files(kind);
    // Only selected rows are listed, so a checked kind with every file deselected adds nothing to
    // the text.
    for (int32_t row = 0; row < files.Count(); ++row) {
      if (files.GetSelectedAt(row)) text += files.GetName(row) + "\r\n";
    }
  }
  return text;
}

const char* UpgradeKindPageTitle(TUpgradeKind kind) {
  return kUpgradeKindTitles[UpgradeKindIndex(kind)];
}

const char* UpgradeKindRowCaption(TUpgradeKind kind) {
  return kUpgradeKindRows[UpgradeKindIndex(kind)];
}

// The divisor is 1024 * 1024: 1572864 bytes show as "1.50 MB", and a file of 5000 bytes shows as
// "0.00 MB".
std::string UpgradeFileSizeText(int64_t bytes) {
  return Format("%.2f MB", {static_cast<double>(bytes) / 1048576.0});
}
