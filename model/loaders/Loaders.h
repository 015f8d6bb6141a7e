#pragma once

// TLoader: what the program knows of a loader, one per vendor product: it
// hands out the format that reads an input, names its format and holds the
// time zone of the logs ("Timezone", "+01:00" or empty). A storage keeps one.
// The loader library's classes derive from it and add their own settings
// after "Timezone".

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvPersistents.h"
#include "model/inputs/Inputs.h"  // ELoader, which import issues classify

class TFormat;
class TInput;

class TLoader : public TAdvPersistent {
  ADV_CLASS(TLoader, TAdvPersistent)
  ADV_RAISES(ELoader)

  const std::string& Timezone() const { return timezone_; }
  void SetTimezone(std::string_view timezone) { timezone_.assign(timezone); }

  // Gives the format the loader's settings; here the time offset read from
  // "Timezone".
  virtual void PrepareFormat(TFormat& format);
  // The system's time zone as a "Timezone" text.
  virtual void GetSystemTimezone(std::string& text) const;
  // The locale's short date format.
  virtual void GetDateFormat(std::string& text) const;
  // Forgets what was detected per input.
  virtual void Reset() {}
  // The format that reads the input, prepared, or none. Owned by the loader
  // (it lives until Reset or the loader goes).
  virtual TFormat* FormatFor(TInput& /*input*/) { return nullptr; }
  // The loader's name, which also names its class: "Unknown" here.
  virtual void GetFormatName(std::string& name) const;
  std::string FormatName() const {
    std::string name;
    GetFormatName(name);
    return name;
  }
  virtual void GetDescription(std::string& text) const { text.clear(); }
  // The protocols its hits can carry, one bit per protocol code; all eleven
  // here, the mail products' loaders answer Mail alone (2).
  virtual uint32_t GetFieldMask() const { return 2047; }
  // Whether it reads inputs of that class.
  virtual bool Accepts(const TAdvClassInfo& /*input_class*/) const { return false; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  std::string timezone_;
};

// Loaders kept sorted by format name (case-insensitive).
class TLoaders : public TAdvList {
  ADV_CLASS(TLoaders, TAdvList)

  TLoaders();

  const TAdvClassInfo& ItemClass() const override { return TLoader::ClassInfo(); }
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;
  static int32_t CompareWithName(const TAdvObject* loader, std::string_view name);
  // Binary search; -1 when absent.
  int32_t IndexOfName(std::string_view name) const;
  bool ExistsName(std::string_view name) const { return IndexOfName(name) >= 0; }
  TLoader* GetLoader(int32_t index) const { return static_cast<TLoader*>(GetObject(index)); }
};
