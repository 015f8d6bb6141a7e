#pragma once

// The import wizard as the program's import commands open it: the check
// that loaders exist, the wizard on the input module's import task, and
// what its Finish leads to (the settings it leaves, the storage opened or
// created with the chosen loader and filters, the locations imported or
// only added).
//
// Main thread only.

#include <string>

class QWidget;
class TLoaderEngine;
class TTallador;

// Whether a database loader is registered: the database import commands
// are offered only then.
bool HasDatabaseLoader(const TLoaderEngine& engine);

// Runs the import wizard in the mode, the storage choice starting on
// `storage_path`. Answers false when no loader class is registered (the
// message says where to set the loaders' folder), when the program lacks
// the storages or input module, and when the user cancels. After Finish the
// settings keep the loader's name ("Loader"), the analysis box
// ("QuickAnalysis") and the storage ("LastStorage"); the storage is opened,
// or created when new, takes the loader and the filters, and the locations
// are imported into it, or only added when the import box was cleared.
bool RunImportWizard(TTallador& app, QWidget* owner, bool database,
                     const std::string& storage_path);
