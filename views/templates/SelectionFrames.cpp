/*
 * Edits a selection through four exclusive options, each with controls that are enabled only while
 * its radio button is checked. LoadControls turns the selection and metrics into a
 * TSelectionChoice and spreads it over the controls; Choice gathers it back and SaveControls
 * writes it to the selection. Between the two, edits stay in the widgets, in names_ and in
 * having_unit_, the column in whose unit the threshold text currently stands. Nothing is loaded or
 * saved until both the selection and the metrics are set.
 */
#include "views/templates/SelectionFrames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "controls/LifeCycles.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/summaries/Selections.h"
#include "views/templates/ColumnChoosers.h"
#include "views/templates/NamesEditorDialogs.h"
#include "views/templates/SelectionControls.h"
#include "views/templates/ThresholdValues.h"

TfmeSelection::TfmeSelection(QWidget* parent) : TfmeTallador(parent) {
  setObjectName(QStringLiteral("fmeSelection"));
  // Shared by the four option buttons. It also runs when LoadControls checks a button from code,
  // so UpdateControls must cope with controls that are only partly loaded.
  const auto refresh = [this] { UpdateControls(); };
  rbAll = NewSelectionRadio(this, "rbAll", QString(), refresh);
  rbKeep = NewSelectionRadio(this, "rbKeep", QString(), refresh);
  QWidget* top_bottom = NewTopBottomRow(this, rbTop, rbBottom);
  edtKeep = NewSelectionEdit(this, "edtKeep", "Number of items");
  fmeColumns = NewColumnChooser(this, "fmeColumns", "Ranked by", QStringLiteral("b&y"), lblColumns);
  rbNames = NewSelectionRadio(this, "rbNames", QString(), refresh);
  edtNames = NewSelectionEdit(this, "edtNames", "Specified names");
  edtNames->setReadOnly(true);
  btnNames = new QPushButton(QStringLiteral("&Edit..."), this);
  btnNames->setObjectName(QStringLiteral("btnNames"));
  btnNames->setAccessibleName(QStringLiteral("Edit names"));
  chkWildcards = new QCheckBox(this);
  chkWildcards->setObjectName(QStringLiteral("chkWildcards"));
  rbHaving = NewSelectionRadio(this, "rbHaving", QString(), refresh);
  edtHaving = NewSelectionEdit(this, "edtHaving", "Threshold");
  fmeHaving =
      NewColumnChooser(this, "fmeHaving", "Threshold column", QStringLiteral("o&f"), lblHaving);

  // Column 0 is an 18 pixel indent: the option buttons start in it and span all five columns,
  // while the controls belonging to an option start at column 1 or later. The empty row 8 takes
  // the spare height and keeps the rows together at the top.
  auto* layout = new QGridLayout(this);
  layout->setColumnMinimumWidth(0, 18);
  layout->addWidget(rbAll, 0, 0, 1, 5);
  layout->addWidget(rbKeep, 1, 0, 1, 5);
  layout->addWidget(top_bottom, 2, 1);
  layout->addWidget(edtKeep, 2, 2);
  layout->addWidget(lblColumns, 2, 3);
  layout->addWidget(fmeColumns, 2, 4);
  layout->addWidget(rbNames, 3, 0, 1, 5);
  layout->addWidget(edtNames, 4, 1, 1, 3);
  layout->addWidget(btnNames, 4, 4, Qt::AlignLeft);
  layout->addWidget(chkWildcards, 5, 1, 1, 4);
  layout->addWidget(rbHaving, 6, 0, 1, 5);
  layout->addWidget(edtHaving, 7, 2);
  layout->addWidget(lblHaving, 7, 3);
  layout->addWidget(fmeHaving, 7, 4);
  layout->setColumnStretch(4, 1);
  layout->setRowStretch(8, 1);
  edtKeep->setMaximumWidth(80);
  edtHaving->setMaximumWidth(110);

  connect(btnNames, &QPushButton::clicked, this,
          [this] { GuardQtCall("TfmeSelection.btnNamesClick", [this] { EditNames(); }); });
  fmeColumns->OnChange = [this] { fmeColumnsChange(); };
  // The option buttons and the check box were built without text; this gives them their first
  // captions, so it has to come after all of them exist.
  SetNoun("item");
}

void TfmeSelection::Initialise() {
  TfmeTallador::Initialise();
  fmeColumns->RunInitialise();
  fmeHaving->RunInitialise();
}

// Undoes Initialise in reverse order, with the base class last.
void TfmeSelection::Finalise() {
  fmeHaving->RunFinalise();
  fmeColumns->RunFinalise();
  TfmeTallador::Finalise();
}

void TfmeSelection::SetColumns(const std::vector<std::string>& captions) {
  fmeColumns->SetColumns(captions);
  fmeHaving->SetColumns(captions);
}

void TfmeSelection::SetNoun(const std::string& noun) {
  const TSelectionCaptions captions = SelectionCaptions(noun);
  rbAll->setText(ToQString(captions.all));
  rbKeep->setText(ToQString(captions.keep));
  rbNames->setText(ToQString(captions.names));
  chkWildcards->setText(ToQString(captions.wildcards));
  rbHaving->setText(ToQString(captions.having));
}

