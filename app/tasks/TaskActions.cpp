/*
 * Turns a batch task into display rows. Build walks the task's collections in a fixed order and
 * passes each entry, with its kind number, to AddAction or AddStorageAction; both let Description
 * compose the text and then append the row. The kind number is the index into the text table, so
 * the table, the literals in Build and the test for kind 5 must agree. Plain names are encoded by
 * Bold or EncodeHTML, while a detail is HTML already and is never encoded again.
 */
#include "app/tasks/TaskActions.h"

#include <array>

#include "app/tasks/BatchTasks.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"

namespace {

struct TTaskKindText {
  std::string title;
  std::string prefix;
  uint8_t heading_style;
};

// The position of an entry is its kind, so a new kind belongs at the end, together with a larger
// kTaskActionKinds. The table is built on first use and lives until the program ends, which keeps
// the references handed out by the functions below valid.
const std::array<TTaskKindText, kTaskActionKinds>& TaskKindTexts() {
  static const std::array<TTaskKindText, kTaskActionKinds> texts = {{
      {"Import into new storage", "Import into new ", 1},
      {"Import new hits", "Import new hits into ", 1},
      {"Reload all hits", "Reload all hits in ", 1},
      {"Split storage", "Split ", 1},
      {"Generate report", "Run report ", 2},
      {"Import Windows users", "Import Windows users ", 4},
      {"Resolve IPs", "Resolve IPs from ", 4},
      {"Import CSV", "Import CSV from ", 4},
  }};
  return texts;
}

// A kind outside 0 to 7 raises std::out_of_range; a negative one does too, since the cast makes it
// a huge index.
const TTaskKindText& TaskKindText(int32_t kind) {
  return TaskKindTexts().at(static_cast<std::size_t>(kind));
}

std::string Bold(std::string_view text) { return "<b>" + EncodeHTML(text) + "</b>"; }

// Without a "/" rfind gives npos, and adding 1 wraps to 0, so the whole text is returned:
// "web/site" gives "site", and "site" stays "site".
std::string FilePartOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

const std::string& TaskKindTitle(int32_t kind) { return TaskKindText(kind).title; }
const std::string& TaskKindPrefix(int32_t kind) { return TaskKindText(kind).prefix; }
uint8_t TaskKindHeadingStyle(int32_t kind) { return TaskKindText(kind).heading_style; }

// The source must be a TTaskAction, as the cast doesn't check it. Item is copied as a pointer, so
// both rows refer to the same task item and neither may be used for it after the item is gone.
void TTaskAction::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TTaskAction*>(source);
  Description = other->Description;
  Kind = other->Kind;
  Item = other->Item;
}

std::string TTaskActions::Shown(const TStorageName& storage) const {
  std::string text;
  storage.GetRelativeName(storages_folder_, text);
  return text;
}

std::string TTaskActions::Description(const std::string& shown, std::string_view detail,
                                      const TAdvObject* item, int32_t kind) const {
  // Only this branch uses the shown name, and it encodes it; a caller that passes a detail must
  // have encoded the names in it.
  if (detail.empty()) return TaskKindPrefix(kind) + Bold(shown);
  // A null item or one of another class gives null here, and the row falls back to the ordinary
  // prefix.
  const auto* users = kind == 5 ? dynamic_cast<const TTaskImportUser*>(item) : nullptr;
  if (users != nullptr && users->ImportGroups) {
    const int32_t groups = users->Groups().Count();
    // An empty group list means all groups. The group forms replace the kind's prefix: three
    // groups give "Import 3 Windows groups" followed by the detail, one group gives its name.
    if (groups == 0) return "Import <b>all</b> Windows groups " + std::string(detail);
    if (groups == 1) return "Import " + Bold(users->Groups().GetString(0)) + " " + std::string(detail);
    return "Import " + std::to_string(groups) + " Windows groups " + std::string(detail);
  }
  return TaskKindPrefix(kind) + std::string(detail);
}

TTaskAction* TTaskActions::AddAction(std::string_view name, std::string_view detail,
                                     TAdvObject* item, int32_t kind) {
  auto action = MakeRef<TTaskAction>();
  action->SetName(name);
  action->Kind = kind;
  action->Item = item;
  action->Description = Description(StorageRelativeName(storages_folder_, name), detail, item, kind);
  // The pointer is read before release gives the row up to the list; the caller gets it only on
  // loan.
  TTaskAction* added = action.get();
  Add(action.release());
  return added;
}

