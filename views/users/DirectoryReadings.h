#pragma once

// One reading of the directory for the wizard, on a thread of its own: the
// groups, or the users (only the members of the given groups, when any are
// given). The wizard polls Status and Done from its window's thread and
// takes the lists once the reading is done; Stop ends the reading at the
// next entry. Qt-free.
//
// Threads: the reading's lists and source are its thread's until Done;
// Status is guarded; the owner joins the thread before it takes the lists.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "foundation/objects/AdvObjects.h"

class TDirectorySource;
class TLdapGroups;
class TLdapUsers;

class TDirectoryReading {
 public:
  using TSourceMaker = std::function<std::unique_ptr<TDirectorySource>()>;

  TDirectoryReading();
  // Stops and waits for the thread.
  ~TDirectoryReading();
  TDirectoryReading(const TDirectoryReading&) = delete;
  TDirectoryReading& operator=(const TDirectoryReading&) = delete;

  // `members`: the distinguished names a user must have to be kept; empty
  // keeps every user. Not while a reading runs.
  void StartGroups(TSourceMaker make_source);
  void StartUsers(TSourceMaker make_source, std::set<std::string> members);

  void Stop() { stop_ = true; }
  // Stop was asked for during the last reading.
  bool Stopped() const { return stop_.load(); }
  bool Done() const { return done_.load(); }
  // "Beginning resolve...", then the progress of the reading.
  std::string Status() const;
  // Waits for the thread. Then the lists and the failure (empty when none)
  // are the owner's.
  void Join();
  TLdapGroups& Groups() const { return *groups_; }
  TLdapUsers& Users() const { return *users_; }
  const std::string& Failure() const { return failure_; }

 private:
  void Begin(bool groups);
  void SetStatus(std::string status);
  void Run(const TSourceMaker& make_source, bool groups, const std::set<std::string>& members);

  TRef<TLdapGroups> groups_;
  TRef<TLdapUsers> users_;
  std::string failure_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{true};
  mutable std::mutex status_lock_;
  std::string status_;
  std::thread thread_;
};
