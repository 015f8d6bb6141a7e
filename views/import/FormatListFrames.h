#pragma once

// The import's format page: TfmeFormats lists the loader classes (the two
// database loaders alone for a database import, all others otherwise) with
// the chosen loader marked; TfmeChooseFormat adds the tool bar for support
// mail, the loader's properties and the custom format. The choice's rules
// are TFormatChoice's.
//
// Main thread.

#include <memory>
#include <string>

#include "controls/Frames.h"
#include "views/import/FormatChoices.h"

class QAction;
class QMenu;
class QToolBar;
class TAdvToolButton;
class TBrowseModule;
class TQelImageList;
class TQelItem;
class TQelView;

class TfmeFormats : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeFormats(QWidget* parent = nullptr);
  ~TfmeFormats() override;

  TFormatChoice& Choice() { return choice_; }
  TLoader* Loader() const { return choice_.Loader(); }
  bool Changed() const { return choice_.Changed(); }
  bool Database() const { return choice_.Database(); }

  // Takes over the loader (none is allowed).
  virtual void SetLoader(TRef<TLoader> loader);
  virtual bool HasSettingsForm();
  virtual bool HasSavedDefaults();
  // The loader properties dialog on a copy, searching the listed classes;
  // true after OK.
  virtual bool EditProperties(bool save_as_defaults);
  virtual void ResetDefaults();
  virtual bool IsUnknown() const { return choice_.IsUnknown(); }
  virtual bool SelectIndex(int32_t row);
  virtual int32_t IndexOfCurrent() const { return choice_.IndexOfCurrent(); }
  // The engine's loader for the name becomes the chosen one; its row is
  // focused.
  virtual void SelectByName(const std::string& name);
  virtual void FocusCurrent();
  // The storages module's engine of the running program unless one was set.
  TLoaderEngine* GetLoaderEngine();
  void SetLoaderEngine(TLoaderEngine* engine) { choice_.SetEngine(engine); }
  void FilterLoaders(bool database);

  void UpdateControls() override;
  void UpdateLayout() override;

  void vewFormatsData(int32_t row, TQelItem& item);
  bool vewFormatsFind(const std::string& text, int32_t& row);

  TQelView* vewFormats;

 private:
  TFormatChoice choice_;
  std::unique_ptr<TQelImageList> states_;
};

class TfmeChooseFormat : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeChooseFormat(QWidget* parent = nullptr);
  ~TfmeChooseFormat() override;

  // Borrowed; the running program's browse module unless one is set.
  void SetBrowseModule(TBrowseModule* browse) { browse_ = browse; }

  void UpdateControls() override;
  void EmailSupport1Click();
  void RequestANewFormat1Click();

  TfmeFormats* fmeFormats;
  QToolBar* tbFormats;
  TAdvToolButton* btnSupport;
  QMenu* pmFormatSupport;
  QAction* EmailSupport1;
  QAction* RequestaNewFormat1;
  QAction* Whatsmyformat1;  // handled by the import wizard
  QAction* btnProperties;
  QAction* btnCustom;

 private:
  TBrowseModule* Browse() const;

  TBrowseModule* browse_ = nullptr;
};
