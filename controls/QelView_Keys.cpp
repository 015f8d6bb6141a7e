// TQelView: the keyboard: navigation (keypad digits included), the space
// key on state images, horizontal scrolling, and typing to find a row.

#include <QKeyEvent>

#include "controls/QelKeys.h"
#include "controls/QelView.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// A character typed, not a control character (Enter, Escape, Backspace,
// Tab), which finds nothing.
bool IsTyped(const QString& text) {
  return !text.isEmpty() && text.front().unicode() >= 0x20 && text.front().unicode() != 0x7F;
}

}  // namespace

TQelKey TQelView::KeyOf(const QKeyEvent& event) {
  const int key = event.key();
  // With Num Lock on, keypad keys come as digits; off, as the keys they are.
  if ((event.modifiers() & Qt::KeypadModifier) && key >= Qt::Key_0 && key <= Qt::Key_9)
    return KeypadDigitKey(key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Space:
      return TQelKey::Space;
    case Qt::Key_Left:
      return TQelKey::Left;
    case Qt::Key_Right:
      return TQelKey::Right;
    case Qt::Key_Up:
      return TQelKey::Up;
    case Qt::Key_Down:
      return TQelKey::Down;
    case Qt::Key_PageUp:
      return TQelKey::PageUp;
    case Qt::Key_PageDown:
      return TQelKey::PageDown;
    case Qt::Key_Home:
      return TQelKey::Home;
    case Qt::Key_End:
      return TQelKey::End;
    default:
      return TQelKey::None;
  }
}

void TQelView::keyPressEvent(QKeyEvent* event) {
  const bool handled = GuardQtCall("TQelView.KeyDown", [&] {
    if (OnKeyDown) OnKeyDown(this, event);
    // One selection update per key: it ends with one OnSelect for the
    // focused row, whatever the key changed.
    selection_.InUpdate([&] { KeyDown(*event); });
    KeyPress(*event);
  });
  // Keys the view has no use for (Enter, Escape, Tab) go on to the form.
  if (handled && (KeyOf(*event) != TQelKey::None || (OnFind && IsTyped(event->text()))))
    event->accept();
  else
    TQelScrollControl::keyPressEvent(event);
}

void TQelView::keyReleaseEvent(QKeyEvent* event) {
  GuardQtCall("TQelView.KeyUp", [&] {
    if (OnKeyUp) OnKeyUp(this, event);
  });
  TQelScrollControl::keyReleaseEvent(event);
}

void TQelView::KeyDown(QKeyEvent& event) {
  const TQelKey key = KeyOf(event);
  const int32_t focused = ItemIndex();
  switch (key) {
    case TQelKey::Space:
      if (states_ && ValidRow(focused)) {
        DoStateClick(focused);
        InvalidateRows(focused, focused);
      }
      return;
    case TQelKey::Left:
    case TQelKey::Right:
      if (SetScrollX(ScrollX() + (key == TQelKey::Left ? -4 : 4))) viewport()->update();
      return;
    default:
      break;
  }
  if (!IsNavigationKey(key)) return;
  const int32_t target = NavigationTarget(key, focused, ItemCount(), TopRow(), PageRows());
  const bool shift = event.modifiers() & Qt::ShiftModifier;
  selection_.MoveFocus(focused, target, shift, key == TQelKey::Up || key == TQelKey::Down);
}

void TQelView::KeyPress(QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return;
  if (OnKeyPress) OnKeyPress(this, &event);
  if (!OnFind || !IsTyped(text)) return;
  const std::string typed = ToStdString(text);
  int32_t row = ItemIndex();
  bool found = OnFind(this, search_.Type(typed), row);
  if (!found) {
    row = ItemIndex();
    found = OnFind(this, search_.Restart(typed), row);
  }
  if (found && ValidRow(row)) {
    const int32_t old = ItemIndex();
    ClearSelection(true);
    selection_.SetFocused(row);
    Select(row);
    if (IsRowVisible(row)) {
      InvalidateRows(old, old);
      InvalidateRows(row, row);
    } else {
      MakeVisible(row);
    }
  }
  search_.KeyDone();
}
