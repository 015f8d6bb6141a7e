#pragma once

// One users import of a batch task: the directory source the item names
// (its server, or the domain controller when it asks for one, or this
// computer's accounts when neither gives a server), read by the users import
// engine while the task module's idle callback runs, the aliases written
// into the catalogue. A failed bind or search is told under the item's line
// (style 7) and the item fails. Main thread.

#include <functional>
#include <memory>
#include <string>

class TCatalogue;
class TDirectorySource;
class TSynopsis;
class TTaskImportUser;
class TTaskModule;

// The source for the item: `bind_file` is the LDAP bind file's path.
// Called on the engine's worker (it may ask the DNS for the domain
// controller).
std::unique_ptr<TDirectorySource> MakeUserImportSource(const TTaskImportUser& item,
                                                       const std::string& bind_file);

// True when the import ran to its end. `shared_files_updating` is the
// aliases module's shared-files guard (may be empty); `make_source` makes
// the source on the worker.
bool RunTaskUserImport(TTaskModule& tasks, TCatalogue& catalogue,
                       const std::function<void(bool)>& shared_files_updating,
                       const std::function<std::unique_ptr<TDirectorySource>()>& make_source,
                       TTaskImportUser& item, TSynopsis& line);
