// The side bar's painting: background, band titles, the open band's buttons
// and the scroll arrows, themed or classic.

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "controls/QelImageLists.h"
#include "controls/SideBars.h"
#include "foundation/gui/Painters.h"
#include "foundation/gui/QtColors.h"
#include "foundation/gui/QtRects.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// A classic frame: raised, sunken, or invisible in the bar's colour.
void ButtonFrame(QPainter& painter, const TRect& box, TColor top, TColor bottom) {
  Frame3D(painter, box, top, bottom, 1);
}

}  // namespace

void TQelSideBar::paintEvent(QPaintEvent*) {
  GuardQtCall("TQelSideBar.Paint", [&] {
    QPainter painter(this);
    painter.setFont(font());
    if (TThemeManager* theme = theme_.Manager()) {
      // Set once here for the whole paint; the drawing helpers below set just the rectangle and
      // state of each part.
      theme->DC = &painter;
      theme->Window = this;
    }
    const TSideBarLayout layout = Layout();
    // Covers the full widget, which the opaque paint attribute set in the constructor relies on.
    PaintShadedRectSideways(painter, FromQRect(rect()), color_);
    PaintBands(painter, layout);
    // PaintButtons fetches the active band without checking the index, so an invalid one must stop
    // here. The titles are painted either way.
    if (bands_.ValidIndex(active_)) {
      PaintButtons(painter, layout);
      PaintArrows(painter, layout);
    }
  });
}

void TQelSideBar::PaintBands(QPainter& painter, const TSideBarLayout& layout) {
  TThemeManager* theme = theme_.Manager();
  for (int32_t i = 0; i < bands_.Count(); ++i) {
    const TRect box = layout.BandRect(i);
    const std::string& name = bands_.GetItem(i)->Name;
    const bool hot = i == hot_band_;
    // Sunken only while the mouse is over the title that was pressed; dragging off raises it again
    // and dragging back sinks it.
    const bool down = hot && pressed_ && pressed_band_ == i;
    if (theme) {
      TThemeScope scope(*theme, "Button");
      theme->Rect = InflateRectBy(box, 1);
      // The first match wins: pressed (3), hot (2), open (5), otherwise 1. An open band under the
      // mouse therefore looks hot, not open.
      theme->DrawCaption(down ? 3 : hot ? 2 : i == active_ ? 5 : 1, name);
      // The theme has drawn the name with the caption, so the classic drawing below is skipped.
      continue;
    }
    painter.fillRect(ToQRect(box), ToQColor(clBtnFace));
    if (down) {
      Frame3D(painter, box, cl3DDkShadow, clBtnHighlight, 2);
    } else {
      Frame3D(painter, box, clBtnHighlight, cl3DDkShadow, 2);
    }
    painter.setPen(ToQColor(hot ? clBlue : clWindowText));
    // Shrinking the box by 2 keeps the name off the frame, which is 2 wide.
    painter.drawText(ToQRect(InflateRectBy(box, -2)), Qt::AlignCenter | Qt::TextSingleLine,
                     ToQString(name));
  }
}

void TQelSideBar::PaintButtons(QPainter& painter, const TSideBarLayout& layout) {
  TThemeManager* theme = theme_.Manager();
  const TQelSideBarButtons& buttons = bands_.GetItem(active_)->Buttons;
  const int32_t last = layout.LastVisible();
  // With no buttons LastVisible is at most -1 and the loop does not run. Buttons that would be cut
  // off at the bottom are left out.
  for (int32_t i = first_; i <= last; ++i) {
    const TQelSideBarButton* button = buttons.GetItem(i);
    const TRect box = layout.ButtonBox(i);
    const bool hot = i == hot_button_;
    const bool down = hot && pressed_ && pressed_button_ == i;
    if (theme) {
      TThemeScope scope(*theme, "Toolbar");
      theme->Rect = box;
      theme->DrawState(down ? 3 : hot ? 2 : 1);
    } else if (down) {
      ButtonFrame(painter, box, cl3DDkShadow, cl3DLight);
    } else if (hot) {
      ButtonFrame(painter, box, cl3DLight, cl3DDkShadow);
    } else {
      ButtonFrame(painter, box, color_, color_);
    }
    // Drawn after the frame, so the icon lies on top. The box is 38 wide and starts 3 before the
    // icon, which leaves a margin of 3 around its 32 pixels.
    if (images_) images_->Draw(painter, layout.IconLeft(), layout.ButtonTop(i),
                               button->ImageIndex, button->Enabled);
    QFont regular = font();
    regular.setBold(false);
    regular.setItalic(false);
    // Must be set before the caption is elided, because the painter's metrics follow its current
    // font.
    painter.setFont(regular);
    painter.setPen(ToQColor(theme ? clWhite : hot ? clHighlightText : clCaptionText));
    const QRect caption = ToQRect(layout.CaptionBox(i, theme != nullptr));
    // The caption wraps over two lines, so it is shortened to twice the box width: a bar 64 wide
    // has a caption box of 48 and allows 96.
    const QString text = painter.fontMetrics().elidedText(
        ToQString(button->Name), Qt::ElideRight, caption.width() * 2);
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    // Puts back the widget's font, which paintEvent chose for the rest of the painting.
    painter.setFont(font());
  }
}

void TQelSideBar::PaintArrows(QPainter& painter, const TSideBarLayout& layout) {
  TThemeManager* theme = theme_.Manager();
  // As with titles and buttons, an arrow looks pressed while the press began on it and the mouse
  // is still there.
  const bool up_down = pressed_ && pressed_arrow_ == 0 && hot_arrow_ == 0;
  const bool down_down = pressed_ && pressed_arrow_ == 1 && hot_arrow_ == 1;
  // Shared by both arrows. The caller passes the theme state, since the two directions use
  // different numbers; down matters to the classic look alone.
  auto arrow = [&](const TRect& box, bool up, bool down, int32_t state) {
    if (theme) {
      TThemeScope scope(*theme, "Scrollbar");
      theme->Rect = box;
      theme->DrawState(state);
      return;
    }
    QStyleOption option;
    // Takes the widget's palette and state, so the style draws the arrow to match; the rectangle
    // is then narrowed to the arrow's box.
    option.initFrom(this);
    option.rect = ToQRect(box);
    option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.fillRect(option.rect, ToQColor(clBtnFace));
    if (down) {
      Frame3D(painter, box, cl3DDkShadow, clBtnHighlight, 1);
    } else {
      Frame3D(painter, box, clBtnHighlight, cl3DDkShadow, 1);
    }
    // The style paints just the arrow sign, over the face and frame drawn above.
    style()->drawPrimitive(up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                           &option, &painter, this);
  };
  // An arrow appears when there is something to scroll to. A hidden one may still be hot, which
  // has no visible effect.
  if (layout.ShowsUp()) {
    arrow(layout.UpArrow(), true, up_down, up_down ? 3 : hot_arrow_ == 0 ? 2 : 1);
  }
  if (layout.ShowsDown()) {
    // The down arrow's states are the up arrow's plus 4: 5 normal, 6 hot, 7 pressed.
    arrow(layout.DownArrow(), false, down_down, down_down ? 7 : hot_arrow_ == 1 ? 6 : 5);
  }
}
