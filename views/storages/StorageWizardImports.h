#pragma once

// TStorageWizardImports: the import wizard as the storages dock runs it.
// The wizard starts on the storage in view (or the one selected), with the
// last storage named on its storage page; after Finish the chosen storage
// is opened, or created, with the wizard's loader and filters and shown in
// the dock; then, as one import action on the input module (its engine
// reading on a worker while the dock shows progress and offers Stop), the
// chosen locations are imported into it, or only added. When asked, an
// analysis of that storage follows as a long action of the report module,
// carrying the import's synopsis, and the window moves to its summaries.
//
// The dock lends its busy state, its storage choice and its long actions
// through THost. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "foundation/objects/AdvObjects.h"
#include "views/import/WizardInput.h"

class QWidget;
class TModule;
class TStorage;
class TSynopsis;
class TTallador;

class TStorageWizardImports {
 public:
  struct THost {
    // The dock the wizard belongs to (and whose window comes to the front
    // for dropped files).
    std::function<QWidget*()> owner;
    std::function<bool()> busy;
    // The storage the dock shows; none at the list.
    std::function<TStorage*()> current_storage;
    // The storages selected in the dock's list.
    std::function<std::vector<TStorage*>()> selected_storages;
    // Shows the storage in the dock, so that it becomes the current one.
    std::function<void(TStorage* storage)> select_storage;
    // One import action on the input module for the current storage: its
    // progress and Stop shown, the inputs summary and issues at its end,
    // which is reached also when `work` raises.
    std::function<void(const std::function<void()>& work)> run_import_action;
    // One long action with `module` active (reset before, finished after,
    // its synopsis left to the caller), ended also when `work` raises.
    std::function<void(TModule& module, const std::function<void()>& work)> run_module_action;
    std::function<void(const std::string& path)> go_to_path;
    std::function<void(TSynopsis& synopsis)> show_synopsis;
    // The program's first-run state ends.
    std::function<void()> end_first_run;
  };

  TStorageWizardImports(TTallador& app, THost host);

  // Handed on to every wizard this road makes; unset, the program's own
  // SQL layers.
  void SetSqlLayerMaker(TwizInput::TSqlLayerMaker maker) { sql_layer_maker_ = std::move(maker); }

  // Makes the wizard in file or database mode, its locations starting with
  // `files`, and runs it (RunImportWizard). False while the dock is busy,
  // when no loader class is known (after the message that says where the
  // loaders are set) and when the program lacks a module the road needs.
  bool RunImport(bool database, const std::vector<std::string>& files = {});
  // Files dropped on the dock's input tree: the program comes to the front
  // and the wizard starts with them. Nothing while busy.
  bool ImportDroppedFiles(const std::vector<std::string>& files);
  // The wizard's run and what its Finish leads to; false when cancelled,
  // when the storage could not be opened or created, and while busy.
  bool RunImportWizard(TwizInput& wizard);

 private:
  // Steps 2 and 3: the last storage's caption and where the choice starts.
  void Prepare(TwizInput& wizard);
  // The storage the wizard chose, opened or created, with the wizard's
  // loader; none on failure.
  TStorage* OpenChosenStorage(TwizInput& wizard);
  // The import or the adding of the locations; the import's synopsis lines
  // move into `collected` when the analysis will carry them.
  void Import(TwizInput& wizard, TStorage& storage, TSynopsis& collected);
  // The analysis of the storage with the collected lines; then the
  // summaries, or the report module's synopsis when nothing came of it.
  void Analyse(TStorage& storage, TSynopsis& collected);

  TTallador& app_;
  THost host_;
  TwizInput::TSqlLayerMaker sql_layer_maker_;
};
