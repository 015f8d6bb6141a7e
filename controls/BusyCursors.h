#pragma once

// A busy flag shown as the wait cursor over the whole program. Qt's
// override-cursor stack keeps the cursor shown before, so a flag set twice
// and cleared once restores it; the destructor clears a flag left set.
// Main thread only.

class TBusyCursor {
 public:
  TBusyCursor() = default;
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
  ~TBusyCursor() { Set(false); }

  bool Busy() const { return busy_; }
  // Nothing when the flag is the current one.
  void Set(bool flag);

 private:
  bool busy_ = false;
};
