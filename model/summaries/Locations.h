#pragma once

// Navigation locations of the docks: TLocation is a path of names (shown
// joined with " | "), TLocations a list of them kept with the settings. This
// unit holds their stored keys, defaults and copies.
//
// Stored form (Define): TLocation "Parts" Object (TAdvStrings); TLocations
// its items.

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/persistence/AdvPersistents.h"

class TLocation : public TAdvPersistent {
  ADV_CLASS(TLocation, TAdvPersistent)

  TLocation() : parts_(new TAdvStrings()) {}

  // Owned.
  TAdvStrings& Parts() const { return *parts_; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TAdvStrings> parts_;
};

class TLocations : public TAdvList {
  ADV_CLASS(TLocations, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TLocation::ClassInfo(); }
};
