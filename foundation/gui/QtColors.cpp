#include "foundation/gui/QtColors.h"

#include <array>

#include <QGuiApplication>

namespace {

struct TSystemRole {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

constexpr QPalette::ColorGroup kActive = QPalette::Active;

// The palette role standing in for each system colour index (25 is unused).
constexpr std::array<TSystemRole, 31> kSystemRoles = {{
    {kActive, QPalette::Button},            // 0 scroll bar
    {kActive, QPalette::Window},            // 1 desktop
    {kActive, QPalette::Highlight},         // 2 active caption
    {QPalette::Inactive, QPalette::Mid},    // 3 inactive caption
    {kActive, QPalette::Window},            // 4 menu
    {kActive, QPalette::Base},              // 5 window
    {kActive, QPalette::Shadow},            // 6 window frame
    {kActive, QPalette::WindowText},        // 7 menu text
    {kActive, QPalette::Text},              // 8 window text
    {kActive, QPalette::HighlightedText},   // 9 caption text
    {kActive, QPalette::Window},            // 10 active border
    {kActive, QPalette::Window},            // 11 inactive border
    {kActive, QPalette::Mid},               // 12 application workspace
    {kActive, QPalette::Highlight},         // 13 highlight
    {kActive, QPalette::HighlightedText},   // 14 highlight text
    {kActive, QPalette::Button},            // 15 button face
    {kActive, QPalette::Dark},              // 16 button shadow
    {QPalette::Disabled, QPalette::Text},   // 17 grey text
    {kActive, QPalette::ButtonText},        // 18 button text
    {QPalette::Disabled, QPalette::WindowText},  // 19 inactive caption text
    {kActive, QPalette::Light},             // 20 button highlight
    {kActive, QPalette::Shadow},            // 21 3D dark shadow
    {kActive, QPalette::Midlight},          // 22 3D light
    {kActive, QPalette::ToolTipText},       // 23 info text
    {kActive, QPalette::ToolTipBase},       // 24 info background
    {kActive, QPalette::Mid},               // 25 (unused)
    {kActive, QPalette::Link},              // 26 hot light
    {kActive, QPalette::Highlight},         // 27 gradient active caption
    {kActive, QPalette::Midlight},          // 28 gradient inactive caption
    {kActive, QPalette::Highlight},         // 29 menu highlight
    {kActive, QPalette::Window},            // 30 menu bar
}};

QColor PlainToQColor(TColor color) {
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

}  // namespace

TColor SystemColorIn(const QPalette& palette, uint8_t index) {
  if (index >= kSystemRoles.size()) return clBlack;
  return FromQColor(palette.color(kSystemRoles[index].group, kSystemRoles[index].role));
}

QColor ToQColor(TColor color, const QPalette& palette) {
  if (color == clNone || color == clDefault) return QColor(Qt::transparent);
  if (IsSystemColor(color)) {
    return PlainToQColor(SystemColorIn(palette, static_cast<uint8_t>(color & 0xFF)));
  }
  return PlainToQColor(color);
}

QColor ToQColor(TColor color) {
  if (color == clNone || color == clDefault) return QColor(Qt::transparent);
  return PlainToQColor(ResolveColor(color));
}

TColor FromQColor(const QColor& color) {
  if (color.alpha() == 0) return clNone;
  const QColor rgb = color.toRgb();
  return RGBColor(static_cast<uint8_t>(rgb.red()), static_cast<uint8_t>(rgb.green()),
                  static_cast<uint8_t>(rgb.blue()));
}
