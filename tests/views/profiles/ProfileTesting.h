#pragma once

// Profiles for the profile views' tests, written as
// {name, {includes...}, {excludes...}}. Keywords go in as written (case
// kept), as older and imported files may hold them.

#include <string>
#include <vector>

#include "model/selection/Profiles.h"
#include "tests/reports/ReportTesting.h"

namespace profile_testing {

struct TProfilePlan {
  std::string name;
  std::vector<std::string> includes;
  std::vector<std::string> excludes = {};
  bool enabled = true;
  std::string details = {};
};

inline TRef<TProfiles> PlannedProfiles(const std::vector<TProfilePlan>& plans) {
  RegisterAllClasses();
  TRef<TProfiles> profiles = MakeRef<TProfiles>();
  profiles->BeginUpdate();  // nothing published from a test's list
  for (const TProfilePlan& plan : plans) {
    auto* profile = static_cast<TProfile*>(profiles->ForceByName(plan.name));
    for (const std::string& keyword : plan.includes) profile->Includes().Add(keyword);
    for (const std::string& keyword : plan.excludes) profile->Excludes().Add(keyword);
    profile->SetEnabled(plan.enabled);
    profile->SetDetails(plan.details);
  }
  return profiles;
}

// "name: includes / excludes" of every profile, one line each.
inline std::vector<std::string> ProfileLines(const TProfiles& profiles) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < profiles.GetCount(); ++i) {
    const TProfile& profile = *profiles.GetProfile(i);
    lines.push_back(profile.Name() + ": " + profile.Includes().GetAsText() + " / " +
                    profile.Excludes().GetAsText());
  }
  return lines;
}

}  // namespace profile_testing
