/*
 * Builds a strip's flat tool button, owned by its Qt parent.
 */
#include "views/summaries/StripButtons.h"

#include <QToolButton>

QToolButton* NewStripButton(QWidget* parent, const char* name, const char* caption,
                            const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(QString::fromLatin1(caption));
  button->setToolTip(QString::fromLatin1(hint));
  // The caption is dereferenced here, so a button without one needs "" and not null.
  button->setAccessibleName(QString::fromLatin1(*caption ? caption : hint));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}
