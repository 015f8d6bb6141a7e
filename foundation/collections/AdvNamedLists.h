#pragma once

// TAdvNamed, a persistent object with a name, and TAdvNamedList, an owning
// list of them ordered and searched by name ignoring ASCII case.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/persistence/AdvPersistents.h"

class TAdvNamed : public TAdvPersistent {
  ADV_CLASS(TAdvNamed, TAdvPersistent)

  TAdvNamed() = default;
  // A new object of this class with the name.
  static TRef<TAdvNamed> CreateNamed(std::string_view name);

  const std::string& Name() const { return name_; }
  virtual void SetName(std::string_view name) { name_.assign(name); }

  // Stores Field("Name") DefineString.
  void Define(TAdvFiler& filer) override;
  // Copies the name.
  void Assign(const TAdvObject* source) override;

 private:
  std::string name_;
};

class TAdvNamedList : public TAdvList {
  ADV_CLASS(TAdvNamedList, TAdvList)

  TAdvNamedList() = default;

  TAdvNamed* GetNamed(int32_t index) const { return static_cast<TAdvNamed*>(GetObject(index)); }

  // The place of the item with the name (ignoring case; binary search when
  // sorted), or -1.
  virtual int32_t IndexByName(std::string_view name) const;
  bool ExistsByName(std::string_view name) const { return IndexByName(name) >= 0; }
  // The place of this very object, searched from the end, or -1.
  int32_t IndexOf(const TAdvObject* object) const override;

  const TAdvClassInfo& ItemClass() const override { return TAdvNamed::ClassInfo(); }
  // By name, ignoring case.
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;
};