TTaskAction* TTaskActions::AddStorageAction(const TStorageName& storage, std::string_view detail,
                                            TAdvObject* item, int32_t kind) {
  auto action = MakeRef<TTaskAction>();
  action->SetName(storage.Name());
  action->SetPrefixDate(storage.PrefixDate());
  action->Kind = kind;
  action->Item = item;
  // The text comes from the whole storage name, not just its Name, so that GetRelativeName can
  // take the date flag into account.
  action->Description = Description(Shown(storage), detail, item, kind);
  TTaskAction* added = action.get();
  Add(action.release());
  return added;
}

// Rows point to items inside the task, so the list must be built again after the task's items
// change and must not be used for them after the task is gone. The kinds appear in the order 0, 1,
// 2, 5, 6, 7, 3, 4, so a row's place says nothing about its kind.
void TTaskActions::Build(const TBatchTask& task) {
  Clear();
  for (int32_t i = 0; i < task.ImportIntoNewStorages().Count(); ++i) {
    TTaskImportIntoNewStorage* item = task.ImportIntoNewStorages().GetItem(i);
    AddStorageAction(item->StorageName(), {}, item, 0);
  }
  const TStorageNames& checks = task.Check().StorageNames();
  for (int32_t i = 0; i < checks.Count(); ++i) AddStorageAction(*checks.GetName(i), {}, nullptr, 1);
  const TStorageNames& reloads = task.Reload().StorageNames();
  for (int32_t i = 0; i < reloads.Count(); ++i) {
    AddStorageAction(*reloads.GetName(i), {}, nullptr, 2);
  }
  for (int32_t i = 0; i < task.ImportUsers().Count(); ++i) {
    TTaskImportUser* item = task.ImportUsers().GetItem(i);
    AddAction(TaskKindTitle(5), "from " + Bold(item->Server) + " into " + Bold(item->Alias), item,
              5);
  }
  for (int32_t i = 0; i < task.ResolveIps().Count(); ++i) {
    TTaskResolveIP* item = task.ResolveIps().GetItem(i);
    // A single storage is named in the row; none or several give a count, such as "0 storages
    // into", and the row takes the kind's title as its name.
    if (item->Storages().Count() == 1) {
      const std::string shown = Shown(*item->Storages().GetName(0));
      AddAction(shown, Bold(shown) + " into " + Bold(item->Alias), item, 6);
    } else {
      AddAction(TaskKindTitle(6),
                "<b>" + std::to_string(item->Storages().Count()) + "</b> storages into " +
                    Bold(item->Alias),
                item, 6);
    }
  }
  for (int32_t i = 0; i < task.CsvImports().Count(); ++i) {
    TImportCsvTask* item = task.CsvImports().GetItem(i);
    AddAction("Import CSV",
              Format("<b>%s</b> into alias <b>%s</b>.",
                     {EncodeHTML(item->CsvFile), EncodeHTML(item->Alias)}),
              item, 7);
  }
  for (int32_t i = 0; i < task.SplitStorages().Count(); ++i) {
    TTaskSplitStorage* item = task.SplitStorages().GetItem(i);
    // The folder part is dropped from both the row's name and its text, so splits of equally named
    // storages in different folders look alike up to the "on" part. That part shows the summary
    // when the alias is empty.
    const std::string file = FilePartOf(Shown(item->StorageName()));
    AddAction(file, Bold(file) + " on " + Bold(item->Alias.empty() ? item->Summary : item->Alias),
              item, 3);
  }
  for (int32_t i = 0; i < task.Reports().Count(); ++i) {
    TReportTask* item = task.Reports().GetTask(i);
    const std::string& document = item->Publish().DocumentName;
    const TStorageNames& storages = item->StorageNames();
    const std::string on = storages.Count() == 1
                               ? Bold(Shown(*storages.GetName(0)))
                               : "<b>" + std::to_string(storages.Count()) + " storages</b>";
    AddAction(document, Bold(document) + " on " + on, item, 4);
  }
}
