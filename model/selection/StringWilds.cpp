/*
 * Builds named masks and inserts them in order of decreasing length by binary search.
 */
#include "model/selection/StringWilds.h"

TRef<TStringWild> TStringWild::CreateNamed(std::string_view name, std::string_view mask) {
  auto wild = MakeRef<TStringWild>();
  wild->SetMask(mask);
  wild->SetName(name);
  return wild;
}

void TStringWild::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<const TStringWild>(source)) name_ = other->name_;
}

void TStringWilds::AddNamed(std::string_view name, std::string_view mask) {
  Add(TStringWild::CreateNamed(name, mask).release());
}

int32_t TStringWilds::Add(TAdvObject* object) {
  // Holding the reference from the start releases the wild if Validate raises.
  TRef<TAdvObject> wild(object);
  Validate(object);
  // Members are in decreasing length: find the first one not longer.
  int32_t lo = 0;
  int32_t hi = Count();
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    // With lengths 5, 3, 3, 2 a new mask of length 3 gets place 1, before its equals.
    if (CompareByLength(GetObject(mid), object) > 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  Insert(lo, wild.release());
  return lo;
}
