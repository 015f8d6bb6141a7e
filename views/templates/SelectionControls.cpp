/*
 * Builds the small widget groups that make up a selection form and maps a set of four option radio
 * buttons to and from one enum value. Each builder parents what it makes, directly or through a
 * row, to the widget passed in, so Qt's parent ownership deletes it. Where several controls come
 * out of one call, the return value is the widget to lay out and the reference parameters receive
 * the rest.
 */
#include "views/templates/SelectionControls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "foundation/widgets/QtGuards.h"
#include "views/templates/ColumnChoosers.h"

QRadioButton* NewSelectionRadio(QWidget* parent, const char* name, const QString& caption,
                                std::function<void()> clicked) {
  auto* radio = new QRadioButton(caption, parent);
  radio->setObjectName(QString::fromLatin1(name));
  // toggled also fires for the button being switched off, so the test on `on` runs the callback
  // once per switch. It fires for setChecked from code too, not just for clicks. The lambda keeps
  // the bare `name` pointer, so the string must live as long as the connection; a literal does.
  QObject::connect(radio, &QRadioButton::toggled, parent,
                   [name, clicked = std::move(clicked)](bool on) {
                     if (on && clicked) GuardQtCall(name, clicked);
                   });
  return radio;
}

QLineEdit* NewSelectionEdit(QWidget* parent, const char* name, const char* accessible) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAccessibleName(QString::fromUtf8(accessible));
  return edit;
}

QWidget* NewRadioPair(QWidget* parent, const char* row_name, QRadioButton*& first,
                      const char* first_name, const QString& first_caption, QRadioButton*& second,
                      const char* second_name, const QString& second_caption) {
  auto* row = new QWidget(parent);
  row->setObjectName(QString::fromLatin1(row_name));
  first = new QRadioButton(first_caption, row);
  first->setObjectName(QString::fromLatin1(first_name));
  second = new QRadioButton(second_caption, row);
  second->setObjectName(QString::fromLatin1(second_name));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(first);
  layout->addWidget(second);
  layout->addStretch();
  return row;
}

QWidget* NewTopBottomRow(QWidget* parent, QRadioButton*& top, QRadioButton*& bottom) {
  return NewRadioPair(parent, "pnlTopBottom", top, "rbTop", QStringLiteral("&Top"), bottom,
                      "rbBottom", QStringLiteral("&Bottom"));
}

// Qt ignores setChecked(false) on the checked button of an exclusive group; the true call is what
// clears the old one. From Having to Keep, the second call checks Keep and thereby unchecks
// Having.
void CheckSelectionOption(const TSelectionOptionButtons& buttons, TSelectionOption option) {
  buttons.all->setChecked(option == TSelectionOption::All);
  buttons.keep->setChecked(option == TSelectionOption::Keep);
  buttons.names->setChecked(option == TSelectionOption::Names);
  buttons.having->setChecked(option == TSelectionOption::Having);
}

// All is the fallback, so it is also the answer while no button is checked.
TSelectionOption CheckedSelectionOption(const TSelectionOptionButtons& buttons) {
  if (buttons.keep->isChecked()) return TSelectionOption::Keep;
  if (buttons.names->isChecked()) return TSelectionOption::Names;
  if (buttons.having->isChecked()) return TSelectionOption::Having;
  return TSelectionOption::All;
}

TfmeChooseColumns* NewColumnChooser(QWidget* parent, const char* name, const char* accessible,
                                    const QString& caption, QLabel*& label) {
  auto* chooser = new TfmeChooseColumns(parent);
  chooser->setObjectName(QString::fromLatin1(name));
  chooser->cboColumns->setAccessibleName(QString::fromUtf8(accessible));
  // The label is a child of `parent`, not of the chooser, so the caller must place it and enable
  // or disable it separately.
  label = new QLabel(caption, parent);
  label->setBuddy(chooser->cboColumns);
  return chooser;
}
