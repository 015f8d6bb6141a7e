/*
 * Edits a working copy of the font and colours, values_, which reaches the settings only through
 * SaveControls. LoadControls fills values_ from the settings and then the widgets from values_.
 * The colour handlers change values_ and then call ShowColours, which rebuilds the list from it,
 * while a font choice goes straight into values_. Without a SetSettings call first, loading and
 * saving do nothing.
 */
#include "views/options/FrameAppearance.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "foundation/gui/QtColors.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"

namespace {

constexpr int kAppearanceSwatchWidth = 40;
constexpr int kAppearanceSwatchHeight = 14;

// The colour's swatch framed in black.
QIcon AppearanceSwatch(uint32_t colour) {
  QPixmap pixmap(kAppearanceSwatchWidth, kAppearanceSwatchHeight);
  // Only the low 24 bits are kept, so the high byte of a stored value never reaches the colour
  // conversion.
  pixmap.fill(ToQColor(static_cast<TColor>(colour & 0xFFFFFF)));
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  // drawRect with a one-pixel pen covers one pixel more than the size given, so 39 by 13 outlines
  // the full 40 by 14 pixmap; the full size would lose the right and bottom edges.
  painter.drawRect(0, 0, kAppearanceSwatchWidth - 1, kAppearanceSwatchHeight - 1);
  return QIcon(pixmap);
}

// Enter on a row works as a double click, so the colours are reachable by
// keyboard.
class TAppearanceKeys : public QObject {
 public:
  // The frame is the parent too, so the filter is deleted with it and frame_ cannot outlive its
  // target.
  TAppearanceKeys(TfmeAppearance* frame) : QObject(frame), frame_(frame) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // False passes other keys on to the list, which keeps arrow keys and type-ahead working. Enter
    // returns true below, so the list and the dialog around it don't act on it as well.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    GuardQtCall("TfmeAppearance.lvColoursDblClick", [this] { frame_->lvColoursDblClick(); });
    return true;
  }

 private:
  TfmeAppearance* frame_;
};

}  // namespace

TfmeAppearance::TfmeAppearance(QWidget* parent)
    : TfmeTallador(parent),
      lblFont(new QLabel(QStringLiteral("&Font:"), this)),
      cbFont(new QComboBox(this)),
      lblColours(new QLabel(QStringLiteral("&Colors:"), this)),
      lvColours(new QListWidget(this)),
      btnResetColors(new QPushButton(QStringLiteral("&Reset"), this)),
      btnAuto(new QPushButton(QStringLiteral("&Auto"), this)),
      lblAuto(new QLabel(this)) {
  setObjectName(QStringLiteral("fmeAppearance"));
  lblFont->setObjectName(QStringLiteral("lblFont"));
  cbFont->setObjectName(QStringLiteral("cbFont"));
  cbFont->setAccessibleName(QStringLiteral("Font"));
  lblFont->setBuddy(cbFont);
  lblColours->setObjectName(QStringLiteral("lblColours"));
  lvColours->setObjectName(QStringLiteral("lvColours"));
  lvColours->setAccessibleName(QStringLiteral("Colors"));
  lvColours->setIconSize(QSize(kAppearanceSwatchWidth, kAppearanceSwatchHeight));
  lvColours->installEventFilter(new TAppearanceKeys(this));
  lblColours->setBuddy(lvColours);
  btnResetColors->setObjectName(QStringLiteral("btnResetColors"));
  btnAuto->setObjectName(QStringLiteral("btnAuto"));
  lblAuto->setObjectName(QStringLiteral("lblAuto"));
  lblAuto->setWordWrap(true);
  // Gives the hint and the restart warning a name until the host calls SetProductNames with its
  // own.
  SetProductNames("Tallador", "Tallador");

  auto* layout = new QGridLayout(this);
  layout->addWidget(lblFont, 0, 0);
  layout->addWidget(cbFont, 0, 1, 1, 2);
  layout->addWidget(lblColours, 1, 0, Qt::AlignTop);
  // The list spans rows 1 to 3. Row 3 holds no button and takes the spare height, which keeps
  // Reset and Auto at their natural places beside the top of the list.
  layout->addWidget(lvColours, 1, 1, 3, 1);
  layout->addWidget(btnResetColors, 1, 2);
  layout->addWidget(btnAuto, 2, 2);
  layout->addWidget(lblAuto, 4, 1, 1, 2);
  layout->setRowStretch(3, 1);
  layout->setColumnStretch(1, 1);

  connect(lvColours, &QListWidget::itemDoubleClicked, this, [this] {
    GuardQtCall("TfmeAppearance.lvColoursDblClick", [this] { lvColoursDblClick(); });
  });
  connect(btnResetColors, &QPushButton::clicked, this, [this] {
    GuardQtCall("TfmeAppearance.btnResetColorsClick", [this] { btnResetColorsClick(); });
  });
  connect(btnAuto, &QPushButton::clicked, this,
          [this] { GuardQtCall("TfmeAppearance.btnAutoClick", [this] { btnAutoClick(); }); });
  // activated fires for a user's choice only, so filling the box in LoadControls does not call
  // SetFont.
  connect(cbFont, &QComboBox::activated, this,
          [this] { GuardQtCall("TfmeAppearance.cbFontChange", [this] { cbFontChange(); }); });
}

