#pragma once

// TCustomFormat: the index format whose table and separator the user sets
// (through the loader's settings) rather than the product: blank-separated
// until the loader says otherwise.

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TCustomFormat : public TIndexFormat {
  ADV_CLASS(TCustomFormat, TIndexFormat)
  ADV_FORMAT_NAME("Custom Format")

  TCustomFormat();

  // Takes each index of `indices` that is 0 or more; an unmapped one (-1)
  // keeps the format's own mapping (a vendor's default).
  virtual void ApplyIndices(const TIndexTable& indices);
  // This class itself fills from its table; a subclass says so itself.
  bool FillsFromTable() const override;

 protected:
  ~TCustomFormat() override = default;
};
