/*
 * Builds the tool bar, popup menu and inputs view through which a user edits the list of import
 * locations, and carries out their commands. Actions reach handler methods through an exception
 * guard. Handlers that add or reread locations first gather paths, a folder or a name on the main
 * thread, then give RunLocationWork a job that changes the shared list on a worker while the view
 * holds its rows. UpdateControls follows each change to refresh the view and buttons and to notify
 * the owner. SetInputs and the other setters come before Bind, which passes the list and helpers
 * to the view.
 */
#include "views/import/LocationFrames.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/modules/BrowseModules.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "controls/BrowseDialogs.h"
#include "controls/QelView.h"
#include "controls/ToolBars.h"
#include "foundation/net/AdvTCPs.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/Containers.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/SQLServers.h"
#include "model/storage/StorageInputs.h"
#include "reports/tasks/Paths.h"
#include "views/docks/WorkProgressDialogs.h"
#include "views/import/ImportFileDialogs.h"
#include "views/import/InputsFrames.h"
#include "views/import/LocationUpdates.h"

namespace {

// Any name is a file here, with a dot or without.
constexpr char kLogFileFilter[] = "Any file (*)|*|Log files|*.log;*.txt;access.*;*.vxl;*.gz";

// Connects an action to a frame handler through the exception guard.
void ConnectLocationAction(TfmeLocations* frame, QAction* action, void (TfmeLocations::*handler)()) {
  // The frame is also the connection's context object, so Qt drops the connection when the frame
  // is destroyed and the captured pointer is not used after that.
  QObject::connect(action, &QAction::triggered, frame, [frame, handler] {
    GuardQtCall("TfmeLocations.action", [frame, handler] { (frame->*handler)(); });
  });
}

// The program's module of that kind, when the program runs.
template <class Module>
Module* RunningModule(TModuleKind kind) {
  TTallador* application = TalladorApplication();
  return application ? AdvCast<Module>(application->Module(kind)) : nullptr;
}

// How a location is named while it is read: never with its password.
std::string ShownLocationText(const std::string& location) { return "'" + RedactURL(location) + "'"; }

// On the worker: each input read again, in order, until stopped.
void VerifyLocationInputs(TWorkAction& action, const std::vector<TRef<TInput>>& inputs) {
  // Progress counts the inputs finished before the current one: three inputs report 0, 1 and 2 of
  // 3 ahead of their reads, then 3 of 3. This loop looks for a stop only between inputs.
  const int64_t count = static_cast<int64_t>(inputs.size());
  for (int64_t i = 0; i < count && !action.Stopped(); ++i) {
    action.SetProgress(i, count);
    inputs[static_cast<std::size_t>(i)]->Verify();
  }
  action.SetProgress(count, count);
}

}  // namespace

