/*
 * Drives a dock whose middle shows the template list, one template's element tree or the guide, as
 * the navigator's location says. Commands change the catalogue or the location; UpdateControls
 * then derives current_ from that location again, shows the matching view and feeds the frames.
 * RefreshTaskpad gathers facts, lets TemplatesPadOf decide and writes the answer into the task pad
 * by position, from where ApplyPopups carries it to the list's menu. A report goes from the wizard
 * through a check to the template module, with the last report task carrying the choices. The pad
 * must be built before the first refresh.
 */
#include "views/templates/TemplatesDocks.h"

#include <QAction>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "app/modules/BrowseModules.h"
#include "controls/ComboBoxes.h"
#include "controls/LifeCycles.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtGuards.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageLists.h"
#include "model/summaries/Locations.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/Templates.h"
#include "reports/templates/TemplatesModules.h"
#include "views/docks/DockModules.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/DockTaskpads.h"
#include "views/docks/GuideFrames.h"
#include "views/templates/MinorTemplateSynopsisDialogs.h"
#include "views/templates/TemplateFrames.h"
#include "views/templates/TemplateListFrames.h"
#include "views/templates/TemplatesDockStates.h"

namespace {

constexpr int32_t kTemplatesLocationIndent = 16;  // one picture of the drop-down
constexpr uint32_t kTemplatesAboutHelp = 132;

using TTemplatesTask = TDockPadTask<TdckTemplates>;
using TTemplatesTaskGroup = TDockPadGroup<TdckTemplates>;

// The task pad's groups and actions in order.
enum : int32_t { kTemplatesManagement, kTemplatesReports, kTemplatesTemplates, kTemplatesElements };
// The table is built once, on the first call, and shared by the docks of this class. Position is
// what counts: RefreshTaskpad and ApplyPopups address an action by group and place, so
// (kTemplatesReports, 1) is "Generate last report". Inserting or moving an action means
// renumbering those calls, and moving a group means changing the enum above.
const std::vector<TTemplatesTaskGroup>& TemplatesTaskGroups() {
  static const std::vector<TTemplatesTaskGroup> groups = {
      {"Management",
       {{"Open existing templates", "mnuOpenClick", &TdckTemplates::mnuOpenClick,
         QStyle::SP_DialogOpenButton},
        {"Save current templates", "mnuSaveClick", &TdckTemplates::mnuSaveClick,
         QStyle::SP_DialogSaveButton}}},
      {"Reports",
       {{"Generate a new report", "mnuReportClick", &TdckTemplates::mnuReportClick,
         QStyle::SP_FileIcon},
        {"Generate last report", "mnuRereportClick", &TdckTemplates::mnuRereportClick,
         QStyle::SP_BrowserReload},
        {"Manage existing reports", "mnuManageClick", &TdckTemplates::mnuManageClick,
         QStyle::SP_DirOpenIcon},
        {"Request a template", "mnuRequestClick", &TdckTemplates::mnuRequestClick,
         QStyle::SP_MessageBoxQuestion}}},
      {"Templates",
       {{"Start a new template", "mnuAddTemplateClick", &TdckTemplates::mnuAddTemplateClick,
         QStyle::SP_FileDialogNewFolder},
        {"Edit template properties", "mnuEditTemplateClick", &TdckTemplates::mnuEditTemplateClick,
         QStyle::SP_FileDialogDetailedView},
        {"Delete selected template", "mnuRemoveClick", &TdckTemplates::mnuRemoveClick,
         QStyle::SP_TrashIcon},
        {"Delete all templates", "mnuNewClick", &TdckTemplates::mnuNewClick,
         QStyle::SP_DialogResetButton},
        {"Duplicate template", "mnuDuplicateClick", &TdckTemplates::mnuDuplicateClick,
         QStyle::SP_FileLinkIcon}}},
      {"Elements",
       {{"Add new drilldown", "mnuDrilldownClick", &TdckTemplates::mnuDrilldownClick,
         QStyle::SP_ArrowDown},
        {"Add new detail", "mnuAddClick", &TdckTemplates::mnuAddClick, QStyle::SP_FileIcon},
        {"Edit selected item", "mnuEditClick", &TdckTemplates::mnuEditClick,
         QStyle::SP_FileDialogDetailedView},
        {"Delete selected item", "mnuDeleteClick", &TdckTemplates::mnuDeleteClick,
         QStyle::SP_TrashIcon},
        {"Cut the selected item", "mnuCutClick", &TdckTemplates::mnuCutClick,
         QStyle::SP_DialogDiscardButton},
        {"Copy the selected item", "mnuCopyClick", &TdckTemplates::mnuCopyClick,
         QStyle::SP_FileLinkIcon},
        {"Paste into selected item", "mnuPasteClick", &TdckTemplates::mnuPasteClick,
         QStyle::SP_DialogApplyButton}}}};
  return groups;
}

}  // namespace

