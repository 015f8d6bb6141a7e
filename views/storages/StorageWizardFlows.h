#pragma once

// The rules of the storages dock's import wizard road, Qt-free: which
// storage the wizard starts on, the file a new storage is made as, and
// when an import's synopsis goes on into the analysis that follows it.

#include <cstdint>
#include <string>
#include <vector>

// Where the wizard's storage choice starts: the storage in view (its
// filters lent to the import task too), else the one storage selected in
// the list, else nothing.
struct TWizardPreselection {
  std::string storage_path;  // empty: no preselection
  bool copy_filters = false;
};
TWizardPreselection WizardPreselectionFor(const std::string& current_storage,
                                          const std::vector<std::string>& selected_storages);

// The file a storage named in the wizard's new-storage box is created as:
// a bare name goes into the storages folder (given with its trailing
// separator), and ".Storage" is appended unless the name ends so in any
// letter case.
std::string WizardNewStorageFile(const std::string& path, const std::string& storages_folder);

// What an import left, as the road decides on the synopsis.
struct TWizardImportEnd {
  bool stopped = false;
  int64_t issues = 0;
  bool imported = false;
  bool analysis_wanted = false;
};
// True when the import's synopsis lines move into the analysis that
// follows (so no inputs summary shows before it): an import that ran
// whole, without issues, with the analysis asked for.
bool MovesImportSynopsis(const TWizardImportEnd& end);
