// The Aliases dock's operations on the catalogue: aliases, groups, files,
// CSV, IP resolution and the troubleshooter.

#include "app/Talladors.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/ResolveModules.h"
#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Synopses.h"
#include "model/summaries/Levels.h"
#include "model/summaries/SummaryHashes.h"
#include "reports/tasks/ReportModules.h"
#include "views/aliases/AliasDialogs.h"
#include "views/aliases/AliasesDialogs.h"
#include "views/aliases/AliasesDockRules.h"
#include "views/aliases/AliasesDocks.h"
#include "views/aliases/ValidateAliasesDialogs.h"
#include "views/docks/CsvFileDialogs.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/DockRegistries.h"
#include "views/docks/SharedDocumentEdits.h"
#include "views/filters/NameDialogs.h"

namespace {

// These help topics reach the dialogs through the help context property or as an argument of the
// question. The alias dialog and the group edit dialog both open topic 125 but through separate
// constants, so changing one leaves the other dialog's help as it is.
constexpr int32_t kAliasPropertiesHelp = 125;
constexpr int32_t kAliasGroupAddHelp = 122;
constexpr int32_t kAliasGroupEditHelp = 125;
constexpr int32_t kAliasDeleteHelp = 127;
constexpr int32_t kAliasesClearHelp = 65;
constexpr uint8_t kResolveNoSummaryStyle = 12;

}  // namespace

// --- The shared-files guard ---------------------------------------------------------

bool TdckAliases::Guarded(const std::function<bool()>& edit) {
  // The edit has run to its end when this returns, so callers capture their locals by reference
  // and read results from them afterwards, as EditAlias does with its edited flag.
  return EditSharedDocument(AliasesModule(), edit);
}

// Rows are tested from the top down, so the order in which the user selected them is lost: row 4
// picked before row 1 still gives 1, 4. An empty view or selection gives an empty vector.
std::vector<int32_t> TdckAliases::SelectedRowsOf(const TQelView& view) {
  std::vector<int32_t> rows;
  for (int32_t row = 0; row < view.ItemCount(); ++row) {
    if (view.IsSelected(row)) rows.push_back(row);
  }
  return rows;
}

// --- Document steps ----------------------------------------------------------------

