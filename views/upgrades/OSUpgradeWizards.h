#pragma once

// TwizOSUpgrade, the "Post Operating System Upgrade Wizard": after the
// distribution under the program was upgraded, the user chooses a standard
// upgrade (everything kept) or picks, item by item, the user data to move and
// where to, and whether to keep the settings; reviews the choice; and runs
// the upgrade (OSUpgrades.h) on a worker while the wizard shows each step
// and the progress. Once the run has started there is no way back and
// nothing to cancel: the window cannot be closed until the last page.
//
// The wizard is given the checker (its lists built, its older settings
// read) and the current settings, both borrowed, before Execute;
// RunOSUpgradeWizard gives it the running application's. Main thread only;
// the worker runs only inside RunUpgrade.

#include <functional>
#include <string>
#include <vector>

#include "app/ApplicationHooks.h"
#include "controls/TalladorWizards.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFileActionList;
class TOSUpgrade;
class TSettings;
class TTallador;

class TwizOSUpgrade : public TwizTallador {
  Q_OBJECT
 public:
  explicit TwizOSUpgrade(QWidget* owner = nullptr);
  ~TwizOSUpgrade() override;

  // Borrowed; set before Execute (SetActions picks the user-data list).
  TOSUpgrade* Checker = nullptr;
  TSettings* Settings = nullptr;
  void SetActions(TOSUpgrade* checker);
  // Registers the report viewer in the "Updating registry" step; none: the
  // viewer is not installed and the step has nothing to do.
  std::function<bool()> Registrar;
  // Called on every polling pass of a running upgrade (tests look there).
  std::function<void()> OnPoll;

  TFileActionList* Userdata() const { return userdata_; }
  bool Upgraded() const { return upgraded_; }
  bool Running() const { return running_; }

  // The inherited states; then Enter presses Next, or Finish where Next is
  // hidden.
  void UpdateButtons() override;
  // On the review page's progress panel, back to the review panel.
  void Back() override;

  // Handlers, public for the tests.
  void pgUpgradeTypeNext();
  void pgUserdataSelectNext();
  void pgUserdataOptionsEnter();
  void pgReviewEnter();
  void pgReviewNext();
  void pgReviewBack();
  void vewUserdataChanged(QTreeWidgetItem* row);
  // Opens the folder browser at the row's target (double click, Enter).
  void vewUserdataActivated(QTreeWidgetItem* row);
  // Runs the steps on a worker, showing each; sets the upgraded flag.
  void RunUpgrade();

  TVorInnerPage* pgPreamble;
  QLabel* lblPreviously;
  QLabel* lblChanged;

  TVorInnerPage* pgUpgradeType;
  QRadioButton* rbStandardUpgrade;
  QRadioButton* rbCustomUpgrade;

  TVorInnerPage* pgUserdataSelect;
  QRadioButton* rbRetainUserdata;
  QRadioButton* rbClearUserdata;

  TVorInnerPage* pgUserdataOptions;
  QTreeWidget* vewUserdata;

  TVorInnerPage* pgSettings;
  QRadioButton* rbRetainSettings;
  QRadioButton* rbDefaultSettings;

  TVorInnerPage* pgReview;
  QWidget* pnlReview;
  QPlainTextEdit* memReview;
  QWidget* pnlProgress;
  QProgressBar* barProgress;
  QPlainTextEdit* memProgress;
  QLabel* lblUpgradeAction;

 protected:
  void Initialise() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPages();
  void ShowReviewPanel();
  void ShowProgressPanel();
  void FillUserdataRows();
  // The window may close: not while the upgrade runs, nor after it but by
  // the last page's Finish.
  bool MayClose() const { return !running_ && !upgraded_; }

  // Puts the user-data list back as it was built (a standard upgrade runs
  // it so, whatever a custom walk changed before the user went back).
  void RestoreBuiltUserdata();

  TFileActionList* userdata_ = nullptr;
  std::vector<std::string> built_destinations_;
  bool upgraded_ = false;
  bool running_ = false;
  bool filling_rows_ = false;
};

// Runs the wizard over the checker's lists and the application's settings.
// Completed when the upgrade ran, asking for the marker when every step that
// counts succeeded; Unfinished when the user left before.
TApplicationHooks::TUpgradeResult RunOSUpgradeWizard(TTallador& app, TOSUpgrade& checker,
                                                     QWidget* owner);
