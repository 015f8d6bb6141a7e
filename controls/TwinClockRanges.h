#pragma once

// The twin clock's selection and geometry, apart from the widget so they are
// tested without a display. A time is a fraction of a day (0 <= t <= 1); the
// left face shows 0:00 to 12:00, the right face 12:00 to 24:00. Angles run
// clockwise from twelve o'clock, as the faces are read. Qt-free.

#include <cstdint>
#include <vector>

#include "foundation/support/AdvRectangles.h"

// Two times closer than this are the same time.
inline constexpr double kClockEpsilon = 1e-9;

struct TClockRange {
  double start = 0;
  double end = 0;
  friend bool operator==(const TClockRange&, const TClockRange&) = default;
};

// The selected ranges: sorted by start, never overlapping; touching ranges
// are merged when added.
class TClockRanges {
 public:
  // Adds (start, end), merging every stored range it overlaps or touches;
  // nothing when the two times are the same. The times may come in either
  // order.
  void AddRange(double start, double end);
  // Takes (start, end) out of the selection, cutting the ranges it
  // overlaps; nothing when the two times are the same.
  void RemoveRange(double start, double end);
  int32_t GetRangeCount() const { return static_cast<int32_t>(ranges_.size()); }
  // Raises EAdvanced "Index out of bounds." outside the ranges.
  TClockRange GetRange(int32_t index) const;
  // Ignored outside the ranges.
  void DeleteRange(int32_t index);
  void Clear() { ranges_.clear(); }

 private:
  // The first and last stored range overlapping (start, end); false when
  // none does.
  bool FindOverlap(double start, double end, std::size_t& first, std::size_t& last) const;

  std::vector<TClockRange> ranges_;
};

// The part of a range on one face, as times of that face (0 to 0.5).
struct TClockSector {
  int32_t face = 0;  // 0 left (morning), 1 right (afternoon)
  double from = 0;
  double to = 0;
  friend bool operator==(const TClockSector&, const TClockSector&) = default;
};
// The sectors a range (start <= end) is drawn as: one on its face, or, when
// it spans noon, one up to twelve on the left and one from twelve on the
// right (each left out when empty). Answers how many of `out` were filled.
int32_t ClockSectors(const TClockRange& range, TClockSector (&out)[2]);

// A sector as Qt's drawPie takes it: start counter-clockwise from three
// o'clock, span negative for clockwise, both in sixteenths of a degree.
void ClockSectorToPie(const TClockSector& sector, int32_t& qt_start, int32_t& qt_span);

// The marker moved by `delta` (a step back when negative), kept in
// 0 <= marker < 1: a time within kClockEpsilon of a whole day becomes 0.
double WrapMarker(double marker, double delta);

struct TClockGeometry {
  int32_t half_width = 0;
  int32_t left_x = 0;   // centre of the left face
  int32_t right_x = 0;  // centre of the right face
  int32_t centre_y = 0;
  int32_t radius = 0;
  int32_t inner_radius = 0;  // of the inner disc: (radius div 4) * 3
  int32_t title_height = 0;
  int32_t label_width = 0;

  // For a control of `width` x `height`, titles `title_height` high (0
  // without titles) and hour labels `label_width` wide.
  static TClockGeometry Make(int32_t width, int32_t height, int32_t title_height,
                             int32_t label_width);

  // The centre x of the face that shows `time`.
  int32_t FaceX(double time) const { return time < 0.5 ? left_x : right_x; }
  // The point at `distance` from the face centre along the angle of `time`.
  TPoint PointAt(double time, double distance) const;
  // The time the point's direction shows on the face it lies on; snapped to
  // multiples of `snap_to` when that is above 0.
  double TimeAtPoint(int32_t x, int32_t y, double snap_to = 0) const;
};

// The clockwise angle from twelve o'clock of `time` on its face, in radians.
double ClockAngle(double time);