bool TdckAliases::DoNew() {
  // Without a module, or with an empty catalogue, nothing is asked and nothing is cleared.
  TAliasesModule* module = AliasesModule();
  if (!module || module->Catalogue().Count() == 0) return false;
  switch (ConfirmCancel(kSaveAliasesBeforeClear, kAliasesClearHelp)) {
    case TModalResult::Yes:
      // A save that answers false ends the step here, before Clear, so the aliases the user wanted
      // to keep are still in the catalogue.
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
  // The cleared catalogue no longer holds the alias that current_ pointed to. The pointer is
  // dropped before the navigation, so that nothing refreshed on the way to the root reads it.
  current_ = nullptr;
  Navigator().GoToRoot();
  return true;
}

bool TdckAliases::OpenFile(const std::string& file) {
  TAliasesModule* module = AliasesModule();
  if (!module) return false;
  // Yes merges the file into the catalogue, No replaces the catalogue with it, and Cancel leaves
  // everything alone. The answer starts as No, so an empty catalogue takes the file without a
  // question.
  TModalResult answer = TModalResult::No;
  if (module->Catalogue().Count() > 0) answer = ConfirmCancel(MergeAliasesQuestion(file), 0);
  if (answer != TModalResult::Yes && answer != TModalResult::No) return false;
  const TAliasesBusy busy(*this);
  module->Reset();
  // The module raises the shared-files guard around its own loads and
  // merges.
  if (answer == TModalResult::Yes) {
    module->Merge(file);
  } else if (!module->TryLoadFromFile(file)) {
    // The report is HTML, so the file name is encoded; an ampersand or angle bracket in a path
    // would otherwise be read as markup.
    module->Report("Unable to open from file <b>" + EncodeHTML(file) + ".</b>", 7);
  }
  current_ = nullptr;
  Navigator().GoToRoot();
  module->Finish();
  return true;
}

bool TdckAliases::SaveFile(const std::string& file) {
  TAliasesModule* module = AliasesModule();
  if (!module) return false;
  module->Reset();
  module->TrySaveToFile(file);
  module->Finish();
  ShowSynopsis(module->Synopsis());
  return true;
}

// --- Aliases -----------------------------------------------------------------------

bool TdckAliases::AddAlias() {
  // The new alias belongs to this method while the dialog runs and the catalogue does not know it
  // yet. Cancelling therefore just lets the reference drop it, and only the final Add needs the
  // guard.
  TAliasesModule* module = AliasesModule();
  if (!module) return false;
  TRef<TGroupAliases> alias = MakeRef<TGroupAliases>();
  TLifePtr<TdlgAliases> dialog = CreateInitialised<TdlgAliases>(this);
  dialog->setWindowTitle(QStringLiteral("Add Alias"));
  dialog->setProperty(kHelpContextProperty, kAliasPropertiesHelp);
  dialog->SetCatalogue(&module->Catalogue());
  dialog->SetAlias(alias.get());
  dialog->SetDrilldowns(module->Drilldowns());
  if (!dialog->Execute()) return false;
  // The plain pointer is taken before release() empties the reference; SelectAlias needs it once
  // the catalogue owns the alias.
  TGroupAliases* added = alias.get();
  Guarded([&] {
    module->Catalogue().Add(alias.release());
    return true;
  });
  SelectAlias(added);
  return true;
}

bool TdckAliases::EditAlias() {
  TAliasesModule* module = AliasesModule();
  TGroupAliases* alias = CurrentAlias();
  if (!module || !alias) return false;
  TLifePtr<TdlgAliases> dialog = CreateInitialised<TdlgAliases>(this);
  dialog->setWindowTitle(ToQString("Edit Alias - " + alias->Name()));
  dialog->setProperty(kHelpContextProperty, kAliasPropertiesHelp);
  dialog->SetCatalogue(&module->Catalogue());
  dialog->SetDrilldowns(module->Drilldowns());
  bool edited = false;
  // Unlike AddAlias, the dialog here works on an alias that is already in the catalogue. The guard
  // stays up for as long as the dialog is open, so a shared-files reload cannot replace the alias
  // under it.
  Guarded([&] {
    dialog->SetAlias(alias);
    edited = dialog->Execute();
    return edited;
  });
  // A renamed current alias: the location follows the new name.
  if (edited && current_ == alias) SelectAlias(alias);
  return edited;
}

bool TdckAliases::DeleteAliases() {
  TAliasesModule* module = AliasesModule();
  if (!module) return false;
  TCatalogue& catalogue = module->Catalogue();
  const std::vector<int32_t> selected = SelectedRowsOf(*vewAliases);
  const int32_t focus = vewAliases->ItemIndex();
  // An open alias is the one deleted, whatever is selected in the list behind it. At the list
  // itself current_ is null and the selection decides between the question with the alias's name
  // and the one for several aliases.
  TGroupAliases* single = current_;
  if (!single && selected.size() == 1 && focus >= 0 && focus < catalogue.Count()) {
    single = AdvCast<TGroupAliases>(catalogue.GetAliases(focus));
  }
  if (single) {
    if (!Confirm(DeleteAliasQuestion(single->Name()), kAliasDeleteHelp)) return false;
    Guarded([&] {
      catalogue.Delete(catalogue.IndexOf(single));
      return true;
    });
    // The alias is gone at this point, so current_ must be cleared before the root location is
    // shown.
    current_ = nullptr;
    Navigator().GoToRoot();
    return true;
  }
  if (selected.empty() || !Confirm(kDeleteSelectedAliases, kAliasDeleteHelp)) return false;
  Guarded([&] {
    // Each deletion moves the later rows up, so the order matters: with rows 1 and 3 selected,
    // deleting 1 first would leave the old row 3 at number 2. The bound check skips rows past the
    // present end.
    for (const int32_t row : DeletionOrder(selected)) {
      if (row < catalogue.Count()) catalogue.Delete(row);
    }
    return true;
  });
  // The selection is kept by row number, and after the deletion those numbers would mark other
  // aliases.
  vewAliases->ClearSelection(true);
  return true;
}

// --- Groups ------------------------------------------------------------------------

bool TdckAliases::DoAdd() {
  // Builds a group, lets the dialog fill it, and only then hands it to the alias. CurrentAlias
  // makes this work from the list too, on the focused alias. When the dialog is cancelled, the
  // made reference still owns the group and discards it.
  TGroupAliases* alias = CurrentAlias();
  if (!alias) return false;
  TRef<TAlias> made = alias->NewAlias();
  auto* group = static_cast<TStringAlias*>(made.get());
  remembered_.clear();
  // The group is prefilled only when AddUnassignedAsGroup has raised the flag, the pane is visible
  // and a row has the focus. The focused text gives the name and every selected text becomes a
  // pattern: focus on the second of three selected rows names the group after the second and adds
  // all three.
  if (adding_unassigned_ && pnlUnassigned->isVisibleTo(this)) {
    const int32_t focus = vewUnassigned->ItemIndex();
    if (focus >= 0 && focus < static_cast<int32_t>(unassigned_.size())) {
      group->SetName(GroupNameForText(unassigned_[static_cast<std::size_t>(focus)]));
      for (const std::string& text : SelectedUnassigned()) {
        group->AddPattern(text);
        remembered_.push_back(text);
      }
    }
  }
  const std::string caption =
      adding_unassigned_ ? "Add Unassigned" : "Add new " + SingularAliasName(alias->Name());
  if (!EditAliasGroup(this, caption, *alias, *group, -1, kAliasGroupAddHelp)) return false;
  // The patterns are read back after the dialog, since the user may have removed some of the
  // prefilled ones. A text no longer in the group thus stays in the unassigned list.
  std::vector<std::string> items;
  for (int32_t i = 0; i < group->GetPatternCount(); ++i) items.push_back(group->GetPattern(i));
  Guarded([&] {
    alias->Add(made.release());
    return true;
  });
  // RemoveUnassigned compares whole texts, so a pattern typed by hand that equals no listed name
  // removes nothing.
  RemoveUnassigned(items);
  return true;
}

bool TdckAliases::DoEdit() {
  // Groups can be edited only while their view shows. The -1 passes no particular item of the
  // group to the dialog.
  if (!vewGroups->isVisibleTo(this)) return false;
  return EditGroup(vewGroups->ItemIndex(), -1);
}

bool TdckAliases::EditGroup(int32_t index, int32_t item_index) {
  // This works on current_ and not on CurrentAlias, so it answers false at the list; FindInAlias
  // opens the alias first for that reason. The dialog runs inside the guard because it edits the
  // live group, and a cancelled dialog answers false.
  if (!current_ || !current_->ExistsByIndex(index)) return false;
  TStringAlias* group = current_->GetStringAlias(index);
  return Guarded([&] {
    return EditAliasGroup(this, "Edit " + group->Name(), *current_, *group, item_index,
                          kAliasGroupEditHelp);
  });
}

bool TdckAliases::DoDelete() {
  if (!current_) return false;
  const std::vector<int32_t> selected = SelectedRowsOf(*vewGroups);
  if (selected.empty()) return false;
  // The guard goes up before the question: a reload published meanwhile
  // would renumber the rows the answer deletes.
  const bool deleted = Guarded([&] {
    if (selected.size() < 2) {
      const int32_t focus = vewGroups->ItemIndex();
      if (!current_->ExistsByIndex(focus)) return false;
      if (!Confirm(DeleteGroupQuestion(current_->GetAlias(focus)->Name()), 0)) return false;
    } else if (!Confirm(kDeleteSelectedGroups, 0)) {
      return false;
    }
    // The scope covers the whole loop and ends when the lambda returns, which is before the guard
    // is lowered.
    TUpdateScope update(*current_);
    for (const int32_t row : DeletionOrder(selected)) {
      if (current_->ExistsByIndex(row)) current_->Delete(row);
    }
    return true;
  });
  if (!deleted) return false;
  // Done only after a real deletion, when the old row numbers no longer mark the same groups. A
  // refused question leaves the selection as it was.
  vewGroups->ClearSelection(true);
  return true;
}

bool TdckAliases::ClearGroups() {
  TGroupAliases* alias = CurrentAlias();
  // Answers false without asking when there is nothing to clear. It also serves the alias focused
  // in the list, not only an open one.
  if (!alias || alias->GetCount() == 0) return false;
  if (!Confirm(ClearGroupsQuestion(alias->Name()), 0)) return false;
  return Guarded([alias] {
    alias->Clear();
    return true;
  });
}

bool TdckAliases::FindInAlias() {
  TGroupAliases* alias = CurrentAlias();
  if (!alias) return false;
  std::string text = last_find_;
  if (!AskName(this, "Find an alias", "Alias", text)) return false;
  // Stored before the search, so a text that is not found or raises an error is offered again next
  // time.
  last_find_ = text;
  TAliasFindHit hit;
  try {
    hit = FindInAliasGroups(*alias, text);
  } catch (const EAdvanced& error) {
    ShowException(error);
    return false;
  }
  // A negative group means no hit. Otherwise hit.item goes on to the group's dialog together with
  // the group's index.
  if (hit.group < 0) {
    ShowInformation(AliasNotFoundMessage(text), 0);
    return false;
  }
  // EditGroup needs the alias in current_, so a search started from the list first moves to the
  // alias and refreshes the dock.
  if (current_ != alias) SelectAlias(alias);
  UpdateControls();
  return EditGroup(hit.group, hit.item);
}

// --- CSV ---------------------------------------------------------------------------

bool TdckAliases::ImportCsv() {
  TGroupAliases* alias = CurrentAlias();
  if (!alias) return false;
  const TTallador* application = Context().application;
  const std::string file = ChooseCsvFile(
      this, false, "Import " + alias->Name() + " from ...",
      AliasCsvStartFolder(application ? application->UserFolderOf("Aliases") : std::string(),
                          alias->Name()));
  // A cancelled file dialog gives an empty name, which ends the import before ImportCsvFile can
  // ask about merging.
  return !file.empty() && ImportCsvFile(file);
}

bool TdckAliases::ImportCsvFile(const std::string& file) {
  TAliasesModule* module = AliasesModule();
  TGroupAliases* alias = CurrentAlias();
  if (!module || !alias) return false;
  // An alias without groups is imported into directly, because the answer starts as No. With
  // groups present, Yes merges, No runs the plain import and Cancel leaves the alias untouched.
  TModalResult answer = TModalResult::No;
  if (alias->GetCount() > 0) answer = ConfirmCancel(MergeCsvQuestion(alias->Name(), file), 0);
  if (answer != TModalResult::Yes && answer != TModalResult::No) return false;
  const TAliasesBusy busy(*this);
  module->Reset();
  // Guarded by the module itself.
  if (answer == TModalResult::Yes) {
    module->MergeCsv(*alias, file);
  } else {
    module->ImportCsv(*alias, file);
  }
  module->Finish();
  return true;
}

bool TdckAliases::ExportCsv() {
  TAliasesModule* module = AliasesModule();
  TGroupAliases* alias = CurrentAlias();
  if (!module || !alias) return false;
  const TTallador* application = Context().application;
  const std::string file = ChooseCsvFile(
      this, true, "Export " + alias->Name() + " to ...",
      AliasCsvStartFolder(application ? application->UserFolderOf("Aliases") : std::string(),
                          alias->Name()));
  if (file.empty()) return false;
  const TAliasesBusy busy(*this);
  module->Reset();
  module->ExportCsv(*alias, file);
  module->Finish();
  return false;  // the catalogue is unchanged
}

// --- Other commands ----------------------------------------------------------------

bool TdckAliases::ImportWindowsUsersClick() {
  TCatalogue* catalogue = Catalogue();
  TGroupAliases* alias = CurrentAlias();
  // The wizard is a std::function that may be empty, and calling an empty one throws, so it is
  // tested first. In the call below, the first pair of parentheses fetches the function and the
  // second runs it.
  if (!catalogue || !alias || !ImportWindowsUsers()) return false;
  return Guarded([&] { return ImportWindowsUsers()(*this, *catalogue, *alias); });
}

bool TdckAliases::ResolveIPs() {
  TResolveModule* resolve = ResolveModule();
  TGroupAliases* alias = current_;
  if (!resolve || !alias) return false;
  resolve->SetAliases(alias);
  // Gathers the names of all the alias's drilldown summaries at the current level into one
  // temporary collection, which the resolve module then works on.
  TRef<THashSummaries> addresses = MakeRef<THashSummaries>();
  bool found = false;
  TReportModule* report = ReportModule();
  TLevel* level = report ? report->Levels().GetCurrent() : nullptr;
  for (int32_t i = 0; level && i < alias->Drilldowns().Count(); ++i) {
    auto* summary =
        AdvCast<THashSummaries>(level->GetSummariesByName(alias->Drilldowns().GetString(i)));
    if (!summary) continue;
    // Set as soon as one summary exists, even an empty one. The message about a missing summary
    // therefore appears only when no drilldown of the alias has a summary at this level.
    found = true;
    summary->First();
    while (summary->More()) {
      if (const TSummary* item = summary->Next()) addresses->Force(item->Name());
    }
  }
  resolve->SetSummaries(addresses.get());
  bool resolved = false;
  if (found) {
    Guarded([&] {
      // The result is passed out through resolved, because the guard and the method both need the
      // resolver's own answer and not just the fact that the action ran.
      RunModuleAction(*resolve, [&] { resolved = resolve->Run(); });
      return resolved;
    });
  } else {
    resolve->Reset();
    resolve->AddSynopsis(kNoSummaryForResolve, kResolveNoSummaryStyle);
    ShowSynopsis(resolve->Synopsis());
  }
  // The module was given a plain pointer to the local collection, which dies when this method
  // returns, so the pointer is taken back first.
  resolve->SetSummaries(nullptr);
  return resolved;
}

bool TdckAliases::Troubleshoot() {
  TCatalogue* catalogue = Catalogue();
  if (!catalogue) return false;
  TLifePtr<TdlgValidateAliases> dialog = CreateInitialised<TdlgValidateAliases>(this);
  // The dialog works on a catalogue of its own, filled from the live one. Only when it ends with
  // OK is the result assigned back, and only that step runs inside the guard.
  dialog->Catalogue().Assign(catalogue);
  if (!dialog->Execute()) return false;
  return Guarded([&] {
    catalogue->Assign(&dialog->Catalogue());
    return true;
  });
}

// --- Handlers ----------------------------------------------------------------------

void TdckAliases::mnuAddAliasesClick() {
  if (AddAlias()) UpdateControls();
}
void TdckAliases::mnuEditAliasesClick() {
  if (EditAlias()) UpdateControls();
}
void TdckAliases::mnuDeleteAliasesClick() {
  if (DeleteAliases()) UpdateControls();
}
void TdckAliases::mnuDeleteAllClick() {
  if (ClearGroups()) UpdateControls();
}
void TdckAliases::mnuFindClick() {
  // The refresh does not depend on the answer: a search can move the dock to another alias even if
  // the group dialog is then cancelled.
  FindInAlias();
  UpdateControls();
}
void TdckAliases::mnuImportClick() {
  if (ImportCsv()) UpdateControls();
}
void TdckAliases::mnuExportClick() {
  // ExportCsv answers false even after a good export, so testing its result here would mean the
  // dock is never refreshed.
  ExportCsv();
  UpdateControls();
}
void TdckAliases::mnuImportWindowsClick() {
  if (ImportWindowsUsersClick()) UpdateControls();
}
void TdckAliases::mnuResolveIPsClick() {
  ResolveIPs();
  UpdateControls();
}
void TdckAliases::mnuValidateClick() {
  Troubleshoot();
  UpdateControls();
}

// --- The long actions --------------------------------------------------------------

void TdckAliases::BeginAction() {
  if (TResolveModule* resolve = ResolveModule()) {
    // The idle callback is set before the base class begins the action, so the resolver can move
    // the progress display from its first step. The module is looked up again afterwards and may
    // be absent throughout.
    resolve->SetOnIdle([this] { UpdateProgress(); });
  }
  TdckDocument::BeginAction();
  if (TResolveModule* resolve = ResolveModule()) resolve->Reset();
  ProgressUpdated();
}

void TdckAliases::EndAction() {
  // The last progress is shown while the resolve module still holds it, before Finish and the base
  // class close the action.
  ProgressUpdated();
  if (TResolveModule* resolve = ResolveModule()) resolve->Finish();
  TdckDocument::EndAction();
}

double TdckAliases::GetProgress() {
  // The unassigned build does not run through the resolve module, whose progress would say nothing
  // about it, so the base class answers meanwhile.
  if (building_unassigned_) return TdckDocument::GetProgress();
  TResolveModule* resolve = ResolveModule();
  return resolve ? resolve->Progress() : TdckDocument::GetProgress();
}

void TdckAliases::ProgressUpdated() {
  TdckDocument::ProgressUpdated();
  if (building_unassigned_) {
    // The worker replaces this text while the main thread reads it, hence the lock. It is plain
    // text and is encoded for the HTML status, while the resolver's status below is passed on as
    // it is. An empty text leaves the status unchanged.
    std::lock_guard<std::mutex> lock(unassigned_status_lock_);
    if (!unassigned_status_.empty()) SetStatus(EncodeHTML(unassigned_status_));
    return;
  }
  if (TResolveModule* resolve = ResolveModule(); resolve && !resolve->Status().empty()) {
    SetStatus(resolve->Status());
  }
}

void TdckAliases::StopAction() {
  TdckDocument::StopAction();
  if (TResolveModule* resolve = ResolveModule()) resolve->Stop();
}
