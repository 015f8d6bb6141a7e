#pragma once

// TdckTest: the "Testing" dock, which the main window offers (it has a
// picture) but never registers, so no user reaches it. It shows a list of
// test result sets and a task pad whose commands do nothing yet. Main
// thread only.

#include <string>

#include "views/docks/DockTalladors.h"

class TQelView;

class TdckTest : public TdckTallador {
  Q_OBJECT
 public:
  explicit TdckTest(QWidget* parent = nullptr);

  std::string DockName() const override { return "Testing"; }
  void UpdateControls() override;
  void AddFixedLocations() override;
  int32_t GetLocationIndex() const override { return 1; }
  void LocationSelected(int32_t index) override;

  TQelView* vewTest;

 protected:
  void Initialise() override;
};
