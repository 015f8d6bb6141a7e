#pragma once

// One IP resolution of a batch task: the storages the item names are opened
// (every other closed), the IPv4 addresses among their dictionaries that the
// item's alias kind applies to are gathered ("Users": user names, "Sites":
// site names, "User Addresses": source addresses, "Site Addresses":
// destination addresses), and the resolve module resolves them into that
// kind, its synopsis copied under the item's result line. Main thread.

#include "app/tasks/TaskModules.h"

class TCatalogue;
class TResolveModule;
class TStoragesModule;

// The outcome for the task module's line; NotRun when the storages held no
// address. The resolve module is the task module's current module while it
// runs; a storage that does not open is told of under the line.
TTaskModule::TResolveOutcome RunTaskResolution(TTaskModule& tasks, TStoragesModule& storages,
                                              TCatalogue& catalogue, TResolveModule& resolve,
                                              TTaskResolveIP& item, TSynopsis& line);
