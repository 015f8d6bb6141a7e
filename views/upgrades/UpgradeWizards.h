#pragma once

// TwizUpgrade, the "Upgrade Wizard": moves the data of an earlier
// installation into this one. The user picks an installation found beside
// the program's or the settings' folder, the kinds of data to take and,
// when asked for, the single files; reviews a summary; then the files are
// read in their old forms and written as current ones, and old storages and
// data files are converted into new storages while the wizard shows each
// kind's outcome and the conversion's progress with Stop.
//
// The wizard is given its folders and modules (TUpgradeWizardPlaces) before
// Execute; RunUpgradeWizard gives it the running application's. The rules
// live in UpgradeWizardFlows.h and the run in UpgradeWizardRuns.h. Main
// thread only; a conversion's steps run inside pgSummaryNext.

#include <array>
#include <string>

#include "controls/TalladorWizards.h"
#include "foundation/objects/AdvObjects.h"
#include "views/upgrades/UpgradeWizardRuns.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TTallador;
class TfmeProgress;
class TfmeSelectFiles;

// What the wizard searches and where it writes.
struct TUpgradeWizardPlaces {
  std::string maker = "Vorlex";
  // Searched beside: their parents' other folders.
  std::string program_folder;
  std::string settings_folder;
  TUpgradeSearchFolders search;
  TUpgradeTargets targets;
};

class TwizUpgrade : public TwizTallador, private TUpgradeRunObserver {
  Q_OBJECT
 public:
  explicit TwizUpgrade(QWidget* owner = nullptr);
  ~TwizUpgrade() override;

  // Set before Execute.
  TUpgradeWizardPlaces Places;

  TUpgradeWizardAction& Action() const { return *action_; }
  // The installation chosen on pgInstalled; none before.
  TInstallation* Chosen() const { return chosen_.get(); }
  TUpgradeChoice Choice() const;

  // The inherited states; then Enter presses Next, or Finish where Next is
  // hidden.
  void UpdateButtons() override;

  // Handlers, public for the tests.
  void pgInstalledEnter();
  void pgInstalledNext();
  void pgSettingsNext();
  void pgFilesEnter(TUpgradeKind kind);
  void pgFilesLeave(TUpgradeKind kind);
  void pgFilesNext(TUpgradeKind kind);
  void pgSummaryEnter();
  void pgSummaryNext();
  void btnStopClick();
  // The run on pgProcess (pgSummary's Next).
  void RunUpgrade();

  TVorInnerPage* pgInstalled;
  QLabel* lblInstalled;
  QListWidget* lbInstalled;

  TVorInnerPage* pgSettings;
  QLabel* lblSettings;
  QCheckBox* chkProfile;
  QCheckBox* chkAliases2;
  QCheckBox* chkTemp;
  QCheckBox* chkStorage;
  QCheckBox* chkTasks;
  QCheckBox* chkSpecify;
  QLabel* lblStorageNote;
  QLabel* lblSpecifyNote;
  QLabel* lblTasksNote;

  // By TUpgradeKind: pgProfiles, pgAliases, pgTemplates, pgTasks,
  // pgStorage and their frames.
  std::array<TVorInnerPage*, kUpgradeKindCount> pgFiles;
  std::array<TfmeSelectFiles*, kUpgradeKindCount> fmeFiles;

  TVorInnerPage* pgSummary;
  QPlainTextEdit* memSummary;
  QLabel* lblSummaryNext;

  TVorInnerPage* pgProcess;
  QLabel* lblProcess;
  // By TUpgradeKind: the row's caption, and its pointer or mark.
  std::array<QLabel*, kUpgradeKindCount> lblRows;
  std::array<QLabel*, kUpgradeKindCount> lblMarks;
  QLabel* lblCurrentStorage;
  TfmeProgress* fmeStorageProgress;
  QPushButton* btnStop;
  QLabel* lblCompleted;

  // The row the pointer is at (kUpgradeKindCount when past the last).
  int PointerRow() const { return pointer_row_; }
  // Whether the row was marked done (true) or failed (false); unmarked
  // rows answer false.
  bool RowSucceeded(TUpgradeKind kind) const;

 protected:
  void Initialise() override;
  void BeforeExecute() override;

 private:
  void BuildPages();
  void BuildSettingsPage();
  void BuildFilePages();
  void BuildProcessPage();
  void ResetProcessPage();
  void MovePointer(int row);
  TVorPage* PageAfter(std::optional<TUpgradeKind> kind);

  // TUpgradeRunObserver.
  void KindDone(TUpgradeKind kind, bool succeeded) override;
  void StoragesBegin() override;
  void StoragesEnd() override;
  void StorageBegin(const std::string& html) override;
  void StorageFailed(const std::string& html) override;
  void Poll() override;

  TRef<TUpgradeWizardAction> action_;
  TRef<TInstallation> chosen_;
  std::array<int, kUpgradeKindCount> marks_{};  // 0 none, 1 done, 2 failed
  int pointer_row_ = 0;
  bool storage_failed_ = false;
};

// Runs the wizard for the running application; answers whether it was
// finished.
bool RunUpgradeWizard(TTallador& app, QWidget* owner);
// The folders and modules of the running application.
TUpgradeWizardPlaces UpgradeWizardPlacesOf(TTallador& app);
// At start without a settings file: when an earlier installation is found,
// asks whether to run the wizard and runs it on Yes. Answers whether it ran.
bool OfferUpgradeWizard(TTallador& app, QWidget* owner);

inline constexpr char kUpgradeOfferQuestion[] =
    "Vorlex has detected another version of this software.\r\n\r\nWould you like to run the "
    "upgrade wizard now to help you move across your previous configuration? You can access the "
    "upgrade wizard later from Tools | Upgrade.";
