#pragma once

#include "foundation/objects/AdvExceptions.h"
#include "foundation/objects/AdvObjects.h"

// The abstract iterator of the collections, tables and volumes.
class TAdvIterator : public TAdvObject {
  ADV_CLASS(TAdvIterator, TAdvObject)
  ADV_RAISES(EAdvIterator)

  virtual void First() {}
  virtual void Last() {}
  virtual void Next() {}
  virtual bool More() const { return false; }
};
