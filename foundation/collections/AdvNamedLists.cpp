/*
 * Gives objects a stored name and keeps them in a list that orders and finds them by it. Sorting
 * and name search both read names through NameOf with the same case-insensitive comparison, so the
 * order a sorted list has is the order the search expects.
 */
#include "foundation/collections/AdvNamedLists.h"

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvStrings.h"

// ---- TAdvNamed

TRef<TAdvNamed> TAdvNamed::CreateNamed(std::string_view name) {
  auto named = MakeRef<TAdvNamed>();
  named->SetName(name);
  return named;
}

void TAdvNamed::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Name").DefineString(name_);
}

void TAdvNamed::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TAdvNamed>(source);
  if (!other) throw EAdvAssign(this, source);
  // Goes through the virtual SetName, so a descendant that overrides it also handles assigned
  // names.
  SetName(other->name_);
}

// ---- TAdvNamedList

namespace {

// A place may hold no object: it sorts as an empty name.
std::string_view NameOf(const TAdvObject* item) {
  return item ? std::string_view(static_cast<const TAdvNamed*>(item)->Name()) : std::string_view();
}

}  // namespace

int32_t TAdvNamedList::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  const int c = StringCompareInsensitive(NameOf(a), NameOf(b));
  return (c > 0) - (c < 0);
}

int32_t TAdvNamedList::IndexByName(std::string_view name) const {
  int32_t index;
  const bool found = Find(name, index, [](const TAdvObject* item, std::string_view sought) {
    return StringCompareInsensitive(NameOf(item), sought);
  });
  return found ? index : -1;
}

int32_t TAdvNamedList::IndexOf(const TAdvObject* object) const {
  // Compares addresses, not names, so equal names don't confuse it; an object held twice gives its
  // higher place.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (ObjectAt(i) == object) return i;
  }
  return -1;
}