// The family name goes into the hint at once; the title is kept for the warning in SaveControls.
void TfmeAppearance::SetProductNames(const std::string& family_name, const std::string& title) {
  title_ = title;
  lblAuto->setText(ToQString("Click 'Auto' to specify a single template color, and " + family_name +
                             " will create a matching set of colors."));
}

void TfmeAppearance::LoadControls() {
  if (!settings_) return;
  values_ = LoadAppearanceValues(*settings_);
  cbFont->clear();
  cbFont->addItems(QFontDatabase::families());
  // MatchFixedString compares the whole name without regard to case, so "arial" finds "Arial".
  const int index = cbFont->findText(ToQString(values_.font), Qt::MatchFixedString);
  if (index >= 0) {
    cbFont->setCurrentIndex(index);
  } else {
    // A font this desktop lacks stays chosen until the user picks another.
    cbFont->insertItem(0, ToQString(values_.font));
    cbFont->setCurrentIndex(0);
  }
  ShowColours();
  // Filling the controls is not a user's change, so a save straight after a load starts from a
  // cleared flag.
  values_.changed = false;
}

void TfmeAppearance::SaveControls() {
  if (!settings_) return;
  // The values are stored by this call; its result only decides whether the restart warning
  // follows.
  if (!SaveAppearanceValues(values_, *settings_)) return;
  UiServices().MessageBox(
      "You will need to restart " + title_ + " to apply your new font and color settings.",
      TMsgDlgType::Warning, {TMsgDlgBtn::OK}, 0);
}

void TfmeAppearance::ShowColours() {
  // Read before clear(), which drops the current row; without it each colour change would throw
  // the selection back to the first row.
  const int current = lvColours->currentRow();
  lvColours->clear();
  for (int32_t i = 0; i < kAppearanceColourCount; ++i) {
    const auto row = static_cast<TAppearanceColour>(i);
    const uint32_t colour = values_.Colour(row);
    auto* item = new QListWidgetItem(AppearanceSwatch(colour),
                                     ToQString(AppearanceColourCaption(row)), lvColours);
    item->setData(Qt::UserRole, static_cast<qlonglong>(colour));
    item->setToolTip(ToQString(CardinalToString(colour)));
  }
  // A list that had no current row, as on the first fill, gets the first one, so that Enter has a
  // row to work on.
  lvColours->setCurrentRow(current >= 0 ? current : 0);
}

bool TfmeAppearance::ChooseColour(uint32_t& colour) {
  QColorDialog dialog(ToQColor(static_cast<TColor>(colour & 0xFFFFFF)), this);
  dialog.setObjectName(QStringLiteral("dlgColour"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (RunModal(dialog) != QDialog::Accepted) return false;
  // Written only after the dialog is accepted, so on cancel the caller's colour is untouched. The
  // mask keeps the result in the 24-bit form the swatches use.
  colour = static_cast<uint32_t>(FromQColor(dialog.currentColor())) & 0xFFFFFF;
  return true;
}

void TfmeAppearance::lvColoursDblClick() {
  const int row = lvColours->currentRow();
  // The row number is cast to TAppearanceColour below, so it has to lie in 0 ..
  // kAppearanceColourCount - 1; -1 means no current row.
  if (row < 0 || row >= kAppearanceColourCount) return;
  uint32_t colour = values_.Colour(static_cast<TAppearanceColour>(row));
  if (!ChooseColour(colour)) return;
  values_.SetColour(static_cast<TAppearanceColour>(row), colour);
  ShowColours();
}

void TfmeAppearance::btnResetColorsClick() {
  values_.Reset();
  ShowColours();
}

void TfmeAppearance::btnAutoClick() {
  // The dialog starts at the Normal colour, whichever row is selected, and the accepted colour is
  // the one the whole set is derived from.
  uint32_t colour = values_.Colour(TAppearanceColour::Normal);
  if (!ChooseColour(colour)) return;
  values_.Auto(colour);
  ShowColours();
}

void TfmeAppearance::cbFontChange() { values_.SetFont(ToStdString(cbFont->currentText())); }
