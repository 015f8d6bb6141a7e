/*
 * Builds one text-only tool button, sends its click through GuardQtCall and appends it to a bar
 * that must already have a layout.
 */
#include "views/filters/FilterButtons.h"

#include <QLayout>
#include <QToolButton>

#include "foundation/widgets/QtGuards.h"

QToolButton* AddFilterButton(QWidget& bar, const char* name, const QString& text,
                             std::function<void()> click) {
  auto* button = new QToolButton(&bar);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setAccessibleName(text);
  button->setFocusPolicy(Qt::StrongFocus);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The lambda keeps the bare name pointer, so name must outlive the button, as a string literal
  // does.
  QObject::connect(button, &QToolButton::clicked, button,
                   [name, click = std::move(click)] { GuardQtCall(name, click); });
  bar.layout()->addWidget(button);
  return button;
}
