#include "views/import/InputDialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/CheckBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/CompressedFiles.h"
#include "model/inputs/Inputs.h"
#include "model/selection/Metrics.h"
#include "views/import/InputDialogTexts.h"
#include "views/storages/IssueDialogs.h"

namespace {

QLabel* NewInputValueLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

QWidget* NewTimeoutRow(QWidget* parent, QLineEdit* edit) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  edit->setParent(row);
  layout->addWidget(edit);
  layout->addWidget(new QLabel(QStringLiteral("seconds"), row), 1);
  return row;
}

TdlgInput::TdlgInput(QWidget* parent)
    : TdlgTallador(parent),
      edtName(new QLineEdit(pnlClient)),
      lblSizeCaption(new QLabel(QStringLiteral("Total size:"), pnlClient)),
      lblSize(NewInputValueLabel(pnlClient, "lblSize")),
      lblModified(NewInputValueLabel(pnlClient, "lblModified")),
      chkEnabled(new TQelCheckBox(pnlClient)),
      lblImported(NewInputValueLabel(pnlClient, "lblImported")),
      lblReview(NewInputValueLabel(pnlClient, "lblReview")),
      btnReview(new QPushButton(QStringLiteral("&Review"), pnlClient)),
      lblHits(NewInputValueLabel(pnlClient, "lblHits")),
      rows_(new QFormLayout(pnlClient)) {
  setObjectName(QStringLiteral("dlgInput"));
  setWindowTitle(QStringLiteral("Input Properties"));
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setReadOnly(true);
  edtName->setAccessibleName(QStringLiteral("Name"));
  chkEnabled->setObjectName(QStringLiteral("chkEnabled"));
  chkEnabled->setText(QStringLiteral("Use when importing new hits."));
  btnReview->setObjectName(QStringLiteral("btnReview"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  rows_->addRow(QStringLiteral("Name:"), edtName);
  rows_->addRow(lblSizeCaption, lblSize);
  rows_->addRow(QStringLiteral("Last modified:"), lblModified);
  rows_->addRow(chkEnabled);
  rows_->addRow(QStringLiteral("Last imported:"), lblImported);
  auto* review = new QWidget(pnlClient);
  auto* review_row = new QHBoxLayout(review);
  review_row->setContentsMargins(0, 0, 0, 0);
  review_row->addWidget(lblReview, 1);
  review_row->addWidget(btnReview);
  rows_->addRow(QStringLiteral("Issues:"), review);
  rows_->addRow(QStringLiteral("Total hits:"), lblHits);
  lblReview->setText(QStringLiteral("No issues have been found."));
  btnReview->setEnabled(false);
  connect(btnReview, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgInput.btnReviewClick", [this] { btnReviewClick(); }); });
  btnOk->setFocus();
}

bool TdlgInput::Execute() { return input_ ? TdlgTallador::Execute() : false; }

int TdlgInput::SizeUnit() const { return metrics_ ? metrics_->SizeUnit : 2; }

void TdlgInput::LoadControls() {
  edtName->setText(ToQString(input_->Location()));
  edtName->setCursorPosition(edtName->text().size());
  lblSize->setText(ToQString(FormatSizeWithUnit(SizeUnit(), input_->GetSize())));
  lblHits->setText(ToQString(FormatCount(static_cast<int64_t>(input_->GetHits()))));
  // An input that a failed check left out is still used: imports check it
  // again.
  chkEnabled->setChecked(input_->Enabled() || input_->FailedCheck());
}

void TdlgInput::SaveControls() {
  const bool used = chkEnabled->isChecked();
  input_->SetEnabled(used);
  // Left out by the user: no failure of an earlier check brings it back.
  if (!used) input_->ForgetCheckFailures();
}

void TdlgInput::UpdateControls() {
  lblModified->setText(ToQString(InputDateText(input_->GetModified(), "Unknown")));
  lblImported->setText(ToQString(InputDateText(input_->Checked(), "Never")));
  const int64_t issues = input_->GetIssueCount();
  btnReview->setEnabled(issues > 0);
  lblReview->setText(ToQString(InputIssuesText(issues)));
}

void TdlgInput::Review() {
  if (!input_) return;
  // The list holds one more reference to the input itself, so that what the
  // issues dialog hands back on OK reaches the input.
  TRef<TInputs> reviewed = MakeRef<TInputs>();
  reviewed->Add(TRef<TInput>::Linked(input_).release());
  TLifePtr<TdlgIssues> issues = CreateInitialised<TdlgIssues>(this);
  issues->SetInputs(reviewed.get());
  issues->SetBrowse(browse_module_);
  issues->SetHelp(help_);
  if (issues->Execute()) UpdateControls();
}

TdlgFile::TdlgFile(QWidget* parent) : TdlgInput(parent) {
  setObjectName(QStringLiteral("dlgFile"));
  setWindowTitle(QStringLiteral("File Properties"));
  chkEnabled->setText(QStringLiteral("&Use this file when importing new hits."));
}

TdlgGZipFile::TdlgGZipFile(QWidget* parent)
    : TdlgFile(parent), lblCompressed(NewInputValueLabel(pnlClient, "lblCompressed")) {
  setObjectName(QStringLiteral("dlgGZipFile"));
  setWindowTitle(QStringLiteral("GZIP File Properties"));
  lblSizeCaption->setText(QStringLiteral("Uncompressed Size:"));
  Rows()->insertRow(2, QStringLiteral("Compressed Size:"), lblCompressed);
}

void TdlgGZipFile::LoadControls() {
  TdlgFile::LoadControls();
  const auto* file = AdvCast<TGZipFile>(Input());
  lblCompressed->setText(
      ToQString(file ? FormatSizeWithUnit(SizeUnit(), file->Compressed()) : std::string()));
}

TdlgZipfile::TdlgZipfile(QWidget* parent) : TdlgInput(parent) {
  setObjectName(QStringLiteral("dlgZipfile"));
  setWindowTitle(QStringLiteral("Zip file properties"));
}

TdlgSQLTable::TdlgSQLTable(QWidget* parent) : TdlgInput(parent) {
  setObjectName(QStringLiteral("dlgSQLTable"));
  setWindowTitle(QStringLiteral("Table Properties"));
  chkEnabled->setText(QStringLiteral("&Use this file when importing new hits."));
}
