/*
 * Connects a batch task's users import item to the import engine. One function picks a directory
 * source from the item's settings; the other fills an engine with borrowed pointers, runs it and
 * turns its ending into true or false. The source factory is only passed on here, so the source is
 * made when the engine's action calls it.
 */
#include "app/tasks/TaskUserImports.h"

#include "app/tasks/TaskItems.h"
#include "app/tasks/TaskModules.h"
#include "app/users/DirectorySources.h"
#include "app/users/ImportUsersActions.h"
#include "app/users/LdapDirectories.h"
#include "app/users/LocalAccountDirectories.h"
#include "app/users/UserAccounts.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "model/selection/Synopses.h"

namespace {

constexpr uint8_t kUserImportNoticeStyle = 7;

}  // namespace

std::unique_ptr<TDirectorySource> MakeUserImportSource(const TTaskImportUser& item,
                                                       const std::string& bind_file) {
  // With UseDC on, item.Server is not looked at; an empty name from either choice leads to the
  // local accounts.
  const std::string server = item.UseDC ? GetDomainControllerName() : item.Server;
  if (server.empty()) return std::make_unique<TLocalAccountSource>();
  auto source = std::make_unique<TLdapDirectorySource>(server, bind_file);
  if (item.ImportGroups || item.FilterGroups) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < item.Groups().Count(); ++i) names.push_back(item.Groups().GetString(i));
    source->SetGroupNames(std::move(names));
  }
  return source;
}

bool RunTaskUserImport(TTaskModule& tasks, TCatalogue& catalogue,
                       const std::function<void(bool)>& shared_files_updating,
                       const std::function<std::unique_ptr<TDirectorySource>()>& make_source,
                       TTaskImportUser& item, TSynopsis& line) {
  auto engine = MakeRef<TImportUsersEngine>();
  engine->Item = &item;
  engine->Catalogue = &catalogue;
  engine->Output = &line;
  engine->SourceFactory = make_source;
  engine->OnSharedFilesUpdating = shared_files_updating;
  TImportUsersEngine* running = engine.get();
  // The module's own idle callback runs first, so a stop asked for during it reaches the engine in
  // the same pass.
  engine->SetOnIdle([&tasks, running] {
    if (tasks.OnIdle()) tasks.OnIdle()();
    if (tasks.Stopping() && !running->Stopped()) running->Stop();
  });
  tasks.SetStatus(Format("Importing users into <b>%s</b>...", {EncodeHTML(item.Alias)}));
  try {
    engine->Run();
  } catch (const EAdvanced& failure) {
    line.AddLine(EncodeHTML(failure.Reason()), kUserImportNoticeStyle);
    return false;
  }
  // A stopped run also returns without raising, so only this flag tells it from a finished one.
  return !engine->Stopped();
}
