// The Profiles dock's operations on the profiles: files, profiles, Find,
// CSV, the troubleshooter and "Apply profiles".

#include <QPushButton>

#include "app/Talladors.h"
#include "app/modules/ProfilesModules.h"
#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Profiles.h"
#include "views/aliases/AliasesDockRules.h"
#include "views/docks/CsvFileDialogs.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/SharedDocumentEdits.h"
#include "views/filters/NameDialogs.h"
#include "views/profiles/ProfileDialogs.h"
#include "views/profiles/ProfilesDockRules.h"
#include "views/profiles/ProfilesDocks.h"
#include "views/profiles/ValidateProfilesDialogs.h"
#include "views/summaries/SummariesDocks.h"

namespace {
// Help contexts for the two uses of the profile dialog and for the delete and clear confirmations.
// The dialog ones travel as a widget property, the others as an argument of the question.
constexpr int32_t kProfileNewHelp = 21;
constexpr int32_t kProfileEditHelp = 93;
constexpr int32_t kProfileDeleteHelp = 68;
constexpr int32_t kProfilesClearHelp = 43;
}  // namespace

// --- The shared-files guard ---------------------------------------------------------

bool TdckProfiles::Guarded(const std::function<bool()>& edit) {
  // `edit` must answer false when it altered nothing, for instance after a declined question,
  // because its answer decides whether the profiles are marked changed.
  return EditSharedDocument(ProfilesModule(), edit);
}

// Rows come out in ascending order, since the loop walks the view from the top. DoDelete uses them
// as profile indexes, so view rows and profiles must stand in the same order.
std::vector<int32_t> TdckProfiles::SelectedRows() const {
  std::vector<int32_t> rows;
  for (int32_t row = 0; row < vewProfiles->ItemCount(); ++row) {
    if (vewProfiles->IsSelected(row)) rows.push_back(row);
  }
  return rows;
}

// --- Document steps ----------------------------------------------------------------

bool TdckProfiles::DoNew() {
  // An empty list is left alone without a question. Otherwise No goes straight to the clear, Yes
  // goes on to it only when DoSave answers true, and any other answer leaves the profiles as they
  // are.
  TProfilesModule* module = ProfilesModule();
  if (!module || module->Profiles().GetCount() == 0) return false;
  switch (ConfirmCancel(kSaveProfilesBeforeClear, kProfilesClearHelp)) {
    case TModalResult::Yes:
      if (!DoSave()) return false;
      break;
    case TModalResult::No:
      break;
    default:
      return false;
  }
  Guarded([module] {
    module->Clear();
    return true;
  });
  Navigator().GoToRoot();
  return true;
}

bool TdckProfiles::OpenFile(const std::string& file) {
  TProfilesModule* module = ProfilesModule();
  if (!module) return false;
  // Starting from No makes an empty list load the file without asking. With profiles present, Yes
  // merges the file into them, No loads it in their place, and any other answer stops before
  // anything is touched.
  TModalResult answer = TModalResult::No;
  if (module->Profiles().GetCount() > 0) answer = ConfirmCancel(MergeProfilesQuestion(file), 0);
  if (answer != TModalResult::Yes && answer != TModalResult::No) return false;
  // Set only after the question, so the dock is not shown busy while it waits for an answer.
  const TProfilesBusy busy(*this);
  module->Reset();
  // The module raises the shared-files guard around its own loads and
  // merges, and reports their failures.
  if (answer == TModalResult::Yes) {
    module->Merge(file);
  } else {
    module->TryLoadFromFile(file);
  }
  Navigator().GoToRoot();
  module->Finish();
  return true;
}

bool TdckProfiles::SaveFile(const std::string& file) {
  TProfilesModule* module = ProfilesModule();
  if (!module) return false;
  module->Reset();
  module->TrySaveToFile(file);
  ShowSynopsis(module->Synopsis());
  module->Finish();
  return true;
}

bool TdckProfiles::DoAdd() {
  TProfiles* profiles = Profiles();
  if (!profiles) return false;
  // The new profile stays outside the list while the dialog edits it, so the guard is needed only
  // for the Add below. On Cancel `made` goes out of scope and lets the profile go.
  TRef<TAlias> made = profiles->NewAlias();
  // The cast is unchecked: it relies on NewAlias of a TProfiles making a TProfile.
  auto* profile = static_cast<TProfile*>(made.get());
  TLifePtr<TdlgProfile> dialog = CreateInitialised<TdlgProfile>(this);
  dialog->setWindowTitle(QStringLiteral("New Profile"));
  dialog->setProperty(kHelpContextProperty, kProfileNewHelp);
  dialog->SetProfiles(profiles);
  dialog->SetProfile(profile);
  if (!dialog->Execute()) return false;
  Guarded([&] {
    // release() hands the reference to the list, so `made` no longer lets go of the profile when
    // it goes out of scope.
    profiles->Add(made.release());
    return true;
  });
  Navigator().GoToRoot();
  return true;
}

