/*
 * Draws control parts, given as numbered theme classes, parts and states, through the current Qt
 * style. Open turns ClassName into a table index and borrows a style, the Draw methods pass
 * through DrawPart, and Close resets both; TThemeScope pairs the two calls. DrawPart returns the
 * area left for content, which some callers store in Rect so that further drawing goes inside.
 * CreateThemeManager gives an empty reference while themes are inactive, and TThemeHolder asks it
 * again after a style or palette change.
 */
#include "controls/ThemeManagers.h"

#include <array>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include "foundation/gui/QtRects.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// The classes of the desktop theme the controls draw, by table index.
enum TThemeClass : int32_t { kListview, kHeader, kStatus, kButton, kToolbar, kScrollbar };
// In the order of TThemeClass, because Open stores the index found here as the class. A new class
// needs its entry at the same place in both.
constexpr std::array<const char*, 6> kClassNames = {"Listview", "Header",  "Status",
                                                    "Button",   "Toolbar", "Scrollbar"};

// Asked only when a manager is created. Managers already handed out go on drawing after it is
// switched off.
bool themes_enabled = true;

// The style option's state for a theme state: hot is the mouse over the
// part, pressed is sunken (1 normal, 2 hot, 3 pressed, 4 disabled, 5
// default, for push buttons and tool buttons alike).
QStyle::State StateOf(int32_t state) {
  QStyle::State result = QStyle::State_Enabled;
  switch (state) {
    case 2:
      result |= QStyle::State_MouseOver | QStyle::State_Raised;
      break;
    case 3:
      result |= QStyle::State_Sunken;
      break;
    case 4:
      // Assigned, not added, to drop State_Enabled as well.
      result = QStyle::State_None;
      break;
    default:
      result |= QStyle::State_Raised;
      break;
  }
  return result;
}

}  // namespace

TThemeManager::~TThemeManager() = default;

void TThemeManager::Open() {
  // Clears the former class first, so an unknown ClassName leaves the manager closed instead of
  // drawing as the class before.
  Close();
  for (std::size_t i = 0; i < kClassNames.size(); ++i) {
    if (AsciiEqualsIgnoreCase(ClassName, kClassNames[i])) class_ = static_cast<int32_t>(i);
  }
  if (class_ < 0) return;
  theme_ = Window ? Window->style() : QApplication::style();
}

void TThemeManager::Close() {
  theme_ = nullptr;
  class_ = -1;
}

void TThemeManager::DrawFrame() { Rect = DrawPart(1, 1); }

void TThemeManager::DrawCaption(int32_t state, const std::string& text) {
  const TRect content = DrawPart(1, state);
  // The background is drawn even for an empty text. The other two conditions are those under which
  // DrawPart drew nothing.
  if (text.empty() || theme_ == nullptr || DC == nullptr) return;
  const QPalette palette = Window ? Window->palette() : QApplication::palette();
  theme_->drawItemText(DC, ToQRect(content), Qt::AlignCenter | Qt::TextSingleLine, palette,
                       state != 4, ToQString(text), QPalette::ButtonText);
}

// Leaves Rect as it is, unlike DrawFrame and DrawPane, which shrink it to the content.
void TThemeManager::DrawState(int32_t state) { DrawPart(1, state); }

// Part 1 is a header section, and Rect becomes its label area. Part 3 is the empty stretch of the
// header and keeps Rect.
void TThemeManager::DrawHeaderPart(int32_t state, bool item) { Rect = DrawPart(item ? 1 : 3, state); }

void TThemeManager::DrawPane() { Rect = DrawPart(1, 0); }