void TfmeSelection::LoadControls() {
  if (!selection_ || !metrics_) return;
  const TSelectionChoice choice = LoadSelectionChoice(*selection_, *metrics_);
  fmeColumns->SetLeadingDisabled(1);
  fmeColumns->SetColumnIndex(choice.keep_column);
  fmeColumns->LoadControls();
  fmeHaving->SetLeadingDisabled(2);
  fmeHaving->SetColumnIndex(choice.having_column);
  fmeHaving->LoadControls();
  CheckSelectionOption({rbAll, rbKeep, rbNames, rbHaving}, choice.option);
  chkWildcards->setChecked(choice.wildcards);
  (choice.top ? rbTop : rbBottom)->setChecked(true);
  edtKeep->setText(ToQString(choice.keep));
  // names_ holds the real list; edtNames only displays it, so ShowNames must follow each change
  // here.
  names_ = choice.names;
  ShowNames();
  ShowHaving(fmeColumns->CurrentEntry(), selection_->Value());
  UpdateControls();
}

void TfmeSelection::ReloadColumns(const std::vector<std::string>& captions) {
  SetColumns(captions);
  fmeColumns->SetColumnIndex(-1);
  fmeColumns->LoadControls();
  fmeHaving->SetColumnIndex(-1);
  fmeHaving->LoadControls();
  UpdateControls();
}

// Reads the controls without changing anything, so it can be called before saving. The names come
// from names_ and not from the text of edtNames, because a name that itself contains a comma could
// not be split out of the joined text again.
TSelectionChoice TfmeSelection::Choice() const {
  TSelectionChoice choice;
  choice.option = CheckedSelectionOption({rbAll, rbKeep, rbNames, rbHaving});
  choice.wildcards = chkWildcards->isChecked();
  choice.top = rbTop->isChecked();
  choice.keep = ToStdString(edtKeep->text());
  choice.keep_column = fmeColumns->CurrentEntry();
  choice.having_column = fmeHaving->CurrentEntry();
  choice.having = ToStdString(edtHaving->text());
  choice.names = names_;
  return choice;
}

void TfmeSelection::SaveControls() {
  fmeColumns->SaveControls();
  fmeHaving->SaveControls();
  if (selection_ && metrics_) SaveSelectionChoice(Choice(), *selection_, *metrics_);
}

// Sets every enabled state from the radio buttons alone, so it can be called at any time and as
// often as needed. Controls of an unchecked option are disabled but keep their contents, and
// Choice still reports them.
void TfmeSelection::UpdateControls() {
  const bool keep = rbKeep->isChecked();
  for (QWidget* widget : {static_cast<QWidget*>(rbTop), static_cast<QWidget*>(rbBottom),
                          static_cast<QWidget*>(edtKeep), static_cast<QWidget*>(lblColumns)}) {
    widget->setEnabled(keep);
  }
  fmeColumns->SetEnabled(keep);
  fmeColumns->UpdateControls();
  const bool names = rbNames->isChecked();
  edtNames->setEnabled(names);
  btnNames->setEnabled(names);
  chkWildcards->setEnabled(names);
  const bool having = rbHaving->isChecked();
  edtHaving->setEnabled(having);
  lblHaving->setEnabled(having);
  fmeHaving->SetEnabled(having);
  fmeHaving->UpdateControls();
}

// Makes the threshold column follow the ranking column and converts the threshold text to the new
// unit. The text must be parsed under having_unit_ before ShowHaving replaces that field. With
// text shown for column 2 and a change to column 3, it is read in the unit of 2, written in the
// unit of 3, and having_unit_ becomes 3. The stored threshold is only the starting value for the
// parse.
void TfmeSelection::fmeColumnsChange() {
  const int32_t column = fmeColumns->CurrentEntry();
  fmeHaving->SetColumnIndex(column);
  fmeHaving->LoadControls();
  double value = selection_ ? selection_->Value() : 0;
  if (metrics_) ParseThreshold(having_unit_, ToStdString(edtHaving->text()), *metrics_, value);
  ShowHaving(column, value);
  UpdateControls();
}

// The column is recorded together with the text, since a later parse relies on the two matching.
void TfmeSelection::ShowHaving(int32_t column, double value) {
  having_unit_ = column;
  if (metrics_) edtHaving->setText(ToQString(FormatThreshold(column, value, *metrics_)));
}

// The dialog works on a copy of the list, so cancelling leaves names_ as it was. After OK only
// names_ and its display change; the selection itself gets the names in SaveControls.
bool TfmeSelection::EditNames() {
  TRef<TAdvStrings> list = MakeRef<TAdvStrings>();
  for (const std::string& name : names_) list->Add(name);
  TLifePtr<TdlgNames> dialog = CreateInitialised<TdlgNames>(this);
  if (!dialog->Execute(*list)) return false;
  names_.clear();
  for (int32_t i = 0; i < list->Count(); ++i) names_.push_back(list->GetString(i));
  ShowNames();
  return true;
}

void TfmeSelection::ShowNames() {
  std::string joined;
  for (const std::string& name : names_) {
    // Tests the text so far, not the position: "A" and "B" give "A, B", while an empty name at the
    // front adds no separator.
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  edtNames->setText(ToQString(joined));
}