// No keyword is focused here. A focused row that matches no profile is turned down by the index
// check in EditProfile.
bool TdckProfiles::DoEdit() { return EditProfile(vewProfiles->ItemIndex(), -1, -1); }

bool TdckProfiles::EditProfile(int32_t index, int32_t include_index, int32_t exclude_index) {
  TProfiles* profiles = Profiles();
  if (!profiles) return false;
  // Taken before the guard goes up, so that the time put back below is the one from before any of
  // this edit's steps.
  const TDateTime remembered = profiles->Modified();
  bool edited = false;
  Guarded([&] {
    // Checked inside the guard, where a reload has to wait: the index then still means the same
    // profile while the dialog is open on the live object.
    if (!profiles->ExistsByIndex(index)) return false;
    vewProfiles->SetItemIndex(index);
    vewProfiles->update();
    TProfile* profile = profiles->GetProfile(index);
    TLifePtr<TdlgProfile> dialog = CreateInitialised<TdlgProfile>(this);
    dialog->setWindowTitle(ToQString("Edit Profile - " + profile->Name()));
    dialog->setProperty(kHelpContextProperty, kProfileEditHelp);
    dialog->SetProfiles(profiles);
    dialog->SetProfile(profile);
    dialog->SetKeywordIndexes(include_index, exclude_index);
    edited = dialog->Execute();
    return edited;
  });
  // Put back after the guard is lowered, which may stamp the time itself:
  // a cancelled edit changes nothing, so nothing asks to re-apply.
  if (!edited) profiles->SetModified(remembered);
  return edited;
}

bool TdckProfiles::DoDelete() {
  TProfiles* profiles = Profiles();
  if (!profiles) return false;
  const std::vector<int32_t> selected = SelectedRows();
  const int32_t focus = vewProfiles->ItemIndex();
  // The guard goes up before the question: a reload published meanwhile
  // would renumber the rows the answer deletes.
  if (selected.size() == 1 && profiles->ExistsByIndex(focus)) {
    return Guarded([&] {
      if (!Confirm(DeleteProfileQuestion(profiles->GetProfile(focus)->Name()), kProfileDeleteHelp))
        return false;
      profiles->Delete(focus);
      return true;
    });
  }
  // Reached with nothing selected, or with a single selected row while the focused row has no
  // profile. Neither asks a question.
  if (selected.size() < 2) return false;
  const bool deleted = Guarded([&] {
    if (!Confirm(kDeleteSelectedProfiles, kProfileDeleteHelp)) return false;
    // Each delete moves the later profiles up by one. With rows 1 and 3 selected, deleting 1 first
    // would put the profile from row 3 at row 2, and the second delete would hit its neighbour;
    // hence the rows go in the order DeletionOrder gives.
    for (const int32_t row : DeletionOrder(selected)) {
      if (profiles->ExistsByIndex(row)) profiles->Delete(row);
    }
    return true;
  });
  if (!deleted) return false;
  // The selected row numbers now stand for other profiles, so the selection must not outlive the
  // delete. A declined question returns above and keeps it.
  vewProfiles->ClearSelection(true);
  return true;
}

// --- Operations --------------------------------------------------------------------

bool TdckProfiles::FindKeyword() {
  TProfiles* profiles = Profiles();
  if (!profiles) return false;
  std::string text = last_find_;
  if (!AskName(this, "Find a keyword", "Keyword", text)) return false;
  // Kept before the search runs, so a text that fails or is not found is offered again next time.
  last_find_ = text;
  TProfileFindHit hit;
  try {
    hit = FindProfileKeyword(*profiles, text);
  } catch (const EAdvanced& error) {
    ShowException(error);
    return false;
  }
  // A negative profile index is how the search says that nothing matched.
  if (hit.profile < 0) {
    ShowInformation(KeywordNotFoundMessage(text), 0);
    return false;
  }
  // The edit focuses a row of the profile list, so the dock first leaves the guide and refreshes
  // its controls. The answer is then that of the edit: a keyword found but cancelled in the dialog
  // counts as no change.
  if (Navigator().IsGuideLocation()) Navigator().GoToRoot();
  UpdateControls();
  return EditProfile(hit.profile, hit.include, hit.exclude);
}

