/*
 * Lets the user pick a report's document format with radio buttons and a compatibility box, and
 * converts between those controls and a format number. Reading goes from the buttons through a
 * TDocumentChoice to the number, and setting takes the reverse path. After the main choice
 * changes, the options that depend on it are enabled or disabled again. Clicks by the user end in
 * OnChange, while setting the format or Word's availability from code does not call it.
 */
#include "views/reports/DocumentFrames.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/Talladors.h"
#include "foundation/widgets/QtGuards.h"

namespace {

// Captions are read as UTF-8 because some contain the ® sign. The "&" in them marks the keyboard
// shortcut, and the parent owns the button.
QRadioButton* NewDocumentButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QRadioButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QLabel* NewDocumentNote(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  return label;
}

}  // namespace

TfmeDocument::TfmeDocument(QWidget* parent)
    : TfmeTallador(parent),
      rbHTML(NewDocumentButton(this, "rbHTML", "&Web Document (HTML)")),
      rbVxr(NewDocumentButton(this, "rbVxr", "&VXR (Vorlex report format)")),
      rbMHT(NewDocumentButton(this, "rbMHT", "&MHT (Packaged web document)")),
      rbLoose(NewDocumentButton(this, "rbLoose", "&Loose HTML (Unpackaged web documents)")),
      rbRTF(NewDocumentButton(this, "rbRTF", "Microsoft® Word &Document (DOC)")),
      cbxWordCompatibility(new QCheckBox(
          QStringLiteral("C&ompatibility mode: (Reports will take longer to generate but can be"),
          this)),
      lblWordCompatibility(NewDocumentNote(this, "lblWordCompatibility",
                                           "opened and edited with Microsoft Word 97 and above).")),
      lblRTF(NewDocumentNote(this, "lblRTF",
                             "Generate a Microsoft Word document (Word 2003 XML), which "
                             "LibreOffice Writer, or Microsoft Word 2003 or above, views and "
                             "edits.")),
      rbCSV(NewDocumentButton(this, "rbCSV", "Microsoft® Excel &Spreadsheet (CSV)")),
      lblCSV(NewDocumentNote(this, "lblCSV",
                             "Generate a spreadsheet that can be viewed and edited with a "
                             "spreadsheet program such as LibreOffice Calc or Microsoft® "
                             "Excel.")),
      rbText(NewDocumentButton(this, "rbText", "&Text Document (TXT)")),
      lblText(NewDocumentNote(this, "lblText",
                              "Generate a text document that can be viewed and edited with any "
                              "text editor, such as the one the desktop opens it with.")) {
  setObjectName(QStringLiteral("fmeDocument"));
  cbxWordCompatibility->setObjectName(QStringLiteral("cbxWordCompatibility"));
  cbxWordCompatibility->setAccessibleName(QStringLiteral("Compatibility mode"));
  // The main buttons and the web document's kinds are two separate choices.
  main_group_ = new QButtonGroup(this);
  // Without groups Qt treats radio buttons of one parent as a single exclusive set, so checking
  // rbMHT would uncheck rbHTML.
  for (QRadioButton* button : {rbHTML, rbRTF, rbCSV, rbText}) main_group_->addButton(button);
  web_group_ = new QButtonGroup(this);
  for (QRadioButton* button : {rbVxr, rbMHT, rbLoose}) web_group_->addButton(button);
  rbHTML->setChecked(true);
  rbMHT->setChecked(true);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(0);
  // Column 0 serves as the indent: main buttons span both columns, while their notes and
  // sub-options start in column 1.
  grid->setColumnMinimumWidth(0, 20);
  int row = 0;
  grid->addWidget(rbHTML, row++, 0, 1, 2);
  for (QRadioButton* kind : {rbVxr, rbMHT, rbLoose}) grid->addWidget(kind, row++, 1);
  grid->addWidget(rbRTF, row++, 0, 1, 2);
  grid->addWidget(lblRTF, row++, 1);
  grid->addWidget(cbxWordCompatibility, row++, 1);
  // This label continues the check box's caption, whose bracket it closes, so it is indented
  // towards the caption's text.
  lblWordCompatibility->setIndent(20);
  grid->addWidget(lblWordCompatibility, row++, 1);
  grid->addWidget(rbCSV, row++, 0, 1, 2);
  grid->addWidget(lblCSV, row++, 1);
  grid->addWidget(rbText, row++, 0, 1, 2);
  grid->addWidget(lblText, row++, 1);
  // `row` is 12 here, one past the last note in row 11. This empty row takes the spare height and
  // keeps the others packed at the top.
  grid->setRowStretch(row, 1);

  // Without an application the member's initial value stands.
  if (TTallador* app = TalladorApplication()) word_available_ = app->WordAvailable();
  SetWordAvailable(word_available_);
  // clicked fires for the user's action and not for setChecked, so SetFormat does not come back
  // through here. toggled would also fire for the button being unchecked.
  for (QRadioButton* button : {rbHTML, rbRTF, rbCSV, rbText}) {
    connect(button, &QRadioButton::clicked, this, [this] {
      GuardQtCall("TfmeDocument.DocumentOptionClicked", [this] { DocumentOptionClicked(); });
    });
  }
  // The casts give the list one element type, as radio buttons and a check box differ. These
  // clicks leave the main choice alone and so skip UpdateOptions.
  for (QAbstractButton* button :
       {static_cast<QAbstractButton*>(rbVxr), static_cast<QAbstractButton*>(rbMHT),
        static_cast<QAbstractButton*>(rbLoose),
        static_cast<QAbstractButton*>(cbxWordCompatibility)}) {
    connect(button, &QAbstractButton::clicked, this, [this] {
      if (OnChange) OnChange();
    });
  }
}

