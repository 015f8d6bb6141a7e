#pragma once

// Colours as the stored forms, settings and controls keep them, and their
// arithmetic. A colour is a 32-bit value:
//   0x00BBGGRR   a plain colour (red in the low byte)
//   0x02BBGGRR   the same, marked as a palette colour; drawn as the plain one
//   0x80000000 | index   a system colour: the desktop's colour of that role
//                 (clWindow, clHighlight, ...), looked up only when resolved
//   clNone (0x1FFFFFFF)  no colour: nothing is painted
// Nothing here includes Qt; QtColors.h turns a colour into a QColor.
//
// Resolving a system colour reads the palette of the running Qt GUI
// application (main thread only); without one, the classic desktop colours.
// The arithmetic on plain colours reads nothing and suits any thread.

#include <cstdint>

using TColor = int32_t;

namespace color_detail {
constexpr TColor System(uint32_t index) { return static_cast<TColor>(0x80000000u | index); }
}  // namespace color_detail

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// System colours by their desktop index.
inline constexpr TColor clScrollBar = color_detail::System(0);
inline constexpr TColor clBackground = color_detail::System(1);
inline constexpr TColor clActiveCaption = color_detail::System(2);
inline constexpr TColor clInactiveCaption = color_detail::System(3);
inline constexpr TColor clMenu = color_detail::System(4);
inline constexpr TColor clWindow = color_detail::System(5);
inline constexpr TColor clWindowFrame = color_detail::System(6);
inline constexpr TColor clMenuText = color_detail::System(7);
inline constexpr TColor clWindowText = color_detail::System(8);
inline constexpr TColor clCaptionText = color_detail::System(9);
inline constexpr TColor clActiveBorder = color_detail::System(10);
inline constexpr TColor clInactiveBorder = color_detail::System(11);
inline constexpr TColor clAppWorkSpace = color_detail::System(12);
inline constexpr TColor clHighlight = color_detail::System(13);
inline constexpr TColor clHighlightText = color_detail::System(14);
inline constexpr TColor clBtnFace = color_detail::System(15);
inline constexpr TColor clBtnShadow = color_detail::System(16);
inline constexpr TColor clGrayText = color_detail::System(17);
inline constexpr TColor clBtnText = color_detail::System(18);
inline constexpr TColor clInactiveCaptionText = color_detail::System(19);
inline constexpr TColor clBtnHighlight = color_detail::System(20);
inline constexpr TColor cl3DDkShadow = color_detail::System(21);
inline constexpr TColor cl3DLight = color_detail::System(22);
inline constexpr TColor clInfoText = color_detail::System(23);
inline constexpr TColor clInfoBk = color_detail::System(24);
inline constexpr TColor clHotLight = color_detail::System(26);
inline constexpr TColor clGradientActiveCaption = color_detail::System(27);
inline constexpr TColor clGradientInactiveCaption = color_detail::System(28);
inline constexpr TColor clMenuHighlight = color_detail::System(29);
inline constexpr TColor clMenuBar = color_detail::System(30);

// True for a system colour (a negative value).
constexpr bool IsSystemColor(TColor color) { return color < 0; }

// The channels of a plain colour (the high byte is ignored).
constexpr uint8_t GetRValue(TColor color) { return static_cast<uint8_t>(color & 0xFF); }
constexpr uint8_t GetGValue(TColor color) { return static_cast<uint8_t>((color >> 8) & 0xFF); }
constexpr uint8_t GetBValue(TColor color) { return static_cast<uint8_t>((color >> 16) & 0xFF); }
constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}

// The desktop's colour for the system colour index (the low byte of a
// system colour), as a plain colour; an unknown index gives black.
TColor SystemColor(uint8_t index);

// A system colour looked up (SystemColor of its low byte); every other
// value unchanged.
TColor ResolveColor(TColor color);

// On the resolved colour, each channel c becomes c - c * amount / 100
// (integer arithmetic) when proportional, else c - amount but not below 0.
TColor DarkenColor(TColor color, int32_t amount, bool proportional);

// Each channel c becomes c + amount * (255 - c) / 100 when proportional,
// else c + amount but not above 255.
TColor LightenColor(TColor color, int32_t amount, bool proportional);

// On both resolved colours, each channel c1 + (c2 - c1) * numerator /
// denominator, rounded half to even, clamped to 0..255. A zero denominator
// gives `from` resolved.
TColor BlendColor(TColor from, TColor to, int32_t numerator, int32_t denominator);

// The four shades of a shaded box, from one base colour.
struct TShadeColors {
  TColor dark = clBlack;   // DarkenColor(base, 64, not proportional)
  TColor light = clBlack;  // LightenColor(base, 32, not proportional)
  TColor pale = clBlack;   // BlendColor(dark, white, 5, 10)
  TColor soft = clBlack;   // BlendColor(dark, white, 2, 10)
};
TShadeColors ShadeColors(TColor base);

// n / d rounded to the nearest integer, a half to the even one (d != 0).
int64_t RoundHalfEven(int64_t n, int64_t d);
