#pragma once

// How the batch task classes tell older stored forms from current ones: a
// reader looks at the type of the next value; a writer always writes the
// current form.

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"

// True when `filer` writes, or reads and the next value has type `type`.
inline bool TaskValueFollows(TAdvFiler& filer, TAdvFilerType type) {
  return !IsA<TAdvReader>(&filer) || filer.Peek() == type;
}

// True only when `filer` reads and the next value has type `type`.
inline bool TaskOlderValueFollows(TAdvFiler& filer, TAdvFilerType type) {
  return IsA<TAdvReader>(&filer) && filer.Peek() == type;
}