TRect TThemeManager::DrawPart(int32_t part, int32_t state) {
  // Closed or without a painter, nothing is drawn and the content area is all of Rect, so callers
  // can go on.
  if (theme_ == nullptr || DC == nullptr) return Rect;
  const QRect rect = ToQRect(Rect);
  // The window's palette and font, or the application's without a window.
  auto InitOption = [&](QStyleOption& option, const QRect& area) {
    if (Window) {
      // Also copies the widget's own state, such as focus or hover. Each case below assigns
      // option.state afresh, so only the requested state shows.
      option.initFrom(Window);
    } else {
      option.palette = QApplication::palette();
    }
    // Set last, since initFrom puts the whole widget's rectangle here.
    option.rect = area;
  };
  switch (class_) {
    case kListview: {
      QStyleOptionFrame option;
      InitOption(option, rect);
      option.state = QStyle::State_Enabled | QStyle::State_Sunken;
      option.frameShape = QFrame::StyledPanel;
      option.lineWidth = theme_->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, Window);
      // Filled before the frame, which would otherwise be painted over.
      DC->fillRect(rect, option.palette.brush(QPalette::Base));
      theme_->drawPrimitive(QStyle::PE_Frame, &option, DC, Window);
      // A frame 1 pixel wide leaves 98 by 48 of an area of 100 by 50.
      return FromQRect(rect.adjusted(option.lineWidth, option.lineWidth, -option.lineWidth,
                                     -option.lineWidth));
    }
    case kHeader: {
      QStyleOptionHeader option;
      InitOption(option, rect);
      option.state = StateOf(state) | QStyle::State_Horizontal;
      option.orientation = Qt::Horizontal;
      theme_->drawControl(part == 1 ? QStyle::CE_HeaderSection : QStyle::CE_HeaderEmptyArea,
                          &option, DC, Window);
      return part == 1 ? FromQRect(theme_->subElementRect(QStyle::SE_HeaderLabel, &option, Window))
                       : Rect;
    }
    case kStatus: {
      QStyleOption option;
      InitOption(option, rect);
      option.state = QStyle::State_Enabled;
      DC->fillRect(rect, option.palette.brush(QPalette::Window));
      theme_->drawPrimitive(QStyle::PE_FrameStatusBarItem, &option, DC, Window);
      return FromQRect(rect.adjusted(1, 1, -1, -1));
    }
    case kButton: {
      QStyleOptionButton option;
      InitOption(option, rect);
      option.state = StateOf(state);
      // State 5 has the same style flags as state 1. Only this feature marks the default button.
      if (state == 5) option.features |= QStyleOptionButton::DefaultButton;
      theme_->drawControl(QStyle::CE_PushButtonBevel, &option, DC, Window);
      return FromQRect(theme_->subElementRect(QStyle::SE_PushButtonContents, &option, Window));
    }
    case kToolbar: {
      QStyleOptionToolButton option;
      InitOption(option, rect);
      option.state = StateOf(state) | QStyle::State_AutoRaise;
      theme_->drawPrimitive(QStyle::PE_PanelButtonTool, &option, DC, Window);
      return Rect;
    }
    case kScrollbar: {
      // States 1 to 4 are the up arrow, 5 to 8 the down arrow.
      QStyleOption option;
      InitOption(option, rect);
      // Folds both arrows onto states 1 to 4: state 7 gives 6 % 4 + 1 = 3, a pressed arrow, and
      // being above 4 it points down.
      option.state = StateOf((state - 1) % 4 + 1);
      theme_->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, DC, Window);
      theme_->drawPrimitive(state <= 4 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                            &option, DC, Window);
      return Rect;
    }
    default:
      return Rect;
  }
}

// ---- TThemeScope

TThemeScope::TThemeScope(TThemeManager& manager, const char* class_name) : manager_(manager) {
  // The name has to be set before Open looks it up.
  manager_.ClassName = class_name;
  manager_.Open();
}

// Scopes on one manager do not nest: the end of the inner one leaves it closed for the outer one
// too.
TThemeScope::~TThemeScope() { manager_.Close(); }

// ---- the switch

void SetThemesEnabled(bool enabled) { themes_enabled = enabled; }

bool ThemesEnabled() { return themes_enabled; }

bool ThemesActive() {
  if (!themes_enabled) return false;
  const QStyle* style = QApplication::style();
  // Qt's plain "windows" style counts as unthemed. The whole name is compared, so "windowsvista"
  // is still a theme.
  return style != nullptr && style->name().compare(QStringLiteral("windows"), Qt::CaseInsensitive) != 0;
}

TRef<TThemeManager> CreateThemeManager() {
  // Callers have to test the reference, which is empty when themes are inactive.
  return ThemesActive() ? MakeRef<TThemeManager>() : TRef<TThemeManager>();
}

bool IsThemeChangeEvent(const QEvent& event) {
  switch (event.type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::ThemeChange:
    case QEvent::ApplicationPaletteChange:
      return true;
    default:
      return false;
  }
}

bool TThemeHolder::HandleEvent(const QEvent& event) {
  if (!IsThemeChangeEvent(event)) return false;
  // Replaced, not reopened: the old manager may still point to the style before the change, and
  // the new reference is empty if themes are no longer active.
  manager_ = CreateThemeManager();
  return true;
}
