/*
 * Plain decisions over their arguments, with no state kept between calls.
 */
#include "views/storages/StorageWizardFlows.h"

#include "views/storages/StoragesDockCommands.h"

TWizardPreselection WizardPreselectionFor(const std::string& current_storage,
                                          const std::vector<std::string>& selected_storages) {
  TWizardPreselection preselection;
  if (!current_storage.empty()) {
    preselection.storage_path = current_storage;
    preselection.copy_filters = true;
  } else if (selected_storages.size() == 1) {
    // Two or more selected storages leave the path empty, and a storage that is only selected does
    // not lend its filters.
    preselection.storage_path = selected_storages.front();
  }
  return preselection;
}

std::string WizardNewStorageFile(const std::string& path, const std::string& storages_folder) {
  // With folder "/s/", "Web" becomes "/s/Web.Storage", while "/x/Web" keeps its own folder.
  const bool has_folder = path.find('/') != std::string::npos;
  return NewStorageFile(has_folder ? path : storages_folder + path);
}

bool MovesImportSynopsis(const TWizardImportEnd& end) {
  return !end.stopped && end.issues == 0 && end.imported && end.analysis_wanted;
}
