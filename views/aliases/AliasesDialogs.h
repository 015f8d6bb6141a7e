#pragma once

// TdlgAliases ("Alias Properties"): the name, description, summaries and
// advanced settings of one alias of the catalogue. OK checks the name (not
// empty, not another alias's, not a summary's except "Departments"), the
// relation (no loop) and asks before saving an alias that applies to no
// summary. The alias is changed only on OK. Main thread only.

#include <string>

#include "controls/Dialogs.h"

class QCheckBox;
class QIcon;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TCatalogue;
class TDrilldowns;
class TGroupAliases;
class TfmeDrilldowns;

class TdlgAliases : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgAliases(QWidget* parent = nullptr);

  // Before Execute; all borrowed. The alias need not be in the catalogue
  // (a new one); the drilldowns are the summaries that exist.
  void SetCatalogue(const TCatalogue* catalogue) { catalogue_ = catalogue; }
  void SetAlias(TGroupAliases* alias) { alias_ = alias; }
  void SetDrilldowns(const TDrilldowns* drilldowns) { drilldowns_ = drilldowns; }

  void chkOriginalClick();

  QTabWidget* pcAliases;
  QLineEdit* edtName;
  QPlainTextEdit* memDescription;
  TfmeDrilldowns* fmeDrilldowns;
  QLineEdit* edtUnknown;
  QCheckBox* chkOriginal;
  QCheckBox* chkRelation;
  QComboBox* cboRelation;
  QCheckBox* chkWildcards;
  QCheckBox* chkUnion;

 protected:
  void Initialise() override;
  void Finalise() override;
  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  void done(int result) override;

 private:
  QWidget* BuildGeneralPage();
  QWidget* BuildSummariesPage();
  QWidget* BuildAdvancedPage();
  bool FormCloseQuery();
  // The picture of the drilldown the named alias's first summary names.
  QIcon RelationIcon(const std::string& name) const;
  // The name edit focused on the general page.
  void FocusName();

  const TCatalogue* catalogue_ = nullptr;
  TGroupAliases* alias_ = nullptr;
  const TDrilldowns* drilldowns_ = nullptr;
};
