#pragma once

// The users import of batch tasks: TImportUsersEngine runs one
// TImportAction, which reads the directory on its worker; once the worker
// has ended, the engine writes the aliases on the owner's thread (the
// catalogue's), inside the shared files' update guard, and adds the result
// lines under Output:
//   "Found %d user groups."                 when groups were read
//   "Found %d users in selected groups."    groups imported for named groups
//   "Found %d users."                       otherwise
//   "Added to %s, including %d new users."  user names imported (the kind's
//                                           name HTML-escaped)
// all of style 0.
//
// Reading: groups when the item imports groups or filters by group, only
// those the item names (all when it names none); then users, only those
// that are members of a named group when the item names groups and some
// group was read. A stopped reading writes nothing.
//
// Failures (no connection, a refused bind, a failed search) end the action;
// the engine's Finalise raises them, and nothing is written. A missing
// target kind is made (with the defaults of the known kinds).
//
// Threads: the action's Initialise on its worker reads only the source it
// makes and its own lists; the owner reads them in Finalise, after the
// worker has ended.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/threads/ActionEngines.h"

class TCatalogue;
class TDirectorySource;
class TLdapGroups;
class TLdapUsers;
class TSynopsis;
class TTaskImportUser;

// Makes the source the action reads; called on the action's worker.
using TDirectorySourceFactory = std::function<std::unique_ptr<TDirectorySource>()>;

class TImportAction : public TAction {
  ADV_CLASS(TImportAction, TAction)

  TImportAction();

  // Borrowed; handed over by the engine.
  TTaskImportUser* Item = nullptr;
  TDirectorySourceFactory SourceFactory;

  // Owned; filled by the reading.
  TLdapUsers& Users() const { return *users_; }
  TLdapGroups& Groups() const { return *groups_; }
  // Groups were read.
  bool GroupsRead() const { return groups_read_; }

  void Reset() override;
  bool Ready() override { return Item != nullptr && static_cast<bool>(SourceFactory); }
  // Worker: binds and reads groups and users.
  void Initialise() override;
  // The whole work is in Initialise.
  bool Active() override { return false; }
  // Entries read so far.
  int64_t Position() override { return read_.load(); }

 protected:
  ~TImportAction() override;

 private:
  void ReadGroups(TDirectorySource& source);
  void ReadUsers(TDirectorySource& source);

  TRef<TLdapUsers> users_;
  TRef<TLdapGroups> groups_;
  bool groups_read_ = false;
  std::atomic<int64_t> read_{0};
};

class TImportUsersEngine : public TActionEngine {
  ADV_CLASS(TImportUsersEngine, TActionEngine)

  // One action.
  TImportUsersEngine();

  TAdvClass ActionClass() const override { return &TImportAction::ClassInfo(); }
  TImportAction* ImportAction() const { return static_cast<TImportAction*>(Actions()->GetAction(0)); }

  // Borrowed.
  TTaskImportUser* Item = nullptr;
  TCatalogue* Catalogue = nullptr;
  TSynopsis* Output = nullptr;
  TDirectorySourceFactory SourceFactory;
  // Raises (true) and lowers (false) the shared files' update guard around
  // the writing. Unset: nothing.
  std::function<void(bool)> OnSharedFilesUpdating;

  // Item and Catalogue are set.
  bool Ready() override;
  // Hands the item and the source over to the action; then the base's.
  void Initialise() override;
  // Waits for the worker (raising its failure); then, unless stopped, the
  // result lines and the aliases.
  void Finalise() override;
  // Users whose alias was new in the last run.
  int32_t NewUsers() const { return new_users_; }

 protected:
  ~TImportUsersEngine() override;

 private:
  void WriteResults();

  int32_t new_users_ = 0;
};
