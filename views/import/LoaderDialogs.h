#pragma once

// TdlgLoader ("Loader Properties"): hosts the settings form of a loader's
// class around the loader, and can keep what was chosen as the defaults of
// its format or go back to them. The dialog owns its loader; the form is
// made for one Execute and freed before it ends. Main thread only.

#include <string>

#include "controls/Dialogs.h"
#include "foundation/objects/AdvObjects.h"

class QPushButton;
class TLoader;
class TLoaderClasses;
class TLoaderEngine;
class TfrmLoaderSettings;

class TdlgLoader : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgLoader(QWidget* parent = nullptr);
  ~TdlgLoader() override;

  TLoader* Loader() const { return loader_.get(); }
  // Takes the loader, releasing the one held before.
  void SetLoader(TRef<TLoader> loader);
  // Borrowed: the engine (its registry, its saved defaults) and a registry
  // searched before the engine's.
  void SetLoaderEngine(TLoaderEngine* engine) { engine_ = engine; }
  void SetLoaderClasses(TLoaderClasses* registry) { registry_ = registry; }
  // After OK the loader becomes the saved default of its format.
  bool SaveAsDefaults() const { return save_defaults_; }
  void SetSaveAsDefaults(bool save) { save_defaults_ = save; }
  // The form while Execute runs; none otherwise.
  TfrmLoaderSettings* SettingsForm() const { return form_; }

  // False when no settings form is known for the loader's class, or when
  // making or running the form failed (the error is shown).
  bool Execute() override;
  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  // Forgets the saved defaults of the loader's format and edits a fresh
  // loader of it.
  void btnDefaultsClick();

  QPushButton* btnDefaults;

 private:
  std::string FormClassOfLoader() const;
  void FreeSettingsForm();

  TRef<TLoader> loader_;
  TLoaderEngine* engine_ = nullptr;
  TLoaderClasses* registry_ = nullptr;
  bool save_defaults_ = false;
  TfrmLoaderSettings* form_ = nullptr;
};
