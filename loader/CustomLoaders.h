#pragma once

// TCustomBaseLoader: a date-format loader whose settings hold a column table
// and a separator that it pushes into every custom format it hands out, so
// the user can fit a product's format to a log written differently.
// TCustomLoader: the loader of the user's own format.
//
// Stored form (tagged filer), after the date-format loader's keys:
//   "Indices"   binary, 88 bytes: the 22 field indices (attribute order,
//               TIndexAttribute) as signed 32-bit little-endian integers,
//               -1 for unmapped
//   "Separator" string

#include <string>
#include <string_view>

#include "loader/DateFormatLoaders.h"
#include "loader/IndexFormats.h"

class TCustomBaseLoader : public TDateFormatLoader {
  ADV_CLASS(TCustomBaseLoader, TDateFormatLoader)

  // Size of the stored "Indices" block.
  static constexpr int32_t kIndicesBytes = kIndexAttributeCount * 4;

  void GetFormatName(std::string& name) const override;
  // The inherited preparation; then a custom format takes the loader's
  // mapped indices (its own stay where the loader's are unmapped) and,
  // always, the loader's separator.
  void PrepareFormat(TFormat& format) override;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

  const TIndexTable& Indices() const { return indices_; }
  void SetIndices(const TIndexTable& indices) { indices_ = indices; }
  int32_t GetIndex(TIndexAttribute attribute) const {
    return indices_[static_cast<int32_t>(attribute)];
  }
  void SetIndex(TIndexAttribute attribute, int32_t index) {
    indices_[static_cast<int32_t>(attribute)] = index;
  }
  const std::string& Separator() const { return separator_; }
  void SetSeparator(std::string_view separator);

 protected:
  ~TCustomBaseLoader() override = default;

 private:
  TIndexTable indices_ = UnmappedIndices();
  std::string separator_ = " ";
};

class TCustomLoader : public TCustomBaseLoader {
  ADV_CLASS(TCustomLoader, TCustomBaseLoader)

  TCustomLoader();

  void GetFormatName(std::string& name) const override;
  void GetDescription(std::string& text) const override;

 protected:
  ~TCustomLoader() override = default;
};
