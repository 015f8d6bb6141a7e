#pragma once

// The controls both selection frames build alike: named radio buttons and
// edits, the Top/Bottom pair in a row of its own (so that it is exclusive
// apart from the options), and a column drop-down with its label. Main
// thread only.

#include <functional>

#include <QString>

#include "views/templates/SelectionChoices.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class TfmeChooseColumns;

QRadioButton* NewSelectionRadio(QWidget* parent, const char* name, const QString& caption,
                                std::function<void()> clicked);
QLineEdit* NewSelectionEdit(QWidget* parent, const char* name, const char* accessible);
// A row of its own (`row_name`) holding two radio buttons.
QWidget* NewRadioPair(QWidget* parent, const char* row_name, QRadioButton*& first,
                      const char* first_name, const QString& first_caption, QRadioButton*& second,
                      const char* second_name, const QString& second_caption);
// A row holding "Top" and "Bottom".
QWidget* NewTopBottomRow(QWidget* parent, QRadioButton*& top, QRadioButton*& bottom);

// The four option buttons, in the order of TSelectionOption.
struct TSelectionOptionButtons {
  QRadioButton* all;
  QRadioButton* keep;
  QRadioButton* names;
  QRadioButton* having;
};
void CheckSelectionOption(const TSelectionOptionButtons& buttons, TSelectionOption option);
TSelectionOption CheckedSelectionOption(const TSelectionOptionButtons& buttons);
// A column drop-down named `name`, read as `accessible`, with its label
// `caption` as buddy; the owner runs its Initialise and Finalise.
TfmeChooseColumns* NewColumnChooser(QWidget* parent, const char* name, const char* accessible,
                                    const QString& caption, QLabel*& label);
