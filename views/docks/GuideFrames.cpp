/*
 * Lays out a guide pane as a title band above a text panel and fills both from one guide. The
 * constructor builds the widgets once, each label inside its own panel, and their Qt parents own
 * them. SetGuide then replaces only the two texts, so it can be called again for another guide.
 */
#include "views/docks/GuideFrames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/Guides.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtStrings.h"

TfmeGuide::TfmeGuide(QWidget* parent)
    : TfmeParent(parent),
      pnlGuide(new QWidget(this)),
      lblGuideTitle(new QLabel(pnlGuide)),
      Panel1(new QWidget(this)),
      lblGuideText(new THTMLLabel(Panel1)) {
  setObjectName(QStringLiteral("fmeGuide"));
  pnlGuide->setObjectName(QStringLiteral("pnlGuide"));
  // A child widget paints no background by itself, so the white set below would not show without
  // this.
  pnlGuide->setAutoFillBackground(true);
  QPalette white = pnlGuide->palette();
  white.setColor(QPalette::Window, Qt::white);
  pnlGuide->setPalette(white);
  lblGuideTitle->setObjectName(QStringLiteral("lblGuideTitle"));
  QFont title(QStringLiteral("Verdana"));
  title.setBold(true);
  title.setPixelSize(16);
  lblGuideTitle->setFont(title);
  QPalette grey = lblGuideTitle->palette();
  grey.setColor(QPalette::WindowText, Qt::gray);
  lblGuideTitle->setPalette(grey);
  auto* band = new QHBoxLayout(pnlGuide);
  band->setContentsMargins(8, 8, 8, 8);
  band->addWidget(lblGuideTitle, 1);
  lblGuideText->setObjectName(QStringLiteral("lblGuideText"));
  lblGuideText->setAccessibleName(QStringLiteral("Guide"));
  lblGuideText->SetWordWrap(true);
  lblGuideText->SetLinkColor(QColor(0, 0, 128));
  auto* text = new QVBoxLayout(Panel1);
  text->setContentsMargins(8, 8, 8, 8);
  text->addWidget(lblGuideText);
  // The stretch takes the spare height, which keeps a short text at the top of the panel.
  text->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlGuide);
  layout->addWidget(Panel1, 1);
}

void TfmeGuide::SetGuide(const TGuide& guide) {
  lblGuideText->SetCaption(ToQString(GuidePaneHtml(guide)));
  lblGuideTitle->setText(ToQString(guide.Title));
}
