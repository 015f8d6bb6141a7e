#pragma once

// Triggers: named tests of hits, each wrapping one filter.
//
// Stored form (Define), in the trigger's group:
//   TTrigger     "Name"    String
//   TProfileTrigger, TSizeTrigger  "Name", then "Filter" Object: the
//                 trigger's own filter (a TCategoriesFilter, a TSizeFilter)
//
// One thread at a time, as the filters they wrap.

#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/persistence/AdvPersistents.h"

class THit;
class TFilter;
class TCategoriesFilter;
class TSizeFilter;

class TTrigger : public TAdvPersistent {
  ADV_CLASS(TTrigger, TAdvPersistent)

  TTrigger() = default;

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  std::string name_;
};

class TTriggers : public TAdvList {
  ADV_CLASS(TTriggers, TAdvList)

  TTriggers() = default;

  const TAdvClassInfo& ItemClass() const override { return TTrigger::ClassInfo(); }
  TTrigger* GetTrigger(int32_t index) const { return static_cast<TTrigger*>(GetObject(index)); }
  // The last trigger of that name, case ignored (borrowed), or none.
  TTrigger* FindByName(std::string_view name) const;
};

// A trigger that tests hits through its filter.
class THitTrigger : public TTrigger {
  ADV_CLASS(THitTrigger, TTrigger)

  THitTrigger() = default;

  // The trigger's own filter (borrowed). Raises "No filter implemented." in
  // the base.
  virtual TFilter& GetFilter() const;
  // The filter's hit test.
  bool Accepts(THit& hit) const;

  // The name, and the source's filter copied into this one.
  void Assign(const TAdvObject* source) override;
};

class THitTriggers : public TTriggers {
  ADV_CLASS(THitTriggers, TTriggers)

  THitTriggers() = default;
};

// Hits of the held categories (profiles).
class TProfileTrigger : public THitTrigger {
  ADV_CLASS(TProfileTrigger, THitTrigger)

  TProfileTrigger();

  TFilter& GetFilter() const override;
  TCategoriesFilter& Categories() const { return *filter_; }
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TCategoriesFilter> filter_;
};

// Hits whose byte count reaches a limit.
class TSizeTrigger : public THitTrigger {
  ADV_CLASS(TSizeTrigger, THitTrigger)

  TSizeTrigger();

  TFilter& GetFilter() const override;
  TSizeFilter& Size() const { return *filter_; }
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TSizeFilter> filter_;
};
