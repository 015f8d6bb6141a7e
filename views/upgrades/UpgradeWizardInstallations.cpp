/*
 * Finds earlier installations by looking through the folders beside the program's and the
 * settings' folders. FindInstallations empties the list and hands each non-empty folder to
 * SearchParent, which walks the parent's subfolders and calls AddInstallationFor for every
 * settings file that qualifies. The entry's display name is built here from a file name, and the
 * wizard's layout rules later take it apart again, so its blanks and dots matter beyond display.
 */
#include "views/upgrades/UpgradeWizardInstallations.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvPaths.h"

namespace {

// The folder's canonical path with a trailing delimiter; the path as given
// (with the delimiter) when it cannot be resolved.
std::string CanonicalInstallationFolder(const std::string& folder) {
  // The error code form does not throw, and a path whose last parts do not exist still resolves.
  // Links and ".." are removed, which the prefix test in SearchParent relies on.
  std::error_code error;
  const std::filesystem::path resolved =
      std::filesystem::weakly_canonical(std::filesystem::path(folder), error);
  return PathIncludeTrailingDelimiter(error ? folder : resolved.string());
}

bool IsUpperOrDigitForDisplay(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Up to `limit` names of the folder's entries that match the mask and the
// attribute filter, in the file system's order.
std::vector<TSearchRec> ListInstallationEntries(const std::string& folder, const std::string& mask,
                                                uint32_t attributes, int32_t limit) {
  std::vector<TSearchRec> entries;
  TSearchRec search;
  // A non-zero result means nothing matched, so there is no search to close.
  if (FileFindFirst(folder + mask, attributes, search) != 0) return entries;
  do {
    if (search.name == "." || search.name == "..") continue;
    entries.push_back(search);
  } while (static_cast<int32_t>(entries.size()) < limit && FileFindNext(search) == 0);
  // Reached both when the entries run out and when the limit stops the walk early, so the search
  // handle is released either way.
  FileFindClose(search);
  return entries;
}

}  // namespace

// Fills every slot, because Files dereferences its list without a check.
TInstallation::TInstallation() {
  for (auto& files : files_) files = MakeRef<TStringSelection>();
}

// The list takes over the reference through release; the returned pointer is good only while the
// list holds the item.
TInstallation* TInstalledList::AddInstallation() {
  TRef<TInstallation> installation = MakeRef<TInstallation>();
  TInstallation* added = installation.get();
  Add(installation.release());
  return added;
}

TUpgradeWizardAction::TUpgradeWizardAction() : installed_(MakeRef<TInstalledList>()) {}

void TUpgradeWizardAction::FindInstallations(const std::string& program_folder,
                                             const std::string& settings_folder) {
  // Invalidates every installation pointer taken from an earlier search.
  installed_->Clear();
  for (const std::string& folder : {program_folder, settings_folder}) {
    if (!folder.empty()) SearchParent(folder);
  }
}

void TUpgradeWizardAction::SearchParent(const std::string& folder) {
  const std::string left_out = CanonicalInstallationFolder(folder);
  const std::string parent =
      CanonicalInstallationFolder(PathIncludeTrailingDelimiter(folder) + "..");
  for (const TSearchRec& entry :
       ListInstallationEntries(parent, "*", kFileAttributesAny, kMaxSearchedEntries)) {
    if ((entry.attributes & kFileAttributeDirectory) == 0) continue;
    const std::string candidate = CanonicalInstallationFolder(parent + entry.name);
    // The left-out folder itself, and a link to it or to a folder above it.
    if (left_out.starts_with(candidate)) continue;
    for (const TSearchRec& file :
         ListInstallationEntries(candidate, "*.Settings", 0, kMaxSettingsFiles)) {
      if (file.name.find("Tallador") != std::string::npos) {
        AddInstallationFor(candidate, candidate + file.name);
      }
    }
  }
}

void TUpgradeWizardAction::AddInstallationFor(const std::string& folder,
                                              const std::string& settings_file) {
  TInstallation* installation = installed_->AddInstallation();
  installation->SettingsPath = settings_file;
  installation->Folder = folder;
  std::string name = PathTitle(settings_file);
  // Two entries are enough to tell a single program from several.
  const std::vector<TSearchRec> programs = ListInstallationEntries(folder, "*.exe", 0, 2);
  // With no program or more than one, the choice would be ambiguous, so the settings file's title
  // supplies the name and ProgramFound stays false.
  if (programs.size() == 1) {
    installation->ProgramPath = folder + programs.front().name;
    installation->ProgramFound = true;
    name = PathTitle(programs.front().name);
  }
  installation->Name = UpgradeDisplayName(Maker, name);
}

std::string UpgradeDisplayName(std::string_view maker, std::string_view name) {
  std::string shown(maker);
  shown += ' ';
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // In "TalladorTuvo20" the "2" follows a letter "o" and gets a blank, the "0" follows a digit
    // and gets a dot, giving "Tallador Tuvo 2.0". Adjacent capitals are split by dots too: "AB"
    // becomes "A.B".
    if (i > 0 && IsUpperOrDigitForDisplay(c) && name[i - 1] != ' ') {
      shown += IsUpperOrDigitForDisplay(name[i - 1]) ? '.' : ' ';
    }
    shown += c;
  }
  return shown;
}
