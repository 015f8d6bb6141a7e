#pragma once

// TSharedFiles: the aliases and profiles that every running instance of the
// user's programs shares. Five files in a common folder hold them; an
// instance that has just rewritten them tells every other instance, which
// reads them again.
//
//   kind           file                 content
//   "Users"        Shared.Usernames     the alias group "Usernames"
//   "Sites"        Shared.Sitenames     the alias group "Sitenames"
//   "Files"        Shared.Filetypes     the alias group "Files"
//   "Departments"  Shared.Departments   the alias group "Departments"
//   "Profiles"     Shared.Profiles      the workspace profiles
//
// Each alias file is a version-3 alias list and the profile file a
// version-3 profile list (upgrades/Tallador3Aliases.h); the files' own
// extensions select the alias group when they are read back. The writing
// and reading are the application's, bound as events.
//
// How instances find each other: the window's class is a folder in the
// user's runtime folder (platform/RuntimeFolders.h), "<maker> Shared Data
// Window", made with mode 0700 and checked, so no other user can enter it.
// Every open instance listens on a socket of its own in it (the frame of
// AdvWindows.h, peers of another user refused), which appears there only
// once it listens. A broadcast posts to every other socket there, one after
// the other, without waiting for the replies: an instance that does not
// serve its messages (busy, stopped) holds no other one's window, and two
// that publish at once each read the other's files afterwards, the last
// writer's. A socket whose instance ended without closing is removed on the
// way.
//
//   1025  the shared alias files were rewritten     no text
//   1026  the shared profile file was rewritten     no text
//
// The update guard (a counter, never below 0) keeps an instance from
// publishing while it reads the shared files or loads its workspace, and
// from reading while it publishes: an instance never answers a message with
// a message. With the sync question answering false (or unbound) nothing is
// written, read or sent and the messages that come are ignored. The last
// writer's files win.
//
// Main thread only: the messages are served by ProcessMessages from the
// event loop.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/AdvWindows.h"
#include "foundation/collections/AdvStringMatches.h"

class TSharedFiles : public TAdvWindow {
  ADV_CLASS(TSharedFiles, TAdvWindow)

  static constexpr uint32_t kAliasesChanged = 1025;
  static constexpr uint32_t kProfilesChanged = 1026;

  using TEvent = std::function<void(TSharedFiles& sender)>;
  using TQuestion = std::function<bool(TSharedFiles& sender)>;
  using TProblemEvent = std::function<void(TSharedFiles& sender, const std::string& text)>;

  // The shared folder `folder` (ending in '/'; empty: the folder "Shared
  // Files" in the user's runtime folder), made when missing; the window
  // class of `maker`. The window is not opened.
  TSharedFiles(const std::string& folder, const std::string& maker);

  // Ends in '/'; empty when no folder could be had (then no kind has a
  // file and nothing is written or read).
  const std::string& SharedFolder() const { return shared_folder_; }
  // "<maker> Shared Data Window".
  const std::string& ClassName() const { return class_name_; }

  // The path registered under the kind; empty for a kind not registered.
  std::string GetFileName(std::string_view kind) const;
  void SetFileName(std::string_view kind, std::string_view path);

  bool IsUpdating() const { return updating_ > 0; }
  // True adds one to the guard, false takes one away (never below 0).
  void SetUpdating(bool updating);
  // The sync question; false when it is unbound.
  bool IsSyncEnabled();

  // Unless guarded or not synchronising: with the guard raised, the save
  // event writes the files and the other instances are told. A failure of
  // the save event propagates and nothing is sent.
  void PublishAliases();
  void PublishProfiles();
  // Unless guarded or not synchronising: the changed event reads the files
  // back, with the guard raised. True when it ran.
  bool AliasesChanged();
  bool ProfilesChanged();

  // Posts the message to every other open instance without waiting for the
  // replies; answers how many were told. One that cannot be told is
  // reported through OnProblem and passed over, as is a class folder that
  // cannot be had.
  int Broadcast(uint32_t message, uint32_t wparam = 0);

  // Listens in the class's folder under a name of this instance's own.
  // Raises "Open" when the folder cannot be had.
  void Open() override;
  // 1025 and 1026 read the files back; the reply is 1 when they were read.
  void Receive(TMessageRecord& record) override;

  TEvent OnAliasesChanged;
  TEvent OnProfilesChanged;
  TEvent OnSaveAliases;
  TEvent OnSaveProfiles;
  TQuestion OnSyncEnabled;
  TProblemEvent OnProblem;

 protected:
  ~TSharedFiles() override;

 private:
  void Publish(const TEvent& save, uint32_t message);
  bool ReadBack(const TEvent& changed);

  std::string shared_folder_;
  std::string class_name_;
  TRef<TAdvStringMatch> files_;
  int32_t updating_ = 0;
};

// The shared folder for a configuration folder's choice (TTalladorFolders'
// "shared"), or, when that is empty, the folder "Shared Files" in the
// user's runtime folder; empty when neither can be had.
std::string SharedFilesFolder(const std::string& configured);
