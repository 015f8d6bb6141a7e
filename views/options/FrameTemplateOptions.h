#pragma once

// TfmeTemplateOptions: which criteria review pages a report shows
// (drilldowns, details) and whether criteria changes are saved, to the
// selected template or to a new one. The options dialog shows it as its
// "Reports" page, where the new template's name never shows; the report
// wizard shows it as a page with that name, preset with the template's.
// Bound to the settings its host hands over. Main thread only.

#include <functional>
#include <string>

#include "controls/Frames.h"
#include "views/options/TemplateOptionsValues.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TSettings;

class TfmeTemplateOptions : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeTemplateOptions(QWidget* parent = nullptr);

  // Borrowed; it must outlive the frame's Load and Save calls.
  void SetSettings(TSettings* settings) { settings_ = settings; }
  // On the wizard's page: the name controls show, the name edit holds
  // `template_name`, and every refresh calls `refresh_wizard` (the wizard's
  // buttons). Set before LoadControls.
  void SetWizardPage(const std::string& template_name, std::function<void()> refresh_wizard);
  bool WizardPage() const { return wizard_page_; }

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  // Either review page shows.
  bool ShowsParameters() const;
  // The new template's name (the wizard's page).
  std::string NewName() const;

  void cbxShowParamsClick();
  void cbxPersistParamChangesClick();
  void rbSaveToNewClick();
  void rbOverwriteClick();

  QLabel* lblShowParams;
  QCheckBox* cbxShowDrilldownParams;
  QCheckBox* cbxShowDetailParams;
  QGroupBox* gbxPersist;
  QCheckBox* cbxPersistParamChanges;
  QRadioButton* rbOverwrite;
  QRadioButton* rbSaveToNew;
  QLabel* lblNewName;
  QLineEdit* edtNewName;

 private:
  TTemplateOptionsValues Values() const;

  TSettings* settings_ = nullptr;
  bool wizard_page_ = false;
  std::string template_name_;
  std::function<void()> refresh_wizard_;
  bool loading_ = false;  // no focus moves while the controls are filled
};
