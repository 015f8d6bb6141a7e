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
  auto wild = TStringWild::CreateNamed(name, mask);
  // Members are in decreasing length: find the first one not longer.
  int32_t lo = 0;
  int32_t hi = Count();
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (CompareByLength(GetObject(mid), wild.get()) > 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  Insert(lo, wild.release());
}
