/*
 * Runs the queued batch tasks and records what each one did. RunQueued finds each task by its id
 * and RunTask carries it out: it closes the open storages, lets RunActions go through the kinds of
 * action in a fixed order, mails the result when asked, saves it and reopens the storages.
 * RunItems handles most kinds through RunItem and builds a heading, a line per item and, below it,
 * the lines of the module that did the work. current_ points at that module, so that Stop and
 * Progress reach it.
 */
#include "app/tasks/TaskModules.h"

#include <filesystem>

#include "app/imports/LoaderActions.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/ResultModules.h"
#include "app/tasks/TaskActions.h"
#include "app/tasks/TaskItems.h"
#include "app/tasks/TaskResults.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "model/loaders/Loaders.h"
#include "model/selection/Catalogues.h"
#include "model/selection/HitFilters.h"
#include "model/selection/Metrics.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "platform/PrivateFolders.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/tasks/TemplateModules.h"

namespace {

// Style numbers for the lines of a result. An item's line is added with 0, turns to 14 while the
// item runs and ends as 16 or 15. An item that a stop kept from starting stays at 0.
constexpr uint8_t kTaskLineItem = 0;
constexpr uint8_t kTaskLineNotice = 7;
constexpr uint8_t kTaskLineNoLoaders = 8;
constexpr uint8_t kTaskLineInterrupted = 10;
constexpr uint8_t kTaskLineRunning = 14;
constexpr uint8_t kTaskLineFailed = 15;
constexpr uint8_t kTaskLineSucceeded = 16;
constexpr uint8_t kTaskLineMailed = 17;

std::string Heading(int32_t kind) { return "<b>" + TaskKindTitle(kind) + "</b>"; }

// The pointers are borrowed from the list and the cast is unchecked, so the list must keep its
// items for as long as the vector is used.
template <class Item, class List>
std::vector<Item*> ItemsOf(const List& list) {
  std::vector<Item*> items;
  for (int32_t i = 0; i < list.Count(); ++i) items.push_back(static_cast<Item*>(list.GetObject(i)));
  return items;
}

}  // namespace

TTaskModule::TTaskModule() : queue_(new TAdvStrings()), input_task_(new TInputTask()) {
  Synopsis().SetName("Task Summary");
}

TTaskModule::~TTaskModule() = default;

void TTaskModule::CallIdle() {
  if (OnIdle()) OnIdle()();
}

// Passes the idle handler set at this moment on to the input and template modules, so that they
// call the same one while they work.
void TTaskModule::Reset() {
  inherited::Reset();
  if (input_module_ != nullptr) input_module_->SetOnIdle(OnIdle());
  if (template_module_ != nullptr) template_module_->SetOnIdle(OnIdle());
  if (queue_->Count() == 0) AddSynopsis("No tasks have been queued.", kTaskLineNotice);
}

bool TTaskModule::Ready() { return inherited::Ready() && queue_->Count() > 0; }

// The answer is that of the last task run, and false when none ran.
bool TTaskModule::RunQueued() {
  bool result = false;
  if (!CanRun()) return result;
  // The count is read again each time: a forwarded request may add to it.
  for (int32_t i = 0; i < queue_->Count() && !Stopping(); ++i) {
    result = RunByUnique(queue_->GetString(i));
  }
  return result;
}

// An id that no longer matches a task, or a missing task list, gives false without an exception,
// so the queue goes on with its next entry.
bool TTaskModule::RunByUnique(const std::string& unique) {
  TBatchTask* task = tasks_ != nullptr ? tasks_->FindByUnique(unique) : nullptr;
  return task != nullptr && RunTask(task);
}

void TTaskModule::CloseAllStorages() {
  TStorages& storages = storages_module_->Storages();
  // Counts down, so that a storage leaving the list does not shift those still to be closed.
  for (int32_t i = storages.Count() - 1; i >= 0; --i) {
    storages_module_->CloseStorage(storages.GetStorage(i));
  }
}