// Members initialise in the header's declaration order, and btnAdd takes tbFiles as its parent, so
// tbFiles has to stay declared before btnAdd.
TfmeLocations::TfmeLocations(QWidget* parent)
    : TfmeTallador(parent),
      tbFiles(new QToolBar(this)),
      btnClear(new QAction(QStringLiteral("Clear"), this)),
      btnAdd(new TQelToolButton(tbFiles)),
      btnEdit(new QAction(QStringLiteral("Edit"), this)),
      btnRemove(new QAction(QStringLiteral("Delete"), this)),
      pmAdd(new QMenu(this)),
      mnuAddFile(new QAction(QStringLiteral("File"), this)),
      mnuAddFolder(new QAction(QStringLiteral("Folder"), this)),
      mnuAddFTPSite(new QAction(QStringLiteral("FTP Site"), this)),
      mnuAddMsSqlServer(new QAction(QStringLiteral("Microsoft SQL Server Database"), this)),
      mnuAddMsSqlHost(new QAction(QStringLiteral("Microsoft SQL Server"), this)),
      mnuAddMySqlServer(new QAction(QStringLiteral("MySQL Server"), this)),
      fmeInputs(new TfmeInputs(this)),
      pmInputs(new QMenu(this)),
      mnuUpdate(new QAction(QStringLiteral("Update"), this)),
      mnuEdit(new QAction(QStringLiteral("Edit"), this)),
      mnuDelete(new QAction(QStringLiteral("Delete"), this)),
      mnuExpand(new QAction(QStringLiteral("Expand all"), this)),
      mnuCollapse(new QAction(QStringLiteral("Collapse all"), this)) {
  setObjectName(QStringLiteral("fmeLocations"));
  tbFiles->setObjectName(QStringLiteral("tbFiles"));
  tbFiles->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  btnAdd->setText(QStringLiteral("Add"));
  btnAdd->setMenu(pmAdd);
  // The button is split: its arrow opens pmAdd by itself, while a press on the main part only
  // emits clicked, which btnAddClick answers by opening the same menu.
  btnAdd->setPopupMode(QToolButton::MenuButtonPopup);
  btnAdd->setFocusPolicy(Qt::TabFocus);
  pmAdd->setObjectName(QStringLiteral("pmAdd"));
  pmInputs->setObjectName(QStringLiteral("pmInputs"));
  const std::pair<QAction*, const char*> names[] = {
      {btnClear, "btnClear"},         {btnEdit, "btnEdit"},
      {btnRemove, "btnRemove"},       {mnuAddFile, "mnuAddFile"},
      {mnuAddFolder, "mnuAddFolder"}, {mnuAddFTPSite, "mnuAddFTPSite"},
      {mnuAddMsSqlServer, "mnuAddMsSqlServer"}, {mnuAddMsSqlHost, "mnuAddMsSqlHost"},
      {mnuAddMySqlServer, "mnuAddMySqlServer"}, {mnuUpdate, "mnuUpdate"},
      {mnuEdit, "mnuEdit"},           {mnuDelete, "mnuDelete"},
      {mnuExpand, "mnuExpand"},       {mnuCollapse, "mnuCollapse"}};
  for (const auto& [action, name] : names) action->setObjectName(QString::fromLatin1(name));
  tbFiles->addAction(btnClear);
  tbFiles->addWidget(btnAdd);
  tbFiles->addAction(btnEdit);
  tbFiles->addAction(btnRemove);
  for (QAction* action : {btnClear, btnEdit, btnRemove}) {
    // The tool bar makes its own button for each action, so the name and focus policy can be set
    // only after addAction. btnAdd is a widget already and was set up directly.
    if (QWidget* button = tbFiles->widgetForAction(action)) {
      button->setObjectName(action->objectName());
      button->setFocusPolicy(Qt::TabFocus);
    }
  }
  for (QAction* item : {mnuAddFile, mnuAddFolder, mnuAddFTPSite, mnuAddMsSqlServer, mnuAddMsSqlHost,
                        mnuAddMySqlServer}) {
    pmAdd->addAction(item);
  }
  pmInputs->addAction(mnuUpdate);
  pmInputs->addSeparator();
  pmInputs->addAction(mnuEdit);
  pmInputs->addAction(mnuDelete);
  pmInputs->addSeparator();
  pmInputs->addAction(mnuExpand);
  pmInputs->addAction(mnuCollapse);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tbFiles);
  layout->addWidget(fmeInputs, 1);

  ConnectLocationAction(this, btnClear, &TfmeLocations::btnClearClick);
  ConnectLocationAction(this, btnEdit, &TfmeLocations::btnEditClick);
  ConnectLocationAction(this, btnRemove, &TfmeLocations::btnRemoveClick);
  ConnectLocationAction(this, mnuAddFile, &TfmeLocations::mnuAddFileClick);
  ConnectLocationAction(this, mnuAddFolder, &TfmeLocations::mnuAddFolderClick);
  ConnectLocationAction(this, mnuAddFTPSite, &TfmeLocations::mnuAddFTPClick);
  ConnectLocationAction(this, mnuAddMsSqlServer, &TfmeLocations::mnuAddSQLClick);
  ConnectLocationAction(this, mnuAddMsSqlHost, &TfmeLocations::mnuAddMsSqlHostClick);
  ConnectLocationAction(this, mnuAddMySqlServer, &TfmeLocations::mnuAddMySqlServerClick);
  ConnectLocationAction(this, mnuUpdate, &TfmeLocations::mnuUpdateClick);
  // The popup's Edit and Delete share the tool bar's handlers, so both ways in behave alike.
  ConnectLocationAction(this, mnuEdit, &TfmeLocations::btnEditClick);
  ConnectLocationAction(this, mnuDelete, &TfmeLocations::btnRemoveClick);
  ConnectLocationAction(this, mnuExpand, &TfmeLocations::mnuExpandClick);
  ConnectLocationAction(this, mnuCollapse, &TfmeLocations::mnuCollapseClick);
  connect(btnAdd, &QToolButton::clicked, this,
          [this] { GuardQtCall("TfmeLocations.btnAddClick", [this] { btnAddClick(); }); });
  // The focused row can change without a refresh of the frame, so the popup's items are worked out
  // each time it is about to open.
  connect(pmInputs, &QMenu::aboutToShow, this, [this] { UpdatePopup(); });

  TQelView* list = fmeInputs->vewInputs;
  list->SetPopupMenu(pmInputs);
  list->SetAcceptFiles(true);
  list->OnDropFiles = [this](TQelView*, TDropHandle drop) { fmeInputsvewInputsDropFiles(drop); };
  list->OnDblClick = [this](TQelView*) { btnEditClick(); };
}

