// The import wizard's page flow: storage, format, locations, and the
// execute hooks around the shared filter pages.

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "app/Settings.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/BrowseModules.h"
#include "app/modules/StoragesModules.h"
#include "controls/CheckBoxes.h"
#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "model/inputs/DbLayers.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"
#include "model/selection/Criteria.h"
#include "model/selection/HitFilters.h"
#include "model/selection/PeriodFilters.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "reports/tasks/Tasks.h"
#include "views/filters/FrameSelectPeriods.h"
#include "views/filters/OfferedCriteria.h"
#include "views/import/ChooseStorageFrames.h"
#include "views/import/FormatListFrames.h"
#include "views/import/ImportFlows.h"
#include "views/import/InputsFrames.h"
#include "views/import/LocationFrames.h"
#include "views/import/NewStorageFrames.h"
#include "views/import/StorageChoices.h"
#include "views/import/StorageFrames.h"
#include "views/import/WizardInput.h"

namespace {

// Day numbers of the date pickers (days since 1899-12-30, as TDateTime).
int32_t ImportPickerDay(const QDateEdit* picker) {
  // Days are counted from 1899-12-30 as day 0, so 1900-01-01 gives 2 and 2000-01-01 gives 36526.
  // Earlier dates come out negative.
  return static_cast<int32_t>(QDate(1899, 12, 30).daysTo(picker->date()));
}

}  // namespace

