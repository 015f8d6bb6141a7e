#include "views/users/DirectoryReadings.h"

#include <exception>
#include <utility>

#include "app/users/DirectoryEntries.h"
#include "app/users/DirectoryReaders.h"
#include "app/users/DirectorySources.h"
#include "views/users/ResolveGroupsFlows.h"

TDirectoryReading::TDirectoryReading() : groups_(new TLdapGroups()), users_(new TLdapUsers()) {}

TDirectoryReading::~TDirectoryReading() {
  Stop();
  Join();
}

void TDirectoryReading::Begin(bool groups) {
  Join();
  groups_->Clear();
  users_->Clear();
  failure_.clear();
  stop_ = false;
  done_ = false;
  SetStatus(groups ? "Resolving groups..." : "Resolving users...");
}

void TDirectoryReading::StartGroups(TSourceMaker make_source) {
  Begin(true);
  thread_ = std::thread([this, make = std::move(make_source)] { Run(make, true, {}); });
}

void TDirectoryReading::StartUsers(TSourceMaker make_source, std::set<std::string> members) {
  Begin(false);
  thread_ = std::thread([this, make = std::move(make_source), kept = std::move(members)] {
    Run(make, false, kept);
  });
}

std::string TDirectoryReading::Status() const {
  std::lock_guard<std::mutex> hold(status_lock_);
  return status_;
}

void TDirectoryReading::SetStatus(std::string status) {
  std::lock_guard<std::mutex> hold(status_lock_);
  status_ = std::move(status);
}

void TDirectoryReading::Join() {
  if (thread_.joinable()) thread_.join();
}

void TDirectoryReading::Run(const TSourceMaker& make_source, bool groups,
                            const std::set<std::string>& members) {
  int32_t count = 0;
  auto progress = [&](const TLdap& entry, int32_t read) {
    count = read;
    SetStatus(ResolveProgressText(groups, read, entry.Name()));
    return !stop_.load();
  };
  try {
    std::unique_ptr<TDirectorySource> source = make_source();
    source->Bind();
    if (groups) {
      ReadDirectoryGroups(*source, *groups_, {}, progress);
    } else {
      ReadDirectoryUsers(
          *source, *users_,
          [&members](const TLdapUser& user) {
            return members.empty() || members.count(user.DistinguishedName) > 0;
          },
          progress);
    }
    SetStatus(ResolveLoadedText(groups, count));
  } catch (const EAdvanced& failure) {
    failure_ = failure.Reason();
  } catch (const std::exception& failure) {
    failure_ = failure.what();
  }
  if (!failure_.empty()) SetStatus(failure_);
  done_ = true;
}
