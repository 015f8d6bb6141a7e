#pragma once

// TfmeProgress: the progress bar with the remaining time that a dock (and the
// splash window) shows while a long action runs. The module's idle callback
// calls Update on every poll; the frame refreshes at most once a second and
// pumps the window messages every time, so Stop and repainting work during
// the action. Main thread only.

#include <functional>

#include "controls/Frames.h"
#include "views/docks/ProgressEstimates.h"

class QLabel;
class QProgressBar;

class TfmeProgress : public TfmeParent {
  Q_OBJECT
 public:
  explicit TfmeProgress(QWidget* parent = nullptr);

  // The done fraction (default 0) and the hook after each refresh.
  std::function<double()> OnProgress;
  std::function<void()> OnUpdate;

  void Start();
  void Update();
  void Stop();
  // In days.
  TDateTime GetElapsed() const { return estimate_.GetElapsed(); }
  // For tests: the clock and tick count the estimate reads.
  void SetClock(TProgressEstimate::TNow now, TProgressEstimate::TTicks ticks);

  QLabel* lblRemaining;
  QWidget* pnlGap;
  QWidget* pnlProgressBar;
  QProgressBar* pbStatus;

 private:
  void Show(const TProgressEstimate::TReading& reading);

  TProgressEstimate estimate_;
};