// Both frames are children of pnlMiddle, which the base constructor has to provide first, so Qt
// deletes them with the panel.
TdckTemplates::TdckTemplates(QWidget* parent)
    : TdckDocument(parent),
      fmeTemplates(new TfmeTemplates(pnlMiddle)),
      fmeTemplate(new TfmeTemplate(pnlMiddle)) {
  setObjectName(QStringLiteral("dckTemplates"));
  // The cast is unchecked: the middle panel's layout must be a QVBoxLayout. Both frames get
  // stretch 1, and as UpdateControls shows at most one of them, that one gets the room.
  auto* middle = static_cast<QVBoxLayout*>(pnlMiddle->layout());
  middle->addWidget(fmeTemplates, 1);
  middle->addWidget(fmeTemplate, 1);
  ConnectFrames();
}

TdckTemplates::~TdckTemplates() {
  padTasks->SetImages(nullptr);  // the pictures go before the pad
}

// One wizard serves all docks and starts as an empty std::function, which throws when called. Test
// it as a bool first, as NewReport does; the task pad and the popup use the same test to decide
// whether reports are offered.
TTemplatesReportWizard& TdckTemplates::ReportWizard() {
  static TTemplatesReportWizard wizard;
  return wizard;
}

void TdckTemplates::ConnectFrames() {
  fmeTemplates->OnCommand = [this](TTemplateListCommand command) {
    switch (command) {
      case TTemplateListCommand::Follow:
        // Goes through the button rather than GoDown, so that a disabled btnDown, as while the
        // dock is busy, stops the list's Follow too.
        btnDown->trigger();
        break;
      case TTemplateListCommand::Add:
        mnuAddTemplateClick();
        break;
      case TTemplateListCommand::Edit:
        mnuEditTemplateClick();
        break;
      case TTemplateListCommand::Delete:
        mnuRemoveClick();
        break;
      case TTemplateListCommand::Duplicate:
        mnuDuplicateClick();
        break;
      case TTemplateListCommand::Run:
        mnuReportClick();
        break;
    }
  };
  fmeTemplates->OnUpdateCommands = [this] { ApplyPopups(); };
  // The handler reads files.front(), so the frame must not call it with an empty list. An open
  // that is refused or cancelled answers false and causes no refresh.
  fmeTemplates->OnDropFiles = [this](const std::vector<std::string>& files) {
    // Several files: only the first is opened.
    if (OpenFile(files.front())) UpdateControls();
  };
  // A new selection changes which commands apply but not the location, so refreshing the task pad
  // is enough. A changed tree takes the full UpdateControls.
  fmeTemplates->vewTemplates->SetOnSelect([this](TQelView*, int32_t) { RefreshTaskpad(); });
  fmeTemplate->OnChanged = [this] { UpdateControls(); };
  fmeTemplate->vewElements->SetOnSelect([this](TQelView*, int32_t) { RefreshTaskpad(); });
}

void TdckTemplates::Initialise() {
  // The pad is filled before the base and the frames initialise, because RefreshTaskpad takes its
  // groups and actions by index without checking that they exist.
  BuildTaskpad();
  TdckDocument::Initialise();
  fmeTemplates->RunInitialise();
  fmeTemplate->RunInitialise();
}

void TdckTemplates::Finalise() {
  // The reverse of Initialise: the frames end before the base document does.
  fmeTemplate->RunFinalise();
  fmeTemplates->RunFinalise();
  TdckDocument::Finalise();
}

