/*
 * Shows how one report parameter picks and orders its items, and carries that state between the
 * model and the controls. LoadControls reads the parameter into loaded_ and fills the controls
 * from it. Choice lays the controls' present state over a copy of loaded_, and SaveControls writes
 * that result to the parameter. UpdateControls enables the fields that belong to the checked
 * option. While the parameter or the metrics are null, neither loading nor saving touches the
 * model.
 */
#include "views/templates/SelectParamsFrames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "foundation/support/AdvFormats.h"
#include "foundation/widgets/QtStrings.h"
#include "model/summaries/Selections.h"
#include "reports/tasks/ReportTasks.h"
#include "views/templates/ColumnChoosers.h"
#include "views/templates/SelectionControls.h"
#include "views/templates/ThresholdValues.h"

TfmeSelectParams::TfmeSelectParams(QWidget* parent)
    : TfmeTallador(parent),
      lblParamLevelNum(new QLabel(this)),
      lblElementType(new QLabel(this)),
      lblParamLevel(new QLabel(this)) {
  setObjectName(QStringLiteral("fmeSelectParams"));
  lblParamLevelNum->setObjectName(QStringLiteral("lblParamLevelNum"));
  lblElementType->setObjectName(QStringLiteral("lblElementType"));
  lblParamLevel->setObjectName(QStringLiteral("lblParamLevel"));
  // Shared by the four option radios, so a change of option updates which fields are enabled.
  const auto refresh = [this] { UpdateControls(); };
  rbAll = NewSelectionRadio(this, "rbAll", QString(), refresh);
  rbNames = NewSelectionRadio(this, "rbNames", QString(), refresh);
  rbKeep = NewSelectionRadio(this, "rbKeep", QString(), refresh);
  QWidget* top_bottom = NewTopBottomRow(this, rbTop, rbBottom);
  edtKeep = NewSelectionEdit(this, "edtKeep", "Number of items");
  edtKeep->setText(QStringLiteral("5"));
  fmeKeepBy = NewColumnChooser(this, "fmeKeepBy", "Ranked by", QStringLiteral("b&y"), lblKeepBy);
  rbHaving = NewSelectionRadio(this, "rbHaving", QString(), refresh);
  edtHaving = NewSelectionEdit(this, "edtHaving", "Threshold");
  fmeHavingBy =
      NewColumnChooser(this, "fmeHavingBy", "Threshold column", QStringLiteral("o&f"), lblHavingBy);
  fmeRankBy =
      NewColumnChooser(this, "fmeRankBy", "Order by", QStringLiteral("&Order by:"), lblRankBy);
  QWidget* order =
      NewRadioPair(this, "pnlOrder", rbAscending, "rbAscending", QStringLiteral("&Ascending"),
                   rbDescending, "rbDescending", QStringLiteral("&Descending"));

  auto* title = new QHBoxLayout();
  title->setSpacing(0);
  title->addWidget(lblParamLevelNum);
  title->addWidget(lblElementType);
  title->addWidget(lblParamLevel, 1);
  auto* layout = new QGridLayout(this);
  // Column 0 serves as an indent: the option radios span all five columns from it, while the
  // fields that depend on them start further right.
  layout->setColumnMinimumWidth(0, 18);
  layout->addLayout(title, 0, 0, 1, 5);
  layout->addWidget(rbAll, 1, 0, 1, 5);
  layout->addWidget(rbNames, 2, 0, 1, 5);
  layout->addWidget(rbKeep, 3, 0, 1, 5);
  layout->addWidget(top_bottom, 4, 1);
  layout->addWidget(edtKeep, 4, 2);
  layout->addWidget(lblKeepBy, 4, 3);
  layout->addWidget(fmeKeepBy, 4, 4);
  layout->addWidget(rbHaving, 5, 0, 1, 5);
  layout->addWidget(edtHaving, 6, 2);
  layout->addWidget(lblHavingBy, 6, 3);
  layout->addWidget(fmeHavingBy, 6, 4);
  layout->addWidget(lblRankBy, 7, 0, 1, 3);
  layout->addWidget(fmeRankBy, 7, 4);
  layout->addWidget(order, 8, 1, 1, 4);
  layout->setColumnStretch(4, 1);
  // Row 9 holds nothing and takes the spare height, which keeps the other rows together at the
  // top.
  layout->setRowStretch(9, 1);
  edtKeep->setMaximumWidth(80);
  edtHaving->setMaximumWidth(110);
  fmeRankBy->OnChange = [this] { UpdateControls(); };
  // The radios were created with empty captions and get them here, so all four must exist by now.
  SetNoun("item");
}

void TfmeSelectParams::Initialise() {
  TfmeTallador::Initialise();
  for (TfmeChooseColumns* chooser : {fmeKeepBy, fmeHavingBy, fmeRankBy}) chooser->RunInitialise();
}

void TfmeSelectParams::Finalise() {
  // Teardown mirrors the set-up: the choosers go in reverse order and before the base class, which
  // was initialised first.
  for (TfmeChooseColumns* chooser : {fmeRankBy, fmeHavingBy, fmeKeepBy}) chooser->RunFinalise();
  TfmeTallador::Finalise();
}

