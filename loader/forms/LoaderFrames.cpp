/*
 * Builds the widgets of the common settings frames and converts between what they show and the
 * plain strings and tables a form exchanges with a loader. A form calls Load or a setter, the user
 * edits, and the getters read the widgets at that moment. The index and field frames have only a
 * button: their value stays in members, and a dialog edits a copy of it. What a format choice or
 * separator means is decided in LoaderFormRules, and user signals reach the handlers through
 * GuardQtCall.
 */
#include "loader/forms/LoaderFrames.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "loader/forms/EditDialogs.h"
#include "model/loaders/DateTimeSupport.h"

namespace loader_forms {

namespace {

// Both tables are indexed by the value of TSeparatorChoice, and the same index becomes the button
// id, so their order must follow the enum: index 3 is "Colon", "rbColon" and id 3.
const char* const kSeparatorChoiceNames[kSeparatorChoiceCount] = {"Comma", "Tab",       "Space",
                                                                  "Colon", "Semicolon", "Other..."};
const char* const kSeparatorChoiceObjects[kSeparatorChoiceCount] = {
    "rbComma", "rbTab", "rbSpace", "rbColon", "rbSemicolon", "rbOther"};

QComboBox* MakeFrameCombo(QWidget* parent, const char* name, bool editable) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(editable);
  // lineEdit() is null unless the box is editable, so this must follow setEditable.
  if (editable)
    combo->lineEdit()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Edit"));
  return combo;
}

QPushButton* MakePropertiesButton(QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("Properties"), parent);
  button->setObjectName(QStringLiteral("btnProperties"));
  return button;
}

}  // namespace

TfmeTimeZone::TfmeTimeZone(QWidget* parent)
    : TfmeLoader(parent, QStringLiteral("Time Zone"),
                 QStringLiteral("The following time offset is applied to the recorded dates.  "
                                "This is used when log dates are recorded in GMT or to account "
                                "for daylight savings  eg. +08:00.")),
      cboTimeZone(MakeFrameCombo(pnlClient, "cboTimeZone", true)) {
  setObjectName(QStringLiteral("fmeTimeZone"));
  for (const std::string& item : TimeZoneItems()) cboTimeZone->addItem(ToQString(item));
  cboTimeZone->setMaxVisibleItems(13);
  AddControl(cboTimeZone);
}

QWidget* TfmeTimeZone::TitledControl() const { return cboTimeZone; }

// An offset outside the list survives a load and store: "+05:30" is no whole hour, so findText
// gives -1 and no item is selected, yet the edit shows it and Text() returns it.
void TfmeTimeZone::Load(const std::string& timezone) {
  const QString text = ToQString(timezone);
  cboTimeZone->setCurrentIndex(cboTimeZone->findText(text, Qt::MatchExactly));
  // Must come after setCurrentIndex, which replaces the edit text with the item's, or with nothing
  // for -1.
  cboTimeZone->setEditText(text);
}

std::string TfmeTimeZone::Text() const { return ToStdString(cboTimeZone->currentText()); }

TfmeFormats::TfmeFormats(QWidget* parent)
    : TfmeLoader(parent, QStringLiteral("Formats"),
                 QStringLiteral("Specify the exact format of your log files if the format is not "
                                "being detected properly.")),
      cboFormats(MakeFrameCombo(pnlClient, "cboFormats", false)),
      chkChoose(new QCheckBox(QStringLiteral("Choose Format"), pnlClient)) {
  setObjectName(QStringLiteral("fmeFormats"));
  chkChoose->setObjectName(QStringLiteral("chkChoose"));
  AddControl(cboFormats);
  AddControl(chkChoose);
  // clicked and activated come from the user, not from setChecked or setCurrentIndex, so Load does
  // not run OnChange; controls derived from the choice have to be updated separately after a load.
  connect(chkChoose, &QCheckBox::clicked, this,
          [this] { GuardQtCall("TfmeFormats.chkChooseClick", [this] { chkChooseClick(); }); });
  connect(cboFormats, &QComboBox::activated, this,
          [this] { GuardQtCall("TfmeFormats.cboFormatsChange", [this] { Changed(); }); });
}

QWidget* TfmeFormats::TitledControl() const { return cboFormats; }

// Item i of the box is names_[i], so Choice() can pass a plain index. With names "A" and "B", a
// default of "B" gives a checked box, index 1 and an enabled list; an unknown default gives a
// cleared box, index 0 and a disabled list, and DefaultFormat() then returns empty.
void TfmeFormats::Load(std::vector<std::string> names, const std::string& default_format) {
  names_ = std::move(names);
  cboFormats->clear();
  for (const std::string& name : names_) cboFormats->addItem(ToQString(name));
  const TFormatChoice choice = ChoiceOfDefaultFormat(names_, default_format);
  chkChoose->setChecked(choice.choose);
  cboFormats->setCurrentIndex(choice.index);
  cboFormats->setEnabled(choice.choose);
}

