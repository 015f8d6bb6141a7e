#pragma once

// The filter of the categories dimension: hits whose category (the profile
// that classified them) is one of the held names, case ignored.

#include "model/selection/ValueFilters.h"

class TCategoriesFilter : public TNamesFilter {
  ADV_CLASS(TCategoriesFilter, TNamesFilter)

  TCategoriesFilter() = default;

  bool Accepts(THit& hit) override;
  bool HasHitText() const override { return true; }
  // The hit's Category.
  void GetHitText(THit& hit, std::string& text) const override;
};
