/*
 * Keeps the arithmetic on stored colours apart from where a colour comes from. Each operation
 * first turns its input into a plain colour through ResolveColor, which asks SystemColor for the
 * palette or the fixed table, then works on red, green and blue separately and packs them again.
 * The high byte of a marked palette colour is lost on the way. ShadeColors builds on the other
 * operations.
 */
#include "foundation/gui/Colors.h"

#include <algorithm>
#include <array>

#include <QGuiApplication>

#include "foundation/gui/QtColors.h"

namespace {

// The classic desktop's colours, used while no GUI application runs (tools,
// tests, batch runs), so that results stay the same everywhere.
constexpr std::array<TColor, 31> kClassicColors = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0x6A240A, 0xC8D0D4};

int32_t Clamp255(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, 255)); }

// The result of `channel` is cut to a byte, so it must already lie in 0..255; both callers clamp
// for that reason.
template <class Channel>
TColor MapChannels(TColor color, Channel&& channel) {
  const TColor rgb = ResolveColor(color);
  return RGBColor(static_cast<uint8_t>(channel(GetRValue(rgb))),
                  static_cast<uint8_t>(channel(GetGValue(rgb))),
                  static_cast<uint8_t>(channel(GetBValue(rgb))));
}

}  // namespace

TColor SystemColor(uint8_t index) {
  // The cast gives null without an application object and also for a plain QCoreApplication, which
  // has no palette.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    return SystemColorIn(QGuiApplication::palette(), index);
  }
  return index < kClassicColors.size() ? kClassicColors[index] : clBlack;
}

TColor ResolveColor(TColor color) {
  return IsSystemColor(color) ? SystemColor(static_cast<uint8_t>(color & 0xFF)) : color;
}

TColor DarkenColor(TColor color, int32_t amount, bool proportional) {
  return MapChannels(color, [&](int32_t c) {
    // With c = 200, 25 proportional gives 200 - 5000 / 100 = 150, while a fixed 64 gives 136; a
    // fixed 64 on c = 30 stops at 0.
    return proportional ? Clamp255(c - c * amount / 100) : Clamp255(int64_t{c} - amount);
  });
}

TColor LightenColor(TColor color, int32_t amount, bool proportional) {
  return MapChannels(color, [&](int32_t c) {
    return proportional ? Clamp255(c + amount * (255 - c) / 100) : Clamp255(int64_t{c} + amount);
  });
}

int64_t RoundHalfEven(int64_t n, int64_t d) {
  // Moves the sign to n, so that the remainder is compared with a positive d.
  if (d < 0) {
    n = -n;
    d = -d;
  }
  int64_t q = n / d;
  int64_t r = n % d;
  // -5 / 2 truncates to q = -2, r = -1; the step down gives q = -3, r = 1, a tie on an odd q, so
  // the result is -2.
  if (r < 0) {  // floor division
    --q;
    r += d;
  }
  // r / d is the fraction above q, in [0, 1).
  if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
  return q;
}

TColor BlendColor(TColor from, TColor to, int32_t numerator, int32_t denominator) {
  const TColor a = ResolveColor(from);
  // Must come before mix, which divides by the denominator.
  if (denominator == 0) return a;
  const TColor b = ResolveColor(to);
  auto mix = [&](int32_t c1, int32_t c2) {
    return Clamp255(c1 + RoundHalfEven(int64_t{c2 - c1} * numerator, denominator));
  };
  return RGBColor(static_cast<uint8_t>(mix(GetRValue(a), GetRValue(b))),
                  static_cast<uint8_t>(mix(GetGValue(a), GetGValue(b))),
                  static_cast<uint8_t>(mix(GetBValue(a), GetBValue(b))));
}

TShadeColors ShadeColors(TColor base) {
  TShadeColors shades;
  shades.dark = DarkenColor(base, 64, false);
  shades.light = LightenColor(base, 32, false);
  // Needs `dark` set first. A base channel of 212 gives dark 148; pale adds 107 * 5 / 10 = 53.5,
  // rounded to 54, and becomes 202.
  shades.pale = BlendColor(shades.dark, clWhite, 5, 10);
  shades.soft = BlendColor(shades.dark, clWhite, 2, 10);
  return shades;
}
