#pragma once

// Profilers: classify hits into the application's profiles. A profiler maps
// the site through the catalogue's "Sitenames" aliases, appends the path,
// lower-cases the text and looks it up in the profile tries.
//
// Begin and end are counted: only the first BeginProfiling opens the
// accessors (on the application's catalogue and profiles file, from
// ModelContext) and only the matching last EndProfiling closes them.
//
// A profiler writes its accessors' memos and match fields on every look-up,
// so each thread needs its own: make, begin and end a worker's profiler on
// the thread that owns the catalogue and the profiles file (their reference
// counts are not atomic); the worker only classifies.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/objects/AdvObjects.h"

class TGroupAccess;
class THit;
class TProfileAccess;
class TProfileNode;

class TBaseProfiler : public TAdvObject {
  ADV_CLASS(TBaseProfiler, TAdvObject)

  TBaseProfiler();
  ~TBaseProfiler() override;

  void BeginProfiling();
  void EndProfiling();
  bool IsOpen() const { return open_count_ > 0; }

  TProfileAccess& ProfileAccess() const { return *profile_access_; }
  TGroupAccess& SiteNames() const { return *site_names_; }
  bool HasSiteNames() const { return has_site_names_; }

  // The profile of the site (through the "Sitenames" aliases) followed by
  // the resource, lower-cased; none for an empty text. Raises "Not open"
  // outside a begin/end bracket.
  const TProfileNode* ProfileFor(std::string_view site, std::string_view resource);
  // Mail (protocol 1) is classified on the resource (the subject) alone,
  // MatchPosition then moved on by the length of the site (the recipient).
  const TProfileNode* ProfileByProtocol(std::string_view site, std::string_view resource,
                                        uint8_t protocol);
  // The found profile's name, else the file's Unknown name.
  void GetProfileName(std::string_view site, std::string_view resource, std::string& name,
                      uint8_t protocol);
  // The profile of the hit's destination, resource and protocol, asked
  // through the hit's getters so that a storage-bound hit fetches them.
  virtual const TProfileNode* ProfileHit(THit& hit);

 private:
  TRef<TProfileAccess> profile_access_;
  TRef<TGroupAccess> site_names_;
  bool has_site_names_ = false;
  int32_t open_count_ = 0;
  std::string mapped_;  // reused look-up buffers
  std::string text_;
};

// The input side's profiler: classifies without touching the hit.
class TInputProfiler : public TBaseProfiler {
  ADV_CLASS(TInputProfiler, TBaseProfiler)

  TInputProfiler() = default;
};

// The profiler that writes its answers into the hit.
class TProfiler : public TBaseProfiler {
  ADV_CLASS(TProfiler, TBaseProfiler)

  TProfiler() = default;

  // As the base; then the hit's MatchPosition and MatchLength take the
  // accessor's, or, with no profile, the hit's Category becomes the Unknown
  // name with MatchPosition -1 and MatchLength 0.
  const TProfileNode* ProfileHit(THit& hit) override;
  // The hit's category: its Category text when set; for a hit stored
  // without one (ProfileIndex < 0) the classification; else the text of
  // ProfileIndex in the "_Profiles" of the storage the hit is bound to (the
  // Unknown name for a hit bound to none). The hit's match fields are -1
  // and 0 unless classified.
  void GetHitCategory(THit& hit, std::string& text);

 private:
  void ClearMatch(THit& hit);
};
