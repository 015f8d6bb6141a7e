#pragma once

// The busy counter of a dock: nested long actions keep the window locked
// until the outermost one ends; the tool-bar states saved when the first one
// began come back when the last one ends. Qt-free; main thread only.

#include <cstdint>
#include <vector>

class TBusyState {
 public:
  enum class TStep : uint8_t {
    Nested,   // the counter moved but the lock did not change
    Entered,  // a true step made the counter 1: save the states, lock
    Left,     // a false step left the counter at 0: restore, unlock
  };

  // True adds 1; false subtracts 1, never below 0.
  TStep SetBusy(bool flag);
  bool IsBusy() const { return count_ > 0; }
  int32_t Count() const { return count_; }

  // The enabled states of the tool-bar buttons, in order, when the lock began.
  void SaveStates(std::vector<bool> states) { saved_ = std::move(states); }
  // The saved states, handed over once: a later unlock restores nothing.
  std::vector<bool> TakeSavedStates();

 private:
  int32_t count_ = 0;
  std::vector<bool> saved_;
};
