#pragma once

// TProfileLookup: one entry of an output action's profile cache, which
// remembers the profile of a (site, resource) pair of one storage so that
// the profiler runs once per pair.
//
// Stored form: TAdvHashable's fields, then "Destination" Integer (the site
// index), "Resource" Integer (the resource index), "Position" Integer and
// "Length" Integer (where the profile's keyword matched). The profile is
// borrowed from the profiler's accessor and so is not stored.

#include <cstdint>

#include "foundation/persistence/AdvHashes.h"

class TProfileNode;

class TProfileLookup : public TAdvHashable {
  ADV_CLASS(TProfileLookup, TAdvHashable)

  TProfileLookup() = default;

  static uint32_t HashOf(uint32_t destination, uint32_t resource) {
    return destination ^ resource;
  }

  uint32_t Destination() const { return destination_; }
  uint32_t Resource() const { return resource_; }
  // Both indexes at once; the hash code follows them.
  void SetKey(uint32_t destination, uint32_t resource);
  bool HasKey(uint32_t destination, uint32_t resource) const {
    return destination_ == destination && resource_ == resource;
  }

  // The matching profile, none for the default one. Borrowed from the
  // accessor of the profiler that classified the pair: the cache holds no
  // reference, and is emptied before that accessor closes.
  const TProfileNode* Profile() const { return profile_; }
  void SetProfile(const TProfileNode* profile) { profile_ = profile; }
  int32_t Position() const { return position_; }
  void SetPosition(int32_t position) { position_ = position; }
  uint32_t Length() const { return length_; }
  void SetLength(uint32_t length) { length_ = length; }

  // Destination XOR Resource.
  void CalculateHashCode() override;
  // Both indexes equal.
  bool Equals(const TAdvHashable* other) const override;
  // All five fields.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  uint32_t destination_ = 0;
  uint32_t resource_ = 0;
  const TProfileNode* profile_ = nullptr;
  int32_t position_ = -1;
  uint32_t length_ = 0;
};
