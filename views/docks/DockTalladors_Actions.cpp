// The busy lock, the long-action protocol, the popup menu and the tool-bar
// layout of TdckTallador.

#include <exception>

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "app/Logs.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "controls/Beeps.h"
#include "controls/ComboBoxes.h"
#include "controls/TaskPads.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Synopses.h"
#include "reports/tasks/Modules.h"
#include "reports/tasks/ToolbarSettings.h"
#include "views/docks/DockTalladors.h"
#include "views/docks/DockTexts.h"
#include "views/docks/ProgressFrames.h"
#include "views/docks/SynopsisDialogs.h"

// SetBusy saves and restores enabled states by position in this list, and ApplyToolbarLayout sizes
// the buttons it names. A button missing here would stay enabled during an action.
std::vector<QAction*> TdckTallador::ToolbarButtons() const {
  return {btnStop, btnRefresh, btnOverview, btnInformation, btnUp, btnDown};
}

// Calls nest: the panels follow IsBusy each time, while the button states are saved only on
// Entered and given back only on Left.
void TdckTallador::SetBusy(bool flag) {
  const TBusyState::TStep step = busy_.SetBusy(flag);
  const bool busy = busy_.IsBusy();
  cursor_.Set(busy);
  pnlLeft->setEnabled(!busy);
  pnlMiddle->setEnabled(!busy);
  cboLocations->setEnabled(!busy);
  if (context_.owner) context_.owner->SetChromeEnabled(!busy);
  if (step == TBusyState::TStep::Entered) {
    std::vector<bool> states;
    for (QAction* button : ToolbarButtons()) {
      // Each state is read before it is overwritten. If Stop and Up were off, the saved list is
      // false, true, true, true, false, true, and Up is still off after the action.
      states.push_back(button->isEnabled());
      button->setEnabled(button == btnStop);
    }
    busy_.SaveStates(std::move(states));
  } else if (step == TBusyState::TStep::Left) {
    const std::vector<bool> states = busy_.TakeSavedStates();
    const std::vector<QAction*> buttons = ToolbarButtons();
    for (std::size_t i = 0; i < states.size() && i < buttons.size(); ++i) {
      buttons[i]->setEnabled(states[i]);
    }
    // Comes last, so that a dock's override finds the window unlocked and the buttons restored.
    RefreshTaskpad();
  }
}

double TdckTallador::GetProgress() { return running_ ? running_->Progress() : 0.0; }

void TdckTallador::BeginAction() {
  // Locking comes first, so the state saved for Stop is the one from before the action. Enabled
  // any earlier, Stop would be saved as on and stay on afterwards.
  SetBusy(true);
  stop_request_ = false;
  btnStop->setEnabled(true);
  fmeProgress->Start();
}

void TdckTallador::UpdateProgress() { fmeProgress->Update(); }

void TdckTallador::ProgressUpdated() {
  // An empty status leaves the last text on the line.
  if (running_ && !running_->Status().empty()) SetStatus(running_->Status());
}

// Only asks for the stop; the work ends when it heeds the request. Work without a running module
// can poll StopRequested. The button goes off at once, so one action gets one request from it, and
// EndAction words its text by the flag.
void TdckTallador::StopAction() {
  stop_request_ = true;
  btnStop->setEnabled(false);
  if (running_) running_->Stop();
}

void TdckTallador::btnStopClick() { StopAction(); }

void TdckTallador::EndAction() {
  // Whatever raises here, the window is unlocked.
  struct Unlock {
    // The destructor runs after the last statement on the normal path too. When the outermost
    // action ends, the saved button states therefore have the final word over the Stop setting
    // made below.
    TdckTallador* dock;
    ~Unlock() { dock->SetBusy(false); }
  } unlock{this};
  fmeProgress->Stop();
  // The progress frame is stopped before its elapsed time is read, and the flag is cleared only
  // after the text has used it.
  SetStatus(EndActionText(stop_request_, fmeProgress->GetElapsed()));
  stop_request_ = false;
  btnStop->setEnabled(false);
  if (context_.settings && context_.settings->Sound) PlayBeep(0);
}