// True means that the task had actions, not that they succeeded: a disabled task with actions
// answers true as well. False also comes back, with no result written, when the task or one of the
// two needed modules is absent.
bool TTaskModule::RunTask(TBatchTask* task) {
  if (task == nullptr || result_module_ == nullptr || storages_module_ == nullptr) return false;
  SetStatus(Format("Running task <b>%s</b> ...", {EncodeHTML(task->Name)}));
  // Paths are kept instead of pointers, because the storages are closed before the actions start.
  std::vector<std::string> open_before;
  TStorages& storages = storages_module_->Storages();
  for (int32_t i = 0; i < storages.Count(); ++i) open_before.push_back(storages.GetStorage(i)->Path());
  CloseAllStorages();

  // The result is filled in place while the task runs, and root is its synopsis. Clear therefore
  // has to come before the name, id and start time are set.
  TTaskResult& result = result_module_->Current();
  result_module_->Clear();
  result.Name = task->Name;
  result.Unique = task->Unique;
  result.Start = DateNow();
  TSynopsis& root = result.Synopsis();
  const bool has_actions = task->ActionCount() > 0;

  // Whatever an action raises, the result is finished, saved and the
  // storages open before are open again.
  auto finish = [&] {
    current_ = nullptr;
    result.Finish = DateNow();
  };
  // Copies the finished result to Last() and saves it before any storage is reopened. A path that
  // is already open is passed over.
  auto keep = [&] {
    result_module_->Last().Assign(&result);
    result_module_->SaveResult(*task);
    for (const std::string& path : open_before) {
      if (!storages.Find(path)) storages_module_->OpenStorage(path);
    }
  };
  try {
    if (!has_actions) {
      root.AddLine("There were no specified actions for this task.", kTaskLineNotice);
    } else {
      current_ = nullptr;
      if (!storages_module_->LoaderEngine().HasClasses()) {
        root.AddLine("Unable to locate Loaders. No hits were imported.", kTaskLineNoLoaders);
      } else if (!task->Enabled()) {
        root.AddLine("<b>Run task</b>: Task skipped because it is disabled.", kTaskLineNotice);
      } else {
        RunActions(*task, root);
      }
      if (Stopping()) {
        root.AddLine(Format("<b>%s</b> may not have completed as it was interrupted.",
                            {EncodeHTML(task->Name)}),
                     kTaskLineInterrupted);
      }
    }
    // The finish time is set before the mail is sent, so the mailed result has it and the time
    // spent on mailing is not counted. Notify comes before keep so that its own line on the mail
    // is saved too. When an action raises, Notify is passed over but the result is still kept.
    finish();
    Notify(*task, root);
  } catch (...) {
    finish();
    keep();
    throw;
  }
  keep();
  return has_actions;
}

// The order matters: storages are filled first, then the aliases are brought up to date, and only
// then come the splits, which may go by an alias, and the reports. The first argument is the kind,
// which also decides the type the items are cast to.
void TTaskModule::RunActions(TBatchTask& task, TSynopsis& root) {
  RunItems(0, ItemsOf<TAdvObject>(task.ImportIntoNewStorages()), root);
  RunItems(1, ItemsOf<TAdvObject>(task.Check().StorageNames()), root);
  RunItems(2, ItemsOf<TAdvObject>(task.Reload().StorageNames()), root);
  RunItems(5, ItemsOf<TAdvObject>(task.ImportUsers()), root);
  RunCsvImports(task, root);
  RunResolutions(task, root);
  RunItems(3, ItemsOf<TAdvObject>(task.SplitStorages()), root);
  RunItems(4, ItemsOf<TAdvObject>(task.Reports()), root);
}

namespace {

// The line under the heading that stands for the item.
std::string ItemLine(int32_t kind, TAdvObject* item, const TStorages& storages) {
  // The kind alone tells the item's real type, so it must match the list that RunActions took the
  // item from. The default case stands for kind 5, the user import.
  switch (kind) {
    case 0:
      return EncodeHTML(
          storages.DisplayName(static_cast<TTaskImportIntoNewStorage*>(item)->StorageName().DisplayName()));
    case 1:
    case 2:
      return EncodeHTML(storages.DisplayName(static_cast<TStorageName*>(item)->DisplayName()));
    case 3:
      return EncodeHTML(
          storages.DisplayName(static_cast<TTaskSplitStorage*>(item)->StorageName().DisplayName()));
    case 4:
      return EncodeHTML(static_cast<TReportTask*>(item)->Publish().GetFileName());
    default:
      return EncodeHTML(static_cast<TTaskImportUser*>(item)->Alias);
  }
}

}  // namespace

