/*
 * Carries the split input's size through copying and the stored form; copying from another kind of
 * input takes its GetSize.
 */
#include "app/splits/SplitInputs.h"

#include "foundation/persistence/AdvFilers.h"

TSplitInput::TSplitInput() {
  SetName(kInputName);
  SetEnabled(false);
}

void TSplitInput::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* input = AdvCast<TInput>(source)) size_ = input->GetSize();
}

void TSplitInput::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Size").DefineInteger64(size_);
}