// The widgets and actions are Qt children of the frame and go with it; the list, settings and
// modules are borrowed, so nothing is deleted here.
TfmeLocations::~TfmeLocations() = default;

void TfmeLocations::Initialise() {
  TfmeTallador::Initialise();
  fmeInputs->RunInitialise();
}

void TfmeLocations::Finalise() {
  // Reverse of Initialise: the inner view is finalised while the frame around it is still
  // initialised.
  fmeInputs->RunFinalise();
  TfmeTallador::Finalise();
}

TSettings* TfmeLocations::Settings() const {
  // Settings given by SetSettings win over the running program's. With neither the result is null,
  // which callers must test.
  if (settings_) return settings_;
  TTallador* application = TalladorApplication();
  return application ? &application->Settings() : nullptr;
}

std::string TfmeLocations::LogsFolder() const {
  const TSettings* settings = Settings();
  return settings ? settings->Paths().GetMatch("Logs") : std::string();
}

void TfmeLocations::SetLogsFolder(const std::string& folder) {
  if (TSettings* settings = Settings()) settings->Paths().SetMatch("Logs", folder);
}

void TfmeLocations::Bind() {
  // Only helpers that are still null are looked up, so one set beforehand stays, and a second Bind
  // keeps what the first one found.
  if (!browse_) browse_ = RunningModule<TBrowseModule>(TModuleKind::Browse);
  if (!input_module_) input_module_ = RunningModule<TInputModule>(TModuleKind::Input);
  if (!loader_engine_) {
    if (auto* storages = RunningModule<TStoragesModule>(TModuleKind::Storages)) {
      loader_engine_ = &storages->LoaderEngine();
    }
  }
  TSettings* settings = Settings();
  fmeInputs->SetBrowseModule(browse_);
  fmeInputs->SetLoaderEngine(loader_engine_);
  fmeInputs->SetMetrics(settings ? &settings->Metrics() : nullptr);
  // The view receives the list pointer as it stands now. SetInputs changes only the frame's own
  // pointer, so Bind has to run again after a later SetInputs.
  fmeInputs->SetInputs(inputs_);
  fmeInputs->SetInputModule(input_module_);
}

void TfmeLocations::UpdateControls() {
  TfmeTallador::UpdateControls();
  fmeInputs->SetShowUsed(false);
  // Raised before the view and buttons are refreshed, so a listener should read the list itself
  // and not the state of these controls.
  if (OnChange) OnChange(this);
  fmeInputs->UpdateControls();
  const bool any = inputs_ && inputs_->Count() > 0;
  btnClear->setEnabled(any);
  btnEdit->setEnabled(fmeInputs->GetFocusedInput() != nullptr);
  btnRemove->setEnabled(fmeInputs->GetFocusedInput() != nullptr);
}

void TfmeLocations::UpdatePopup() {
  TInput* focused = fmeInputs->GetFocusedInput();
  const auto* container = AdvCast<TContainer>(focused);
  // Expand and Collapse need a focused container with at least one entry; a plain file or an empty
  // folder leaves both disabled.
  const bool has_entries = container && container->Inputs()->Count() > 0;
  mnuUpdate->setEnabled(focused != nullptr);
  mnuEdit->setEnabled(focused != nullptr);
  mnuDelete->setEnabled(focused != nullptr);
  mnuExpand->setEnabled(has_entries);
  mnuCollapse->setEnabled(has_entries);
}

void TfmeLocations::ClearAll() {
  // With nothing to clear the method returns before any refresh, so OnChange is not raised.
  if (!inputs_ || inputs_->Count() == 0) return;
  fmeInputs->ClearAll();
  UpdateControls();
}