void TfmeDocument::SetWordAvailable(bool available) {
  word_available_ = available;
  // Cleared and not just disabled, since Choice reads a disabled box too. The check does not
  // return when Word becomes available again.
  if (!available) cbxWordCompatibility->setChecked(false);
  UpdateOptions();
}

// The web kind is reported whichever main button is checked: with CSV chosen and rbMHT still
// checked, both `csv` and `mht` are true. DocumentFormatOf has to settle which of them counts.
TDocumentChoice TfmeDocument::Choice() const {
  TDocumentChoice choice;
  choice.html = rbHTML->isChecked();
  choice.doc = rbRTF->isChecked();
  choice.csv = rbCSV->isChecked();
  choice.text = rbText->isChecked();
  choice.vxr = rbVxr->isChecked();
  choice.mht = rbMHT->isChecked();
  choice.loose = rbLoose->isChecked();
  choice.compatibility = cbxWordCompatibility->isChecked();
  return choice;
}

uint8_t TfmeDocument::GetFormat() const { return DocumentFormatOf(Choice()); }

void TfmeDocument::SetFormat(uint8_t format) {
  const TDocumentChoice choice = DocumentChoiceFor(format, word_available_);
  // An unknown format checks no main button, which an exclusive group
  // would refuse.
  main_group_->setExclusive(false);
  web_group_->setExclusive(false);
  // With exclusivity off, checking one button no longer unchecks its neighbours, so each of the
  // seven must be given its value.
  rbHTML->setChecked(choice.html);
  rbRTF->setChecked(choice.doc);
  rbCSV->setChecked(choice.csv);
  rbText->setChecked(choice.text);
  rbVxr->setChecked(choice.vxr);
  rbMHT->setChecked(choice.mht);
  rbLoose->setChecked(choice.loose);
  cbxWordCompatibility->setChecked(choice.compatibility);
  // Restored only after the last button is set; from here on a user's click again clears the
  // others in its group.
  main_group_->setExclusive(true);
  web_group_->setExclusive(true);
  // setChecked sends no clicked signal, so the dependent options must be updated by hand.
  UpdateOptions();
}

void TfmeDocument::UpdateOptions() {
  const TDocumentOptionStates states = DocumentOptionStatesFor(Choice(), word_available_);
  cbxWordCompatibility->setEnabled(states.compatibility);
  lblWordCompatibility->setEnabled(states.compatibility);
  // Disabling keeps the check mark, so going from HTML to CSV and back finds the same web kind
  // chosen.
  for (QRadioButton* kind : {rbVxr, rbMHT, rbLoose}) kind->setEnabled(states.web_kinds);
}

void TfmeDocument::DocumentOptionClicked() {
  // Runs before OnChange, so a listener finds the options already matching the new choice.
  UpdateOptions();
  if (OnChange) OnChange();
}