// Page hooks go through bind and Qt signals through act; both run the handler inside GuardQtCall
// under the given name. The pages, frames, menus and controls are dereferenced here, so they must
// all be built before this runs.
void TwizInput::WireImportHandlers() {
  // Turns a member function without arguments into a page callback. The page argument is dropped,
  // since each handler knows its own page.
  const auto bind = [this](void (TwizInput::*handler)(), const char* where) {
    return [this, handler, where](TVorPage*) { GuardQtCall(where, [&] { (this->*handler)(); }); };
  };
  // The wizard is the connection's context object, so Qt drops the connection when the wizard is
  // destroyed. The lambda takes no arguments, which lets signals with different parameters share
  // one kind of handler.
  const auto act = [this](auto* sender, auto signal, void (TwizInput::*handler)(),
                          const char* where) {
    connect(sender, signal, this,
            [this, handler, where] { GuardQtCall(where, [&] { (this->*handler)(); }); });
  };
  pgFirst->OnNext = bind(&TwizInput::pgFirstNext, "TwizInput.pgFirstNext");
  pgStorage->OnEnter = bind(&TwizInput::pgStorageRefresh, "TwizInput.pgStorageRefresh");
  pgStorage->OnRefresh = pgStorage->OnEnter;
  pgStorage->OnNext = bind(&TwizInput::pgStorageNext, "TwizInput.pgStorageNext");
  pgFormats->OnEnter = bind(&TwizInput::pgFormatsEnter, "TwizInput.pgFormatsEnter");
  pgFormats->OnRefresh = bind(&TwizInput::pgFormatsRefresh, "TwizInput.pgFormatsRefresh");
  pgFormats->OnNext = bind(&TwizInput::pgFormatsNext, "TwizInput.pgFormatsNext");
  pgFormats->OnBack = bind(&TwizInput::pgFormatsBack, "TwizInput.pgFormatsBack");
  pgSupport->OnEnter = bind(&TwizInput::pgSupportRefresh, "TwizInput.pgSupportRefresh");
  pgSupport->OnRefresh = pgSupport->OnEnter;
  pgLocation->OnEnter = bind(&TwizInput::pgLocationEnter, "TwizInput.pgLocationEnter");
  pgLocation->OnRefresh = bind(&TwizInput::pgLocationRefresh, "TwizInput.pgLocationRefresh");
  // The way on from the locations is fixed, so this page gets no OnNext hook here.
  pgLocation->NextPage = pgSelection;
  pgSqlServer->OnEnter = bind(&TwizInput::pgSqlServerRefresh, "TwizInput.pgSqlServerRefresh");
  pgSqlServer->OnRefresh = pgSqlServer->OnEnter;
  // Not guarded: a listing failure reaches the application's handler (the
  // page's Next is restored first, see pgSqlServerNext).
  pgSqlServer->OnNext = [this](TVorPage*) {
    try {
      pgSqlServerNext();
    } catch (const std::exception& error) {
      // Null is also what ImportPage gives for Stay, so a failed listing does not leave a target
      // behind that was set before the error.
      pgSqlServer->NextPage = nullptr;
      ShowException(error);
    }
  };
  pgDatabase->OnEnter = bind(&TwizInput::pgDatabaseEnter, "TwizInput.pgDatabaseEnter");
  pgDatabase->OnNext = bind(&TwizInput::pgDatabaseNext, "TwizInput.pgDatabaseNext");
  pgLast->OnBack = bind(&TwizInput::pgLastBack, "TwizInput.pgLastBack");

  // The three storage frames report every change to the same method, which works out the Next
  // button afresh from the whole page rather than from the frame that changed.
  fmeChooseStorage->OnChange = [this](TfmeChooseStorage*) { UpdateStorageNext(); };
  fmeNewStorage->OnChange = [this](TfmeNewStorage*) { UpdateStorageNext(); };
  fmeChooseStorageName->OnRefresh = [this](TfmeSelectStorages*) { UpdateStorageNext(); };
  TQelView* formats = fmeChooseFormat->fmeFormats->vewFormats;
  // Selecting a row and clicking its state mark take the same route, so either one counts as
  // picking the format.
  formats->SetOnSelect([this](TQelView*, int32_t row) { vewFormatsSelect(row); });
  formats->OnStateClick = [this](TQelView*, int32_t row) { vewFormatsSelect(row); };
  act(fmeChooseFormat->btnProperties, &QAction::triggered, &TwizInput::btnPropertiesClick,
      "TwizInput.btnPropertiesClick");
  act(fmeChooseFormat->btnCustom, &QAction::triggered, &TwizInput::btnCustomClick,
      "TwizInput.btnCustomClick");
  act(fmeChooseFormat->Whatsmyformat1, &QAction::triggered, &TwizInput::WhatsMyFormat1Click,
      "TwizInput.WhatsMyFormat1Click");
  act(btnEmailSupport, &QPushButton::clicked, &TwizInput::btnEmailSupportClick,
      "TwizInput.btnEmailSupportClick");
  chkImport->OnClick = [this](QObject*) { chkImportClick(); };

  act(btnTestAuthentication, &QPushButton::clicked, &TwizInput::btnTestAuthenticationClick,
      "TwizInput.btnTestAuthenticationClick");
  rbWindows->OnClick = [this](QObject*) { rbAuthenticationChange(); };
  rbSQL->OnClick = [this](QObject*) { rbAuthenticationChange(); };
  for (QLineEdit* edit : {edtServername, edtUsername, edtPassword, edtSQLTimeout}) {
    // textEdited fires only for the user's typing, not for setText, so filling these boxes from
    // code does not run the handler.
    act(edit, &QLineEdit::textEdited, &TwizInput::edtAuthenticationChange,
        "TwizInput.edtAuthenticationChange");
  }
  rbSpecific->OnClick = [this](QObject*) { rbSpecificClick(); };
  rbMask->OnClick = [this](QObject*) { rbMaskClick(); };
  act(pmSqlInput, &QMenu::aboutToShow, &TwizInput::pmSqlInputPopup, "TwizInput.pmSqlInputPopup");
  act(mnuSqlInputEnable, &QAction::triggered, &TwizInput::mnuSqlInputEnableClick,
      "TwizInput.mnuSqlInputEnableClick");
  act(mnuSqlInputDisable, &QAction::triggered, &TwizInput::mnuSqlInputDisableClick,
      "TwizInput.mnuSqlInputDisableClick");

  act(BitBtn1, &QPushButton::clicked, &TwizInput::btnAddDateClick, "TwizInput.btnAddDateClick");
  act(btnAddDate, &QPushButton::clicked, &TwizInput::btnAddSingleDateClick,
      "TwizInput.btnAddSingleDateClick");
  act(btnDeleteDate, &QPushButton::clicked, &TwizInput::btnDeleteDateClick,
      "TwizInput.btnDeleteDateClick");
  // dateChanged also fires when code calls setDate, so the two handlers can set each other off;
  // see dtpStartDateChange for why that ends.
  act(dtpStartDate, &QDateEdit::dateChanged, &TwizInput::dtpStartDateChange,
      "TwizInput.dtpStartDateChange");
  act(dtpEndDate, &QDateEdit::dateChanged, &TwizInput::dtpEndDateChange,
      "TwizInput.dtpEndDateChange");
}