void TdckTemplates::BuildTaskpad() {
  // Four groups may not fit: the pad scrolls.
  BuildDockTaskpad(*this, *padTasks, ilTasks_, TemplatesTaskGroups());
}

// --- Modules -----------------------------------------------------------------------

TTemplatesModule* TdckTemplates::TemplatesModule() const {
  return DockModuleOf(templates_module_, Context().application, TModuleKind::Templates);
}

TTemplateModule* TdckTemplates::TemplateModule() const {
  return DockModuleOf(template_module_, Context().application, TModuleKind::Template);
}

TBrowseModule* TdckTemplates::BrowseModule() const {
  return DockModuleOf(browse_module_, Context().application, TModuleKind::Browse);
}

TTemplates* TdckTemplates::Templates() const {
  TTemplatesModule* module = TemplatesModule();
  return module ? &module->Templates() : nullptr;
}

// --- Refresh -----------------------------------------------------------------------

void TdckTemplates::UpdateControls() {
  // current_ is looked up by name on each refresh rather than trusted, so a pointer to a template
  // that was deleted or replaced does not outlive it. This comes first because the frames, the
  // location's text and index and the task pad all depend on it.
  const bool guide = Navigator().IsGuideLocation();
  TTemplates* templates = Templates();
  std::vector<std::string> parts;
  const TAdvStrings& location = Location().Parts();
  for (int32_t i = 0; i < location.Count(); ++i) parts.push_back(location.GetString(i));
  current_ = templates ? TemplateOfLocation(parts, guide, *templates) : nullptr;
  // Exactly one of the three shows: the guide wins, then the current template's tree, then the
  // list.
  fmeGuide->setVisible(guide);
  fmeTemplate->setVisible(!guide && current_);
  fmeTemplates->setVisible(!guide && !current_);
  TdckDocument::UpdateControls();
  // The list frame is given the catalogue and the current template even while it is hidden, since
  // editing, deleting and duplicating run through it from the tree view as well.
  fmeTemplates->SetTemplates(templates);
  fmeTemplates->SetCurrent(current_);
  fmeTemplate->SetTemplate(current_);
  if (!guide && current_) {
    // Sources that can't be found, without an application or its template module, keep their
    // defaults. SetSources precedes the tree's UpdateControls so that the refresh works with the
    // new ones.
    TElementSources sources;
    if (TTallador* app = Context().application) {
      if (auto* module = AdvCast<TTemplateModule>(app->Module(TModuleKind::Template))) {
        sources.drilldowns = module->Drilldowns();
        sources.catalogue = module->Catalogue();
      }
      sources.metrics = &app->Settings().Metrics();
    }
    fmeTemplate->SetSources(sources);
    fmeTemplate->UpdateControls();
  } else if (!guide) {
    fmeTemplates->UpdateControls();
  }
  UpdateLocations();
  RefreshTaskpad();
  // The synopsis waits while the dock is busy. OpenFile stays busy until it returns, so after a
  // dropped file it is the handler's own UpdateControls that shows how the load went.
  if (TTemplatesModule* module = TemplatesModule(); module && !IsBusy()) {
    ShowSynopsis(module->Synopsis());
  }
}