bool TdckProfiles::ImportCsv() {
  const TTallador* application = Context().application;
  const std::string file =
      ChooseCsvFile(this, false, "Import Profiles from ...",
                    application ? application->UserFolderOf("Profiles") : std::string());
  // An empty name means that no file was chosen, and the import is not tried.
  return !file.empty() && ImportCsvFile(file);
}

bool TdckProfiles::ImportCsvFile(const std::string& file) {
  TProfilesModule* module = ProfilesModule();
  if (!module) return false;
  // The same choice as in OpenFile: an empty list imports without asking, Yes merges, No imports,
  // and any other answer stops. Unlike OpenFile, the dock stays at its present location.
  TModalResult answer = TModalResult::No;
  if (module->Profiles().GetCount() > 0) answer = ConfirmCancel(MergeProfilesQuestion(file), 0);
  if (answer != TModalResult::Yes && answer != TModalResult::No) return false;
  const TProfilesBusy busy(*this);
  module->Reset();
  // Guarded by the module itself; failures go to its synopsis.
  if (answer == TModalResult::Yes) {
    module->MergeCsv(file);
  } else {
    module->ImportCsv(file);
  }
  module->Finish();
  return true;
}

void TdckProfiles::ExportCsv() {
  TProfilesModule* module = ProfilesModule();
  if (!module) return;
  const TTallador* application = Context().application;
  const std::string file =
      ChooseCsvFile(this, true, "Export Profiles to ...",
                    application ? application->UserFolderOf("Profiles") : std::string());
  if (file.empty()) return;
  // Export only reads the profiles, so it needs the busy state but no edit through Guarded.
  const TProfilesBusy busy(*this);
  module->Reset();
  module->ExportCsv(file);
  module->Finish();
}

bool TdckProfiles::OpenDroppedFile(const std::string& file) {
  // With the extension "Profiles", a file "Work.Profiles" is opened, while "Work.csv" or a file of
  // another kind goes to the CSV import.
  return IsProfilesDocumentFile(file, GetExtension()) ? OpenFile(file) : ImportCsvFile(file);
}

bool TdckProfiles::Troubleshoot() {
  TProfiles* profiles = Profiles();
  if (!profiles) return false;
  TLifePtr<TdlgValidateProfiles> dialog = CreateInitialised<TdlgValidateProfiles>(this);
  // The dialog checks and repairs its own copy, so Cancel needs no undo and the guard is raised
  // just for copying the result back.
  dialog->Profiles().Assign(profiles);
  if (!dialog->Execute()) return false;
  return Guarded([&] {
    profiles->Assign(&dialog->Profiles());
    return true;
  });
}

TdckSummaries* TdckProfiles::SummariesDock() const {
  // The source, when set, wins even if it returns null. Otherwise the search goes through all
  // descendants of the top-level window.
  if (SummariesDockSource) return SummariesDockSource();
  QWidget* top = window();
  return top ? top->findChild<TdckSummaries*>() : nullptr;
}

void TdckProfiles::ApplyProfiles() {
  TTallador* application = Context().application;
  // Both flags come back also when the analysis raises.
  struct TApplyingProfilesScope {
    TdckProfiles& dock;
    TTallador* application;
    bool asked;
    ~TApplyingProfilesScope() {
      dock.applying_profiles_ = false;
      if (application) application->SetAskToApplyProfiles(asked);
    }
  } scope{*this, application, application && application->AskToApplyProfiles()};
  applying_profiles_ = true;
  if (application) application->SetAskToApplyProfiles(false);
  // The switch must come before the lookup in the next line, which expects the Summaries dock to
  // be in place.
  if (TDockOwner* owner = Context().owner) owner->SwitchToDockName("Summaries");
  if (TdckSummaries* summaries = SummariesDock()) summaries->Analyse();
}

// --- Handlers ----------------------------------------------------------------------

void TdckProfiles::mnuFindClick() {
  // The find handler refreshes only after an accepted edit, as the import and troubleshoot
  // handlers do only after a true answer.
  if (FindKeyword()) UpdateControls();
}
void TdckProfiles::mnuImportClick() {
  if (ImportCsv()) UpdateControls();
}
void TdckProfiles::mnuExportClick() {
  // ExportCsv gives no answer, so the controls are refreshed even when the file choice was
  // cancelled.
  ExportCsv();
  UpdateControls();
}
void TdckProfiles::mnuValidateClick() {
  if (Troubleshoot()) UpdateControls();
}
void TdckProfiles::mnuRunAnalysis() {
  ApplyProfiles();
  UpdateControls();
}
