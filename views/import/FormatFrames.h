#pragma once

// TfmeFormat: the choice of a log format (a loader) as a drop-down, for
// dialogs that change a storage's loader. It keeps the chosen loader (a
// loader of the base class, "Unknown", until one is given) and lists every
// registered format; a name with saved defaults is drawn bold. Picking
// another name takes the engine's loader for it (a copy of its saved
// defaults, else a new one) and sets the changed flag; a name the engine
// cannot make leaves the loader as it was.
//
// Main thread.

#include <functional>
#include <string>

#include "controls/Frames.h"
#include "views/import/FormatChoices.h"

class QPainter;
class TQelComboBox;

// The loader properties dialog (TdlgLoader) as a TLoaderDialogRun; the
// run set by SetLoaderDialogRun instead when there is one.
bool RunLoaderDialog(TLoaderEngine& engine, TRef<TLoader>& loader, bool save_as_defaults,
                     TLoaderClasses* registry);
const TLoaderDialogRun& CurrentLoaderDialogRun();

class TfmeFormat : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeFormat(QWidget* parent = nullptr);
  ~TfmeFormat() override;

  // Borrowed; set by the owner before the first refresh.
  TLoaderEngine* LoaderEngine() const { return choice_.Engine(); }
  void SetLoaderEngine(TLoaderEngine* engine) { choice_.SetEngine(engine); }
  TLoader* Loader() const { return choice_.Loader(); }
  bool Changed() const { return choice_.Changed(); }
  void SetChanged(bool changed) { choice_.SetChanged(changed); }

  // Takes over a loader; none is refused (the loader stays).
  virtual void SetLoader(TRef<TLoader> loader);
  // The properties dialog on a clone of the loader; after OK the frame
  // keeps the dialog's loader. False without a loader and after Cancel.
  virtual bool EditProperties(bool save_as_defaults);
  virtual bool HasSettingsForm() const { return choice_.HasSettingsForm(); }
  // Forgets the saved defaults of the loader's name and takes a new loader
  // of that name. Always true.
  virtual bool ResetDefaults();
  // No format chosen (the loader is "Unknown").
  virtual bool IsEmpty() const { return choice_.IsUnknown(); }
  // No loader, or no saved defaults under its name.
  virtual bool HasNoSavedDefaults() const { return !choice_.HasSavedDefaults(); }
  // The engine's loader for the name, when it can make one; the changed
  // flag is set.
  virtual void SelectByName(const std::string& name);

  // The drop-down shows the loader's name, filled from the registry once.
  void UpdateControls() override;

  void cboFormatsPrepare(TQelComboBox* sender, QPainter& canvas, int32_t index, int state);
  void cboFormatsChange();

  // Raised after each refresh.
  std::function<void(TfmeFormat* sender)> OnChange;

  TQelComboBox* cboFormats;

 protected:
  void Initialise() override;

 private:
  TFormatChoice choice_;
};
