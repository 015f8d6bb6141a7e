#pragma once

// TUnattendedRun: the length of a scheduled run with a display, which
// nobody watches. A modal box would wait for nobody and keep the run from
// ending, so for that length every question gets the answer a run without a
// display gives (never consent; each kept in the text log), the folder
// browser is cancelled, and the dock that runs writes its synopses to the
// log instead of showing them. Painting, input and the rest go on through
// the services installed before. Main thread; one at a time.

#include <memory>

class TdckTallador;
class TTextLog;
class TUiServices;

class TUnattendedRun {
 public:
  // Both borrowed and may be none; each must outlive this object.
  TUnattendedRun(TTextLog* log, TdckTallador* dock);
  ~TUnattendedRun();
  TUnattendedRun(const TUnattendedRun&) = delete;
  TUnattendedRun& operator=(const TUnattendedRun&) = delete;

 private:
  class TServices;
  std::unique_ptr<TServices> services_;
  TUiServices* previous_ = nullptr;
  TdckTallador* dock_ = nullptr;
};