void TdckTemplates::RefreshTaskpad() {
  TdckDocument::RefreshTaskpad();
  TTemplates* templates = Templates();
  TTemplatesPadFacts facts;
  facts.guide = Navigator().IsGuideLocation();
  // isVisibleTo(this) asks whether the frame would show if the dock did. isVisible would answer
  // false for a hidden dock and give the wrong facts.
  facts.list_shown = fmeTemplates->isVisibleTo(this);
  facts.selected_rows = static_cast<int32_t>(fmeTemplates->SelectedRows().size());
  facts.has_selected = fmeTemplates->GetSelected() != nullptr;
  facts.template_current = current_ != nullptr;
  // A selection left behind in a hidden tree must not count as focused.
  facts.focused_element = fmeTemplate->isVisibleTo(this) ? fmeTemplate->GetSelected() : nullptr;
  facts.clipboard_full = !fmeTemplate->Clipboard().IsEmpty();
  facts.templates = templates ? templates->Count() : 0;
  facts.reports_available = static_cast<bool>(ReportWizard());
  if (TTemplateModule* module = TemplateModule()) {
    facts.open_storages = module->Storages() ? module->Storages()->Count() : 0;
    if (TReportTask* last = module->LastReportTask()) {
      facts.has_last_task = true;
      facts.last_template = last->TemplateName;
      // The name is looked up again because the template may have been renamed or deleted since
      // that report. Without a catalogue it counts as gone.
      facts.last_template_exists = templates && templates->Find(facts.last_template);
    }
  }
  const TTemplatesPad pad = TemplatesPadOf(facts);
  // The pad's facts say nothing of the busy state, so it is added here.
  btnDown->setEnabled(pad.down && !IsBusy());
  TQelGroups& groups = padTasks->Groups();
  const auto show = [&groups](int32_t group, int32_t action, bool visible) {
    groups.GetItem(group)->Actions.GetItem(action)->Visible = visible;
  };
  show(kTemplatesManagement, 1, pad.save);
  show(kTemplatesReports, 0, pad.report);
  show(kTemplatesReports, 1, pad.rereport);
  // The caption names the last report's template, so it is written only when the action shows; a
  // hidden action keeps its old text unseen.
  if (pad.rereport)
    groups.GetItem(kTemplatesReports)->Actions.GetItem(1)->Name = pad.rereport_caption;
  show(kTemplatesTemplates, 0, pad.templates.add);
  show(kTemplatesTemplates, 1, pad.templates.edit);
  show(kTemplatesTemplates, 2, pad.templates.remove);
  show(kTemplatesTemplates, 3, pad.templates.remove_all);
  show(kTemplatesTemplates, 4, pad.templates.duplicate);
  // The group's own flag decides whether its actions can be seen. They are still set one by one
  // below while the group is hidden.
  groups.GetItem(kTemplatesElements)->Visible = pad.elements;
  show(kTemplatesElements, 0, pad.element.add_drilldown);
  show(kTemplatesElements, 1, pad.element.add_detail);
  show(kTemplatesElements, 2, pad.element.edit);
  show(kTemplatesElements, 3, pad.element.remove);
  show(kTemplatesElements, 4, pad.element.cut);
  show(kTemplatesElements, 5, pad.element.copy);
  show(kTemplatesElements, 6, pad.element.paste);
  fmeTemplate->UpdateCommands(pad.elements);
  // Has to come after the lines above, since the popups copy the visibility and the btnDown state
  // set there.
  ApplyPopups();
  padTasks->update();
}

void TdckTemplates::ApplyPopups() {
  const TQelGroups& groups = padTasks->Groups();
  // The list can ask for its popup state before the pad is built. The highest group read below is
  // kTemplatesTemplates, 2, so at least three groups are needed; with fewer the menu stays as it
  // is.
  if (groups.Count() <= kTemplatesTemplates) return;
  const auto visible = [&groups](int32_t group, int32_t action) {
    const TQelGroup& shown = *groups.GetItem(group);
    // An action in a hidden group counts as hidden, whatever its own flag says.
    return shown.Visible && shown.Actions.GetItem(action)->Visible;
  };
  fmeTemplates->mnuFollow->setEnabled(btnDown->isEnabled());
  fmeTemplates->mnuAddTemplate->setEnabled(visible(kTemplatesTemplates, 0));
  fmeTemplates->mnuEditTemplate->setEnabled(visible(kTemplatesTemplates, 1));
  fmeTemplates->mnuDeleteTemplate->setEnabled(visible(kTemplatesTemplates, 2));
  fmeTemplates->mnuDuplicateTemplate->setEnabled(visible(kTemplatesTemplates, 4));
  fmeTemplates->mnuRun->setEnabled(visible(kTemplatesReports, 0));
  // Without a wizard Run leaves the menu altogether; with one it is merely disabled while no
  // report can be made.
  fmeTemplates->mnuRun->setVisible(static_cast<bool>(ReportWizard()));
}

// --- Locations ---------------------------------------------------------------------