TFormatChoice TfmeFormats::Choice() const {
  return {chkChoose->isChecked(), cboFormats->currentIndex()};
}

std::string TfmeFormats::Chosen() const { return ChosenFormat(names_, Choice()); }

std::string TfmeFormats::DefaultFormat() const { return DefaultFormatOfChoice(names_, Choice()); }

void TfmeFormats::chkChooseClick() {
  cboFormats->setEnabled(chkChoose->isChecked());
  Changed();
}

// OnChange is optional: TfrmStream sets it, TfrmSQL does not, and calling an empty std::function
// throws.
void TfmeFormats::Changed() {
  if (OnChange) OnChange();
}

TfmeDateFormat::TfmeDateFormat(QWidget* parent)
    : TfmeLoader(parent, QStringLiteral("Date Format"),
                 QStringLiteral("The format used to interpret the dates recorded in the log "
                                "files.  This is important to set correctly as otherwise all "
                                "period-based data will be wrong.")),
      cboDateFormat(MakeFrameCombo(pnlClient, "cboDateFormat", true)) {
  setObjectName(QStringLiteral("fmeDateFormat"));
  cboDateFormat->addItems(
      {QStringLiteral("Y/M/D"), QStringLiteral("D/M/Y"), QStringLiteral("M/D/Y")});
  AddControl(cboDateFormat);
}

QWidget* TfmeDateFormat::TitledControl() const { return cboDateFormat; }

void TfmeDateFormat::Load(const std::string& order) {
  const QString text = ToQString(order);
  cboDateFormat->setCurrentIndex(cboDateFormat->findText(text, Qt::MatchExactly));
  cboDateFormat->setEditText(text);
}

std::string TfmeDateFormat::Text() const { return ToStdString(cboDateFormat->currentText()); }

void TfmeDateFormat::Check() const { GetDateLayout(Text()); }

TfmeIndices::TfmeIndices(QWidget* parent)
    : TfmeLoader(parent, QStringLiteral("Field Indexes"),
                 QStringLiteral("Specify the layout of the data fields in your log files.")),
      btnProperties(MakePropertiesButton(pnlClient)) {
  setObjectName(QStringLiteral("fmeIndices"));
  AddControl(btnProperties);
  connect(btnProperties, &QPushButton::clicked, this, [this] {
    GuardQtCall("TfmeIndices.btnPropertiesClick", [this] { btnPropertiesClick(); });
  });
}

QWidget* TfmeIndices::TitledControl() const { return btnProperties; }

// The dialog gets a copy, and indices_ changes only when Execute returns true, so a cancelled edit
// or an exception leaves the old table for the form to store.
void TfmeIndices::btnPropertiesClick() {
  TLifePtr<TdlgIndices> editor = CreateInitialised<TdlgIndices>(this);
  editor->Indices = indices_;
  if (editor->Execute()) indices_ = editor->Indices;
}

TfmeFields::TfmeFields(QWidget* parent)
    : TfmeLoader(parent, QStringLiteral("Field Indexes"),
                 QStringLiteral("Specify the layout of the data fields in your log files.")),
      btnProperties(MakePropertiesButton(pnlClient)) {
  setObjectName(QStringLiteral("fmeFields"));
  AddControl(btnProperties);
  connect(btnProperties, &QPushButton::clicked, this, [this] {
    GuardQtCall("TfmeFields.btnPropertiesClick", [this] { btnPropertiesClick(); });
  });
}

QWidget* TfmeFields::TitledControl() const { return btnProperties; }

// Label i names value i, so both lists must come in the same order.
void TfmeFields::SetFields(std::vector<std::string> labels, std::vector<std::string> values) {
  labels_ = std::move(labels);
  values_ = std::move(values);
}

void TfmeFields::btnPropertiesClick() {
  TLifePtr<TdlgFields> editor = CreateInitialised<TdlgFields>(this);
  editor->Labels = labels_;
  editor->Values = values_;
  if (editor->Execute()) values_ = editor->Values;
}

