#pragma once

// TdckPlaceholder: a dock of the main window whose own views come later. It
// has the whole dock frame (guide, locations, history, tool bar, busy lock)
// and, away from its guide, says which dock it is and where it stands. Its
// "Hide all guides" link ends on the dock's root, as the home dock's does.
// Main thread only.

#include <string>

#include "views/docks/DockTalladors.h"

class QLabel;

class TdckPlaceholder : public TdckTallador {
  Q_OBJECT
 public:
  explicit TdckPlaceholder(std::string name, QWidget* parent = nullptr);

  std::string DockName() const override { return name_; }
  void UpdateControls() override;
  void DoGuideLink(const std::string& link) override;

  QLabel* lblPlaceholder;

 private:
  std::string name_;
};