void TdckTemplates::AddFixedLocations() {
  // The order must agree with TemplatesLocationIndex and TemplatesEntryOf, which work by position.
  // With Home at 0 and three templates, "Templates" is entry 1, the templates are 2 to 4 and the
  // guide is 5, indented by 16, 32 and 16.
  TdckDocument::AddFixedLocations();
  TQelComboItem* root = cboLocations->AddItem(kTemplatesDockName);
  root->Indent = kTemplatesLocationIndent;
  if (TTemplates* templates = Templates()) {
    for (int32_t i = 0; i < templates->Count(); ++i) {
      const TTemplate* shown = templates->GetTemplate(i);
      TQelComboItem* item = cboLocations->AddItem(shown->Name());
      item->Remark = shown->Description();
      item->Indent = 2 * kTemplatesLocationIndent;
    }
  }
  TQelComboItem* guide = cboLocations->AddItem("Guide");
  guide->Image = 1;
  guide->Indent = kTemplatesLocationIndent;
}

int32_t TdckTemplates::GetLocationIndex() const {
  // Navigator() can't be called on a const dock, hence the cast; it is only asked a question here.
  const bool guide = const_cast<TdckTemplates*>(this)->Navigator().IsGuideLocation();
  const TTemplates* templates = Templates();
  // Without a catalogue the drop-down has no template entries, so the guide is entry 2 and
  // anything else entry 1. With three templates and the second one current the answer is 1 + 2 =
  // 3.
  return templates ? TemplatesLocationIndex(guide, *templates, current_) : (guide ? 2 : 1);
}

std::string TdckTemplates::GetLocationText() const {
  const bool guide = const_cast<TdckTemplates*>(this)->Navigator().IsGuideLocation();
  return TemplatesLocationText(guide, current_);
}

void TdckTemplates::LocationSelected(int32_t index) {
  TTemplates* templates = Templates();
  if (!templates) return;
  const TTemplatesEntry entry = TemplatesEntryOf(index, *templates);
  switch (entry.kind) {
    case TTemplatesEntryKind::Home:
      Navigator().GoHome();
      break;
    case TTemplatesEntryKind::Guide:
      // Keeps CurrentTemplate() from naming the old template until the next refresh.
      current_ = nullptr;
      Navigator().ShowGuide();
      break;
    case TTemplatesEntryKind::Template:
      SelectTemplate(templates->GetTemplate(entry.template_index));
      break;
    case TTemplatesEntryKind::Root:
      Navigator().GoToRoot();
      break;
  }
}

// Moves the navigator only. current_ is left alone and follows from the new location at the next
// UpdateControls, so callers that need the view at once refresh afterwards.
void TdckTemplates::SelectTemplate(TTemplate* template_) {
  const std::vector<std::string> parts = TemplateLocationParts(template_);
  Navigator().GoToParts(parts);
}

void TdckTemplates::GoDown() {
  TTemplates* templates = Templates();
  if (!templates || !fmeTemplates->isVisibleTo(this)) return;
  // The row serves as catalogue index, so the list must keep the catalogue's order. The range test
  // turns away a list without a focused row and a row past the end of a catalogue that has shrunk.
  const int32_t row = fmeTemplates->vewTemplates->ItemIndex();
  if (row >= 0 && row < templates->Count()) SelectTemplate(templates->GetTemplate(row));
}

void TdckTemplates::GoToLastTemplate() {
  TTemplates* templates = Templates();
  // Counts on Add and Duplicate putting the new template at the end of the catalogue.
  SelectTemplate(templates && templates->Count() > 0
                     ? templates->GetTemplate(templates->Count() - 1)
                     : nullptr);
}

void TdckTemplates::DoGuideLink(const std::string& link) {
  TDockOwner* owner = Context().owner;
  const auto is = [&link](const char* command) {
    return StringCompareInsensitive(link, command) == 0;
  };
  if (is("reports") || is("newReport")) {
    if (owner) {
      owner->SwitchToDockName("Reports");
      owner->RefreshDockNamed("Reports");
      if (is("newReport")) {
        // The dock is found by its object name, so changing that name would silently disable this
        // link.
        if (auto* reports = window()->findChild<TdckTallador*>(QStringLiteral("dckReports"))) {
          reports->DoDefaultAction();
        }
      }
    }
  } else if (is("summaries") || is("tasks")) {
    if (owner) owner->SwitchToDockName(is("tasks") ? "Tasks" : "Summaries");
  } else if (is("newTemplate")) {
    // Closes the guide first, by the same call as "hideguide", and then starts the new template.
    btnInformationClick();
    mnuAddTemplateClick();
  } else if (is("aboutTemplates")) {
    if (Context().help) Context().help->Call(kHHHelpContext, {}, kTemplatesAboutHelp);
  } else if (is("hideguide")) {
    btnInformationClick();
  } else {
    TdckDocument::DoGuideLink(link);
  }
}