void TfmeLocations::RunLocationWork(const std::string& status, const TWorkAction::TWork& work,
                                    bool stoppable) {
  // The worker changes the list: the view shows its rows as they were
  // until it ends, then reads the list again.
  struct TEnd {
    TfmeInputs* inputs;
    ~TEnd() { inputs->EndRun(); }
  } end{fmeInputs};
  // The guard above already exists at this point, so EndRun follows even when the work throws, and
  // the view is not left holding its old rows.
  fmeInputs->BeginRun();
  // Callers' jobs capture their local variables by reference and read results straight afterwards,
  // so this call must not return before the job has ended.
  RunWorkWithProgress(this, "Locations", status, work, stoppable);
}

void TfmeLocations::AddFiles(const std::vector<std::string>& paths) {
  if (!inputs_ || paths.empty()) return;
  // The job captures this pointer and not the frame, which keeps the worker away from widgets and
  // frame members.
  TStorageInputs* inputs = inputs_;
  const std::string status =
      paths.size() == 1 ? "Reading " + ShownLocationText(paths.front()) + " ..."
                        : "Reading " + std::to_string(paths.size()) + " locations ...";
  // Stop is looked for between paths, so it is offered only from two paths on. Paths added before
  // a stop remain in the list.
  RunLocationWork(
      status,
      [inputs, &paths](TWorkAction& action) {
        const int64_t count = static_cast<int64_t>(paths.size());
        for (int64_t i = 0; i < count && !action.Stopped(); ++i) {
          action.SetProgress(i, count);
          inputs->AddLocation(paths[static_cast<std::size_t>(i)]);
        }
        action.SetProgress(count, count);
      },
      paths.size() > 1);
}

void TfmeLocations::AddDropped(TDropHandle drop) {
  std::vector<std::string> paths;
  // The paths are copied out of the drop handle here on the main thread, so the worker deals only
  // with plain strings.
  TUiServices& ui = UiServices();
  const int32_t count = ui.DroppedFileCount(drop);
  for (int32_t i = 0; i < count; ++i) paths.push_back(ui.DroppedFile(drop, i));
  AddFiles(paths);
  UpdateControls();
}

TGenericFolder* TfmeLocations::AddFolder() {
  if (!inputs_) return nullptr;
  TQelBrowseDialog browse(this);
  browse.Folder = LogsFolder();
  SetEnabled(false);
  const bool chosen = browse.Execute();
  SetEnabled(true);
  if (!chosen) return nullptr;
  const std::string folder = PathIncludeTrailingDelimiter(browse.Folder);
  // Remembered before the folder is read, so the next dialog starts here even if the reading fails
  // or the properties are then cancelled.
  SetLogsFolder(folder);
  // Written by the worker and read only after RunLocationWork has returned. It stays null when no
  // folder input was made.
  TGenericFolder* added = nullptr;
  TStorageInputs* inputs = inputs_;
  RunLocationWork(
      "Reading the folder " + ShownLocationText(folder) + " ...",
      [inputs, &folder, &added](TWorkAction&) {
        added = inputs->AddFolder(folder);
        if (added) added->SetSearch(true);
      },
      false);
  UpdateControls();
  // The folder is already in the list when its properties open, so cancelling them keeps it and
  // merely skips the second read. Accepting them may change what the folder finds, hence the
  // reread.
  if (added && fmeInputs->EditInput(added)) {
    UpdateControls();
    TQelView* list = fmeInputs->vewInputs;
    // Picks the last row, index 4 of 5 for example, before UpdateSelected rereads whatever rows
    // are selected. An empty view has no valid index, so it is left alone.
    if (list->ItemCount() > 0) list->SetItemIndex(list->ItemCount() - 1);
    UpdateSelected();
  }
  return added;
}

bool TfmeLocations::AskText(const std::string& caption, const std::string& prompt, std::string& text) {
  QInputDialog box(this);
  box.setObjectName(QStringLiteral("dlgInputBox"));
  box.setWindowTitle(ToQString(caption));
  box.setLabelText(ToQString(prompt));
  box.setInputMode(QInputDialog::TextInput);
  SetEnabled(false);
  const int result = RunModal(box);
  SetEnabled(true);
  if (result != QDialog::Accepted) return false;
  text = ToStdString(box.textValue());
  // Accepting an empty box counts as a cancel, so a true result guarantees some text. When the box
  // is cancelled the caller's text is left unchanged.
  return !text.empty();
}

void TfmeLocations::AddFtp() {
  std::string location;
  // The list is tested first, so the user is not asked for a location that could not be added.
  if (!inputs_ || !AskText("FTP Location", "Enter ftp location", location)) return;
  // A silent server holds the worker until the connection's time-out: the
  // window answers meanwhile, with no Stop to offer.
  TStorageInputs* inputs = inputs_;
  // Only the status text is redacted; AddLocation gets the location exactly as typed, since the
  // connection may need its password.
  RunLocationWork("Reading the FTP location " + ShownLocationText(location) + " ...",
                  [inputs, &location](TWorkAction&) { inputs->AddLocation(location); }, false);
  UpdateControls();
}

