#pragma once

// The frames' bases. Made with CreateInitialised (LifeCycles.h) so that the
// most-derived Initialise runs; Finalise runs before destruction. Main
// thread only.

#include <QCursor>
#include <QFrame>

#include "controls/BusyCursors.h"
#include "controls/LifeCycles.h"

class TfmeParent : public QFrame, public TLifeCycle {
  Q_OBJECT
 public:
  explicit TfmeParent(QWidget* parent = nullptr);

  virtual bool GetBusy() const { return busy_.Busy(); }
  // True shows the wait cursor over the whole program, false puts back the
  // one shown before; setting the current value again does nothing.
  virtual void SetBusy(bool flag);

  virtual void LoadControls() {}
  virtual void SaveControls() {}
  // Called after every change of the frame's model.
  virtual void UpdateControls() {}
  // Sizes columns and controls to the frame's width.
  virtual void UpdateLayout() {}

  // Sets the frame's own Enabled, then each direct child's to the same
  // value. Qt disables the deeper descendants implicitly, keeping each one's
  // own flag, so a grandchild disabled by hand stays disabled.
  void SetEnabled(bool enabled);

 protected:
  // Applies the settings font to the frame.
  void Initialise() override;

 private:
  TBusyCursor busy_;
};

class TfmeTallador : public TfmeParent {
  Q_OBJECT
 public:
  using TfmeParent::TfmeParent;
};
