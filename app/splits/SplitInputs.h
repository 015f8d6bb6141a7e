#pragma once

// TSplitInput: the input a storage made by the storage splitter carries in
// place of the logs it came from. The split leaves the source's inputs in
// the new storage disabled and empty, and this input holds the new storage's
// share of them: its hits and a size, the source's used bytes in the
// proportion of the hits it took.
//
// Stored form, after TInput's: "Size" int64.

#include <cstdint>
#include <string_view>

#include "model/inputs/Inputs.h"

class TSplitInput : public TInput {
  ADV_CLASS(TSplitInput, TInput)

  static constexpr std::string_view kInputName = "!SplitStorageInput";

  // Named kInputName and disabled: it is never imported.
  TSplitInput();

  int64_t Size() const { return size_; }
  void SetSize(int64_t size) { size_ = size; }

  // The size is the whole of the input: read up to it.
  int64_t GetPosition() const override { return size_; }
  int64_t GetSize() const override { return size_; }

  // TInput's copy, then the other input's size.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  int64_t size_ = 0;
};
