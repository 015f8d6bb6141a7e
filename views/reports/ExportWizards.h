#pragma once

// TwizExport ("Export Wizard"): gives a report or an export its document
// format and its publishing: the document's name (date patterns allowed,
// optionally after today's date), the default viewer, a copy into a folder
// (extracted for web documents), a self-viewing program, zip compression and
// mail. With a filtered task the filter pages come between the welcome page
// and "Document Format".
//
// The wizard edits the publish task it is given only on Finish; Cancel
// leaves it as it was. The mail settings "Options" opens are changed at once
// (the settings dialog has its own OK). Main thread only.

#include <string>

#include "views/filters/WizardFiltered.h"
#include "views/reports/ExportWizardRules.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TAdvHTMLHelp;
class TEmailSettings;
class TPublishTask;
class TfmeDocument;

class TwizExport : public TwizFiltered {
  Q_OBJECT
 public:
  explicit TwizExport(QWidget* owner = nullptr);
  ~TwizExport() override;

  // Borrowed; given before Execute.
  void SetPublishTask(TPublishTask* task) { publish_task_ = task; }
  TPublishTask* PublishTask() const { return publish_task_; }
  bool HasPublishTask() const { return publish_task_ != nullptr; }
  // Borrowed; by default the program settings' mail settings.
  void SetEmailSettings(TEmailSettings* settings) { email_settings_ = settings; }
  TEmailSettings* EmailSettings() const { return email_settings_; }
  void SetHelp(TAdvHTMLHelp* help) { help_ = help; }

  // The document name becomes `title` with the characters a file name
  // cannot hold replaced by "_"; the mail subject becomes `title`.
  void SetReportTitle(const std::string& title);
  std::string DocumentName() const;
  // The controls' values, as Finish saves them.
  TExportValues Values() const;

  TVorInnerPage* pgDocuments;
  TfmeDocument* fmeDocument;

  TVorInnerPage* pgPublish;
  QLabel* lblDocument;
  QLineEdit* edtDocument;
  QLabel* lblExample;
  THTMLLabel* lblSyntaxHelp;
  TQelCheckBox* chkPrefix;
  TQelCheckBox* chkDisplay;
  TQelCheckBox* chkLocation;
  TQelCheckBox* chkExecutable;
  TQelCheckBox* chkDynamicCharts;
  TQelCheckBox* chkEmail;
  TQelCheckBox* cbxZipCompress;

  TVorInnerPage* pgLocation;
  QLabel* lblLocation;
  QLineEdit* edtLocation;
  QPushButton* btnBrowse;
  TQelCheckBox* chkExtract;
  QLabel* lblExtract;

  TVorInnerPage* pgEmail;
  QLabel* lblTo;
  QLineEdit* edtTo;
  QLabel* lblCc;
  QLineEdit* edtCc;
  QLabel* lblBcc;
  QLineEdit* edtBcc;
  QLabel* lblSubject;
  QLineEdit* edtSubject;
  QPushButton* btnOptions;
  QLabel* lblOptions;

  // Page handlers, public for the tests' walks.
  void pgDocumentsRefresh();
  void pgPublishEnter();
  void pgPublishRefresh();
  void pgPublishNext();
  void UpdatePublishOptions();
  void pgLocationRefresh();
  void pgLocationNext();
  void btnBrowseClick();
  void pgEmailRefresh();
  void pgEmailNext();
  void btnOptionsClick();
  void pgLastBack();
  void lblSyntaxHelpHyperLink();

 protected:
  void Initialise() override;
  void BeforeExecute() override;
  void AfterExecute() override;
  std::string GetSummaryText() override;

 private:
  void BuildPages();
  void BuildPublishPage();
  void BuildLocationPage();
  void BuildEmailPage();
  void WirePages();
  // None for Stay and OwnBack: the page keeps its link.
  TVorPage* PageOf(TExportPage page);

  TPublishTask* publish_task_ = nullptr;
  TEmailSettings* email_settings_ = nullptr;
  TAdvHTMLHelp* help_ = nullptr;
};
