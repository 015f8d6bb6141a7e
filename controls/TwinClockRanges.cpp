/*
 * Keeps a sorted list of time ranges and converts between times, pie angles and pixels on two
 * clock faces. AddRange and RemoveRange both put their times in order, ask FindOverlap for the
 * stored ranges concerned, and edit just that run, which keeps the list sorted. For drawing, a
 * range goes through ClockSectors and each sector through ClockSectorToPie. PointAt and
 * TimeAtPoint use the layout that Make computes, one from time to pixel and the other back.
 */
#include "controls/TwinClockRanges.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/objects/AdvExceptions.h"

bool TClockRanges::FindOverlap(double start, double end, std::size_t& first,
                               std::size_t& last) const {
  bool found = false;
  for (std::size_t i = 0; i < ranges_.size(); ++i) {
    const TClockRange& r = ranges_[i];
    // The epsilon makes a range that merely touches count as overlapping, which lets AddRange join
    // 0.25 to 0.375 with 0.375 to 0.5. first and last are left unset when nothing matches.
    if (r.end <= start - kClockEpsilon || r.start >= end + kClockEpsilon) continue;
    if (!found) first = i;
    last = i;
    found = true;
  }
  return found;
}

void TClockRanges::AddRange(double start, double end) {
  if (start > end) std::swap(start, end);
  if (end - start <= kClockEpsilon) return;
  std::size_t first = 0;
  std::size_t last = 0;
  if (!FindOverlap(start, end, first, last)) {
    auto at = std::find_if(ranges_.begin(), ranges_.end(),
                           [start](const TClockRange& r) { return r.start > start; });
    ranges_.insert(at, {start, end});
    return;
  }
  // With 0.1 to 0.2 and 0.3 to 0.4 stored, adding 0.15 to 0.35 leaves 0.1 to 0.4. The end of the
  // last range must be read before the erase removes it.
  ranges_[first] = {std::min(ranges_[first].start, start), std::max(ranges_[last].end, end)};
  ranges_.erase(ranges_.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                ranges_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

void TClockRanges::RemoveRange(double start, double end) {
  if (start > end) std::swap(start, end);
  if (end - start <= kClockEpsilon) return;
  std::size_t first = 0;
  std::size_t last = 0;
  if (!FindOverlap(start, end, first, last)) return;
  if (first == last) {
    // A copy, because the entry is shortened or erased before its right-hand rest is inserted.
    // Taking 0.375 to 0.5 out of 0.25 to 0.75 leaves 0.25 to 0.375 and, at `after`, 0.5 to 0.75.
    const TClockRange old = ranges_[first];
    std::size_t after = first;
    if (start - kClockEpsilon > old.start) {
      ranges_[first].end = start;
      after = first + 1;
    } else {
      ranges_.erase(ranges_.begin() + static_cast<std::ptrdiff_t>(first));
    }
    if (end + kClockEpsilon < old.end) {
      ranges_.insert(ranges_.begin() + static_cast<std::ptrdiff_t>(after), {end, old.end});
    }
    return;
  }
  // Runs backwards so that an erase does not shift the entries still to visit. Removing 0.2 to 0.7
  // from 0.1-0.3, 0.4-0.5 and 0.6-0.8 gives 0.7-0.8, drops the middle one, then gives 0.1-0.2.
  for (std::size_t i = last + 1; i-- > first;) {
    TClockRange& r = ranges_[i];
    if (r.start >= start - kClockEpsilon && r.end < end + kClockEpsilon) {
      ranges_.erase(ranges_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (r.start < start) {
      r.end = start;
    } else {
      r.start = end;
    }
  }
}

TClockRange TClockRanges::GetRange(int32_t index) const {
  if (index < 0 || index >= GetRangeCount()) throw EAdvanced("GetRange", "Index out of bounds.");
  return ranges_[static_cast<std::size_t>(index)];
}

void TClockRanges::DeleteRange(int32_t index) {
  if (index < 0 || index >= GetRangeCount()) return;
  ranges_.erase(ranges_.begin() + index);
}

int32_t ClockSectors(const TClockRange& range, TClockSector (&out)[2]) {
  if (range.end <= 0.5) {
    out[0] = {0, range.start, range.end};
    return 1;
  }
  if (range.start > 0.5) {
    out[0] = {1, range.start - 0.5, range.end - 0.5};
    return 1;
  }
  // 0.25 to 0.75 gives 0.25 to 0.5 on the left and 0 to 0.25 on the right. A range starting
  // exactly at noon also comes here, and its empty left part is left out.
  int32_t count = 0;
  if (std::fabs(range.start - 0.5) > kClockEpsilon) out[count++] = {0, range.start, 0.5};
  if (std::fabs(range.end - 0.5) > kClockEpsilon) out[count++] = {1, 0, range.end - 0.5};
  return count;
}

void ClockSectorToPie(const TClockSector& sector, int32_t& qt_start, int32_t& qt_span) {
  // A face's half day is 360 degrees: a time t of the face lies t * 720
  // degrees clockwise from twelve, which is 90 - that counter-clockwise
  // from three.
  const double from = sector.from * 720.0;
  const double to = sector.to * 720.0;
  // From 0.125 to 0.25, three to six o'clock, gives start 0 and span -1440.
  qt_start = static_cast<int32_t>(std::lround((90.0 - from) * 16.0));
  qt_span = -static_cast<int32_t>(std::lround((to - from) * 16.0));
}

double WrapMarker(double marker, double delta) {
  double result = marker + delta;
  // floor also brings negative sums back: 0 moved by -0.25 becomes 0.75. A tiny negative sum can
  // round to exactly 1 here, which the next line turns into 0.
  result -= std::floor(result);
  if (result > 1.0 - kClockEpsilon) result = 0;
  return result;
}

// A day is two turns of a face, hence 4 pi: 0.125 gives pi / 2, three o'clock.
double ClockAngle(double time) { return time * 4.0 * std::numbers::pi; }

TClockGeometry TClockGeometry::Make(int32_t width, int32_t height, int32_t title_height,
                                    int32_t label_width) {
  TClockGeometry g;
  g.half_width = width / 2;
  g.left_x = g.half_width / 2;
  g.right_x = g.half_width + g.half_width / 2;
  g.title_height = title_height;
  g.label_width = label_width;
  g.centre_y = (height - title_height) / 2 + title_height;
  g.radius = std::min(g.half_width / 2, (height - title_height) / 2) - label_width;
  // Integer division comes first: a radius of 90 gives 22 * 3 = 66.
  g.inner_radius = (g.radius / 4) * 3;
  return g;
}

TPoint TClockGeometry::PointAt(double time, double distance) const {
  const double angle = ClockAngle(time);
  // Pixel y grows downwards, so the cosine is subtracted to put time 0 above the centre.
  return {FaceX(time) + static_cast<int32_t>(std::lround(distance * std::sin(angle))),
          centre_y - static_cast<int32_t>(std::lround(distance * std::cos(angle)))};
}

double TClockGeometry::TimeAtPoint(int32_t x, int32_t y, double snap_to) const {
  const double dy = centre_y - y;
  const bool right = x > half_width;
  const double base = right ? 0.5 : 0.0;
  const double dx = x - (right ? right_x : left_x);
  double result;
  // Straight above or below the centre dy / dx cannot be formed; the centre itself counts as below
  // and reads 0.25, six o'clock.
  if (dx == 0) {
    result = base + (dy <= 0 ? 0.25 : 0.0);
  } else {
    // atan covers only half a turn, so the left half of a face adds 0.25. With dy 0 on the left
    // face, a point right of the centre reads 0.125 and one left of it 0.375.
    result = (std::numbers::pi / 2 - std::atan(dy / dx)) / (4 * std::numbers::pi) + base +
             (dx < 0 ? 0.25 : 0.0);
  }
  if (snap_to > 0) result = snap_to * std::nearbyint(result / snap_to);
  return result;
}
