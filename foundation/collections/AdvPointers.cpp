/*
 * Searches and changes lists of unowned pointers, and specialises them for class references.
 * IndexOf, Add and Remove compare through the virtual CompareItem, so the class list reuses them
 * unchanged and matches by name where the pointer list matches by address. There, two classes
 * whose names differ in case alone count as the same item.
 */
#include "foundation/collections/AdvPointers.h"

#include "foundation/support/AdvStrings.h"

// ---- TAdvPointers

int32_t TAdvPointers::CompareItem(const void* const& a, const void* const& b) const {
  // Signed comparison puts an address with its top bit set before null and the lower addresses.
  return CompareValues(reinterpret_cast<intptr_t>(a), reinterpret_cast<intptr_t>(b));
}

int32_t TAdvPointers::IndexOf(const void* pointer) const {
  int32_t index;
  return FindItem(index, [&](const void* item) { return CompareItem(item, pointer); }) ? index : -1;
}

int32_t TAdvPointers::Add(const void* pointer) {
  int32_t index;
  if (FindItemPlace(index, [&](const void* item) { return CompareItem(item, pointer); })) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      Error("Add", "Item already exists in list");
    }
    return index;
  }
  Insert(index, pointer);
  return index;
}

void TAdvPointers::Insert(int32_t index, const void* pointer) { InsertItem(index, pointer); }

void TAdvPointers::Remove(const void* pointer) {
  const int32_t index = IndexOf(pointer);
  // Error raises, so the delete below is not reached with -1.
  if (index < 0) Error("Remove", "Pointer not found in list");
  InternalDelete(index);
}

uint32_t TAdvPointers::SizeInMemory() const {
  return inherited::SizeInMemory() + static_cast<uint32_t>(sizeof(void*) * Capacity());
}

void TAdvPointers::Assign(const TAdvObject* source) {
  AssignSource<TAdvPointers>(source);
  inherited::Assign(source);
}

// ---- TAdvClasses

void TAdvClasses::AddAll(std::initializer_list<TAdvClass> classes) {
  for (TAdvClass item : classes) Add(item);
}

int32_t TAdvClasses::CompareClassToName(TAdvClass item, std::string_view name) const {
  return StringCompareInsensitive(item ? item->name : "", name);
}

int32_t TAdvClasses::CompareItem(const void* const& a, const void* const& b) const {
  // A null place sorts as an empty name, as it does in CompareClassToName.
  const auto* first = static_cast<TAdvClass>(a);
  const auto* second = static_cast<TAdvClass>(b);
  return CompareValues(
      StringCompareInsensitive(first ? first->name : "", second ? second->name : ""), 0);
}

int32_t TAdvClasses::IndexByName(std::string_view name) const {
  int32_t index;
  return FindItem(index,
                  [&](const void* item) {
                    // In a sorted list this comparison must agree with the order CompareItem
                    // gives, or the binary search misses items; a descendant that overrides one
                    // has to keep the other in step.
                    return CompareClassToName(static_cast<TAdvClass>(item), name);
                  })
             ? index
             : -1;
}

void TAdvClasses::Assign(const TAdvObject* source) {
  AssignSource<TAdvClasses>(source);
  inherited::Assign(source);
}
