#pragma once

// Named wildcard masks, kept longest mask first: the order in which a mask
// set tries its wildcard patterns.

#include <string>
#include <string_view>

#include "model/selection/AdvMasks.h"

// A mask that reports a name instead of its mask text.
class TStringWild : public TAdvMask {
  ADV_CLASS(TStringWild, TAdvMask)

  TStringWild() = default;
  // Raises for an invalid mask.
  static TRef<TStringWild> CreateNamed(std::string_view name, std::string_view mask);

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_.assign(name); }

  // The name, not the mask text.
  void GetMask(std::string& out) const override { out = name_; }
  void Assign(const TAdvObject* source) override;

 private:
  std::string name_;
};

// Longer mask texts first; among equal lengths the one added last first.
// Duplicates are kept.
class TStringWilds : public TAdvMasks {
  ADV_CLASS(TStringWilds, TAdvMasks)

  TStringWilds() = default;

  TStringWild* GetWild(int32_t index) const { return static_cast<TStringWild*>(GetObject(index)); }

  // Creates a named wild and adds it; raises for an invalid mask.
  void AddNamed(std::string_view name, std::string_view mask);
  // Puts the wild (taking over the caller's reference) before the first
  // member whose mask is not longer, and answers its place.
  int32_t Add(TAdvObject* object) override;

  const TAdvClassInfo& ItemClass() const override { return TStringWild::ClassInfo(); }
};