// --- Document steps ----------------------------------------------------------------

bool TdckTemplates::DoNew() {
  TTemplatesModule* module = TemplatesModule();
  if (!module || module->Templates().Count() == 0) return false;
  // Yes goes on to clear only when DoSave answered true, No clears without saving, and any other
  // answer leaves the catalogue alone.
  switch (ConfirmCancel(kSaveTemplatesBeforeClear, 0)) {
    case TModalResult::Yes:
      if (!DoSave()) return false;
      break;
    case TModalResult::No:
      break;
    default:
      return false;
  }
  module->Clear();
  // The pointer may refer to a template just cleared, so it is dropped before the navigator moves.
  current_ = nullptr;
  Navigator().GoToRoot();
  return true;
}

bool TdckTemplates::OpenFile(const std::string& file) {
  TTemplatesModule* module = TemplatesModule();
  if (!module) return false;
  // With an empty catalogue nothing is asked and No stands, so the file is simply loaded.
  // Otherwise Yes merges it, No loads it without merging, and any other answer ends here before
  // anything has changed.
  TModalResult answer = TModalResult::No;
  if (module->Templates().Count() > 0) answer = ConfirmCancel(MergeTemplatesQuestion(file), 0);
  if (answer != TModalResult::Yes && answer != TModalResult::No) return false;
  SetBusy(true);
  // Ends the busy state on every way out, a thrown exception included. It is destroyed at the
  // return, so the navigation below still counts as busy.
  struct TEndBusy {
    TdckTemplates* dock;
    ~TEndBusy() { dock->SetBusy(false); }
  } end_busy{this};
  module->Reset();
  if (answer == TModalResult::Yes) {
    module->MergeFromFile(file);
  } else {
    module->TryLoadFromFile(file);
  }
  module->Finish();
  current_ = nullptr;
  Navigator().GoToRoot();
  return true;
}

bool TdckTemplates::SaveFile(const std::string& file) {
  TTemplatesModule* module = TemplatesModule();
  if (!module) return false;
  module->Reset();
  module->TrySaveToFile(file);
  module->Finish();
  // Shown directly, as nothing else in this method refreshes the dock.
  ShowSynopsis(module->Synopsis());
  return true;
}

bool TdckTemplates::DoAdd() { return fmeTemplate->AddDetail(); }

bool TdckTemplates::DoEdit() { return fmeTemplate->EditSelected(); }

bool TdckTemplates::DoDelete() { return fmeTemplate->DeleteSelected(); }

// --- Operations --------------------------------------------------------------------

bool TdckTemplates::NewReport() {
  TTemplates* templates = Templates();
  TTemplateModule* module = TemplateModule();
  if (!templates || templates->Count() == 0 || !module || !ReportWizard()) return false;
  // A copy of the last report, as a template report.
  TRef<TReportTask> task = MakeRef<TReportTask>();
  // The wizard works on a copy, so cancelling it leaves the last report's choices untouched.
  if (TReportTask* last = module->LastReportTask()) task->Assign(last);
  task->SetReportType(0);
  int32_t preselected = -1;
  // The list preselects its focused row and a tree its own template's index. At the guide neither
  // branch applies and -1 stays.
  if (fmeTemplates->isVisibleTo(this)) {
    preselected = fmeTemplates->vewTemplates->ItemIndex();
  } else if (current_) {
    preselected = templates->IndexByName(current_->Name());
  }
  if (!ReportWizard()(*this, *task, preselected)) return false;
  // The choices go to the last task when there is one, because ValidateBeforeReport and RunReport
  // copy that task over ReportTask(). Written to ReportTask() alone, they would be overwritten by
  // the previous report's.
  if (TReportTask* last = module->LastReportTask()) {
    last->Assign(task.get());
  } else {
    module->ReportTask().Assign(task.get());
  }
  return ValidateBeforeReport() && RunReport();
}

