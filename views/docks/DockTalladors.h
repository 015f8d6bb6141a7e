#pragma once

// TdckTallador: the common frame of the working docks. A task pad on the
// left; a title bar with the locations drop-down and the tool bar (Stop,
// Refresh, Overview, Guide, Up, Down); the middle panel with the guide pane
// and the dock's own views; a status line with the progress frame.
//
// The dock stands at a location (TDockNavigator) and moves through the
// history all docks share. A long action runs under the busy lock: the
// task pad, the middle panel, the drop-down, the main window's side bar and
// menus and every tool-bar button but Stop are disabled until the outermost
// action ends; the module's idle callback refreshes the progress frame and
// pumps the window messages, so Stop works meanwhile.
//
// The task pad's groups give the popup menu, which the main window also
// merges into its menu bar. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/BusyCursors.h"
#include "foundation/threads/WorkActions.h"
#include "views/docks/BusyStates.h"
#include "views/docks/DockParents.h"
#include "views/docks/PopupPlans.h"
#include "views/docks/ToolbarLayouts.h"

class QAction;
class QBoxLayout;
class QMenu;
class QSplitter;
class QToolBar;
class THTMLLabel;
class TModule;
class TQelTaskpad;
class TSynopsis;
class TVorLinkedComboBox;
class TfmeGuide;
class TfmeProgress;

class TdckTallador : public TdckParent {
  Q_OBJECT
 public:
  explicit TdckTallador(QWidget* parent = nullptr);
  ~TdckTallador() override;

  // Given by the main window before LoadControls.
  void SetContext(const TDockContext& context);
  const TDockContext& Context() const { return context_; }
  TDockNavigator& Navigator() { return *navigator_; }
  TLocation& Location() const { return navigator_->Location(); }

  // --- The form base's steps.
  void LoadControls() override;
  void UpdateControls() override;
  void UpdateLayout() override;
  void Activate() override;

  // --- Hooks of the docks.
  virtual void padTasksLink(int32_t group, const std::string& link);
  // The done fraction the progress frame asks for: the running module's.
  virtual double GetProgress();
  virtual void BeginAction();
  virtual void EndAction();
  virtual void UpdateProgress();
  // After each progress refresh: the running module's status text, when it
  // has one, goes to the status line.
  virtual void ProgressUpdated();
  virtual void UpdateLocations();
  virtual void RefreshTaskpad() {}
  virtual void BuildPopupMenu();
  virtual void UpdatePopupMenu();
  // "Home" with image 0.
  virtual void AddFixedLocations();
  bool IsBusy() const { return busy_.IsBusy(); }
  // How many busy levels are entered (nested actions).
  int32_t BusyLevel() const { return busy_.Count(); }
  virtual void SetBusy(bool flag);
  // Shows the synopsis dialog when it has an entry, then empties it. While
  // unattended the lines go to the program's text log instead.
  virtual void ShowSynopsis(TSynopsis& synopsis);
  // A run nobody watches (a scheduled run): no synopsis waits on a person.
  void SetUnattended(bool unattended) { unattended_ = unattended; }
  bool Unattended() const { return unattended_; }
  // The fixed entry that matches the location, or -1.
  virtual int32_t GetLocationIndex() const;
  virtual std::string GetLocationText() const;
  virtual void DoGuideLink(const std::string& link);
  virtual void StopAction();
  virtual void GoDown() {}
  virtual void LocationSelected(int32_t /*index*/) {}
  virtual void DoDefaultAction() {}
  void SetStatus(const std::string& html);
  std::string StatusText() const;
  bool StopRequested() const { return stop_request_; }

  // The long-action protocol around `work`, with `module` as the running
  // module: its idle callback refreshes the progress, Stop asks it to stop;
  // the module is reset before and finished after, and its synopsis shown.
  // Answers false when `work` raised (the module reports the reason).
  bool RunModuleAction(TModule& module, const std::function<void()>& work);
  // `work` on a worker as an action of this dock, with a module of its own:
  // `status` (HTML) on the status line, the work's progress, and Stop when
  // `stoppable`. What the work raised goes on from here once the action has
  // ended. False when stopped.
  bool RunWorkAction(const std::string& status, const TWorkAction::TWork& work, bool stoppable);
  // The middle of every such action: `module` reset, the progress shown,
  // `work` run; false when it raised (the module reports the reason).
  bool RunModuleWork(TModule& module, const std::function<void()>& work);

  // --- Tool-bar layout from the settings "Toolbar".
  void ApplyToolbarLayout();
  TToolbarLayout CurrentToolbarLayout() const;

  // --- Published handlers.
  void btnStopClick();
  void btnRefreshClick();
  void btnInformationClick();
  void cboLocationsChange();
  void fmeGuidelblGuideTextHyperLink(const std::string& link);
  void mnuAboveClick();
  void mnuRightClick();
  void mnuSmallClick();
  void mnuLargeClick();
  void mnuTextAllClick();

  // The tool-bar buttons in order (Stop first); the busy lock saves theirs.
  std::vector<QAction*> ToolbarButtons() const;

  QWidget* pnlLeft;
  TQelTaskpad* padTasks;
  QSplitter* splTasks;
  QWidget* pnlTitle;
  QWidget* pnlLocations;
  TVorLinkedComboBox* cboLocations;
  QToolBar* tbLocations;
  QAction* btnStop;
  QAction* btnRefresh;
  QAction* btnOverview;
  QAction* btnInformation;
  QAction* btnUp;
  QAction* btnDown;
  QMenu* mnuToolbar;
  QAction* mnuAbove;
  QAction* mnuRight;
  QAction* mnuSmall;
  QAction* mnuLarge;
  QAction* mnuTextAll;
  QWidget* pnlStatus;
  THTMLLabel* lblStatus;
  TfmeProgress* fmeProgress;
  QWidget* pnlBackground;
  QWidget* pnlMiddle;
  TfmeGuide* fmeGuide;
  QMenu* pmMenu;

 protected:
  void Initialise() override;
  void Finalise() override;
  void keyPressEvent(QKeyEvent* event) override;
  // The popup's entries as built, for UpdatePopupMenu.
  const std::vector<std::pair<TPopupEntry, QAction*>>& PopupItems() const { return popup_items_; }
  std::vector<TPopupGroup> TaskGroups() const;

 private:
  void BuildTitle();
  void BuildToolbarMenu();
  void PlaceToolbar(const TToolbarLayout& layout);
  void SetToolbarChoice(int location, int size);

  TDockContext context_;
  std::unique_ptr<TDockNavigator> navigator_;
  TBusyState busy_;
  TBusyCursor cursor_;
  bool stop_request_ = false;
  bool unattended_ = false;
  TModule* running_ = nullptr;
  std::string status_;
  QBoxLayout* title_layout_ = nullptr;
  std::vector<std::pair<TPopupEntry, QAction*>> popup_items_;
};