// Turns the steps of ImportFlows, which know no widgets, into this wizard's pages. Stay becomes
// null, so callers can store the result straight into NextPage. A new step needs its own case
// here, or it ends at the final return and acts like Stay.
TVorPage* TwizInput::ImportPage(TImportPage step) {
  switch (step) {
    case TImportPage::Stay:
      return nullptr;
    case TImportPage::Welcome:
      return pgFirst;
    case TImportPage::Storage:
      return pgStorage;
    case TImportPage::Formats:
      return pgFormats;
    case TImportPage::Support:
      return pgSupport;
    case TImportPage::Location:
      return pgLocation;
    case TImportPage::SqlServer:
      return pgSqlServer;
    case TImportPage::Databases:
      return pgDatabase;
    case TImportPage::Selection:
      return pgSelection;
    case TImportPage::SelectDates:
      return pgPeriods;
    case TImportPage::CustomDates:
      return pgDates;
    case TImportPage::Last:
      return pgLast;
  }
  return nullptr;
}

// ---- Execute ---------------------------------------------------------------

bool TwizInput::Execute() {
  // Without a storages list there is nothing to import into, so the wizard reports false before
  // the base class opens anything.
  if (!Storages()) return false;
  return TwizFiltered::Execute();
}

// Runs at the start and again from pgStorageNext when an open storage's filters are taken over. It
// clears format_picked_, so only a format picked after the latest call replaces the loader in
// AfterExecute.
void TwizInput::BeforeExecute() {
  chkAnalysis->setEnabled(chkImport->isChecked());
  format_picked_ = false;
  fmeChooseStorage->LoadStorages();
  TwizFiltered::BeforeExecute();
  // isHidden tells whether the frame was hidden explicitly. isVisible would be false here as long
  // as the wizard's window is not yet shown, and the preset path would be skipped.
  if (!fmeChooseStorage->isHidden()) {
    fmeChooseStorage->SetStorage(StoragePath);
    fmeChooseStorage->LoadStorages();
  }
  if (!pnlChooseStorageName->isHidden()) fmeChooseStorageName->Fill();
}

// Settles the loader the caller reads. Without a pick, loader_ stays what the caller or the chosen
// storage gave. LoaderName is set last so that it matches the final loader; with no loader it
// keeps its value.
void TwizInput::AfterExecute() {
  TwizFiltered::AfterExecute();
  // The format picked on the list is the one to import with.
  if (format_picked_) SetEditedObject(fmeChooseFormat->fmeFormats->Loader());
  if (loader_) LoaderName = loader_->FormatName();
}

bool TwizInput::NewStorageChosen() const { return fmeChooseStorage->IsNewChosen(); }

void TwizInput::LoadCriteria() {
  THitFilters* filters = Filters();
  if (!filters) return;
  // The box shows whether the criteria were active as they arrived, so it is read before
  // ForceCriterionKinds works on them.
  chkAdvanced->SetChecked(filters->Criteria().IsActive());
  // The custom days are switched on again after Finish when ticked.
  filters->Dates().SetEnabled(false);
  ForceCriterionKinds(filters->Criteria(), ImportCriterionKinds(), Profiles);
}

std::string TwizInput::GetSummaryText() {
  return ImportSummaryText(*inputs_, DisplayName(StoragePath));
}

// Without a storages list the name is derived from the path alone.
std::string TwizInput::DisplayName(const std::string& path) const {
  if (const TStorages* storages = Storages()) return storages->DisplayName(path);
  return StorageNameOf(path);
}

// ---- "Welcome" and "Storage" ----------------------------------------------

void TwizInput::pgFirstNext() { pgFirst->NextPage = pgStorage; }