bool TdckTemplates::ValidateBeforeReport() {
  TTemplateModule* module = TemplateModule();
  if (!module) return false;
  // Brings the working task in line with the last one, which lets RepeatReport check and run the
  // same choices. Without a last task ReportTask() is used as it stands.
  if (TReportTask* last = module->LastReportTask()) module->ReportTask().Assign(last);
  return ValidateReportTemplate(this, *module);
}

bool TdckTemplates::RunReport() {
  TTemplateModule* module = TemplateModule();
  if (!module) return false;
  // Copied again because RunReport can also be called without the check before it.
  if (TReportTask* last = module->LastReportTask()) module->ReportTask().Assign(last);
  // Starts as false so that an action that never reaches Generate counts as no report. Both
  // RunModuleAction's answer and Generate's must be true.
  bool generated = false;
  const bool ran = RunModuleAction(*module, [&] { generated = module->Generate(); });
  return ran && generated;
}

bool TdckTemplates::RepeatReport() { return ValidateBeforeReport() && RunReport(); }

bool TdckTemplates::RequestTemplate() {
  TBrowseModule* browse = BrowseModule();
  return browse &&
         browse->SendMail(browse->SupportAddress(), kTemplateRequestSubject, TemplateRequestBody());
}

// --- Handlers ----------------------------------------------------------------------

void TdckTemplates::mnuAddTemplateClick() {
  if (fmeTemplates->Add()) {
    GoToLastTemplate();
    UpdateControls();
  }
  // Reached after a cancelled add too, when the full refresh above is skipped.
  RefreshTaskpad();
}

void TdckTemplates::mnuEditTemplateClick() {
  if (!fmeTemplates->EditSelected()) return;
  // A renamed current template: the location follows the new name.
  if (current_) SelectTemplate(current_);
  UpdateControls();
}

void TdckTemplates::mnuRemoveClick() {
  if (!fmeTemplates->Delete()) return;
  // The deleted template may be the current one, so the pointer goes before the navigator or the
  // refresh can use it.
  current_ = nullptr;
  Navigator().GoToRoot();
  UpdateControls();
}

void TdckTemplates::mnuDuplicateClick() {
  if (!fmeTemplates->Duplicate()) return;
  // Makes the copy the current template, so the refresh opens its tree.
  GoToLastTemplate();
  UpdateControls();
}

// The shared path of the tree's commands: the operation is called on fmeTemplate inside
// GuardQtCall, and an answer of false skips the refresh.
void TdckTemplates::TreeCommand(const char* name, bool (TfmeTemplate::*operation)()) {
  GuardQtCall(name, [this, operation] {
    if ((fmeTemplate->*operation)()) UpdateControls();
  });
}

void TdckTemplates::mnuDrilldownClick() {
  TreeCommand("TdckTemplates.mnuDrilldownClick", &TfmeTemplate::AddDrilldown);
}
void TdckTemplates::mnuInsertClick() {
  TreeCommand("TdckTemplates.mnuInsertClick", &TfmeTemplate::InsertDetail);
}
void TdckTemplates::mnuCutClick() {
  TreeCommand("TdckTemplates.mnuCutClick", &TfmeTemplate::CutSelected);
}
void TdckTemplates::mnuCopyClick() {
  TreeCommand("TdckTemplates.mnuCopyClick", &TfmeTemplate::CopySelected);
}
void TdckTemplates::mnuPasteClick() {
  TreeCommand("TdckTemplates.mnuPasteClick", &TfmeTemplate::PasteIntoSelected);
}

void TdckTemplates::mnuReportClick() {
  // The refresh does not depend on the answer: a finished wizard has already changed the last
  // report task, and with it the "Generate last" caption, even when the check or the run then
  // fails.
  NewReport();
  UpdateControls();
}

void TdckTemplates::mnuRereportClick() {
  if (RepeatReport()) UpdateControls();
}

void TdckTemplates::mnuManageClick() { Navigator().GoToPath("Reports"); }

void TdckTemplates::mnuRequestClick() { RequestTemplate(); }
