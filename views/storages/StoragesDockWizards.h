#pragma once

// The storages dock's import commands reach the import wizard road here:
// the road gets the dock's busy state, storage choice, import and analysis
// actions and navigation. Main thread only.

#include <string>
#include <vector>

#include "views/storages/StorageWizardImports.h"

class TdckStorages;

// The dock's services as the road asks for them.
TStorageWizardImports::THost StorageWizardHostOf(TdckStorages& dock);

// The wizard in the mode for the dock; with `files` (dropped on the input
// tree) the program comes to the front and the wizard starts with them.
bool RunStorageWizardImport(TdckStorages& dock, bool database,
                            const std::vector<std::string>& files);

// Makes RunStorageWizardImport the storages docks' wizard.
void InstallStorageWizardRoad();
