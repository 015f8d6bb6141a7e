#pragma once

// TdmDrilldowns: the one image list of the drilldown pictures that every
// window showing drilldowns shares (`ilDrilldowns`), indexed by a
// drilldown's ImageIndex. The GUI makes it with the main window and frees
// it with the window (it needs the Qt GUI application); a window asking
// outside that time gets it made then. The pictures are drawn, one tint per
// index. Main thread only.

#include <memory>

#include <QPixmap>

class TQelImageList;

class TdmDrilldowns {
 public:
  TdmDrilldowns();
  ~TdmDrilldowns();
  TdmDrilldowns(const TdmDrilldowns&) = delete;
  TdmDrilldowns& operator=(const TdmDrilldowns&) = delete;

  // The number of pictures (every ImageIndex the drilldowns use).
  static constexpr int kImageCount = 36;
  static constexpr int kImageSize = 16;

  TQelImageList& ilDrilldowns() const { return *images_; }
  // Picture `index` as a pixmap (for drop-downs); a null pixmap for an
  // index outside the list.
  QPixmap Image(int index) const;

 private:
  std::unique_ptr<TQelImageList> images_;
};

// The shared data module; made on first use.
TdmDrilldowns& dmDrilldowns();
// Makes it at start (nothing when it exists) and frees it at the end.
void CreateDrilldownsData();
void FreeDrilldownsData();
