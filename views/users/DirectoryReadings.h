#pragma once

// One reading of the directory for the wizard, on a thread of its own: the
// groups, or the users (only the members of the given groups, when any are
// given). The wizard polls Status and Done from its window's thread and
// takes the lists once the reading is done; Stop ends the reading at the
// next entry. A server that does not answer holds the reading in its wait
// (up to the directory's time-out): destroying the reading then abandons
// it, and the thread ends by itself with the state it shares. Qt-free.
//
// Threads: a reading's state (lists, source, failure) is its thread's
// until Done; Status is guarded; the owner joins the thread before it takes
// the lists.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

class TDirectorySource;
class TLdapGroups;
class TLdapUsers;

class TDirectoryReading {
 public:
  using TSourceMaker = std::function<std::unique_ptr<TDirectorySource>()>;

  TDirectoryReading();
  // Stops; joins a reading that has ended, abandons one still waiting.
  ~TDirectoryReading();
  TDirectoryReading(const TDirectoryReading&) = delete;
  TDirectoryReading& operator=(const TDirectoryReading&) = delete;

  // `members`: the distinguished names a user must have to be kept; empty
  // keeps every user. Not while a reading runs. `make_source` runs on the
  // reading's thread (it may ask DNS) and must not borrow from the owner.
  void StartGroups(TSourceMaker make_source);
  void StartUsers(TSourceMaker make_source, std::set<std::string> members);

  void Stop();
  // Stop was asked for during the last reading.
  bool Stopped() const;
  bool Done() const;
  // "Beginning resolve...", then the progress of the reading.
  std::string Status() const;
  // Waits for the thread. Then the lists and the failure (empty when none)
  // are the owner's.
  void Join();
  TLdapGroups& Groups() const;
  TLdapUsers& Users() const;
  const std::string& Failure() const;

  // What a reading's thread shares with its owner.
  struct TState;

 private:
  void Begin(bool groups);

  std::shared_ptr<TState> state_;
  std::thread thread_;
};
