#pragma once

// IP resolution: TResolveEngine spreads IPv4 addresses over its actions,
// each TResolveAction looks its addresses up by reverse look-up on its own
// worker, and once every worker has ended the engine records each host name
// found as an alias of the target alias kind, on the owner's thread
// (Finalise).
//
// A look-up waits at most LookupTimeout (a late answer counts as none), so a
// stop request or a dead name server holds the run no longer than that; a
// stop takes effect at the next address of each action. A name server's
// answer is outside text: only a host name (IsHostName) is kept.
//
// Threads: an action's list and next entry are its worker's while it runs;
// the owner reads the next entry (atomic) and the list's count, which does
// not change during a run. The alias kind and the shared-files guard are
// touched in Finalise only.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/threads/ActionEngines.h"

class TAdvStringMatch;
class TStringAliases;

// The host name of an IPv4 address in network order; empty for none.
using TReverseResolver = std::function<std::string(uint32_t address)>;

class TResolveAction : public TAction {
  ADV_CLASS(TResolveAction, TAction)

  TResolveAction();

  // Address → host name, the host empty until found. Owned.
  TAdvStringMatch& List() const { return *list_; }
  // The entry looked up next; the entries before it are done.
  int32_t NextEntry() const { return next_.load(std::memory_order_relaxed); }
  // Given by the engine before the run; it is called on the worker.
  void SetResolver(TReverseResolver resolver) { resolver_ = std::move(resolver); }

  // Adds the address with an empty host.
  virtual void Add(std::string_view address);

  // The inherited reset; the list emptied, nothing done.
  void Reset() override;
  // Worker: from the first entry.
  void Initialise() override;
  // Worker: looks up the next entry's address and keeps the host name found;
  // a text that is no address, no answer, an answer that is no host name, a
  // failure: the host stays empty.
  void Execute() override;
  // Entries left and not stopped.
  bool Active() override;
  // The list is not empty.
  bool Ready() override;
  int64_t Position() override { return NextEntry(); }
  int64_t Total() override;

 protected:
  ~TResolveAction() override;

 private:
  TRef<TAdvStringMatch> list_;
  std::atomic<int32_t> next_{0};
  TReverseResolver resolver_;
};

class TResolveEngine : public TActionEngine {
  ADV_CLASS(TResolveEngine, TActionEngine)

  // How long each look-up waits for its answer by default.
  static constexpr std::chrono::milliseconds kLookupTimeout{5000};

  // Starts the use of sockets.
  TResolveEngine();

  TAdvClass ActionClass() const override { return &TResolveAction::ClassInfo(); }
  TResolveAction* GetResolveAction(int32_t index) const {
    return static_cast<TResolveAction*>(Actions()->GetAction(index));
  }

  // The alias kind the host names go into. Borrowed.
  TStringAliases* Aliases() const { return aliases_; }
  void SetAliases(TStringAliases* aliases) { aliases_ = aliases; }
  // Holds back (true) and lets through (false) the shared-files change
  // notifications around the storing. Unset: nothing.
  void SetOnSharedFilesUpdating(std::function<void(bool)> event) {
    on_shared_files_updating_ = std::move(event);
  }
  // The look-up the actions make; unset: the system's reverse look-up within
  // LookupTimeout.
  void SetResolver(TReverseResolver resolver) { resolver_ = std::move(resolver); }
  std::chrono::milliseconds LookupTimeout() const { return lookup_timeout_; }
  void SetLookupTimeout(std::chrono::milliseconds timeout) { lookup_timeout_ = timeout; }

  // Adds the address to the action holding the fewest entries, the first of
  // them on ties. Not while running.
  virtual void AddAddress(std::string_view address);
  // Addresses recorded in the alias kind by the last run.
  int32_t GetResolvedCount() const { return resolved_; }
  // Entries looked up, over every action.
  int64_t GetDoneCount();

  // An action, the alias kind set, and entries left to look up.
  bool Ready() override;
  // Every action given the look-up; then the inherited start.
  void Initialise() override;
  // Waits for the workers; then, with the shared-files notifications held
  // back, records each host name found (action by action, in list order) by
  // TStringAliases::AssignValue's rules and counts those that changed the
  // kind; lets the notifications through and announces the kind changed,
  // once.
  void Finalise() override;

 protected:
  // Ends the use of sockets.
  ~TResolveEngine() override;

 private:
  void StoreResults();

  TStringAliases* aliases_ = nullptr;
  std::function<void(bool)> on_shared_files_updating_;
  TReverseResolver resolver_;
  std::chrono::milliseconds lookup_timeout_ = kLookupTimeout;
  int32_t resolved_ = 0;
};
