#pragma once

// TdlgChooseStorage ("Choose a storage"): the storage chooser frame in its
// open-existing form over the open storages, for the task dialog's "Import
// new hits" and "Reload all hits" actions. Main thread only.

#include <string>

#include "controls/Dialogs.h"

class TSettings;
class TStorages;
class TfmeChooseStorage;

class TdlgChooseStorage : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgChooseStorage(QWidget* parent = nullptr);

  // The chosen storage's path after OK; `current` (may be empty) after
  // Cancel. The storages and settings are borrowed.
  static std::string Choose(QWidget* parent, TStorages* storages, TSettings* settings,
                            const std::string& current);

  // Set before Execute: the preselected storage's path.
  std::string Current;
  std::string ChosenPath() const;

  void SetStorages(TStorages* storages);
  void SetSettings(TSettings* settings);

  void LoadControls() override;
  // OK waits for a storage.
  void UpdateControls() override;

  TfmeChooseStorage* fmeChooseStorage;

 protected:
  void Initialise() override;
  void Finalise() override;
};