template <class Item>
void TTaskModule::RunItems(int32_t kind, const std::vector<Item*>& items, TSynopsis& root) {
  if (items.empty()) return;
  TSynopsis* heading = root.AddNode(Heading(kind), TaskKindHeadingStyle(kind));
  std::vector<TSynopsis*> lines;
  // The lines are all added before the first item runs, so the result shows from the start what is
  // still to come. lines[i] belongs to items[i].
  for (Item* item : items) {
    lines.push_back(
        heading->AddNode(ItemLine(kind, item, storages_module_->Storages()), kTaskLineItem));
  }
  // Kinds 0 to 2 work through the input module and kind 4 through the template module. Splits and
  // user imports have no module here, so current_ is null and each use below tests it.
  current_ = kind <= 2 ? static_cast<TModule*>(input_module_)
                       : (kind == 4 ? static_cast<TModule*>(template_module_) : nullptr);
  CallIdle();
  // GenerateReport overwrites the template module's own report task, so a copy is kept here and
  // put back after the loop.
  TRef<TReportTask> saved;
  if (kind == 4 && template_module_ != nullptr) {
    saved = MakeRef<TReportTask>();
    saved->Assign(&template_module_->ReportTask());
  }
  for (std::size_t i = 0; i < items.size() && !Stopping(); ++i) {
    TSynopsis& line = *lines[i];
    // Each item starts with no storage open, whatever the item before it left behind.
    CloseAllStorages();
    line.SetStyle(kTaskLineRunning);
    const TDateTime start = DateNow();
    bool done = false;
    try {
      done = RunItem(kind, items[i], line);
    } catch (...) {
      if (current_ != nullptr) current_->Finish();
      throw;
    }
    line.SetStyle(done ? kTaskLineSucceeded : kTaskLineFailed);
    if (current_ != nullptr) current_->Finish();
    // The time taken is appended to the item's text, as in "Name (duration)".
    line.SetName(line.Name() + " (" + FormatDuration(DateNow() - start) + ")");
    // Copies the module's lines below the item. This is how the reasons given by
    // RefuseMissingLoader and the import methods reach the result.
    if (current_ != nullptr) line.AddAll(current_->Synopsis());
    CallIdle();
  }
  if (saved) template_module_->ReportTask().Assign(saved.get());
  if (current_ != nullptr) current_->Synopsis().Clear();
}

// Answers whether the item succeeded, which sets its line's final style. Splits and user imports
// go to callbacks; when one is not set, the item gets a notice and counts as failed.
bool TTaskModule::RunItem(int32_t kind, TAdvObject* item, TSynopsis& line) {
  if (kind <= 2 && input_module_ != nullptr) input_module_->Clear();
  switch (kind) {
    case 0:
      return ImportIntoNewStorage(item);
    case 1:
    case 2:
      return ImportStorage(kind, item);
    case 4:
      return GenerateReport(item);
    case 3:
      if (split_storage) return split_storage(*static_cast<TTaskSplitStorage*>(item), line);
      break;
    case 5:
      if (import_users) return import_users(*static_cast<TTaskImportUser*>(item), line);
      break;
    default:
      break;
  }
  line.AddLine(TaskKindTitle(kind) + " is not available in this version.", kTaskLineNotice);
  return false;
}

// Answers false when the loader is missing, the storage cannot be made, the run is being stopped
// or the item has no inputs. In the last two cases the new storage has already been created.
bool TTaskModule::ImportIntoNewStorage(TAdvObject* object) {
  auto& item = *static_cast<TTaskImportIntoNewStorage*>(object);
  if (input_module_ == nullptr) return false;
  // The loader the item names is looked up before the storage is made anew:
  // without it nothing can be read, and the storage of the last run stays.
  TRef<TLoader> loader;
  if (!item.Loader.empty()) {
    loader = storages_module_->LoaderEngine().LoaderFor(item.Loader);
    if (!loader) return RefuseMissingLoader(item.Loader);
  }
  TStorages& storages = storages_module_->Storages();
  // ResolvedName gives the name to create, and Path turns it into the storage's path.
  TStorage* storage = storages_module_->CreateStorage(storages.Path(item.StorageName().ResolvedName()));
  input_module_->SetStorage(storage);
  // The storages module said why in its own lines.
  if (storage == nullptr) {
    // RunItems copies only the input module's lines, so the storages module's are moved there.
    // Clearing them keeps them from showing up again under a later item.
    input_module_->Synopsis().AddAll(storages_module_->Synopsis());
    storages_module_->Synopsis().Clear();
    return false;
  }
  // release() gives the reference up to the storage, so loader is empty from here on.
  if (loader) storage->SetLoader(loader.release());
  input_module_->Reset();
  SetStatus(Format("%s <b>%s</b>...",
                   {TaskKindTitle(0), EncodeHTML(storages.DisplayName(storage->Path()))}));
  // The one input task is shared by the imports, so the item's filters are copied into it each
  // time.
  input_task_->Filters().Assign(&item.Filters());
  input_module_->SetInputTask(input_task_.get());
  if (Stopping() || item.Inputs() == nullptr) return false;
  item.Inputs()->ResetAll();
  return input_module_->ImportNewFiles(*item.Inputs());
}

