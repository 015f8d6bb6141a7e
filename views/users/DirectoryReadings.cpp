/*
 * Runs one directory read at a time on a worker thread and lets the owner follow it by polling.
 * Each start joins the previous thread, makes a fresh shared state and gives the worker its own
 * reference to it, so the state outlives whichever side goes first. The worker fills the lists,
 * reports through the status text and sets the done flag last; the owner's only signal back is the
 * stop flag.
 */
#include "views/users/DirectoryReadings.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

#include "app/users/DirectoryEntries.h"
#include "app/users/DirectoryReaders.h"
#include "app/users/DirectorySources.h"
#include "foundation/objects/AdvObjects.h"
#include "views/users/ResolveGroupsFlows.h"

// What a reading's thread and its owner share; the last of them frees it.
struct TDirectoryReading::TState {
  TRef<TLdapGroups> groups{new TLdapGroups()};
  TRef<TLdapUsers> users{new TLdapUsers()};
  std::string failure;
  std::atomic<bool> stop{false};
  // Starts true, so an object that has not begun a reading counts as ended; Begin sets it to
  // false.
  std::atomic<bool> done{true};
  mutable std::mutex status_lock;
  std::string status;

  void SetStatus(std::string text) {
    std::lock_guard<std::mutex> hold(status_lock);
    status = std::move(text);
  }
};

namespace {

using TReadingState = std::shared_ptr<TDirectoryReading::TState>;

// The reading itself, on its thread.
void RunDirectoryReading(const TReadingState& state,
                         const TDirectoryReading::TSourceMaker& make_source, bool groups,
                         const std::set<std::string>& members) {
  int32_t count = 0;
  // Called for each entry read. Returning false asks the reader to end, so a stop takes effect
  // only between entries.
  auto progress = [&](const TLdap& entry, int32_t read) {
    count = read;
    state->SetStatus(ResolveProgressText(groups, read, entry.Name()));
    return !state->stop.load();
  };
  try {
    // Made inside the try, so a failure to make or bind the source is reported like a failed read
    // instead of ending the program from the thread.
    std::unique_ptr<TDirectorySource> source = make_source();
    source->Bind();
    if (groups) {
      ReadDirectoryGroups(*source, *state->groups, {}, progress);
    } else {
      ReadDirectoryUsers(
          *source, *state->users,
          [&members](const TLdapUser& user) {
            return members.empty() || members.count(user.DistinguishedName) > 0;
          },
          progress);
    }
    state->SetStatus(ResolveLoadedText(groups, count));
  } catch (const EAdvanced& failure) {
    state->failure = failure.Reason();
  } catch (const std::exception& failure) {
    state->failure = failure.what();
  }
  if (!state->failure.empty()) state->SetStatus(state->failure);
  // Must stay the last write: an owner that sees true may then read the failure and the lists,
  // which have no lock of their own.
  state->done = true;
}

}  // namespace

TDirectoryReading::TDirectoryReading() : state_(std::make_shared<TState>()) {}

TDirectoryReading::~TDirectoryReading() {
  Stop();
  if (!thread_.joinable()) return;
  // A reading waiting on a silent server ends by itself; the window does
  // not wait for it.
  if (state_->done.load()) {
    thread_.join();
  } else {
    // A std::thread destroyed while still joinable terminates the program, so it has to be let go
    // here.
    thread_.detach();
  }
}

void TDirectoryReading::Begin(bool groups) {
  // The old thread must be joined before thread_ is assigned again, as assigning over a joinable
  // std::thread terminates the program.
  Join();
  // A new state also clears the stop flag, failure and lists of the last reading.
  state_ = std::make_shared<TState>();
  state_->done = false;
  state_->SetStatus(groups ? "Resolving groups..." : "Resolving users...");
}

void TDirectoryReading::StartGroups(TSourceMaker make_source) {
  Begin(true);
  thread_ = std::thread([state = state_, make = std::move(make_source)] {
    RunDirectoryReading(state, make, true, {});
  });
}

void TDirectoryReading::StartUsers(TSourceMaker make_source, std::set<std::string> members) {
  Begin(false);
  thread_ = std::thread([state = state_, make = std::move(make_source), kept = std::move(members)] {
    RunDirectoryReading(state, make, false, kept);
  });
}

void TDirectoryReading::Stop() { state_->stop = true; }
bool TDirectoryReading::Stopped() const { return state_->stop.load(); }
bool TDirectoryReading::Done() const { return state_->done.load(); }

std::string TDirectoryReading::Status() const {
  std::lock_guard<std::mutex> hold(state_->status_lock);
  return state_->status;
}

void TDirectoryReading::Join() {
  if (thread_.joinable()) thread_.join();
}

TLdapGroups& TDirectoryReading::Groups() const { return *state_->groups; }
TLdapUsers& TDirectoryReading::Users() const { return *state_->users; }
const std::string& TDirectoryReading::Failure() const { return state_->failure; }
