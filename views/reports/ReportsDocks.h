#pragma once

// TdckReportMgmt: the dock "Reports". It lists the reports folder's files
// (TfmeReportMgmt) and opens, deletes, publishes (extracts a report
// container into a folder) and turns a container into a self-viewing
// program; it opens the folder itself, and generates a new report through
// the report wizard and the template module.
//
// The report wizard and the send dialog come from outside the dock: their
// commands show only while their hooks are set. So does the template's
// check before a report runs.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "views/docks/DockDocuments.h"
#include "views/reports/ReportsDockStates.h"

class QAction;
class QMenu;
class TQelImageList;
class TReportTask;
class TTemplateModule;
class TfmeReportMgmt;
class TdckReportMgmt;

// Runs the report wizard on `task` (a copy the dock owns); true on Finish.
using TReportWizardHook = std::function<bool(TdckReportMgmt& dock, TReportTask& task)>;

// Checks the template of the template module's report task before it runs
// (the Templates dock's validation, which may ask the user); true lets the
// report run.
using TReportValidationHook = std::function<bool(TdckReportMgmt& dock)>;

// How sending a report by e-mail ended.
enum class TReportMailOutcome : uint8_t { Sent, Cancelled, Failed };
// Runs the send dialog with the subject, the description (markup) and the
// attached file.
using TReportMailHook = std::function<TReportMailOutcome(
    TdckReportMgmt& dock, const std::string& subject, const std::string& description,
    const std::string& attachment)>;

class TdckReportMgmt : public TdckDocument {
  Q_OBJECT
 public:
  explicit TdckReportMgmt(QWidget* parent = nullptr);
  ~TdckReportMgmt() override;

  static TReportWizardHook& WizardHook();
  static TReportMailHook& MailHook();
  // Until the Templates dock sets it, reports run unchecked.
  static TReportValidationHook& ValidationHook();

  std::string DockName() const override { return "Reports"; }

  void UpdateControls() override;
  void Activate() override;
  void AddFixedLocations() override;
  int32_t GetLocationIndex() const override;
  void LocationSelected(int32_t index) override;
  void RefreshTaskpad() override;
  void EndAction() override;
  void DoGuideLink(const std::string& link) override;
  void DoDefaultAction() override;

  // The report wizard, then the validation and the template module's
  // report; false when no storage is open, the wizard was cancelled, the
  // validation refused or the report was not made.
  bool NewReport();
  const TReportsPad& Pad() const { return pad_; }

  // --- Published handlers.
  void mnuReportClick();
  void mnuSendEmail();
  void mnuExecute();
  void mnuDelete();
  void mnuDeleteAllClick();
  void mnuPublishToWeb();
  void mnuCreateExecutable();
  void mnuManageReports();
  // Loads a templates file into the catalogue, or merges it in. The pad
  // never shows it: templates open in the Templates dock.
  void btnOpenTemplate();
  void fmeReportMgmthvFilesSelect();

  TfmeReportMgmt* fmeReportMgmt;
  QMenu* pmReports;
  QAction* mnuEmail;
  QAction* mnuOpen;
  QAction* mnuDeleteReport;
  QAction* mnuPublish;
  QAction* mnuExecutable;

 protected:
  void Initialise() override;

 private:
  void BuildTaskpad();
  void BuildPopup();
  void ApplyPad();
  TTemplateModule* TemplateModule() const;
  bool StorageOpen() const;
  // The "Deleting Report(s)" synopsis when a file remains.
  void ReportDeletion(bool all_gone, const std::string& title);
  // A synopsis named `title` with the one line.
  void ShowLine(const std::string& title, const std::string& line, uint8_t style);

  TReportsPad pad_;
  std::unique_ptr<TQelImageList> ilTasks_;
};
