/*
 * Shows, in the middle panel of a dock, either the guide or a label with the dock's name and
 * current location. The label is created hidden, and UpdateControls picks between the two each
 * time from the navigator's location. A guide link goes to the base class first and may then act
 * as a click on the information button.
 */
#include "views/docks/PlaceholderDocks.h"

#include <QLabel>
#include <QVBoxLayout>

#include "foundation/objects/AsciiCase.h"
#include "foundation/widgets/QtStrings.h"
#include "views/docks/GuideFrames.h"

TdckPlaceholder::TdckPlaceholder(std::string name, QWidget* parent)
    : TdckTallador(parent), lblPlaceholder(new QLabel(pnlMiddle)), name_(std::move(name)) {
  // The parameter was moved from in the initialiser list, so only name_ holds the name here.
  setObjectName(QStringLiteral("dck") + ToQString(name_));
  lblPlaceholder->setObjectName(QStringLiteral("lblPlaceholder"));
  lblPlaceholder->setWordWrap(true);
  lblPlaceholder->setMargin(16);
  lblPlaceholder->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  lblPlaceholder->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  // After the flags, which set a click-only focus: the view is reached by Tab.
  lblPlaceholder->setFocusPolicy(Qt::StrongFocus);
  lblPlaceholder->setAccessibleName(ToQString(name_));
  static_cast<QVBoxLayout*>(pnlMiddle->layout())->addWidget(lblPlaceholder, 1);
  lblPlaceholder->hide();
}

void TdckPlaceholder::UpdateControls() {
  const bool guide = Navigator().IsGuideLocation();
  fmeGuide->setVisible(guide);
  lblPlaceholder->setVisible(!guide);
  lblPlaceholder->setText(ToQString(name_) + QStringLiteral("\n\n") +
                          ToQString(Location().GetText()) +
                          QStringLiteral("\n\nThe views of this dock are not part of this version yet."));
  TdckTallador::UpdateControls();
  UpdateLocations();
  RefreshTaskpad();
}

void TdckPlaceholder::DoGuideLink(const std::string& link) {
  TdckTallador::DoGuideLink(link);
  // Letter case does not matter, so "HideGuide" works too.
  if (AsciiEqualsIgnoreCase(link, "hideguide")) btnInformationClick();
}
