#pragma once

// Skips the stored values of settings this program no longer reads, up to
// the End of the object that holds them, which it leaves for that object's
// own loader. Nested objects are skipped whole. Only tagged readers can be
// skipped (they tell the type of the next value).
//
// Bounded: each step consumes a value of the stream, and nesting deeper than
// kMaxObjectDepth raises, so a damaged stream ends in an error.

#include "foundation/persistence/AdvFilers.h"

ADV_EXCEPTION(EFilerSkipper, EAdvanced);

class TFilerSkipper : public TAdvObject {
  ADV_CLASS(TFilerSkipper, TAdvObject)
  ADV_RAISES(EFilerSkipper)

  TFilerSkipper() = default;

  // Reads values until the End that closes the current object (not read).
  // A value of a type settings never held (binary, set, character, nil)
  // raises "Unsupported data type in historical loader settings".
  void Skip(TAdvFiler& filer) const;
};
