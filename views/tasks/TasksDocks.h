#pragma once

// TdckTasks: the dock "Tasks". At "Tasks" the list of the user's batch tasks
// with their scheduler status; at "Tasks | <Unique>" the result of that
// task's last run; at "Tasks | Last Results" the result of the most recent
// run; at "Tasks | Guide" the guide. It adds, edits (through the task editor
// set from outside), duplicates and deletes tasks, opens, merges, saves and
// clears task files, and runs one, several, all or the last-run tasks
// through the task module, which the main window also uses for a run the
// scheduler started (RunTaskById).
//
// A run is a long action: the task module polls its engines' workers from
// the main thread, whose idle callback refreshes the progress and, with the
// result shown, the result view, so that the lines of the running task
// appear as they are written; Stop asks the task module to stop. Main
// thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reports/tasks/Modules.h"
#include "views/docks/DockDocuments.h"
#include "views/tasks/TaskEditors.h"
#include "views/tasks/TasksDockRules.h"

class QAction;
class TBatchTask;
class TQelImageList;
class TResultModule;
class TTaskModule;
class TTasksModule;
class TfmeResult;
class TfmeTasks;

class TdckTasks : public TdckDocument {
  Q_OBJECT
 public:
  explicit TdckTasks(QWidget* parent = nullptr);
  ~TdckTasks() override;

  std::string DockName() const override { return kTasksDockName; }

  // The modules; by default the application's (tests give their own).
  void SetTasksModule(TTasksModule* module);
  void SetTaskModule(TTaskModule* module) { task_module_ = module; }
  void SetResultModule(TResultModule* module) { result_module_ = module; }
  TTasksModule* TasksModule() const;
  TTaskModule* TaskModule() const;
  TResultModule* ResultModule() const;
  // The task dialog; none leaves Add and Edit doing nothing but a line in
  // the log.
  void SetTaskEditor(TTaskEditor editor);

  // None at the guide, the focused task at the list, elsewhere the task of
  // the result shown.
  TBatchTask* CurrentTask() const;
  // The Uniques of the most recent run, in run order.
  const std::vector<std::string>& LastRun() const { return last_run_; }
  TTasksLocation LocationState() const;
  // ("Tasks", `unique`) in the history.
  void SelectTask(const std::string& unique);
  void SelectLastResults();

  // --- Refresh.
  void UpdateControls() override;
  void RefreshTaskpad() override;
  void AddFixedLocations() override;
  int32_t GetLocationIndex() const override;
  std::string GetLocationText() const override;
  void LocationSelected(int32_t index) override;
  void GoDown() override;
  void DoGuideLink(const std::string& link) override;
  void DoDefaultAction() override { mnuAddClick(); }
  // What the task pad shows, from the present state.
  TTasksPad PadState() const;

  // --- The long action: the task module's run.
  void BeginAction() override;
  void EndAction() override;
  double GetProgress() override;
  void ProgressUpdated() override;
  void StopAction() override;

  // --- Document steps.
  bool DoNew() override;
  bool OpenFile(const std::string& file) override;
  bool SaveFile(const std::string& file) override;
  bool DoAdd() override;
  bool DoEdit() override;
  bool DoDelete() override;

  // --- Operations.
  bool DuplicateTask();
  bool DeleteAllTasks();
  // Runs the task module's queue; answers whether the module could run,
  // not how the tasks went.
  bool RunQueue();
  void ShowLastResults();
  // Runs the task of that Unique (a scheduled run); as RunQueue.
  bool RunTaskById(const std::string& id);
  // The current result as text lines joined by CR LF, on the clipboard.
  void CopyResults();
  // The result file loaded into the current result, shown at Last Results.
  bool LoadDroppedResult(const std::string& file);

  // --- Handlers.
  void mnuDuplicateClick();
  void mnuDeleteAllClick();
  void mnuViewTasksClick();
  void mnuLastResultsClick();
  void mnuCopyClick();
  void mnuRunClick();
  void mnuRerunClick();
  void mnuRunAllClick();
  void btnInformationClickTasks();

  TfmeTasks* fmeTasks;
  TfmeResult* fmeResult;
  QAction* mnuDrilldown;
  QAction* mnuDuplicate;
  QAction* mnuRun;

 protected:
  void Initialise() override;

 private:
  class TTasksBusy {
   public:
    explicit TTasksBusy(TdckTasks& dock) : dock_(dock) { dock_.SetBusy(true); }
    ~TTasksBusy() { dock_.SetBusy(false); }
    TTasksBusy(const TTasksBusy&) = delete;
    TTasksBusy& operator=(const TTasksBusy&) = delete;

   private:
    TdckTasks& dock_;
  };

  void BuildTaskpad();
  void BuildPopup();
  void ConnectViews();
  void ApplyPad(const TTasksPad& pad);
  // The result of the task the location names, or the no-results note.
  void ShowTaskResult(const TBatchTask* task, const std::string& unique);
  void SetQueue(const std::vector<std::string>& queue);
  // The index of the task of that Unique; -1.
  int32_t TaskIndexOf(const std::string& unique) const;
  void OpenDroppedTasks(const std::vector<std::string>& files);
  void DropResultFiles(const std::vector<std::string>& files);

  TTasksModule* tasks_module_ = nullptr;
  TTaskModule* task_module_ = nullptr;
  TResultModule* result_module_ = nullptr;
  std::vector<std::string> last_run_;
  TModule::TIdleEvent saved_idle_;
  std::unique_ptr<TQelImageList> ilTasks_;
};
