// The upgrade wizard's run on pgProcess: the kinds' rows marked as the run
// reports them, the conversions' progress and Stop, and the wizard's start
// from the running application.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/modules/StoragesModules.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/QtStrings.h"
#include "platform/Folders.h"
#include "reports/tasks/DocumentModules.h"
#include "reports/tasks/Paths.h"
#include "views/docks/ProgressFrames.h"
#include "views/upgrades/UpgradeWizards.h"

namespace {

// The pointer beside the kind being done, and the marks of a kind done.
constexpr char kUpgradePointer[] = "\u25B6";
constexpr char kUpgradeTick[] = "<span style=\"color:#008000\">\u2714</span>";
constexpr char kUpgradeCross[] = "<span style=\"color:#FF0000\">\u2718</span>";

}  // namespace

// Takes the pointer off its old row and puts it on the new one. A row whose mark is no longer 0
// already shows its tick or cross and is left alone. A row outside 0 to kUpgradeKindCount - 1 only
// removes the pointer, which is how the run's end uses it.
void TwizUpgrade::MovePointer(int row) {
  if (pointer_row_ >= 0 && pointer_row_ < kUpgradeKindCount && marks_[pointer_row_] == 0) {
    lblMarks[pointer_row_]->clear();
  }
  pointer_row_ = row;
  if (row < 0 || row >= kUpgradeKindCount) return;
  lblMarks[row]->setTextFormat(Qt::PlainText);
  lblMarks[row]->setText(QString::fromUtf8(kUpgradePointer));
}

// For example, success at row 1 sets marks_[1] to 1, shows the tick and calls MovePointer(2),
// which leaves row 1 alone because its mark is set.
void TwizUpgrade::KindDone(TUpgradeKind kind, bool succeeded) {
  const auto row = static_cast<int>(kind);
  // 0 means not reported yet, 1 done and 2 failed. This must be set before MovePointer runs, or
  // the new mark would be cleared along with the pointer.
  marks_[row] = succeeded ? 1 : 2;
  // MovePointer left this label in plain text, which would show the span tags of the marks
  // literally.
  lblMarks[row]->setTextFormat(Qt::RichText);
  lblMarks[row]->setText(QString::fromUtf8(succeeded ? kUpgradeTick : kUpgradeCross));
  // The mark is a single glyph, so assistive tools are given a word instead.
  lblMarks[row]->setAccessibleName(succeeded ? QStringLiteral("Done") : QStringLiteral("Failed"));
  // The storages' row is the last: the pointer stays there.
  if (kind != TUpgradeKind::Storages) MovePointer(row + 1);
}

void TwizUpgrade::StoragesBegin() {
  // Cleared for each run, as StoragesEnd uses it to decide whether the label stays visible.
  storage_failed_ = false;
  lblCurrentStorage->clear();
  lblCurrentStorage->setVisible(true);
  fmeStorageProgress->setVisible(true);
  btnStop->setVisible(true);
  btnStop->setEnabled(true);
  // Asked for the fraction done while the frame runs; without a storages module it reports 0.0
  // instead of following a null pointer.
  fmeStorageProgress->OnProgress = [this] {
    return Places.targets.storages ? Places.targets.storages->Progress() : 0.0;
  };
  fmeStorageProgress->Start();
}

void TwizUpgrade::StoragesEnd() {
  fmeStorageProgress->Stop();
  fmeStorageProgress->setVisible(false);
  btnStop->setVisible(false);
  // A failed conversion's reason stays in view.
  lblCurrentStorage->setVisible(storage_failed_);
}

void TwizUpgrade::StorageBegin(const std::string& html) {
  lblCurrentStorage->setText(ToQString(html));
  // Paints at once instead of waiting for the event loop, since the run is working on this same
  // thread.
  lblCurrentStorage->repaint();
}

// Also called by RunUpgrade for a failure of the whole run, so the text need not be about a single
// storage.
void TwizUpgrade::StorageFailed(const std::string& html) {
  storage_failed_ = true;
  lblCurrentStorage->setText(ToQString(html));
}

void TwizUpgrade::Poll() { fmeStorageProgress->Update(); }

void TwizUpgrade::btnStopClick() {
  // One click is enough: the button stays disabled until the next StoragesBegin enables it.
  btnStop->setEnabled(false);
  if (Places.targets.storages) Places.targets.storages->Stop();
}

