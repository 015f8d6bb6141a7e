#pragma once

// TfmeDrilldowns: the drilldowns of an analysis style as a check list; the
// analysis wizard reads the chosen names. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"

class TDrilldowns;
class TQelImageList;
class TQelItem;
class TQelView;
class TStringSet;

class TfmeDrilldowns : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeDrilldowns(QWidget* parent = nullptr);
  ~TfmeDrilldowns() override;

  // Borrowed; must outlive the frame's use of it.
  void SetDrilldowns(const TDrilldowns* drilldowns) { drilldowns_ = drilldowns; }
  // The chosen drilldown names; owned.
  TStringSet& Chosen() const { return *chosen_; }

  // One row per drilldown, then OnChange.
  void UpdateControls() override;
  // Both columns fit their texts, the first with room for the image.
  void UpdateLayout() override;
  // The drilldown of row `index` joins or leaves the chosen names; false
  // for a row that is no drilldown.
  bool Toggle(int32_t index);
  bool AnyChosenAvailable() const;

  std::function<void()> OnChange;

  TQelView* vewDrilldowns;

 protected:
  void Initialise() override;
  void Finalise() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void vewDrilldownsData(int32_t row, TQelItem& item);
  void vewDrilldownsStateClick(int32_t row);

  const TDrilldowns* drilldowns_ = nullptr;
  TRef<TStringSet> chosen_;
  std::unique_ptr<TQelImageList> states_;
};
