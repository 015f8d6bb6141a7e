/*
 * Converts packed colours to hue, luminance and saturation and back in integer arithmetic, and
 * scales their bytes. ColorWithLuminance runs both conversions and swaps only the luminance
 * between them. The divisions mostly add half the divisor first, so they round to nearest;
 * changing one shifts the resulting shades.
 */
#include "reports/documents/AdvColours.h"

#include <algorithm>

namespace {

constexpr int32_t kHLSMax = 240;
constexpr int32_t kRGBMax = 255;

int32_t Red(uint32_t colour) { return colour & 0xFF; }
int32_t Green(uint32_t colour) { return (colour >> 8) & 0xFF; }
int32_t Blue(uint32_t colour) { return (colour >> 16) & 0xFF; }

uint32_t RGB(int32_t red, int32_t green, int32_t blue) {
  auto byte = [](int32_t value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); };
  return byte(red) | byte(green) << 8 | byte(blue) << 16;
}

// One channel on the 0..240 scale from the hue (shifted for the channel) and
// the two magnitudes of the conversion.
int32_t HueToChannel(int32_t hue, int32_t low, int32_t high) {
  // One wrap is enough: a hue of 0 to 240 shifted by 80 either way stays within -80 to 320. The
  // channel then rises up to 40, stays high up to 120, falls up to 160 and is low beyond.
  if (hue > kHLSMax) hue -= kHLSMax;
  if (hue < 0) hue += kHLSMax;
  if (hue < kHLSMax / 6) return low + ((high - low) * hue + kHLSMax / 12) / (kHLSMax / 6);
  if (hue < kHLSMax / 2) return high;
  if (hue < kHLSMax * 2 / 3) {
    return low + ((high - low) * (kHLSMax * 2 / 3 - hue) + kHLSMax / 12) / (kHLSMax / 6);
  }
  return low;
}

int32_t ChannelToByte(int32_t channel) { return (channel * kRGBMax + kHLSMax / 2) / kHLSMax; }

}  // namespace

void ColorRGBToHLS(uint32_t colour, int32_t& hue, int32_t& luminance, int32_t& saturation) {
  const int32_t r = Red(colour), g = Green(colour), b = Blue(colour);
  const int32_t max = std::max({r, g, b});
  const int32_t min = std::min({r, g, b});
  luminance = ((max + min) * kHLSMax + kRGBMax) / (2 * kRGBMax);
  // Leaving here for greys also keeps the divisors below from being zero: `delta`, `max + min` for
  // black and `rest` for white.
  if (max == min) {
    saturation = 0;
    hue = kHLSMax * 2 / 3;  // undefined for greys; the shell answers 160
    return;
  }
  const int32_t delta = max - min;
  if (luminance <= kHLSMax / 2) {
    saturation = ((max + min) / 2 + delta * kHLSMax) / (max + min);
  } else {
    const int32_t rest = 2 * kRGBMax - max - min;
    saturation = (rest / 2 + delta * kHLSMax) / rest;
  }
  // Gives 0 for the largest channel and 40 for the smallest, so each hue below lies within 40 of
  // its main colour's 0, 80 or 160.
  auto distance = [&](int32_t channel) {
    return (delta / 2 + (max - channel) * (kHLSMax / 6)) / delta;
  };
  if (r == max) {
    hue = distance(b) - distance(g);
  } else if (g == max) {
    hue = kHLSMax / 3 + distance(r) - distance(b);
  } else {
    hue = kHLSMax * 2 / 3 + distance(g) - distance(r);
  }
  // Red with more blue than green comes out negative: magenta gives 0 - 40, which wraps to 200.
  if (hue < 0) hue += kHLSMax;
  if (hue > kHLSMax) hue -= kHLSMax;
}

uint32_t ColorHLSToRGB(int32_t hue, int32_t luminance, int32_t saturation) {
  if (saturation == 0) {
    // Greys truncate where ChannelToByte rounds: luminance 120 gives 127 here, not 128.
    const int32_t grey = luminance * kRGBMax / kHLSMax;
    return RGB(grey, grey, grey);
  }
  const int32_t high =
      luminance <= kHLSMax / 2
          ? (luminance * (kHLSMax + saturation) + kHLSMax / 2) / kHLSMax
          : luminance + saturation - (luminance * saturation + kHLSMax / 2) / kHLSMax;
  // Places `low` as far below the luminance as `high` is above it. Pure red (hue 0, luminance 120,
  // saturation 240) gives 240 and 0, which become the bytes 255 and 0.
  const int32_t low = 2 * luminance - high;
  return RGB(ChannelToByte(HueToChannel(hue + kHLSMax / 3, low, high)),
             ChannelToByte(HueToChannel(hue, low, high)),
             ChannelToByte(HueToChannel(hue - kHLSMax / 3, low, high)));
}

uint32_t ColorWithLuminance(uint32_t colour, int32_t luminance) {
  int32_t hue = 0, old_luminance = 0, saturation = 0;
  ColorRGBToHLS(colour, hue, old_luminance, saturation);
  return ColorHLSToRGB(hue, luminance, saturation);
}

uint32_t ColorScale(uint32_t colour, double factor) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double scaled = ((colour >> shift) & 0xFF) * factor;
    // The bounds are tested before the cast, since converting a double outside the range of
    // uint32_t is undefined.
    const uint32_t byte = scaled >= 255 ? 255 : scaled <= 0 ? 0 : static_cast<uint32_t>(scaled);
    result |= byte << shift;
  }
  return result;
}