bool TdckTallador::RunModuleAction(TModule& module, const std::function<void()>& work) {
  TModule::TIdleEvent previous = module.OnIdle();
  module.SetOnIdle([this] { UpdateProgress(); });
  // Set before BeginAction, so that GetProgress and ProgressUpdated already find the module at the
  // first progress refresh.
  running_ = &module;
  bool ok = true;
  {
    // Undoes the set-up however the block is left, also when Finish raises. EndAction is guarded
    // because an exception leaving a destructor would end the program.
    struct End {
      TdckTallador* dock;
      TModule& module;
      TModule::TIdleEvent previous;
      ~End() {
        GuardQtCall("TdckTallador.EndAction", [this] { dock->EndAction(); });
        module.SetOnIdle(std::move(previous));
        dock->running_ = nullptr;
      }
    } end{this, module, std::move(previous)};
    BeginAction();
    ok = RunModuleWork(module, work);
    // Finishing is part of the action: a report's document is closed there
    // (a Word conversion takes seconds), under the action's progress and Stop.
    module.Finish();
  }
  // Stands outside the block, so the window is unlocked before a dialog can open.
  ShowSynopsis(module.Synopsis());
  return ok;
}

bool TdckTallador::RunWorkAction(const std::string& status, const TWorkAction::TWork& work,
                                 bool stoppable) {
  TRef<TModule> module = MakeRef<TModule>();
  std::exception_ptr failure;
  bool finished = false;
  RunModuleAction(*module, [&] {
    // Set inside the work, because RunModuleWork resets the module before calling it.
    module->SetStatus(status);
    ProgressUpdated();
    try {
      finished = module->RunWork(work, stoppable);
    } catch (...) {
      // Caught here, the exception does not reach RunModuleWork, which would report it as a failed
      // action. It is kept and raised again below, after the action has ended and the synopsis has
      // been shown.
      failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
  return finished;
}

bool TdckTallador::RunModuleWork(TModule& module, const std::function<void()>& work) {
  module.Reset();
  ProgressUpdated();
  try {
    work();
  } catch (...) {
    // The exception stops here, and RunModuleAction goes on to finish the module as it does after
    // success.
    module.Report("The action failed.", 2);
    return false;
  }
  return true;
}

void TdckTallador::ShowSynopsis(TSynopsis& synopsis) {
  if (unattended_) {
    if (context_.application) {
      for (int32_t i = 0; i < synopsis.Count(); ++i) {
        context_.application->Log().Write(synopsis.GetChild(i)->Name(), 2);
      }
    }
  } else if (synopsis.Count() > 0) {
    auto dialog = CreateInitialised<TdlgSynopsis>(this);
    dialog->SetSynopsis(&synopsis);
    dialog->Execute();
  }
  // Follows Execute because the dialog works on this very object through a pointer. The unattended
  // branch ends here too, so no line turns up again after the next action.
  synopsis.Clear();
}

// --- Popup menu --------------------------------------------------------------------

std::vector<TPopupGroup> TdckTallador::TaskGroups() const {
  // Hidden groups and actions are copied as well, so a position in this list equals the index in
  // the task pad. The popup code relies on that when it goes from an entry back to its action.
  std::vector<TPopupGroup> groups;
  TQelGroups& pad = padTasks->Groups();
  for (int32_t g = 0; g < pad.Count(); ++g) {
    const TQelGroup& group = *pad.GetItem(g);
    TPopupGroup plan{group.Name, group.Visible, {}};
    for (int32_t j = 0; j < group.Actions.Count(); ++j) {
      const TQelAction& action = *group.Actions.GetItem(j);
      plan.actions.push_back({action.Name, action.Visible});
    }
    groups.push_back(std::move(plan));
  }
  return groups;
}

void TdckTallador::BuildPopupMenu() {
  // Builds once only; a second pass would double both the menu and popup_items_.
  if (!pmMenu->actions().isEmpty()) return;
  pmMenu->menuAction()->setProperty("tag", kPopupRootTag);
  TQelGroups& pad = padTasks->Groups();
  for (const TPopupEntry& entry : BuildPopupEntries(TaskGroups())) {
    QAction* item = nullptr;
    // A negative action index marks a group's heading, which is shown as a disabled section.
    if (entry.action < 0) {
      item = pmMenu->addSection(ToQString(entry.caption));
      item->setEnabled(false);
    } else {
      TQelAction* action = pad.GetItem(entry.group)->Actions.GetItem(entry.action);
      item = pmMenu->addAction(ToQString(entry.caption));
      if (action->Shortcut != 0) item->setShortcut(QKeySequence(action->Shortcut));
      item->setProperty("image", action->Image);
      connect(item, &QAction::triggered, this, [this, entry] {
        GuardQtCall("TdckTallador.pmMenuClick", [this, entry] {
          TQelGroups& groups = padTasks->Groups();
          // The entry holds indexes, not pointers, and they are checked at click time because the
          // groups may have shrunk since the menu was built.
          if (entry.group < groups.Count() &&
              entry.action < groups.GetItem(entry.group)->Actions.Count()) {
            groups.GetItem(entry.group)->Actions.GetItem(entry.action)->Click();
          }
        });
      });
    }
    item->setProperty("tag", entry.tag);
    popup_items_.emplace_back(entry, item);
  }
}

void TdckTallador::UpdatePopupMenu() {
  const std::vector<TPopupGroup> groups = TaskGroups();
  for (auto& [entry, item] : popup_items_) {
    std::string caption;
    const bool visible = UpdatePopupEntry(entry, groups, caption);
    item->setVisible(visible);
    item->setText(ToQString(caption));
    // Headings are skipped and stay disabled; hidden entries need no enabled state.
    if (visible && entry.action >= 0) {
      const TQelGroup& group = *padTasks->Groups().GetItem(entry.group);
      item->setEnabled(group.Actions.GetItem(entry.action)->Enabled);
    }
  }
}

// --- Tool-bar layout ---------------------------------------------------------------

TToolbarLayout TdckTallador::CurrentToolbarLayout() const {
  if (!context_.settings) return TToolbarLayout{};
  return ToolbarLayoutOf(context_.settings->Toolbar());
}

void TdckTallador::ApplyToolbarLayout() {
  const TToolbarLayout layout = CurrentToolbarLayout();
  mnuAbove->setChecked(layout.above);
  mnuRight->setChecked(!layout.above);
  mnuSmall->setChecked(!layout.large);
  mnuLarge->setChecked(layout.large);
  mnuTextAll->setChecked(layout.labels);
  const int icon = layout.large ? 24 : 16;
  tbLocations->setIconSize(QSize(icon, icon));
  tbLocations->setToolButtonStyle(layout.labels ? Qt::ToolButtonTextBesideIcon
                                                : Qt::ToolButtonIconOnly);
  for (QAction* action : ToolbarButtons()) {
    // Equal minimum and maximum heights fix the height, while the width may grow to fit a text
    // label.
    if (QWidget* button = tbLocations->widgetForAction(action)) {
      button->setMinimumSize(layout.button_width, layout.button_height);
      button->setMaximumHeight(layout.button_height);
    }
  }
  PlaceToolbar(layout);
}

void TdckTallador::PlaceToolbar(const TToolbarLayout& layout) {
  const QBoxLayout::Direction direction =
      layout.above ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight;
  // A widget holds one layout at a time, so it is made on the first call and only turned
  // afterwards. The locations are added first: BottomToTop puts them at the bottom with the tool
  // bar above, LeftToRight puts the tool bar at their right.
  if (!title_layout_) {
    title_layout_ = new QBoxLayout(direction, pnlTitle);
    title_layout_->setContentsMargins(2, 1, 2, 1);
    title_layout_->setSpacing(1);
    title_layout_->addWidget(pnlLocations, 1);
    title_layout_->addWidget(tbLocations);
  }
  title_layout_->setDirection(direction);
  title_layout_->setAlignment(tbLocations, layout.above ? Qt::AlignLeft : Qt::AlignRight);
  pnlTitle->setFixedHeight(layout.title_height);
}

// A negative argument leaves that setting alone: mnuRightClick passes 0 and -1, so Location
// becomes 0 and Size keeps its value. `toolbar` is a reference, so the assignment changes the
// settings themselves.
void TdckTallador::SetToolbarChoice(int location, int size) {
  if (!context_.settings) return;
  TToolbarSettings& toolbar = context_.settings->Toolbar();
  if (location >= 0) toolbar.Location = static_cast<uint8_t>(location);
  if (size >= 0) toolbar.Size = static_cast<uint8_t>(size);
  ApplyToolbarLayout();
}

void TdckTallador::mnuAboveClick() { SetToolbarChoice(1, -1); }
void TdckTallador::mnuRightClick() { SetToolbarChoice(0, -1); }
void TdckTallador::mnuSmallClick() { SetToolbarChoice(-1, 0); }
void TdckTallador::mnuLargeClick() { SetToolbarChoice(-1, 1); }

void TdckTallador::mnuTextAllClick() {
  if (!context_.settings) return;
  TToolbarSettings& toolbar = context_.settings->Toolbar();
  // 0 becomes 1, and any other value becomes 0. The menu's check mark is then set from the stored
  // value by ApplyToolbarLayout.
  toolbar.Captions = toolbar.Captions != 0 ? 0 : 1;
  ApplyToolbarLayout();
  // The summaries dock's captions follow the labels.
  if (context_.owner) context_.owner->RefreshDockNamed("Summaries");
}
