#pragma once

// The storage chooser of the import's "Storage" page: the open storages in
// a list (TfmeChooseStorages; a locked one is shown, never chosen), the most
// recently used storage, or a storage file typed or browsed for. The state
// lives in a TStorageChooser; these widgets show it and pass clicks on.
//
// Main thread.

#include <functional>
#include <memory>
#include <string>

#include "controls/Frames.h"
#include "views/import/StorageChoices.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TAdvHTMLHelp;
class TQelImageList;
class TQelItem;
class TQelRadioButton;
class TQelView;
class TSettings;
class TVorHelp;

class TfmeChooseStorages : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeChooseStorages(QWidget* parent = nullptr);
  ~TfmeChooseStorages() override;

  // Borrowed from the chooser frame.
  void SetChooser(TStorageChooser* chooser) { chooser_ = chooser; }

  void UpdateControls() override;
  // "Name" takes the width the "Loader" column leaves.
  void UpdateLayout() override;
  // Focuses the chosen row.
  void FocusChosen();
  // Sets the chosen row; true only for an open storage that is not locked.
  bool Select(int32_t index);
  std::string GetChosenName() const;
  void vewStoragesData(int32_t row, TQelItem& item);

  TQelView* vewStorages;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TStorageChooser* chooser_ = nullptr;
  std::unique_ptr<TQelImageList> images_;
  std::unique_ptr<TQelImageList> states_;
};

class TfmeChooseStorage : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeChooseStorage(QWidget* parent = nullptr);
  ~TfmeChooseStorage() override;

  // Borrowed: the open storages, the settings (the storages folder and the
  // last storage) and the help (may be none).
  void SetStorages(TStorages* storages) { chooser_.SetStorages(storages); }
  void SetSettings(TSettings* settings);
  void SetHelp(TAdvHTMLHelp* help) { help_ = help; }
  TStorageChooser& Chooser() { return chooser_; }
  const std::string& Path() const { return chooser_.Path(); }

  void LoadStorages();
  // -1 the new-storage radio, -2 the most-recent radio, else a row.
  void Choose(int32_t index);
  TStorageChoiceKind ChoiceKind() { return chooser_.ChoiceKind(); }
  bool IsNewChosen() const;
  void SetNewChosen(bool chosen);
  // The new-storage radio, the location and Browse together.
  void SetNewEnabled(bool enabled);
  void SetLastEnabled(bool enabled);
  void SetOpenExisting(bool mode);
  std::string GetStoragePath() const { return chooser_.GetStoragePath(); }
  void SetStorage(const std::string& path);

  void UpdateControls() override;

  void btnNewClick();
  void btnLastClick();
  void btnBrowseClick();
  void edtLocationChange();
  void fmeStoragesvewStoragesSelect(int32_t row);

  // Raised after every change of the choice (the wizard enables Next).
  std::function<void(TfmeChooseStorage* sender)> OnChange;

  TVorHelp* pnlStoragesHelp;
  TfmeChooseStorages* fmeStorages;
  QLabel* lblLastStorage;
  TQelRadioButton* rbNamed;
  TQelRadioButton* rbLast;
  QLineEdit* edtLocation;
  QPushButton* btnBrowse;

 protected:
  // The running program's settings and help, when there is one.
  void Initialise() override;

 private:
  // The radios, the location and the list from the chooser's state.
  void ShowChoice();

  TStorageChooser chooser_;
  TAdvHTMLHelp* help_ = nullptr;
  bool showing_ = false;
};
