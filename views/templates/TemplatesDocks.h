#pragma once

// TdckTemplates: the dock "Templates". At "Templates" the list of the
// catalogue's templates, at "Templates | <name>" that template's element
// tree, at "Templates | Guide" the guide. It adds, edits, duplicates and
// deletes templates, edits their elements, opens, merges, saves and clears
// template files, goes to the Reports dock and asks the maker's support for
// a template by mail. The current template is read from the location at
// every refresh, so the history restores the view and a location naming a
// template that is gone shows the list.
//
// A new report's task is made by the report wizard, which comes from
// outside the dock (ReportWizard); while none is set "Generate a new
// report", "Generate last report" and the list's "Run" stay hidden. The
// template is checked before the run (a template with problems may still
// be run) and the template module makes the report. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "views/docks/DockDocuments.h"

class QAction;
class TBrowseModule;
class TQelImageList;
class TReportTask;
class TTemplateModule;
class TTemplate;
class TTemplates;
class TTemplatesModule;
class TdckTemplates;
class TfmeTemplate;
class TfmeTemplates;

// The report wizard on `task` (a template report), its template list
// starting at the catalogue index `preselected` (-1 for none); answers
// whether it ended with Finish, `task` then being the report wanted.
using TTemplatesReportWizard =
    std::function<bool(TdckTemplates& dock, TReportTask& task, int32_t preselected)>;

class TdckTemplates : public TdckDocument {
  Q_OBJECT
 public:
  explicit TdckTemplates(QWidget* parent = nullptr);
  ~TdckTemplates() override;

  static TTemplatesReportWizard& ReportWizard();

  std::string DockName() const override { return "Templates"; }
  std::string GetExtension() const override { return "Templates"; }

  // The modules; by default the application's (tests give their own).
  void SetTemplatesModule(TTemplatesModule* module) { templates_module_ = module; }
  void SetBrowseModule(TBrowseModule* module) { browse_module_ = module; }
  void SetTemplateModule(TTemplateModule* module) { template_module_ = module; }
  TTemplateModule* TemplateModule() const;
  TTemplatesModule* TemplatesModule() const;
  TBrowseModule* BrowseModule() const;
  // The templates module's catalogue; none without the module.
  TTemplates* Templates() const;
  // The template the location names; none at the list and the guide.
  TTemplate* CurrentTemplate() const { return current_; }
  // ("Templates", its name), or ("Templates") for none; in the history.
  void SelectTemplate(TTemplate* template_);

  // --- Refresh.
  void UpdateControls() override;
  void RefreshTaskpad() override;
  void AddFixedLocations() override;
  int32_t GetLocationIndex() const override;
  std::string GetLocationText() const override;
  void LocationSelected(int32_t index) override;
  void GoDown() override;
  void DoGuideLink(const std::string& link) override;

  // --- Document steps.
  bool DoNew() override;
  bool OpenFile(const std::string& file) override;
  bool SaveFile(const std::string& file) override;
  bool DoAdd() override;
  bool DoEdit() override;
  bool DoDelete() override;

  // --- Operations.
  // The wizard, then the check and the run; true when a report was made.
  virtual bool NewReport();
  // The template module makes the report of its last report task.
  virtual bool RunReport();
  virtual bool RepeatReport();
  // The last task's template checked; its problems shown with the choice
  // to go on. True when there were none or the user continues.
  bool ValidateBeforeReport();
  virtual bool RequestTemplate();

  // --- Handlers.
  void mnuAddTemplateClick();
  void mnuEditTemplateClick();
  void mnuRemoveClick();
  void mnuDuplicateClick();
  void mnuDrilldownClick();
  void mnuInsertClick();
  void mnuCutClick();
  void mnuCopyClick();
  void mnuPasteClick();
  void mnuReportClick();
  void mnuRereportClick();
  void mnuManageClick();
  void mnuRequestClick();

  TfmeTemplates* fmeTemplates;
  TfmeTemplate* fmeTemplate;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  void BuildTaskpad();
  void ConnectFrames();
  // The frames' popups follow the task pad.
  void ApplyPopups();
  // Runs the tree's operation; refreshes when it changed the tree.
  void TreeCommand(const char* name, bool (TfmeTemplate::*operation)());
  // Goes to the last template of the catalogue, or to the root for none.
  void GoToLastTemplate();

  TTemplatesModule* templates_module_ = nullptr;
  TBrowseModule* browse_module_ = nullptr;
  TTemplateModule* template_module_ = nullptr;
  TTemplate* current_ = nullptr;
  std::unique_ptr<TQelImageList> ilTasks_;
};