// Runs the whole upgrade synchronously on the process page. Both page links are cut and the
// buttons disabled first, so the user cannot leave the page while files are being converted.
void TwizUpgrade::RunUpgrade() {
  pgProcess->BackPage = nullptr;
  pgProcess->NextPage = nullptr;
  SetCurrent(pgProcess);
  ResetProcessPage();
  SetBusy(true);
  SetNextEnabled(false);
  SetBackEnabled(false);
  SetCancelEnabled(false);
  pgProcess->repaint();
  // Its destructor ends the run's busy state on every way out of RunUpgrade: the early return, a
  // normal end and a caught exception. MovePointer with kUpgradeKindCount takes the pointer off a
  // row that never got a mark. Back stays disabled, because the run is not to be repeated from
  // here.
  struct TEndUpgradeRun {
    TwizUpgrade* wizard;
    ~TEndUpgradeRun() {
      wizard->MovePointer(kUpgradeKindCount);
      wizard->lblCompleted->setVisible(true);
      wizard->SetNextEnabled(true);
      wizard->SetBackEnabled(false);
      wizard->SetCancelEnabled(true);
      wizard->SetBusy(false);
    }
  } end{this};
  if (!chosen_) return;
  TUpgradeWizardRun run(Places.targets, *this);
  try {
    run.Run(*chosen_, Choice());
  } catch (const std::exception& error) {
    std::string message = error.what();
    // An EAdvanced carries its text in Reason(), which is preferred to what().
    if (const auto* advanced = dynamic_cast<const EAdvanced*>(&error)) message = advanced->Reason();
    // The label receives HTML, so the message is escaped; otherwise a "<" in a path or reason
    // would be read as markup.
    StorageFailed("The upgrade failed: " + EncodeHTML(message));
    // The exception may come before StoragesBegin has shown the label, or after StoragesEnd has
    // hidden it.
    lblCurrentStorage->setVisible(true);
  }
}

TUpgradeWizardPlaces UpgradeWizardPlacesOf(TTallador& app) {
  TUpgradeWizardPlaces places;
  places.maker = app.GetMakerName();
  places.program_folder = app.ProgramFolder();
  places.settings_folder = app.Settings().ProgramPaths().GetMatch("Settings");
  places.search.documents = PathIncludeTrailingDelimiter(platform::DocumentsFolder());
  constexpr const char* kUserFolders[4] = {"Profiles", "Aliases", "Templates", "Tasks"};
  constexpr const char* kDefaultFolders[4] = {"Default Profiles", "Default Aliases",
                                              "Default Templates", "Default Tasks"};
  constexpr TModuleKind kModules[4] = {TModuleKind::Profiles, TModuleKind::Aliases,
                                       TModuleKind::Templates, TModuleKind::Tasks};
  // The three arrays are matched by index and must keep the same order: i = 1 joins the "Aliases"
  // folder, the "Default Aliases" path and the Aliases module. The user folder serves both as a
  // place to search and as a target.
  for (std::size_t i = 0; i < 4; ++i) {
    places.search.user[i] = app.UserFolderOf(kUserFolders[i]);
    places.targets.user[i] = places.search.user[i];
    places.targets.defaults[i] = app.Settings().ProgramPaths().GetMatch(kDefaultFolders[i]);
    places.targets.modules[i] = AdvCast<TDocumentModule>(app.Module(kModules[i]));
  }
  places.targets.storages = AdvCast<TStoragesModule>(app.Module(TModuleKind::Storages));
  return places;
}

bool RunUpgradeWizard(TTallador& app, QWidget* owner) {
  TLifePtr<TwizUpgrade> wizard(new TwizUpgrade(owner));
  // The places are set before RunInitialise, so that they are already there when the wizard
  // initialises.
  wizard->Places = UpgradeWizardPlacesOf(app);
  wizard->RunInitialise();
  return wizard->Execute();
}

// Looks for earlier installations before any wizard is made, and asks only when at least one is
// found. The result tells whether the user accepted the offer, not whether the upgrade succeeded:
// RunUpgradeWizard's own result is dropped.
bool OfferUpgradeWizard(TTallador& app, QWidget* owner) {
  TRef<TUpgradeWizardAction> search = MakeRef<TUpgradeWizardAction>();
  const TUpgradeWizardPlaces places = UpgradeWizardPlacesOf(app);
  search->Maker = places.maker;
  search->FindInstallations(places.program_folder, places.settings_folder);
  if (search->Installed().Count() == 0) return false;
  if (UiServices().MessageBox(kUpgradeOfferQuestion, TMsgDlgType::Confirmation,
                              {TMsgDlgBtn::Yes, TMsgDlgBtn::No}, 0) != TModalResult::Yes) {
    return false;
  }
  RunUpgradeWizard(app, owner);
  return true;
}