// Reads the page without changing it. The first part not hidden decides the source: the name
// panel, then the new storage frame, then the chooser. Fields that belong to another source keep
// their defaults.
TStoragePageState TwizInput::StoragePageState() const {
  TStoragePageState state;
  state.database = database_mode_;
  state.loader_classes = LoaderClassCount();
  state.loader_known = IsKnownLoader(loader_.get());
  if (!pnlChooseStorageName->isHidden()) {
    state.source = TStorageSource::NamePanel;
    const TStorageNameSelect* chosen = fmeChooseStorageName->Chosen();
    // An entry counts as named only if its display name is not empty, while the open storage is
    // looked up by the resolved name.
    state.has_name = chosen && !DisplayName(chosen->Name()).empty();
    const TStorages* storages = Storages();
    state.storage_open = chosen && storages && storages->Find(chosen->ResolvedName()) != nullptr;
    return state;
  }
  if (!fmeNewStorage->isHidden()) {
    state.source = TStorageSource::NewStorage;
    state.has_name = !DisplayName(fmeNewStorage->StorageName().Name()).empty();
    return state;
  }
  state.source = TStorageSource::Chooser;
  // The cast relies on the chooser's kinds having the same numbers as TStorageChoice; reordering
  // either one breaks the page flow without an error.
  state.choice = static_cast<TStorageChoice>(fmeChooseStorage->ChoiceKind());
  const std::string path = fmeChooseStorage->GetStoragePath();
  // An empty location completes to a bare ".Storage": no name.
  state.has_name = !fmeChooseStorage->Path().empty() && !DisplayName(path).empty();
  // Only an open storage can tell its loader, so a path that is not in the list gives false here.
  if (state.choice == TStorageChoice::Existing) {
    const TStorages* storages = Storages();
    const TStorage* storage = storages ? storages->Find(path) : nullptr;
    state.sql_loader =
        storage && storage->Loader() && IsSqlLoaderName(storage->Loader()->FormatName());
  }
  return state;
}

// The frames may report changes while another page is showing, so the button is touched only when
// this page is current.
void TwizInput::UpdateStorageNext() {
  if (Current() == pgStorage) SetNextEnabled(StorageNextEnabled(StoragePageState()));
}

void TwizInput::pgStorageRefresh() {
  fmeChooseStorage->UpdateControls();
  if (!pnlChooseStorageName->isHidden()) fmeChooseStorageName->UpdateControls();
  UpdateStorageNext();
}

// Each step needs the one before: the path finds the open storage, the storage may replace the
// loader, and the loader and the file check feed the rule that picks the next page. The state is
// read once at the start; only loader_known and file are brought up to date afterwards.
void TwizInput::pgStorageNext() {
  TStoragePageState state = StoragePageState();
  // 1. The path.
  switch (state.source) {
    case TStorageSource::NamePanel: {
      const TStorageNameSelect* chosen = fmeChooseStorageName->Chosen();
      // With nothing chosen the path becomes empty, and step 2 then finds no storage.
      StoragePath = chosen ? chosen->ResolvedName() : std::string();
      break;
    }
    case TStorageSource::NewStorage:
      StoragePath = fmeNewStorage->StorageName().Name();
      break;
    case TStorageSource::Chooser:
      StoragePath = fmeChooseStorage->GetStoragePath();
      break;
  }
  // 2. The open storage of that path lends its loader.
  TStorages* storages = Storages();
  // Set anew each time, so going back and choosing another path drops the earlier storage. The
  // pointer is borrowed from the list, not owned.
  chosen_storage_ = storages && !StoragePath.empty() ? storages->Find(StoragePath) : nullptr;
  // A storage that is not open leaves loader_ as it was.
  if (chosen_storage_) SetEditedObject(chosen_storage_->Loader());
  // 3. The format list starts on a copy of the loader.
  fmeChooseFormat->fmeFormats->SetLoader(TRef<TLoader>(AdvClone(loader_.get())));
  if (loader_) LoaderName = loader_->FormatName();
  // Step 2 may have replaced the loader since the state was read, so this answer is asked for
  // again.
  state.loader_known = IsKnownLoader(loader_.get());
  // 4. A named file is completed and checked.
  if (state.source == TStorageSource::Chooser && state.choice == TStorageChoice::Named) {
    const std::string folder = storages ? storages->Folder() : std::string();
    StoragePath = CompleteNewStoragePath(StoragePath, folder);
    switch (CheckStorageFile(StoragePath)) {
      case TStorageFileCheck::Creatable:
        state.file = TNamedFileState::Creatable;
        break;
      case TStorageFileCheck::ExistsWritable:
        // Any answer but Yes, such as closing the box, counts as keeping the file. Only the answer
        // is recorded here; the file itself is not touched.
        state.file = MessageBox(StorageReplaceQuestion(StoragePath), TMsgDlgType::Warning,
                                {TMsgDlgBtn::Yes, TMsgDlgBtn::No}, 0) == TModalResult::Yes
                         ? TNamedFileState::ExistsReplace
                         : TNamedFileState::ExistsKeep;
        break;
      case TStorageFileCheck::NotWritable:
        state.file = TNamedFileState::NotWritable;
        // The message does not end the step: StorageNextPage still receives NotWritable and
        // decides where to go.
        MessageBox(StorageCannotCreateMessage(StoragePath), TMsgDlgType::Warning, {TMsgDlgBtn::OK},
                   0);
        break;
    }
  }
  // 5 and 6: ImportFlows' rules.
  pgStorage->NextPage = ImportPage(StorageNextPage(state));
  // 7. An open storage's own filters are the ones to edit.
  if (state.source == TStorageSource::Chooser && state.choice == TStorageChoice::Existing &&
      chosen_storage_ && Task && chosen_storage_->Filters()) {
    Task->Filters().Assign(chosen_storage_->Filters());
    // Must follow step 1, because BeforeExecute sets the chooser to StoragePath again. It also
    // clears format_picked_, so a pick made before coming back to this page no longer counts.
    BeforeExecute();
  }
}

