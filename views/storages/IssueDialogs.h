#pragma once

// TdlgIssues, "Log File Issues": reviews the import issues of the inputs it
// is given. It works on copies of the inputs and their issues, so Cancel
// discards every dismissal; OK, or dismissing the last issue, hands the
// remaining issues back to the given inputs. Main thread only.

#include "controls/Dialogs.h"
#include "foundation/objects/AdvObjects.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class TAdvHTMLHelp;
class TBrowseModule;
class TInputs;
class TStorage;
class TfmeIssues;

class TdlgIssues : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgIssues(QWidget* parent = nullptr);
  ~TdlgIssues() override;

  // All borrowed; the storage may be none.
  void SetInputs(TInputs* inputs) { inputs_ = inputs; }
  void SetBrowse(TBrowseModule* browse) { browse_ = browse; }
  void SetHelp(TAdvHTMLHelp* help) { help_ = help; }
  void SetStorage(TStorage* storage) { storage_ = storage; }
  // The copies the dialog works on; empty outside Execute.
  TInputs* WorkingInputs() const { return working_.get(); }

  // As the base's, except that a list empty from the start ends with OK
  // unshown.
  bool Execute() override;
  void LoadControls() override;
  // Refreshes the list; a list left without rows ends the dialog with OK.
  void UpdateControls() override;
  // The list was left without rows: the dialog ended (or ends) with OK.
  bool Emptied() const { return emptied_; }
  void SaveControls() override;

  void btnInformationClick();
  void btnExportClick();
  void btnDismissAllClick();
  void btnDismissClick();
  void btnSupportClick();
  void mnuCopyClick();
  void btnSendClick();
  void mnuFolderClick();

  QLabel* lblIntro;
  TfmeIssues* fmeIssues;
  QToolBar* tbIssues;
  QToolButton* btnDismissAll;
  QToolButton* btnDismiss;
  QToolButton* btnSend;
  QToolButton* btnInformation;
  QMenu* pmIssues;
  QAction* Help1;
  QAction* mnuFolder;
  QAction* mnuDismiss;
  QMenu* pmSend;
  QAction* mnuCopy;
  QAction* mnuSupport;
  QAction* mnuExport;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  TInputs* inputs_ = nullptr;
  TBrowseModule* browse_ = nullptr;
  TAdvHTMLHelp* help_ = nullptr;
  TStorage* storage_ = nullptr;
  TRef<TInputs> working_;
  bool emptied_ = false;
};