void TfmeLocations::AddServer(const TAdvClassInfo& server_class) {
  std::string name;
  if (!inputs_ || !AskText("SQL Server", "Enter server name", name)) return;
  TStorageInputs* inputs = inputs_;
  // The class passed in decides what kind of input is made. It is captured by reference like the
  // name, so both must last until the run ends.
  RunLocationWork("Reading the server " + ShownLocationText(name) + " ...",
                  [inputs, &name, &server_class](TWorkAction&) { inputs->AddInput(name, server_class); },
                  false);
  UpdateControls();
}

void TfmeLocations::RemoveSelected() {
  if (fmeInputs->Delete()) UpdateControls();
}

void TfmeLocations::UpdateSelected() {
  TQelView* list = fmeInputs->vewInputs;
  // Inputs are collected before anything is pruned, because pruning can shift the rows. They are
  // held by TRef and not by bare pointer: forgetting a selected folder's files may take a file out
  // of the list that is itself selected and still due to be read.
  std::vector<TRef<TInput>> selected;
  for (int32_t row = 0; row < fmeInputs->RowCount(); ++row) {
    if (!list->IsSelected(row)) continue;
    if (TInput* input = fmeInputs->GetInputAt(row)) selected.push_back(TRef<TInput>::Linked(input));
  }
  if (selected.empty()) return;
  // All pruning happens on the main thread before the worker starts; the reads that follow fill
  // the containers again.
  for (const TRef<TInput>& input : selected) ForgetFileEntries(*input);
  const std::string status =
      selected.size() == 1 ? "Reading " + ShownLocationText(selected.front()->Location()) + " again ..."
                           : "Reading " + std::to_string(selected.size()) + " locations again ...";
  RunLocationWork(
      status, [&selected](TWorkAction& action) { VerifyLocationInputs(action, selected); },
      selected.size() > 1);
  // A reread can put other inputs on the same rows, so the old row selection no longer means what
  // the user picked.
  list->ClearSelection(true);
  UpdateControls();
}

void TfmeLocations::btnClearClick() { ClearAll(); }

void TfmeLocations::btnAddClick() { btnAdd->showMenu(); }

void TfmeLocations::mnuAddFileClick() {
  TImportFileDialog request;
  request.object_name = "odFile";
  request.filter = kLogFileFilter;
  request.folder = LogsFolder();
  request.several = true;
  const std::vector<std::string> chosen = RunImportFileDialog(this, request);
  if (chosen.empty()) return;
  // Several files can be chosen, and the first one's folder is what the next dialog opens in. A
  // cancelled dialog has returned already and leaves the remembered folder as it was.
  SetLogsFolder(PathFolder(chosen.front()));
  AddFiles(chosen);
  UpdateControls();
}

void TfmeLocations::mnuAddFolderClick() { AddFolder(); }

void TfmeLocations::mnuAddFTPClick() { AddFtp(); }

// The three server commands differ only in the class they hand to AddServer, which asks for the
// name and does the rest.
void TfmeLocations::mnuAddSQLClick() { AddServer(TMsSqlServer::ClassInfo()); }

void TfmeLocations::mnuAddMsSqlHostClick() { AddServer(TMsSqlHost::ClassInfo()); }

void TfmeLocations::mnuAddMySqlServerClick() { AddServer(TMySqlServer::ClassInfo()); }

void TfmeLocations::btnEditClick() {
  // Also reached by a double click, possibly with no row focused. Without a focused input or an
  // accepted edit nothing is reread.
  if (!fmeInputs->GetFocusedInput() || !fmeInputs->EditInput()) return;
  UpdateControls();
  UpdateSelected();
}

void TfmeLocations::btnRemoveClick() { RemoveSelected(); }

void TfmeLocations::mnuUpdateClick() { UpdateSelected(); }

void TfmeLocations::mnuExpandClick() {
  if (fmeInputs->ExpandFocused()) UpdateControls();
}

void TfmeLocations::mnuCollapseClick() {
  if (fmeInputs->CollapseFocused()) UpdateControls();
}

void TfmeLocations::fmeInputsvewInputsDropFiles(TDropHandle drop) { AddDropped(drop); }
