#pragma once

// TfmeNewStorage names a new storage, optionally with today's date in
// front of its file name; the example beneath follows every keystroke.
// TdlgNewStorage ("New Storage") hosts it for the storage lists' "Add".
//
// Main thread.

#include <functional>

#include "controls/Dialogs.h"
#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TAdvHTMLHelp;
class THTMLLabel;
class TStorageName;

class TfmeNewStorage : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeNewStorage(QWidget* parent = nullptr);
  ~TfmeNewStorage() override;

  // Owned: the name as typed, completed to a storage file.
  TStorageName& StorageName() const { return *storage_name_; }
  void SetStoragesFolder(std::string folder) { storages_folder_ = std::move(folder); }
  // Borrowed; the syntax link opens its topic. May be none.
  void SetHelp(TAdvHTMLHelp* help) { help_ = help; }

  void edtStorageNameChange();
  void btnBrowseClick();
  void chkPrefixDateClick();
  void lblSyntaxHelpHyperLink();

  // Raised after each change (the page holding the frame refreshes).
  std::function<void(TfmeNewStorage* sender)> OnChange;

  QLabel* lblStorageName;
  QLineEdit* edtStorageName;
  QLabel* lblNameExample;
  THTMLLabel* lblSyntaxHelp;
  QPushButton* btnBrowse;
  QCheckBox* chkPrefixDate;

 private:
  TRef<TStorageName> storage_name_;
  std::string storages_folder_;
  TAdvHTMLHelp* help_ = nullptr;
};

class TdlgNewStorage : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgNewStorage(QWidget* parent = nullptr);

  void fmeNewStoragelblSyntaxHelpHyperLink() { fmeNewStorage->lblSyntaxHelpHyperLink(); }

  TfmeNewStorage* fmeNewStorage;

 protected:
  void Initialise() override;
  void Finalise() override;
};
