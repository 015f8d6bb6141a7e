#pragma once

// TdlgCsvAliasImport ("Import CSV to Aliases"): the alias and the CSV file
// of a batch task's CSV import action. Main thread only.

#include "controls/Dialogs.h"

class QComboBox;
class QLineEdit;
class TCatalogue;
class TImportCsvTask;

class TdlgCsvAliasImport : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgCsvAliasImport(QWidget* parent = nullptr);

  // Set before Execute; borrowed. The catalogue is the running program's
  // aliases unless set.
  TCatalogue* Catalogue = nullptr;
  TImportCsvTask* Item = nullptr;

  // The catalogue's alias names, in order; the first chosen.
  void FillAliases();
  void LoadControls() override;
  void SaveControls() override;
  // An open dialog starting at the typed file; the chosen one is typed in.
  void btnBrowseCsvClick();

  QComboBox* cbAlias;
  QLineEdit* edtCsv;
  QPushButton* btnBrowseCsv;

 protected:
  void Initialise() override;
};
