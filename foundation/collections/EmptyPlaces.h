#pragma once

// Stored lists whose every place must hold an object. A damaged or
// hand-edited file may store an item as nil (an <item> with no object): the
// list's reader drops such places, and the one who reads the whole file
// counts them with a TDroppedPlaces, so that the user is told once per file.
//
// One thread: a tally counts the drops of its own thread only.

#include <cstdint>

class TAdvList;

// Deletes the places of `list` that hold no object, keeping the order of the
// others; answers their number, which is also added to the thread's
// innermost open TDroppedPlaces. The gaps are closed by SetObject, so the
// list's own Insert and Delete hooks do not run, except its InternalDelete
// for the emptied places at the end.
int32_t DropEmptyPlaces(TAdvList& list);

// Some place of `list` holds no object. Readers of older forms refuse such
// a file with their own error rather than drop.
bool HasEmptyPlace(const TAdvList& list);

// Runs `load`, then `tidy`, also when `load` raises (the exception then goes
// on once `tidy` has run): what a load read before it failed stays, so it
// is tidied as a whole load is (its empty places dropped, its drops told).
template <class Load, class Tidy>
void LoadThenTidy(Load&& load, Tidy&& tidy) {
  try {
    load();
  } catch (...) {
    tidy();
    throw;
  }
  tidy();
}

// Counts the places DropEmptyPlaces drops on this thread while it lives.
// Tallies nest: a drop counts in the innermost one only.
class TDroppedPlaces {
 public:
  TDroppedPlaces();
  ~TDroppedPlaces();
  TDroppedPlaces(const TDroppedPlaces&) = delete;
  TDroppedPlaces& operator=(const TDroppedPlaces&) = delete;

  int32_t Count() const { return count_; }
  void Add(int32_t dropped) { count_ += dropped; }

 private:
  TDroppedPlaces* outer_;
  int32_t count_ = 0;
};
