// The summaries dock's task pad: its "Summaries" group, shown as the
// dock's state rules say, and the Down button.

#include <QScrollBar>
#include <QStyle>

#include "app/ModuleHooks.h"
#include "app/Talladors.h"
#include "controls/QelActions.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/widgets/QtGuards.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "model/summaries/Levels.h"
#include "reports/tasks/ReportModules.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/Templates.h"
#include "views/summaries/OverviewFrames.h"
#include "views/summaries/ReportFrames.h"
#include "views/summaries/SummariesDocks.h"

namespace {

struct TSummariesPadTask {
  const char* caption;
  const char* handler_name;
  void (TdckSummaries::*handler)();
  bool TSummariesPad::*shown;
};

// The "Summaries" group's actions whose windows are part of this version.
constexpr TSummariesPadTask kSummariesPadTasks[] = {
    {"Run analysis", "mnuConfigureClick", &TdckSummaries::mnuConfigureClick,
     &TSummariesPad::run_analysis},
    {"Run last analysis", "mnuRerunClick", &TdckSummaries::mnuRerunClick, &TSummariesPad::run_last},
    {"Apply filter", "mnuConfigShortClick", &TdckSummaries::mnuConfigShortClick,
     &TSummariesPad::apply_filter},
    {"Generate a new report", "mnuReportClick", &TdckSummaries::mnuReportClick,
     &TSummariesPad::new_report},
};

}  // namespace

void TdckSummaries::BuildTaskpad() {
  ilTasks_ = std::make_unique<TQelImageList>(16, 16);
  ilTasks_->Add(style()->standardIcon(QStyle::SP_MediaPlay).pixmap(16, 16));
  padTasks->SetImages(ilTasks_.get());
  padTasks->ScrollBar()->setAccessibleName(QStringLiteral("Scroll the tasks"));
  TQelGroup* group = padTasks->Groups().Add();
  group->Name = "Summaries";
  for (const TSummariesPadTask& task : kSummariesPadTasks) {
    TQelAction* action = group->Actions.Add();
    action->Name = task.caption;
    action->Image = 0;
    action->OnClick = [this, task](TQelAction*) {
      GuardQtCall(task.handler_name, [this, task] { (this->*task.handler)(); });
    };
  }
}

TSummariesPadFacts TdckSummaries::GatherPadFacts() const {
  TSummariesPadFacts facts;
  facts.shown = shown_;
  TReportModule* report = ReportModule();
  facts.has_levels = report && report->Levels().GetCount() > 0;
  facts.can_analyse = report && report->CanAnalyse();
  if (const TStorages* storages = OpenStorages()) {
    facts.open_storages = storages->Count();
    for (int32_t i = 0; i < storages->Count(); ++i) {
      if (storages->GetStorage(i)->GetHits() > 0) facts.storages_have_hits = true;
    }
  }
  facts.reports_available = static_cast<bool>(ReportHook());
  if (TTallador* app = Context().application) {
    const TTemplateModule* templates = TemplateModuleOf(*app);
    facts.templates = templates && templates->Templates() ? templates->Templates()->Count() : 0;
  }
  facts.overview_selection = shown_.overview && fmeOverview->vewOverview->ItemIndex() >= 0;
  if (shown_.table) {
    std::vector<TRef<TSummary>> items;
    fmeReports->GetSelectedItems(items);
    facts.table_selected = static_cast<int32_t>(items.size());
  }
  return facts;
}

void TdckSummaries::RefreshTaskpad() {
  pad_ = SummariesPad(GatherPadFacts());
  btnDown->setEnabled(pad_.down && !IsBusy());
  TQelGroups& groups = padTasks->Groups();
  if (groups.Count() == 0) return;
  TQelGroup& group = *groups.GetItem(0);
  for (int32_t a = 0; a < group.Actions.Count(); ++a) {
    group.Actions.GetItem(a)->Visible = pad_.*kSummariesPadTasks[a].shown;
  }
  padTasks->update();
}