void TfmeSelectParams::SetColumns(const std::vector<std::string>& captions) {
  for (TfmeChooseColumns* chooser : {fmeKeepBy, fmeHavingBy, fmeRankBy}) {
    chooser->SetColumns(captions);
  }
}

void TfmeSelectParams::SetNoun(const std::string& noun) {
  const TSelectionCaptions captions = ParamCaptions(noun);
  rbAll->setText(ToQString(captions.all));
  rbKeep->setText(ToQString(captions.keep));
  rbNames->setText(ToQString(captions.names));
  rbHaving->setText(ToQString(captions.having));
}

void TfmeSelectParams::LoadControls() {
  if (!param_ || !metrics_) return;
  // LoadParamChoice leaves ascending alone when the parameter's Direction is neither 1 nor -1, so
  // the buttons' present state is put in first and survives such a load.
  loaded_.ascending = rbAscending->isChecked();
  LoadParamChoice(*param_, *metrics_, loaded_);
  fmeRankBy->SetLeadingDisabled(1);
  fmeRankBy->SetColumnIndex(loaded_.rank_by);
  fmeRankBy->LoadControls();
  rbAscending->setChecked(loaded_.ascending);
  rbDescending->setChecked(!loaded_.ascending);
  // Disabling the first entry agrees with LoadParamChoice, which raises the keep column to at
  // least 1.
  fmeKeepBy->SetLeadingDisabled(1);
  fmeKeepBy->SetColumnIndex(loaded_.keep_column);
  fmeKeepBy->LoadControls();
  // Two entries are disabled here, 0 and 1, in line with a threshold column of at least 2.
  fmeHavingBy->SetLeadingDisabled(2);
  fmeHavingBy->SetColumnIndex(loaded_.having_column);
  fmeHavingBy->LoadControls();
  CheckSelectionOption({rbAll, rbKeep, rbNames, rbHaving}, loaded_.option);
  (loaded_.top ? rbTop : rbBottom)->setChecked(true);
  // Checking a radio that is already checked sends no signal, so the enabled state is brought up
  // to date explicitly.
  UpdateControls();
  // The three labels read as one line: Level 2, ElementType 1 and the title "Sales" give "Level 2
  // - Detail - Sales". A type other than 0 or 1 leaves the middle part empty.
  lblParamLevelNum->setText(ToQString(Format("Level %d - ", {param_->Level})));
  lblParamLevel->setText(ToQString(param_->Title));
  lblElementType->setText(param_->ElementType == 0   ? QStringLiteral("Drilldown - ")
                          : param_->ElementType == 1 ? QStringLiteral("Detail - ")
                                                     : QString());
  edtKeep->setText(ToQString(loaded_.keep));
  // In the unit of the column the drop-down settled on.
  edtHaving->setText(ToQString(
      FormatThreshold(fmeHavingBy->CurrentEntry(), param_->Selection().Value(), *metrics_)));
}

TParamChoice TfmeSelectParams::Choice() const {
  // Starting from the loaded choice carries masks through to the save, as no control here shows
  // it.
  TParamChoice choice = loaded_;
  // The radios are listed in the order of TSelectionOption (All, Keep, Names, Having), and the
  // list must stay the same as the one in LoadControls.
  choice.option = CheckedSelectionOption({rbAll, rbKeep, rbNames, rbHaving});
  choice.top = rbTop->isChecked();
  choice.keep = ToStdString(edtKeep->text());
  choice.keep_column = fmeKeepBy->CurrentEntry();
  choice.having_column = fmeHavingBy->CurrentEntry();
  choice.having = ToStdString(edtHaving->text());
  choice.rank_by = fmeRankBy->CurrentEntry();
  // Tests the Descending button, so with neither of the pair checked the order counts as
  // ascending.
  choice.ascending = !rbDescending->isChecked();
  return choice;
}

void TfmeSelectParams::SaveControls() {
  // The choosers save their own state before Choice reads their entries.
  for (TfmeChooseColumns* chooser : {fmeKeepBy, fmeHavingBy, fmeRankBy}) chooser->SaveControls();
  if (param_ && metrics_) SaveParamChoice(Choice(), *param_, *metrics_);
}

void TfmeSelectParams::UpdateControls() {
  // Top or bottom, the count and its column depend on Keep, and the threshold with its column on
  // Having. The order-by column and its direction apply to every option, so they are not switched
  // here.
  const bool keep = rbKeep->isChecked();
  for (QWidget* widget : {static_cast<QWidget*>(rbTop), static_cast<QWidget*>(rbBottom),
                          static_cast<QWidget*>(edtKeep), static_cast<QWidget*>(lblKeepBy)}) {
    widget->setEnabled(keep);
  }
  fmeKeepBy->SetEnabled(keep);
  const bool having = rbHaving->isChecked();
  edtHaving->setEnabled(having);
  lblHavingBy->setEnabled(having);
  fmeHavingBy->SetEnabled(having);
  // Comes after the SetEnabled calls, so the choosers refresh with their new state.
  for (TfmeChooseColumns* chooser : {fmeKeepBy, fmeHavingBy, fmeRankBy}) {
    chooser->UpdateControls();
  }
}
