/*
 * Keeps the paths of the files that running instances share and tells the other instances when
 * they change. Publishing saves first and then posts a message to each socket found in a common
 * runtime folder; the receiving instance reads the files back through its own handlers. Both
 * directions pass the same two gates, the updating count and the sync switch. Because the count is
 * raised during the work, an edit caused by reading back is not published again, and instances do
 * not answer each other without end.
 */
#include "app/SharedFiles.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFolders.h"
#include "platform/RuntimeFolders.h"

namespace {

struct TSharedFileKind {
  const char* kind;
  const char* file;
};

constexpr TSharedFileKind kSharedFileKinds[] = {{"Users", "Shared.Usernames"},
                                                {"Sites", "Shared.Sitenames"},
                                                {"Files", "Shared.Filetypes"},
                                                {"Departments", "Shared.Departments"},
                                                {"Profiles", "Shared.Profiles"}};

// Tells apart the instances of one process (the tests run several).
std::atomic<uint32_t>& SharedFilesInstanceCounter() {
  static std::atomic<uint32_t> counter{0};
  return counter;
}

// The instances' sockets in the class folder other than `own`, in name order.
std::vector<std::string> OtherInstanceSockets(const std::string& folder, const std::string& own) {
  std::vector<std::string> sockets;
  std::error_code error;
  // With the error code given, a folder that cannot be opened yields an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string path = entry.path().string();
    if (entry.path().extension() == ".sock" && path != own) sockets.push_back(path);
  }
  std::sort(sockets.begin(), sockets.end());
  return sockets;
}

}  // namespace

std::string SharedFilesFolder(const std::string& configured) {
  // A configured folder is used as it stands and file names are appended directly, so it must end
  // with its delimiter: "/srv/data/" gives "/srv/data/Shared.Users" style paths, with no slash
  // added.
  if (!configured.empty()) return configured;
  std::string folder;
  if (!platform::RuntimeSubfolder("Shared Files", &folder)) return {};
  return folder + "/";
}

TSharedFiles::TSharedFiles(const std::string& folder, const std::string& maker)
    : shared_folder_(SharedFilesFolder(folder)),
      class_name_(maker + " Shared Data Window"),
      files_(MakeRef<TAdvStringMatch>()) {
  files_->SetForced(true);
  // A folder that cannot be made counts as none: the table stays empty and GetFileName returns an
  // empty path, which the handlers skip.
  if (!shared_folder_.empty() && !FolderForce(shared_folder_)) shared_folder_.clear();
  if (shared_folder_.empty()) return;
  for (const TSharedFileKind& entry : kSharedFileKinds) {
    files_->Add(entry.kind, shared_folder_ + entry.file);
  }
}

TSharedFiles::~TSharedFiles() = default;

std::string TSharedFiles::GetFileName(std::string_view kind) const {
  const int32_t index = files_->IndexByKey(kind);
  return index < 0 ? std::string() : files_->GetValue(index);
}

void TSharedFiles::SetFileName(std::string_view kind, std::string_view path) {
  files_->SetMatch(kind, path);
}

// A count and not a flag, so calls can nest: after true, true, false it is 1 and updates are still
// held back. A surplus false stops at 0.
void TSharedFiles::SetUpdating(bool updating) {
  if (updating) {
    ++updating_;
  } else if (updating_ > 0) {
    --updating_;
  }
}

// Without a handler, sharing is off.
bool TSharedFiles::IsSyncEnabled() { return OnSyncEnabled && OnSyncEnabled(*this); }

void TSharedFiles::PublishAliases() { Publish(OnSaveAliases, kAliasesChanged); }

void TSharedFiles::PublishProfiles() { Publish(OnSaveProfiles, kProfilesChanged); }

bool TSharedFiles::AliasesChanged() { return ReadBack(OnAliasesChanged); }

bool TSharedFiles::ProfilesChanged() { return ReadBack(OnProfilesChanged); }

void TSharedFiles::Publish(const TEvent& save, uint32_t message) {
  if (IsUpdating() || !IsSyncEnabled()) return;
  SetUpdating(true);
  try {
    // Saved before the broadcast, because the receivers read the files when told. If saving
    // raises, nobody is told.
    if (save) save(*this);
    Broadcast(message);
  } catch (...) {
    // The count has to come down on this path too, or every later publish and read would be
    // refused.
    SetUpdating(false);
    throw;
  }
  SetUpdating(false);
}

// True means the gates were passed and the handler, if there is one, returned; it does not say
// that a file was loaded.
bool TSharedFiles::ReadBack(const TEvent& changed) {
  if (IsUpdating() || !IsSyncEnabled()) return false;
  SetUpdating(true);
  try {
    if (changed) changed(*this);
  } catch (...) {
    SetUpdating(false);
    throw;
  }
  SetUpdating(false);
  return true;
}

int TSharedFiles::Broadcast(uint32_t message, uint32_t wparam) {
  std::string folder;
  if (!platform::RuntimeSubfolder(class_name_, &folder)) {
    if (OnProblem) OnProblem(*this, "The other instances cannot be found: " + SystemLastErrorText());
    return 0;
  }
  // Leaves out this instance's own socket, so it does not message itself. Before Open there is
  // none to leave out.
  const std::string own = Exists() ? SocketPath() : std::string();
  int told = 0;
  for (const std::string& path : OtherInstanceSockets(folder, own)) {
    TRef<TAdvWindow> peer(new TAdvWindow());
    // Removes a socket whose instance is gone; one whose backlog is full
    // (an instance that has stopped serving) is passed over.
    peer->FindSocket(path, 0);
    if (!peer->Exists()) continue;
    TMessageRecord record;
    record.message = message;
    record.wparam = wparam;
    // Caught for each peer, so one failure does not keep the remaining instances from being told.
    try {
      // Not waited for: an instance that does not serve its messages must
      // not hold this one's window.
      peer->PostRecord(record);
      ++told;
    } catch (const std::exception& error) {
      if (OnProblem) {
        OnProblem(*this, "Another instance was not told that the shared files changed: " +
                             std::string(error.what()));
      }
    }
    peer->Close();
  }
  return told;
}

void TSharedFiles::Open() {
  std::string folder;
  if (!platform::RuntimeSubfolder(class_name_, &folder)) Error("Open", SystemLastErrorText());
  // Folder and name are set before the window opens. Process id and counter make the name unique:
  // in process 4120 the first two instances are "4120-1" and "4120-2".
  SetFolder(folder);
  // Short: the folder names the class, and a socket's path has little room.
  SetName(std::to_string(getpid()) + "-" + std::to_string(++SharedFilesInstanceCounter()));
  TAdvWindow::Open();
}

void TSharedFiles::Receive(TMessageRecord& record) {
  inherited::Receive(record);
  if (record.message == kAliasesChanged) {
    // The result is 0 when the message was refused, because an update was running or sharing is
    // off.
    record.result = AliasesChanged() ? 1 : 0;
  } else if (record.message == kProfilesChanged) {
    record.result = ProfilesChanged() ? 1 : 0;
  }
}
