#pragma once

// TfmeOverview: the overview of an analysis's first level, one row per
// collection with items: its name and a description naming its most active
// items (OverviewDescriptions.h). The dock follows the links, double
// clicks and image clicks. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"
#include "foundation/objects/ResetWatches.h"

class TCatalogue;
class TDrilldowns;
class TLevel;
class TMetrics;
class TOverviews;
class TQelItem;
class TQelView;

class TfmeOverview : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeOverview(QWidget* parent = nullptr);
  ~TfmeOverview() override;

  // Handed by the dock; borrowed, each must outlive the frame's use of it,
  // but the level: the frame lets go of it (no rows) when it is freed, as a
  // new analysis frees the path.
  void SetLevel(TLevel* level);
  void SetDrilldowns(const TDrilldowns* drilldowns) { drilldowns_ = drilldowns; }
  void SetCatalogue(const TCatalogue* catalogue) { catalogue_ = catalogue; }
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }

  // The rows rebuilt from the level.
  void UpdateControls() override;
  // The name column fits its texts and two images; the description takes
  // the rest of the width but 18 pixels.
  void UpdateLayout() override;
  bool HasSelection() const;
  // The rows; owned.
  TOverviews& Rows() const { return *rows_; }

  // Raised for a link of a row (its identifier, still HTML-encoded, as
  // OverviewLinkAction reads it), for a double click on a row and for a
  // click on a row's image.
  std::function<void(int32_t row, const std::string& link)> OnLink;
  std::function<void(int32_t row)> OnOpenRow;

  TQelView* vewOverview;

 protected:
  void Initialise() override;

 private:
  void vewOverviewData(int32_t row, TQelItem& item);

  TRef<TOverviews> rows_;
  TLevel* level_ = nullptr;
  TResetWatch level_watch_;
  const TDrilldowns* drilldowns_ = nullptr;
  const TCatalogue* catalogue_ = nullptr;
  const TMetrics* metrics_ = nullptr;
};
