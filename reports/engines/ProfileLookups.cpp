/*
 * Keys a cache entry by its pair of indexes: SetKey stores both and refreshes the hash code, and
 * Equals compares the indexes themselves.
 */
#include "reports/engines/ProfileLookups.h"

#include "foundation/persistence/AdvFilers.h"

void TProfileLookup::SetKey(uint32_t destination, uint32_t resource) {
  destination_ = destination;
  resource_ = resource;
  CalculateHashCode();
}

// XOR is symmetric, so pairs (3, 5) and (5, 3) both hash to 6 and only Equals tells them apart.
void TProfileLookup::CalculateHashCode() { SetHashCode(HashOf(destination_, resource_)); }

bool TProfileLookup::Equals(const TAdvHashable* other) const {
  const auto* lookup = AdvCast<TProfileLookup>(other);
  return lookup && lookup->HasKey(destination_, resource_);
}

// The cast is unchecked, so the source must be a TProfileLookup.
void TProfileLookup::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto& lookup = static_cast<const TProfileLookup&>(*source);
  destination_ = lookup.destination_;
  resource_ = lookup.resource_;
  profile_ = lookup.profile_;
  position_ = lookup.position_;
  length_ = lookup.length_;
}

void TProfileLookup::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Destination").DefineCardinal(destination_);
  filer.Field("Resource").DefineCardinal(resource_);
  filer.Field("Position").DefineInteger(position_);
  filer.Field("Length").DefineCardinal(length_);
}
