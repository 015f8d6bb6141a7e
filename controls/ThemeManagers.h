#pragma once

// The theme wrapper of the control library: draws the parts of the desktop
// theme (list view frame, header cells, status panes, buttons, tool buttons,
// scroll arrows) through the widget style. Controls keep one, or none when
// themes are off, and then draw classic 3D frames (Frame3D). Main thread.
//
// Use: set DC (and Window), ClassName, Open, set Rect, draw, Close; a
// TThemeScope closes also when drawing raises.

#include <cstdint>
#include <string>

#include "foundation/objects/AdvObjects.h"
#include "foundation/support/AdvRectangles.h"

class QEvent;
class QPainter;
class QStyle;
class QWidget;

class TThemeManager : public TAdvObject {
  ADV_CLASS(TThemeManager, TAdvObject)

  QPainter* DC = nullptr;       // drawn on; set before each use, borrowed
  QWidget* Window = nullptr;    // whose style and palette are used; may be none
  std::string ClassName;        // "Listview", "Header", "Status", "Button",
                                // "Toolbar" or "Scrollbar"
  TRect Rect;                   // the part's rectangle; replaced by the
                                // content rectangle where said

  // The open theme (the style drawn with); none while closed, or when
  // ClassName names no class of the table.
  const QStyle* Theme() const { return theme_; }

  // Opens ClassName for Window.
  void Open();
  void Close();

  // Part 1 state 1 into Rect; Rect becomes the content rectangle.
  void DrawFrame();
  // Part 1 in `state`; a text is drawn centred on one line inside the
  // content rectangle.
  void DrawCaption(int32_t state, const std::string& text);
  // Part 1 in `state` into Rect.
  void DrawState(int32_t state);
  // The header item (part 1) when `item`, the right-hand filler (part 3)
  // when not, in `state`; Rect becomes the content rectangle.
  void DrawHeaderPart(int32_t state, bool item);
  // Part 1 state 0; Rect becomes the content rectangle.
  void DrawPane();

 protected:
  ~TThemeManager() override;

 private:
  // Draws `part` in `state`; answers the content rectangle.
  TRect DrawPart(int32_t part, int32_t state);

  const QStyle* theme_ = nullptr;
  int32_t class_ = -1;  // index of ClassName in the table
};

// Opens a class for the life of the scope and closes it on every way out.
class TThemeScope {
 public:
  TThemeScope(TThemeManager& manager, const char* class_name);
  ~TThemeScope();
  TThemeScope(const TThemeScope&) = delete;
  TThemeScope& operator=(const TThemeScope&) = delete;

 private:
  TThemeManager& manager_;
};

// Whether themes are in use: the switch (on unless turned off) and a style
// that is not the classic one ("windows").
bool ThemesActive();
// The switch; turning it off makes every control draw classically.
void SetThemesEnabled(bool enabled);
bool ThemesEnabled();

// A new theme wrapper when ThemesActive, else none.
TRef<TThemeManager> CreateThemeManager();

// True for the events after which a control frees its theme wrapper and
// calls CreateThemeManager again (style, palette or desktop theme changed).
bool IsThemeChangeEvent(const QEvent& event);

// A control's theme wrapper: made when the holder is, and made again on a
// theme change, so a control draws classically at once when themes go off.
class TThemeHolder {
 public:
  TThemeHolder() : manager_(CreateThemeManager()) {}

  // The wrapper, or none while themes are off; owned by the holder.
  TThemeManager* Manager() const { return manager_.get(); }

  // Call from the control's event handler: answers true when `event` was a
  // theme change and the wrapper was made again.
  bool HandleEvent(const QEvent& event);

 private:
  TRef<TThemeManager> manager_;
};
