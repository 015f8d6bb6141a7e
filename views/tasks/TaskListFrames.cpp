/*
 * Shows a borrowed list of batch tasks in a four-column view and hands edits to the editor set
 * from outside. OnData fills a row from the list when the view asks for it; UpdateControls rereads
 * and sorts the tasks, then gives the view their count. Select and deselect events keep
 * selection_order_, which SelectedRows turns into the run order. Without a list FocusedTask
 * answers null and EditTask and AddTask answer false, so SetTasks comes first.
 */
#include "views/tasks/TaskListFrames.h"

#include <algorithm>

#include <QVBoxLayout>

#include "app/Logs.h"
#include "app/Talladors.h"
#include "app/tasks/BatchTasks.h"
#include "controls/QelColumns.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/gui/Colors.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtGuards.h"
#include "views/filters/ScrollBarNames.h"

namespace {

constexpr TColor kTaskListOddRow = 0xFFF0F0;

}  // namespace

TfmeTasks::TfmeTasks(QWidget* parent) : TfmeParent(parent), vewTasks(new TQelView(this)) {
  setObjectName(QStringLiteral("fmeTasks"));
  vewTasks->setObjectName(QStringLiteral("vewTasks"));
  vewTasks->setAccessibleName(QStringLiteral("Tasks"));
  vewTasks->setFocusPolicy(Qt::StrongFocus);
  NameScrollBars(*vewTasks, "Tasks");
  vewTasks->SetMultiSelect(true);
  vewTasks->SetAcceptFiles(true);
  vewTasks->SetColor(clWhite);
  for (const auto& [header, width] : {std::pair{"Task", 230}, {"Status", 130},
                                      {"Scheduled", 270}, {"Next run time", 170}}) {
    TQelColumn* column = vewTasks->Columns()->AddColumn();
    column->Header = header;
    column->Width = width;
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewTasks);
  ConnectView();
}

void TfmeTasks::ConnectView() {
  vewTasks->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    if (!tasks_ || row < 0 || row >= tasks_->Count()) return;
    const TBatchTask& task = *tasks_->GetTask(row);
    // Captions carry markup, so texts are encoded: a "<" or "&" in a task's name would otherwise
    // be read as part of it.
    item.Captions()->Add("<b><a>" + EncodeHTML(task.Name) + "</a></b>");
    item.Captions()->Add(EncodeHTML(task.StatusText()));
    item.Captions()->Add(EncodeHTML(task.ScheduleText()));
    item.Captions()->Add(EncodeHTML(task.GetNextRunText()));
    item.Color = row % 2 ? kTaskListOddRow : clWhite;
  };
  // Type-ahead: from the focused row on, cyclically, the first task whose
  // name begins with the typed text.
  vewTasks->OnFind = [this](TQelView*, const std::string& typed, int32_t& row) {
    const int32_t count = tasks_ ? tasks_->Count() : 0;
    const int32_t start = row < 0 ? 0 : row;
    for (int32_t step = 0; step < count; ++step) {
      // With 5 tasks and row 3 focused the order is 3, 4, 0, 1, 2. An empty list never enters the
      // loop, so the modulo has no zero divisor.
      const int32_t at = (start + step) % count;
      if (StringCompareInsensitiveLength(tasks_->GetTask(at)->Name, typed, typed.size()) == 0) {
        row = at;
        return true;
      }
    }
    return false;
  };
  vewTasks->OnColumnClick = [this](TQelView* view, TQelColumn* column) {
    GuardQtCall("TfmeTasks.vewTasksColumnClick", [this, view, column] {
      view->Columns()->SortByColumn(view->Columns()->IndexOf(column), TQelSortOrder::Ascending);
      UpdateControls();
    });
  };
  vewTasks->SetOnSelect([this](TQelView*, int32_t row) {
    PruneSelectionOrder();
    // A row reported twice keeps its first place.
    if (std::find(selection_order_.begin(), selection_order_.end(), row) == selection_order_.end())
      selection_order_.push_back(row);
    if (OnSelect) OnSelect();
  });
  vewTasks->SetOnDeselect([this](TQelView*, int32_t row) {
    std::erase(selection_order_, row);
  });
}

void TfmeTasks::PruneSelectionOrder() {
  std::erase_if(selection_order_, [this](int32_t row) { return !vewTasks->IsSelected(row); });
}

std::vector<int32_t> TfmeTasks::SelectedRows() const {
  std::vector<int32_t> rows;
  // With the order {4, 1} and row 2 taken silently by a range, the answer is 4, 1, 2.
  for (const int32_t row : selection_order_) {
    if (vewTasks->IsSelected(row)) rows.push_back(row);
  }
  // Rows a range selection took without telling each one follow, in order.
  for (int32_t row = 0; row < vewTasks->ItemCount(); ++row) {
    if (vewTasks->IsSelected(row) && std::find(rows.begin(), rows.end(), row) == rows.end())
      rows.push_back(row);
  }
  return rows;
}

void TfmeTasks::UpdateControls() {
  if (tasks_) {
    // Comes before the sort, which may compare the status, schedule or next run just read.
    tasks_->RefreshAll();
    const TQelColumns& columns = *vewTasks->Columns();
    const int32_t by = columns.SortColumn();
    if (by >= 0) {
      // A sort moves the tasks: the rows selected no longer name them.
      tasks_->SetDirection(columns.SortDirection());
      // The numbers follow the order in which the constructor adds the columns; 3, the next run,
      // falls to the default.
      switch (by) {
        case 0: tasks_->SortByName(); break;
        case 1: tasks_->SortByStatus(); break;
        case 2: tasks_->SortBySchedule(); break;
        default: tasks_->SortByNextRun(); break;
      }
    }
  }
  vewTasks->SetItemCount(tasks_ ? tasks_->Count() : 0);
  PruneSelectionOrder();
  vewTasks->viewport()->update();
}

TBatchTask* TfmeTasks::FocusedTask() const {
  const int32_t row = vewTasks->ItemIndex();
  // Checked against the list as well, since this frame brings the view's row count up to date only
  // in UpdateControls.
  if (!tasks_ || row < 0 || row >= tasks_->Count()) return nullptr;
  return tasks_->GetTask(row);
}

bool TfmeTasks::EditTask(TBatchTask& task, bool with_cancel) {
  if (!tasks_) return false;
  // To the caller a missing editor looks like Cancel, so AddTask then adds nothing.
  if (!editor_) {
    if (TTallador* application = TalladorApplication())
      application->Log().Write("No task editor is set: the task '" + task.Name + "' was not edited.",
                               2);
    return false;
  }
  return editor_(this, *tasks_, task, with_cancel);
}

bool TfmeTasks::AddTask() {
  if (!tasks_) return false;
  // Held here until OK; only then does release() pass it to the list.
  TRef<TBatchTask> task = tasks_->NewTask();
  if (!EditTask(*task, true)) return false;
  tasks_->Add(task.release());
  return true;
}
