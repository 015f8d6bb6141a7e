/*
 * Joins a site and a resource into one lower-case text and has the profile accessor find the
 * profile whose keywords occur in it. The look-ups funnel down: ProfileHit and GetProfileName go
 * through ProfileByProtocol to ProfileFor, which needs an earlier BeginProfiling. Each look-up
 * leaves its match position and length in the accessor, from which TProfiler copies them into the
 * hit before the next look-up replaces them.
 */
#include "model/selection/Profilers.h"

#include "foundation/objects/AsciiCase.h"
#include "model/ModelContext.h"
#include "model/hits/Hits.h"
#include "model/hits/TalladorHits.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Profiles.h"
#include "model/storage/Storages.h"

namespace {
constexpr std::string_view kSiteNamesGroup = "Sitenames";
constexpr uint8_t kMailProtocol = 1;
}  // namespace

TBaseProfiler::TBaseProfiler()
    : profile_access_(MakeRef<TProfileAccess>()), site_names_(MakeRef<TGroupAccess>()) {}

TBaseProfiler::~TBaseProfiler() = default;

void TBaseProfiler::BeginProfiling() {
  // A nested call only counts, so the accessors stay on the files that the first call gave them.
  if (open_count_++ > 0) return;
  try {
    TModelContext& context = ModelContext();
    TCatalogue* catalogue = context.ApplicationCatalogue();
    TAliases* group = catalogue ? catalogue->FindGroup(kSiteNamesGroup) : nullptr;
    has_site_names_ = group != nullptr;
    if (has_site_names_) {
      site_names_->SetCatalogue(catalogue);
      site_names_->SetFile(group);
      site_names_->Open();
    }
    TProfiles* profiles = context.ApplicationProfiles();
    if (profiles) {
      profile_access_->SetFile(profiles);
    } else {
      // With no application profiles an empty file stands in, so DefaultName gives that file's
      // Unknown name rather than an empty text.
      profile_access_->SetFile(MakeRef<TProfiles>().get());
    }
    profile_access_->Open();
  } catch (...) {
    // Only the outermost call gets here, so 0 takes back just its own count and a later
    // BeginProfiling opens afresh.
    open_count_ = 0;
    site_names_->Close();
    profile_access_->Close();
    throw;
  }
}

void TBaseProfiler::EndProfiling() {
  // A surplus call is ignored, which keeps the count from going below 0.
  if (open_count_ == 0 || --open_count_ > 0) return;
  site_names_->Close();
  profile_access_->Close();
}

const TProfileNode* TBaseProfiler::ProfileFor(std::string_view site, std::string_view resource) {
  if (open_count_ == 0) Error("ProfileFor", "Not open");
  text_.clear();
  if (has_site_names_ && !site.empty()) {
    site_names_->Map(site, false, mapped_);
    text_ += mapped_;
  } else {
    text_ += site;
  }
  text_ += resource;
  if (text_.empty()) {
    profile_access_->FindProfile({});  // clears the match
    return nullptr;
  }
  // The include keywords are lower-cased as well, so case does not matter: "News.Site", when no
  // alias changes it, and "/Sport" are looked up as "news.site/sport".
  for (char& c : text_) c = AsciiLower(c);
  return profile_access_->FindProfile(text_);
}

const TProfileNode* TBaseProfiler::ProfileByProtocol(std::string_view site,
                                                     std::string_view resource,
                                                     uint8_t protocol) {
  if (protocol != kMailProtocol) return ProfileFor(site, resource);
  const TProfileNode* found = ProfileFor({}, resource);
  if (found) {
    // A keyword found at 4 in the subject, with a recipient of 10 characters, is reported at 14,
    // as if the recipient stood before the subject.
    profile_access_->SetMatchPosition(profile_access_->MatchPosition() +
                                      static_cast<int32_t>(site.size()));
  }
  return found;
}

void TBaseProfiler::GetProfileName(std::string_view site, std::string_view resource,
                                   std::string& name, uint8_t protocol) {
  const TProfileNode* found = ProfileByProtocol(site, resource, protocol);
  name.assign(found ? std::string_view(found->Name()) : profile_access_->DefaultName());
}

const TProfileNode* TBaseProfiler::ProfileHit(THit& hit) {
  return ProfileByProtocol(hit.GetDestination(), hit.GetResource(), hit.Protocol());
}

// ---- TProfiler -------------------------------------------------------------------

void TProfiler::ClearMatch(THit& hit) {
  hit.SetMatchPosition(-1);
  hit.SetMatchLength(0);
}

const TProfileNode* TProfiler::ProfileHit(THit& hit) {
  const TProfileNode* found = TBaseProfiler::ProfileHit(hit);
  if (found) {
    hit.SetMatchPosition(ProfileAccess().MatchPosition());
    hit.SetMatchLength(ProfileAccess().MatchLength());
  } else {
    hit.SetCategory(ProfileAccess().DefaultName().substr(0, 255));
    ClearMatch(hit);
  }
  return found;
}

void TProfiler::GetHitCategory(THit& hit, std::string& text) {
  if (!hit.Category().empty()) {
    text.assign(hit.Category());
    ClearMatch(hit);
  } else if (hit.ProfileIndex() < 0) {
    // With no profile found, ProfileHit also writes the default name, cut to 255 characters, into
    // the hit's Category.
    const TProfileNode* found = ProfileHit(hit);
    text.assign(found ? std::string_view(found->Name()) : ProfileAccess().DefaultName());
  } else {
    const auto* bound = AdvCast<TTalladorHit>(&hit);
    const TStorage* storage = bound ? bound->Storage() : nullptr;
    if (storage) {
      // The index counts in the storage's own profiles, not in the application's file, so nothing
      // is looked up here.
      storage->Profiles()->GetText(hit.ProfileIndex(), text);
    } else {
      text.assign(ProfileAccess().DefaultName());
    }
    ClearMatch(hit);
  }
}
