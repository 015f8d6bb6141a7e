/*
 * Runs one IP resolution item in three steps: the storages it names take the place of those open,
 * the IPv4 texts in their dictionaries are collected into one set, and the resolve module works
 * through that set. The set lives for this call only, so the module is made to let go of it on
 * both ways out of the run. Lines of the storages and resolve modules are copied under the item's
 * line and then cleared at their source.
 */
#include "app/tasks/TaskResolutions.h"

#include <string>

#include "app/modules/ResolveModules.h"
#include "app/modules/StoragesModules.h"
#include "app/tasks/TaskItems.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvNetworks.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/StringSets.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "model/summaries/SummaryHashes.h"

namespace {

void CallTaskIdle(TTaskModule& tasks) {
  if (tasks.OnIdle()) tasks.OnIdle()();
}

// The values of one dictionary that are IPv4 addresses, into `names`.
void GatherAddresses(const TReference& dictionary, THashSummaries& names) {
  std::string text;
  for (int32_t i = 0; i < dictionary.Count(); ++i) {
    dictionary.GetText(i, text);
    if (IsIPAddress(text)) names.Force(text);
  }
}

// The addresses of every summary the kind applies to, from one storage.
void GatherStorageAddresses(TStorage& storage, const TStringSet& summaries, THashSummaries& names) {
  // Held until the function returns, so it outlasts the Close on both paths below.
  const auto in_use = storage.Use();
  storage.Open();
  try {
    if (summaries.Exists("Users")) GatherAddresses(*storage.Sources(), names);
    if (summaries.Exists("Sites")) GatherAddresses(*storage.Destinations(), names);
    if (summaries.Exists("User Addresses")) GatherAddresses(*storage.SourceIP(), names);
    if (summaries.Exists("Site Addresses")) GatherAddresses(*storage.DestinationIP(), names);
  } catch (...) {
    // Pairs the Open above when a dictionary cannot be read, before the exception goes on.
    storage.Close();
    throw;
  }
  storage.Close();
}

}  // namespace

TTaskModule::TResolveOutcome RunTaskResolution(TTaskModule& tasks, TStoragesModule& storages,
                                              TCatalogue& catalogue, TResolveModule& resolve,
                                              TTaskResolveIP& item, TSynopsis& line) {
  TStorages& open = storages.Storages();
  // Counted down, so that the indexes still to come stay valid when closing takes a storage out of
  // the list.
  for (int32_t i = open.Count() - 1; i >= 0; --i) storages.CloseStorage(open.GetStorage(i));
  for (int32_t i = 0; i < item.Storages().Count(); ++i) {
    storages.OpenStorage(open.Path(item.Storages().GetName(i)->ResolvedName()));
  }
  // A storage that did not open says why in the storages module's lines.
  line.AddAll(storages.Synopsis());
  // Cleared once copied, or the next item to copy this synopsis would show the same lines again.
  storages.Synopsis().Clear();

  tasks.SetStatus("Extracting known addresses ...");
  CallTaskIdle(tasks);
  // The cast gives null for a group of another class; then nothing is gathered and the outcome is
  // NotRun, so past the count test below `kind` is not null.
  auto* kind = AdvCast<TGroupAliases>(catalogue.ForceGroup(item.Alias));
  auto names = MakeRef<THashSummaries>();
  if (kind != nullptr) {
    for (int32_t i = 0; i < open.Count(); ++i) {
      GatherStorageAddresses(*open.GetStorage(i), kind->Drilldowns(), *names);
    }
  }
  if (names->GetCount() == 0) return TTaskModule::TResolveOutcome::NotRun;

  tasks.SetStatus(Format("Resolve IPs into <b>%s</b>...", {EncodeHTML(item.Alias)}));
  resolve.SetSummaries(names.get());
  resolve.SetAliases(kind);
  // Made current before Reset and Run, so that a stop request to the task module reaches it from
  // the start. It is still the current module when this function returns.
  tasks.SetCurrentModule(&resolve);
  resolve.Reset();
  bool resolved = false;
  try {
    resolved = resolve.Run();
  } catch (...) {
    // The module outlives this call while `names` goes as the stack unwinds, so its pointer is
    // taken back before the exception goes on.
    resolve.Finish();
    resolve.SetSummaries(nullptr);
    throw;
  }
  resolve.Finish();
  resolve.SetSummaries(nullptr);
  line.AddAll(resolve.Synopsis());
  CallTaskIdle(tasks);
  resolve.Synopsis().Clear();
  return resolved ? TTaskModule::TResolveOutcome::Succeeded : TTaskModule::TResolveOutcome::Failed;
}
