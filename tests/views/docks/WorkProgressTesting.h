#pragma once

// Watching the progress window of work that runs on a worker: a timer of
// the window's thread looks for it while the work runs (which also shows
// that the thread answers meanwhile) and hands it once to a check.

#include <functional>

#include <QApplication>
#include <QTimer>

#include "views/docks/WorkProgressDialogs.h"

namespace view_testing {

// The progress window shown now; none when none is.
inline TdlgWorkProgress* ShownWorkProgress() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<TdlgWorkProgress*>(window);
    if (dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

// From construction to destruction, `check` is called on the first tick
// that finds the progress window shown.
class TWorkProgressWatch {
 public:
  explicit TWorkProgressWatch(std::function<void(TdlgWorkProgress&)> check, int interval = 0)
      : check_(std::move(check)) {
    timer_.setInterval(interval);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      ++ticks_;
      TdlgWorkProgress* shown = ShownWorkProgress();
      if (seen_ || !shown) return;
      seen_ = true;
      check_(*shown);
    });
    timer_.start();
  }
  ~TWorkProgressWatch() { timer_.stop(); }
  TWorkProgressWatch(const TWorkProgressWatch&) = delete;
  TWorkProgressWatch& operator=(const TWorkProgressWatch&) = delete;

  bool Seen() const { return seen_; }
  int Ticks() const { return ticks_; }

 private:
  std::function<void(TdlgWorkProgress&)> check_;
  QTimer timer_;
  bool seen_ = false;
  int ticks_ = 0;
};

}  // namespace view_testing
