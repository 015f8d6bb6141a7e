#pragma once

// The earlier installations the upgrade wizard can take data from, and the
// search that finds them. An installation is a folder beside the program's
// or the settings' folder that holds a settings file of an earlier version
// ("*.Settings" whose name contains "Tallador"); its five file lists hold
// the candidates of each kind of data, each with a selected flag. Qt-free;
// main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/StringSelections.h"

// The kinds of data, in the order the wizard offers, shows and upgrades
// them.
enum class TUpgradeKind : uint8_t { Profiles, Aliases, Templates, Tasks, Storages };
inline constexpr int kUpgradeKindCount = 5;

class TInstallation : public TAdvObject {
  ADV_CLASS(TInstallation, TAdvObject)

  TInstallation();

  // "Vorlex Tallador Ambertin 4.1".
  std::string Name;
  // The settings file's folder, with its trailing delimiter.
  std::string Folder;
  // The folder's only "*.exe" file; empty when ProgramFound is false.
  std::string ProgramPath;
  std::string SettingsPath;
  bool ProgramFound = false;

  // The candidate files of a kind (full paths, sorted by name); owned.
  TStringSelection& Files(TUpgradeKind kind) const {
    return *files_[static_cast<std::size_t>(kind)];
  }

 private:
  std::array<TRef<TStringSelection>, kUpgradeKindCount> files_;
};

class TInstalledList : public TAdvList {
  ADV_CLASS(TInstalledList, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TInstallation::ClassInfo(); }
  TInstallation* GetInstallation(int32_t index) const {
    return static_cast<TInstallation*>(GetObject(index));
  }
  // A new, empty installation at the end (borrowed).
  TInstallation* AddInstallation();
};

// The search for earlier installations; owns what it found.
class TUpgradeWizardAction : public TAdvObject {
  ADV_CLASS(TUpgradeWizardAction, TAdvObject)

  TUpgradeWizardAction();

  TInstalledList& Installed() const { return *installed_; }
  // The maker word the display names begin with.
  std::string Maker = "Vorlex";

  // Empties the list, then searches the parent of the program folder
  // (leaving the program folder out) and the parent of the settings folder
  // (leaving the settings folder out). Folders are compared by their
  // canonical paths; an entry whose folder is the left-out one or lies
  // above it is passed over. The walk is bounded: at most
  // kMaxSearchedEntries entries of a parent and kMaxSettingsFiles settings
  // files of a folder are looked at.
  void FindInstallations(const std::string& program_folder, const std::string& settings_folder);

  static constexpr int32_t kMaxSearchedEntries = 4096;
  static constexpr int32_t kMaxSettingsFiles = 64;

 private:
  void SearchParent(const std::string& folder);
  void AddInstallationFor(const std::string& folder, const std::string& settings_file);

  TRef<TInstalledList> installed_;
};

// The name an installation is shown by: the maker, a blank, and `name` with
// a blank put before each upper-case letter or digit that follows a
// character that is neither, and a dot before each one that follows one of
// them; nothing is put right after a blank. "TalladorAmbertin41" gives
// "Vorlex Tallador Ambertin 4.1".
std::string UpgradeDisplayName(std::string_view maker, std::string_view name);