// Takes the storage of an earlier item away from the input module and leaves the reason as its
// only line, for RunItems to copy.
bool TTaskModule::RefuseMissingLoader(const std::string& name) {
  input_module_->SetStorage(nullptr);
  input_module_->Synopsis().Clear();
  input_module_->Synopsis().AddLine(
      Format("Unable to locate the loader <b>%s</b>. No hits were imported.", {EncodeHTML(name)}),
      kTaskLineNotice);
  return false;
}

// Kinds 1 and 2 differ only in the title and the last call: 1 imports what is new, 2 reloads.
// Unlike ImportIntoNewStorage, this opens a storage by its name and does not create one.
bool TTaskModule::ImportStorage(int32_t kind, TAdvObject* object) {
  auto& name = *static_cast<TStorageName*>(object);
  if (input_module_ == nullptr) return false;
  TStorages& storages = storages_module_->Storages();
  TStorage* storage = storages_module_->OpenStorage(storages.Path(name.ResolvedName()));
  input_module_->SetStorage(storage);
  if (storage == nullptr) {
    input_module_->Synopsis().AddAll(storages_module_->Synopsis());
    storages_module_->Synopsis().Clear();
    return false;
  }
  input_module_->Reset();
  SetStatus(Format("%s <b>%s</b>...",
                   {TaskKindTitle(kind), EncodeHTML(storages.DisplayName(storage->Path()))}));
  if (storage->Filters() != nullptr) input_task_->Filters().Assign(storage->Filters());
  input_module_->SetInputTask(input_task_.get());
  if (Stopping()) return false;
  return kind == 1 ? input_module_->ImportNew() : input_module_->Reload();
}

bool TTaskModule::GenerateReport(TAdvObject* object) {
  auto& item = *static_cast<TReportTask*>(object);
  if (template_module_ == nullptr) return false;
  // The template module works on its own report task, so the item is copied into it and the stored
  // item is left alone.
  template_module_->ReportTask().Assign(&item);
  template_module_->Reset();
  SetStatus(Format("%s <b>%s</b>...",
                   {TaskKindTitle(4), EncodeHTML(item.Publish().GetFileName())}));
  if (Stopping()) return false;
  // The switch is on only while Generate runs. It is turned off on both ways out, so an exception
  // does not leave it on for later work.
  if (set_departments_rebind) set_departments_rebind(true);
  bool generated = false;
  try {
    generated = template_module_->Generate();
  } catch (...) {
    if (set_departments_rebind) set_departments_rebind(false);
    throw;
  }
  if (set_departments_rebind) set_departments_rebind(false);
  return generated;
}

// Unlike in RunItems, each file has its own heading, and an exception from the merge becomes a
// failed line, so the next file still gets its turn.
void TTaskModule::RunCsvImports(TBatchTask& task, TSynopsis& root) {
  for (int32_t i = 0; i < task.CsvImports().Count(); ++i) {
    const TImportCsvTask& item = *task.CsvImports().GetItem(i);
    TSynopsis* heading = root.AddNode("<b>Import CSV</b>", TaskKindHeadingStyle(7));
    if (!std::filesystem::exists(item.CsvFile)) {
      heading->AddLine("Failed to import CSV: CSV file <b>" + EncodeHTML(item.CsvFile) +
                           "</b> did not exist.",
                       kTaskLineFailed);
      continue;
    }
    try {
      if (catalogue_ == nullptr) throw EAdvanced("RunCsvImports", "No aliases are loaded.");
      catalogue_->ForceGroup(item.Alias)->MergeFromCSV(item.CsvFile);
      heading->AddLine("Imported", kTaskLineSucceeded);
    } catch (...) {
      std::string message;
      ExceptionMessage(std::current_exception(), message);
      heading->AddLine("Failed to import CSV: " + EncodeHTML(message), kTaskLineFailed);
    }
  }
}

