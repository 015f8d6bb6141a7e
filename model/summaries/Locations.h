#pragma once

// Navigation locations of the docks: TLocation is a path of names (shown
// joined with " | "), TLocations a list of them kept with the settings, and
// THistory the back and forward history of the analysis dock.
//
// Stored form (Define): TLocation "Parts" Object (TAdvStrings); TLocations
// its items; THistory "Index" Integer ahead of its items. The separator is
// not stored.
//
// Not locked: the main thread only.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/persistence/AdvPersistents.h"

class TLocation : public TAdvPersistent {
  ADV_CLASS(TLocation, TAdvPersistent)

  TLocation() : parts_(new TAdvStrings()) {}

  // Owned.
  TAdvStrings& Parts() const { return *parts_; }

  // Replaces the last part; adds one to an empty location.
  virtual void SetLast(std::string_view text);
  virtual void Clear();
  // Removes the last part when there is one.
  virtual void DeleteLast();
  virtual void Add(std::string_view text);
  virtual void AddAll(std::span<const std::string> texts);
  // The joined texts are equal (case counts).
  virtual bool SameAs(const TLocation& other) const;
  // These three ignore case.
  virtual bool LastIs(std::string_view text) const;
  virtual bool FirstIs(std::string_view text) const;
  virtual bool TextIs(std::string_view text) const;
  // Exactly last_index + 1 parts, each equal to its text ignoring case.
  virtual bool Equals(std::span<const std::string> texts, int32_t last_index) const;

  // Empty for an empty location.
  std::string GetFirst() const;
  std::string GetLast() const;
  // The parts joined with the separator.
  std::string GetText() const;
  // Splits `text` at the separator into the parts.
  void SetText(std::string_view text);
  int32_t GetDepth() const { return parts_->Count(); }
  const std::string& Separator() const { return separator_; }
  void SetSeparator(std::string_view separator) { separator_.assign(separator); }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TAdvStrings> parts_;
  std::string separator_ = " | ";
};

class TLocations : public TAdvList {
  ADV_CLASS(TLocations, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TLocation::ClassInfo(); }
  // The location at `index`, borrowed.
  TLocation* GetLocation(int32_t index) const { return static_cast<TLocation*>(GetObject(index)); }
};

class THistory : public TLocations {
  ADV_CLASS(THistory, TLocations)

  THistory() = default;

  // The place of the current location; -1 for none.
  int32_t Index() const { return index_; }

  // Index - 1 when CanBack; Index + 1 when CanForward.
  virtual void Back();
  virtual void Forward();
  // Drops the locations after Index, then adds a copy of `location` and
  // makes it current unless the current one is SameAs it. None does nothing.
  virtual void Visit(const TLocation* location);
  virtual bool CanBack() const { return index_ > 0; }
  virtual bool CanForward() const { return index_ < Count() - 1; }
  // The location at Index, or none. Borrowed.
  virtual TLocation* GetCurrent() const;

  // From the newest back, the first location whose first part is `text`
  // (ignoring case); -1 for none.
  int32_t IndexOfLocation(std::string_view text) const;

  // The locations dropped; Index -1.
  void Clear() override;
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  int32_t index_ = -1;
};
