/*
 * Lets the user pick an alias and a CSV path, and carries both between the controls and a borrowed
 * task item. Initialise finds a catalogue and fills the alias list from it; LoadControls then
 * shows the item's values, and SaveControls writes the controls back. The list has to be filled
 * before the item is loaded, since an alias is selected by searching the names already listed.
 * Without an item, loading and saving leave the item side alone.
 */
#include "views/tasks/CsvAliasImportDialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "app/modules/AliasesModules.h"
#include "app/tasks/TaskItems.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Aliases.h"
#include "model/selection/Catalogues.h"

TdlgCsvAliasImport::TdlgCsvAliasImport(QWidget* parent)
    : TdlgTallador(parent),
      cbAlias(new QComboBox(pnlClient)),
      edtCsv(new QLineEdit(pnlClient)),
      btnBrowseCsv(new QPushButton(QStringLiteral("&Browse..."), pnlClient)) {
  setObjectName(QStringLiteral("dlgCsvAliasImport"));
  setWindowTitle(QStringLiteral("Import CSV to Aliases"));
  cbAlias->setObjectName(QStringLiteral("cbAlias"));
  cbAlias->setAccessibleName(QStringLiteral("Alias"));
  edtCsv->setObjectName(QStringLiteral("edtCsv"));
  edtCsv->setAccessibleName(QStringLiteral("CSV File"));
  btnBrowseCsv->setObjectName(QStringLiteral("btnBrowseCsv"));
  // Push buttons in a dialog are auto-default in Qt, so without this Enter could open the file
  // dialog instead of confirming.
  btnBrowseCsv->setAutoDefault(false);
  auto* alias_label = new QLabel(QStringLiteral("&Alias"), pnlClient);
  alias_label->setBuddy(cbAlias);
  auto* file_label = new QLabel(QStringLiteral("CSV &File"), pnlClient);
  file_label->setBuddy(edtCsv);
  auto* file_row = new QHBoxLayout();
  file_row->addWidget(edtCsv, 1);
  file_row->addWidget(btnBrowseCsv);
  auto* form = new QFormLayout(pnlClient);
  form->addRow(alias_label, cbAlias);
  form->addRow(file_label, file_row);
  connect(btnBrowseCsv, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgCsvAliasImport.btnBrowseCsvClick", [this] { btnBrowseCsvClick(); }); });
  resize(440, 140);
}

void TdlgCsvAliasImport::Initialise() {
  TdlgTallador::Initialise();
  // A catalogue set by the caller wins. Otherwise it comes from the running application, and if
  // either lookup gives null the list simply stays empty.
  if (!Catalogue) {
    if (const TTallador* app = TalladorApplication()) {
      if (TAliasesModule* aliases = AliasesModuleOf(*app)) Catalogue = &aliases->Catalogue();
    }
  }
  FillAliases();
}

void TdlgCsvAliasImport::FillAliases() {
  cbAlias->clear();
  if (Catalogue) {
    for (int32_t i = 0; i < Catalogue->Count(); ++i) cbAlias->addItem(ToQString(Catalogue->GetAliases(i)->Name()));
  }
  // An empty list gets index -1, no choice, which SaveControls turns into an empty alias.
  cbAlias->setCurrentIndex(cbAlias->count() > 0 ? 0 : -1);
}

void TdlgCsvAliasImport::LoadControls() {
  TdlgTallador::LoadControls();
  if (!Item) return;
  // The search gives -1 for an alias that is not listed, so the combo box shows no choice rather
  // than keeping the first alias that FillAliases selected.
  cbAlias->setCurrentIndex(cbAlias->findText(ToQString(Item->Alias)));
  edtCsv->setText(ToQString(Item->CsvFile));
}

void TdlgCsvAliasImport::SaveControls() {
  TdlgTallador::SaveControls();
  if (!Item) return;
  Item->Alias = cbAlias->currentIndex() >= 0 ? ToStdString(cbAlias->currentText()) : std::string();
  Item->CsvFile = ToStdString(edtCsv->text());
}

void TdlgCsvAliasImport::btnBrowseCsvClick() {
  QFileDialog dialog(this, QStringLiteral("Open"));
  dialog.setObjectName(QStringLiteral("odCsv"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*.*)")});
  dialog.selectFile(edtCsv->text());
  // Cancelling leaves the typed path as it was; the check for an empty selection keeps first()
  // from being called on an empty list.
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  edtCsv->setText(dialog.selectedFiles().first());
}