// ---- "Input Format" and "Vorlex Support" -----------------------------------

void TwizInput::pgFormatsEnter() {
  support_requested_ = false;
  fmeChooseFormat->fmeFormats->SelectByName(LoaderName);
  fmeChooseFormat->fmeFormats->Choice().SetChanged(false);
}

// Next needs a current format that is in the list: an index of -1 switches off both Next and the
// properties button. The properties button also needs a format that has a settings form.
void TwizInput::UpdateFormatButtons() {
  TfmeFormats* formats = fmeChooseFormat->fmeFormats;
  const bool listed = formats->IndexOfCurrent() >= 0;
  fmeChooseFormat->btnProperties->setEnabled(listed && formats->HasSettingsForm());
  if (Current() == pgFormats) SetNextEnabled(listed);
}

void TwizInput::pgFormatsRefresh() {
  fmeChooseFormat->btnCustom->setVisible(!database_mode_);
  fmeChooseFormat->UpdateControls();
  UpdateFormatButtons();
}

// A row that SelectIndex accepts is marked as picked, which makes AfterExecute take the frame's
// loader. The buttons are updated even when the row is refused.
void TwizInput::vewFormatsSelect(int32_t row) {
  TfmeFormats* formats = fmeChooseFormat->fmeFormats;
  if (formats->SelectIndex(row)) {
    format_picked_ = true;
    if (formats->Loader()) LoaderName = formats->Loader()->FormatName();
    formats->UpdateControls();
  }
  UpdateFormatButtons();
}

void TwizInput::btnPropertiesClick() {
  // Confirmed properties count as a pick even though the row is the same; otherwise AfterExecute
  // would keep loader_ and the edits would be lost.
  if (fmeChooseFormat->fmeFormats->EditProperties(true)) format_picked_ = true;
  fmeChooseFormat->UpdateControls();
  UpdateFormatButtons();
}

// Tries the "Custom" format and either moves on with it or puts the earlier choice back.
void TwizInput::btnCustomClick() {
  TfmeFormats* formats = fmeChooseFormat->fmeFormats;
  const std::string previous = formats->Loader() ? formats->Loader()->FormatName() : "";
  // Cloned before SelectByName changes the frame's loader, so that a cancelled dialog can be
  // undone.
  TRef<TLoader> kept = TRef<TLoader>(AdvClone(formats->Loader()));
  formats->SelectByName("Custom");
  if (formats->Loader() && formats->EditProperties(true)) {
    // The saved defaults are now the custom format's.
    formats->SelectByName("Custom");
    format_picked_ = true;
    LoaderName = "Custom";
    formats->UpdateControls();
    UpdateFormatButtons();
    // Runs pgFormatsNext like the user's own click, so format_picked_ and LoaderName have to be
    // set before it.
    Next();
    return;
  }
  formats->SetLoader(std::move(kept));
  // The list's select handler writes LoaderName too, so the name is put back along with the
  // loader. If there was no loader before, the name is left alone.
  if (!previous.empty()) LoaderName = previous;
  formats->UpdateControls();
  UpdateFormatButtons();
}

void TwizInput::WhatsMyFormat1Click() {
  // Must be set before Next, because pgFormatsNext reads it to choose the page.
  support_requested_ = true;
  Next();
}

void TwizInput::btnEmailSupportClick() {
  if (browse_) browse_->MailSupport("", "", "");
}

void TwizInput::pgFormatsNext() {
  pgFormats->NextPage = ImportPage(FormatsNextPage(support_requested_, database_mode_));
  // The request holds for one step only; after coming back, a plain Next follows the normal way
  // again.
  support_requested_ = false;
}

void TwizInput::pgFormatsBack() { pgFormats->BackPage = pgStorage; }