void TTaskModule::RunResolutions(TBatchTask& task, TSynopsis& root) {
  if (task.ResolveIps().Count() == 0) return;
  TSynopsis* heading = root.AddNode(Heading(6), TaskKindHeadingStyle(6));
  std::vector<TSynopsis*> lines;
  // An item with an empty alias gets a line too, although the loop below skips it. That keeps
  // lines[i] matched to item i.
  for (int32_t i = 0; i < task.ResolveIps().Count(); ++i) {
    lines.push_back(heading->AddNode(EncodeHTML(task.ResolveIps().GetItem(i)->Alias), kTaskLineItem));
  }
  CallIdle();
  for (int32_t i = 0; i < task.ResolveIps().Count() && !Stopping(); ++i) {
    TTaskResolveIP& item = *task.ResolveIps().GetItem(i);
    if (item.Alias.empty()) continue;
    TSynopsis& line = *lines[static_cast<std::size_t>(i)];
    line.SetStyle(kTaskLineRunning);
    if (resolve_ips) {
      const TDateTime start = DateNow();
      const TResolveOutcome outcome = resolve_ips(item, line);
      // For NotRun, the line keeps the style and text it has after the callback, and no duration
      // is added.
      if (outcome != TResolveOutcome::NotRun) {
        line.SetStyle(outcome == TResolveOutcome::Succeeded ? kTaskLineSucceeded : kTaskLineFailed);
        line.SetName(line.Name() + " (" + FormatDuration(DateNow() - start) + ")");
      }
    } else {
      line.SetStyle(kTaskLineFailed);
      line.AddLine(TaskKindTitle(6) + " is not available in this version.", kTaskLineNotice);
    }
    CallIdle();
  }
}

// Exceptions raised while mailing end up as a line in the result, so a failed mail does not fail
// the task or keep its result from being saved.
void TTaskModule::Notify(TBatchTask& task, TSynopsis& root) {
  if (!task.Notify().Enabled()) return;
  try {
    if (email_settings_ == nullptr) throw EAdvanced("Notify", "No mail settings are given.");
    // A copy: the stored task keeps its own subject and body.
    auto mail = MakeRef<TEmailTask>();
    mail->Assign(&task.Notify());
    mail->Subject = SenderName + " Task Notification";
    TAdvStrings& body = mail->Body();
    body.Clear();
    const std::string now = TaskResultTimeText(DateNow());
    // Transport 0 sends an HTML body by SMTP. Any other value sends plain text through MAPI, which
    // is why the sender's name is encoded only in the first branch.
    if (email_settings_->Transport == 0) {
      body.Add("<html>");
      body.Add("<font face=\"Verdana\" size=\"2\">");
      result_module_->WriteHTML(body);
      mail->HtmlBody = true;
      body.Add("");
      body.Add("<b>Sent by " + EncodeHTML(SenderName) + "</b><br>");
      body.Add(now);
      body.Add("</font>");
      body.Add("</html>");
      mail->SendSMTP(email_settings_->Server, email_settings_->Port, "", email_settings_->Sender);
    } else {
      // The mail client shows its compose window: an unattended run without
      // a display would wait for no one, or start a client on no terminal.
      if (!platform::HasDisplay()) {
        throw EAdvanced("Notify", "The mail client needs a display, and there is none: choose "
                                  "SMTP in the e-mail options for unattended tasks.");
      }
      result_module_->WriteText(body);
      body.Add("");
      body.Add("Sent by " + SenderName);
      body.Add(now);
      mail->SendMAPI(email_settings_->MapiProfile, email_settings_->Password, "",
                     email_settings_->UseActiveSession);
    }
    root.AddLine("Successfully <b>emailed</b> results to specified recipients.", kTaskLineMailed);
  } catch (...) {
    std::string message;
    ExceptionMessage(std::current_exception(), message);
    root.AddLine(Format("<b>Failed to send results by email.</b> <i>%s</i>", {EncodeHTML(message)}),
                 kTaskLineNotice);
  }
}

// The inherited Stop comes first, then the module at work is told, so that it can end within an
// item and not only between two.
void TTaskModule::Stop() {
  inherited::Stop();
  if (current_ != nullptr) current_->Stop();
}

// Gives the progress of the current module and not of the whole task; it is 0 while no module is
// current, as during splits and user imports.
double TTaskModule::Progress() { return current_ != nullptr ? current_->Progress() : 0.0; }