TfmeSeparator::TfmeSeparator(QWidget* parent)
    : TfmeLoader(parent, QStringLiteral("Separator"),
                 QStringLiteral("Specify the character that appears between fields of data in "
                                "your log files.")),
      labSeparaor(new QLabel(QStringLiteral("Separator:"), pnlClient)),
      rdgSeparator(new QGroupBox(pnlClient)),
      edtSeparator(new QLineEdit(pnlClient)),
      choices_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("fmeSeparator"));
  labSeparaor->setObjectName(QStringLiteral("labSeparaor"));
  rdgSeparator->setObjectName(QStringLiteral("rdgSeparator"));
  rdgSeparator->setAccessibleName(QStringLiteral("Separator"));
  edtSeparator->setObjectName(QStringLiteral("edtSeparator"));
  // Typing is off: the text changes through Load, a radio item or the "Other..." dialog.
  edtSeparator->setReadOnly(true);
  labSeparaor->setBuddy(edtSeparator);
  auto* grid = new QGridLayout(rdgSeparator);
  for (int32_t i = 0; i < kSeparatorChoiceCount; ++i) {
    auto* item = new QRadioButton(QString::fromLatin1(kSeparatorChoiceNames[i]), rdgSeparator);
    item->setObjectName(QString::fromLatin1(kSeparatorChoiceObjects[i]));
    choices_->addButton(item, i);
    // Fills a column of three rows before the next: Comma (0) goes to row 0, column 0, Colon (3)
    // to row 0, column 1, and Other (5) to row 2, column 1.
    grid->addWidget(item, i % 3, i / 3);
  }
  auto* edit_row = new QWidget(pnlClient);
  auto* edit_layout = new QHBoxLayout(edit_row);
  edit_layout->setContentsMargins(0, 0, 0, 0);
  edit_layout->addWidget(labSeparaor);
  edit_layout->addWidget(edtSeparator, 1);
  AddControl(rdgSeparator);
  AddControl(edit_row);
  connect(choices_, &QButtonGroup::idClicked, this, [this](int id) {
    GuardQtCall("TfmeSeparator.rdgSeparatorClick",
                [this, id] { rdgSeparatorClick(static_cast<TSeparatorChoice>(id)); });
  });
  connect(edtSeparator, &QLineEdit::editingFinished, this, [this] {
    GuardQtCall("TfmeSeparator.edtSeparatorExit", [this] { edtSeparatorExit(); });
  });
}

QWidget* TfmeSeparator::TitledControl() const { return edtSeparator; }

// The cast holds because the constructor puts only radio buttons in the group; ids 0 to 5 exist,
// and another value would give null.
QRadioButton* TfmeSeparator::Item(TSeparatorChoice choice) const {
  return static_cast<QRadioButton*>(choices_->button(static_cast<int>(choice)));
}

// A tab shows as "$09" with the Tab item selected; "|" shows as itself with "Other..." selected.
void TfmeSeparator::Load(const std::string& separator) {
  edtSeparator->setText(ToQString(ShowSeparator(separator)));
  SelectWithoutClick(SeparatorChoiceOf(separator));
}

// Decodes the text on each call, so it can raise while storing as well; TfrmCustom::CheckControls
// calls it just for that exception.
std::string TfmeSeparator::Separator() const {
  return ReadSeparator(ToStdString(edtSeparator->text()));
}

void TfmeSeparator::SelectWithoutClick(TSeparatorChoice choice) {
  // setChecked raises no click, so the "Other..." entry stays closed.
  Item(choice)->setChecked(true);
}

// Fixed items write their text at once; Tab writes "#9" where Load would write "$09", and both
// read as a tab. "Other..." asks in a dialog, and cancelling that leaves the former text in place.
void TfmeSeparator::rdgSeparatorClick(TSeparatorChoice choice) {
  if (choice != TSeparatorChoice::Other) {
    edtSeparator->setText(ToQString(SeparatorTextOf(choice)));
    return;
  }
  TLifePtr<TdlgSeparator> entry = CreateInitialised<TdlgSeparator>(this);
  if (entry->Execute()) edtSeparator->setText(ToQString(entry->Text()));
}

// Brings text and radio item back into step: "#9" is read as a tab, then shown as "$09" with Tab
// selected. A bad code raises in Separator() before Load changes anything.
void TfmeSeparator::edtSeparatorExit() { Load(Separator()); }

// Has no Load or Text of its own: TfrmSQL reads and writes edtTimeStamp directly. The edit goes
// straight into the client layout, and its accessible texts are copied from the row's labels here.
TfmeSQL::TfmeSQL(QWidget* parent)
    : TfmeRow(parent, QStringLiteral("Timestamp Field"),
              QStringLiteral("This field determines the date and time that rows have been added "
                             "to the database.  It allows the 'Load New Hits' to work correctly.")),
      edtTimeStamp(new QLineEdit(pnlClient)) {
  setObjectName(QStringLiteral("fmeSQL"));
  edtTimeStamp->setObjectName(QStringLiteral("edtTimeStamp"));
  edtTimeStamp->setAccessibleName(lblTitle->text());
  edtTimeStamp->setAccessibleDescription(lblDescription->text());
  client->addWidget(edtTimeStamp);
}

}  // namespace loader_forms