void TwizInput::pgSupportRefresh() {
  pgFormats->NextPage = pgLocation;
  if (Current() == pgSupport) SetNextEnabled(false);
}

// ---- "Input Location" ------------------------------------------------------

void TwizInput::UpdateLocationMenu() {
  const TLoader* loader = fmeChooseFormat->fmeFormats->Loader();
  if (!loader) loader = loader_.get();
  const TLocationMenu menu = LocationMenuFor(database_mode_, loader, inputs_->Count());
  // In database mode the menu items are left alone and only the Next state is used.
  if (!database_mode_) {
    fmeLocations->mnuAddFile->setVisible(menu.file);
    fmeLocations->mnuAddFolder->setVisible(menu.folder);
    fmeLocations->mnuAddFTPSite->setVisible(menu.ftp);
    for (QAction* item : {fmeLocations->mnuAddMsSqlServer, fmeLocations->mnuAddMsSqlHost,
                          fmeLocations->mnuAddMySqlServer})
      item->setVisible(menu.sql);
    fmeLocations->SetLoaderName(loader ? loader->FormatName() : LoaderName);
  }
  // Both pages fill inputs_, so they share the rule; on other pages the button is not touched.
  if (Current() == pgLocation || Current() == pgDatabase) SetNextEnabled(menu.next);
}

// The frame is bound on entering only; a later refresh just updates its controls.
void TwizInput::pgLocationEnter() {
  fmeLocations->Bind();
  fmeLocations->UpdateControls();
}

void TwizInput::pgLocationRefresh() { fmeLocations->UpdateControls(); }

// ---- Dates and the last page ----------------------------------------------

void TwizInput::pgPeriodsNext() {
  // The base class chooses its page first; the code below replaces that choice only when custom
  // dates are wanted.
  TwizFiltered::pgPeriodsNext();
  // A hidden box counts as unticked, whatever its state.
  const bool custom = !cbxDateCustom->isHidden() && cbxDateCustom->isChecked();
  if (SelectDatesNextPage(TImportPage::Stay, custom) != TImportPage::CustomDates) return;
  pgPeriods->NextPage = pgDates;
  // An open storage offers its own days.
  if (chosen_storage_) {
    // Emptied first, so that passing here again after going back does not pile up storages from
    // earlier visits.
    fmeDates->ClearStorages();
    fmeDates->AddStorage(chosen_storage_);
    fmeDates->LoadPeriods();
    fmeDates->UpdateControls();
  }
}

void TwizInput::pgLastBack() {
  // Has to run first, because the page it leaves in BackPage is read right after. That page stands
  // unless the rule answers CustomDates.
  OutputPageBack();
  const bool select_dates = pgLast->BackPage == pgPeriods;
  if (LastBackPage(select_dates ? TImportPage::SelectDates : TImportPage::Stay,
                   cbxDateCustom->isChecked()) == TImportPage::CustomDates)
    pgLast->BackPage = pgDates;
}

// Only the availability changes; the analysis box keeps its tick while it is disabled.
void TwizInput::chkImportClick() { chkAnalysis->setEnabled(chkImport->isChecked()); }

void TwizInput::btnAddDateClick() {
  // The two date handlers below move the other picker along whenever start would pass end, so a
  // changed range arrives here in order.
  fmeDates->AddDays(ImportPickerDay(dtpStartDate), ImportPickerDay(dtpEndDate));
  pgDates->Refresh();
}

void TwizInput::btnAddSingleDateClick() {
  const int32_t day = ImportPickerDay(dtpSingle);
  // One day is passed as a range with equal ends: 2000-01-02 gives AddDays(36527, 36527).
  fmeDates->AddDays(day, day);
  pgDates->Refresh();
}

void TwizInput::btnDeleteDateClick() {
  fmeDates->RemoveChosenDays();
  pgDates->Refresh();
}

// The picker just changed wins and pulls the other along: with the end on 5 May, a start of 10 May
// moves the end to 10 May. That setDate fires dtpEndDateChange, which finds equal dates and does
// nothing, so the calls stop there. The strict comparisons are what keeps the two from calling
// each other on.
void TwizInput::dtpStartDateChange() {
  if (dtpStartDate->date() > dtpEndDate->date()) dtpEndDate->setDate(dtpStartDate->date());
}

void TwizInput::dtpEndDateChange() {
  if (dtpEndDate->date() < dtpStartDate->date()) dtpStartDate->setDate(dtpEndDate->date());
}
