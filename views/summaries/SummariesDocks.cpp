/*
 * Hosts the Summaries dock: it runs analyses through the report module and shows their result as
 * an overview, a table, hits, page views or a guide. A move first changes the report module's
 * levels, then the navigator's location. UpdateControls reads both back into shown_, and
 * FeedFrames hands data to the frame that shown_ names. Drilling goes through request_, which the
 * menu handlers fill, GoDown consumes and then clears. Modules are fetched through replaceable
 * source functions at each use and may be null, so the methods test the pointer before working
 * with it.
 */
#include "views/summaries/SummariesDocks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/AnalysisModules.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "controls/LifeCycles.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/ComboBoxes.h"
#include "controls/ComboItems.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/objects/AsciiCase.h"
#include "app/modules/ResolveModules.h"
#include "foundation/widgets/QtGuards.h"
#include "model/selection/Catalogues.h"
#include "model/storage/StorageLists.h"
#include "reports/tasks/ExportModules.h"
#include "reports/tasks/TemplateModules.h"
#include "model/summaries/Levels.h"
#include "model/summaries/PageSummaries.h"
#include "model/summaries/Summaries.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/ReportModules.h"
#include "views/analysis/AnalysisWizards.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/GuideFrames.h"
#include "views/summaries/HitFrames.h"
#include "views/summaries/OverviewFrames.h"
#include "views/summaries/PageFrames.h"
#include "views/summaries/ReportFrames.h"
#include "views/summaries/ViewFrames.h"

namespace {

constexpr int32_t kSummariesDropDownIndent = 16;  // one picture of the drop-down
constexpr const char* kNoStorageForAnalysis =
    "You must have at least one storage open before you can conduct an analysis.";

// The frames keep the system's window and base colours; the dock paints its
// middle in the settings' colour. (Set role by role: a palette with no role
// set would inherit the dock's.)
void KeepSystemColoursForSummaryFrame(QWidget& frame) {
  // A copy of the application's palette alone marks no role as set, so the dock's colours would
  // still come through. Writing the two roles back with their own values marks them as set on this
  // frame.
  QPalette system = QApplication::palette();
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base}) {
    system.setColor(role, QApplication::palette().color(role));
  }
  frame.setPalette(system);
  // A child widget does not paint its own Window colour unless this flag is on; without it the
  // panel's colour would show behind the frame.
  frame.setAutoFillBackground(true);
}

}  // namespace

// The frames are built on pnlMiddle, which the base constructor must have created by then. They
// become children of that panel, so Qt deletes them with it and the destructor has nothing to
// free.
TdckSummaries::TdckSummaries(QWidget* parent)
    : TdckTallador(parent),
      fmeOverview(new TfmeOverview(pnlMiddle)),
      fmeReports(new TfmeReports(pnlMiddle)),
      fmeHits(new TfmeHits(pnlMiddle)),
      fmePages(new TfmePages(pnlMiddle)) {
  setObjectName(QStringLiteral("dckSummaries"));
  fmeOverview->setObjectName(QStringLiteral("fmeOverview"));
  fmeReports->setObjectName(QStringLiteral("fmeReports"));
  fmeHits->setObjectName(QStringLiteral("fmeHits"));
  fmePages->setObjectName(QStringLiteral("fmePages"));
  for (QWidget* frame : {static_cast<QWidget*>(fmeOverview), static_cast<QWidget*>(fmeReports),
                         static_cast<QWidget*>(fmeHits), static_cast<QWidget*>(fmePages)}) {
    // The frames share one layout with equal stretch. They start hidden, and UpdateControls later
    // shows the one for the current place, which then fills the panel.
    static_cast<QVBoxLayout*>(pnlMiddle->layout())->addWidget(frame, 1);
    KeepSystemColoursForSummaryFrame(*frame);
    frame->hide();
  }
  // The sources look the application up at each call instead of keeping a module pointer, so they
  // can be set here before the dock has its context. Without an application they answer null, and
  // the accessors pass that on.
  ReportModuleSource = [this]() -> TReportModule* {
    TTallador* app = Context().application;
    return app ? ReportModuleOf(*app) : nullptr;
  };
  DrilldownModuleSource = [this]() -> TDrilldownModule* {
    TTallador* app = Context().application;
    return app ? DrilldownModuleOf(*app) : nullptr;
  };
  ResolveModuleSource = [this]() -> TResolveModule* {
    TTallador* app = Context().application;
    return app ? AdvCast<TResolveModule>(app->Module(TModuleKind::Resolve)) : nullptr;
  };
  ExportModuleSource = [this]() -> TExportModule* {
    TTallador* app = Context().application;
    return app ? AdvCast<TExportModule>(app->Module(TModuleKind::Export)) : nullptr;
  };
  TemplateModuleSource = [this]() -> TTemplateModule* {
    TTallador* app = Context().application;
    return app ? AdvCast<TTemplateModule>(app->Module(TModuleKind::Template)) : nullptr;
  };
  BrowseModuleSource = [this]() -> TBrowseModule* {
    TTallador* app = Context().application;
    return app ? BrowseModuleOf(*app) : nullptr;
  };
  AskToApplyProfilesSource = [this] {
    TTallador* app = Context().application;
    return app && app->AskToApplyProfiles();
  };
  fmeOverview->OnOpenRow = [this](int32_t row) { fmeOverviewOpenRow(row); };
  fmeOverview->OnLink = [this](int32_t row, const std::string& link) { fmeOverviewLink(row, link); };
  TQelView* table = fmeReports->fmeViews->vewViews;
  table->OnDblClick = [this](TQelView*) { btnDownClick(); };
  // A link in a cell (an item's name) drills into its row.
  table->OnLink = [this](TQelView*, int32_t, const std::string&) {
    GuardQtCall("TdckSummaries.fmeReportsvewReportsLink", [this] { btnDownClick(); });
  };
  // The table already may have a key handler, so it is copied before being replaced. The new
  // handler takes Return and Enter for drilling down and passes other keys on; calling
  // table->OnKeyDown from inside it instead of the copy would recurse.
  std::function<void(TQelView*, QKeyEvent*)> previous_keys = table->OnKeyDown;
  table->OnKeyDown = [this, previous_keys](TQelView* sender, QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      btnDownClick();
      event->accept();
      return;
    }
    if (previous_keys) previous_keys(sender, event);
  };
}

// Defined here and not in the header because ilTasks_ is a unique_ptr to a type the header only
// declares; destroying it needs the complete type.
TdckSummaries::~TdckSummaries() = default;

// The base and the frames must be initialised before the handlers below are attached to them.
// Finalise undoes the frames in the opposite order.
void TdckSummaries::Initialise() {
  TdckTallador::Initialise();
  // The overview of the analysis is one click away while another view shows.
  btnOverview->setVisible(true);
  BuildTaskpad();
  fmeOverview->RunInitialise();
  fmeReports->RunInitialise();
  fmeHits->RunInitialise();
  fmePages->RunInitialise();
  BuildPopups();
  // Up walks the analysis path before it leaves the dock.
  disconnect(btnUp, &QAction::triggered, this, nullptr);
  // The disconnect drops what was connected from this signal to the dock so far. Without it an
  // earlier connection would run as well, and one click on Up would move twice.
  connect(btnUp, &QAction::triggered, this,
          [this] { GuardQtCall("TdckSummaries.GoUp", [this] { GoUp(); }); });
  // The hits frame does not write content itself: it calls back here, so the frame and the dock's
  // own preview share PrepareContent.
  fmeHits->SetContentWriter([this](TTalladorHit& hit, const std::string& file, bool preview) {
    return PrepareContent(hit, file, preview);
  });
  // The Down button and the tasks follow the selection of the table and
  // of the overview.
  for (TQelView* view : {fmeReports->fmeViews->vewViews, fmeOverview->vewOverview}) {
    view->SetOnSelect([this](TQelView*, int32_t) {
      GuardQtCall("TdckSummaries.vewSelect", [this] { RefreshTaskpad(); });
    });
    view->SetOnDeselect([this](TQelView*, int32_t) {
      GuardQtCall("TdckSummaries.vewDeselect", [this] { RefreshTaskpad(); });
    });
  }
  fmeHits->OnContentChoice = [this] { RefreshTaskpad(); };
  // Selecting another hit changes both the possible tasks and the content to preview, so this
  // handler does more than those of the table and the overview.
  fmeHits->vewHits->SetOnSelect([this](TQelView*, int32_t) {
    GuardQtCall("TdckSummaries.fmeHitsvewHitsSelect", [this] {
      RefreshTaskpad();
      PreviewContent();
    });
  });
}

// The frames let go of the report module's data before any of them is finalised, so none still
// points into levels or page views while it shuts down. The base goes last because the frames live
// inside its panel.
void TdckSummaries::Finalise() {
  fmeOverview->SetLevel(nullptr);
  fmeReports->SetSummaries(nullptr);
  fmeHits->SetHits(nullptr);
  fmePages->SetPageViews(nullptr);
  fmePages->RunFinalise();
  fmeHits->RunFinalise();
  fmeReports->RunFinalise();
  fmeOverview->RunFinalise();
  TdckTallador::Finalise();
}

TResolveModule* TdckSummaries::ResolveModule() const {
  return ResolveModuleSource ? ResolveModuleSource() : nullptr;
}

TExportModule* TdckSummaries::ExportModule() const {
  return ExportModuleSource ? ExportModuleSource() : nullptr;
}

TTemplateModule* TdckSummaries::TemplateModule() const {
  return TemplateModuleSource ? TemplateModuleSource() : nullptr;
}

TReportModule* TdckSummaries::ReportModule() const {
  return ReportModuleSource ? ReportModuleSource() : nullptr;
}

TDrilldownModule* TdckSummaries::DrilldownModule() const {
  return DrilldownModuleSource ? DrilldownModuleSource() : nullptr;
}

TStorages* TdckSummaries::OpenStorages() const {
  TReportModule* report = ReportModule();
  return report ? report->Storages() : nullptr;
}

// The guide is tested first because its location, "Summaries | Guide", is as deep as "Summaries |
// Details" and would otherwise count as details. Of the remaining places, "Summaries" with depth 1
// is the overview and anything deeper is details. The const_cast is there only because Navigator()
// is not const.
TSummariesPlace TdckSummaries::Place() const {
  TDockNavigator& navigator = const_cast<TdckSummaries*>(this)->Navigator();
  if (navigator.IsGuideLocation()) return TSummariesPlace::Guide;
  return Location().GetDepth() <= 1 ? TSummariesPlace::Overview : TSummariesPlace::Details;
}

// ---- Refresh ---------------------------------------------------------------

void TdckSummaries::UpdateControls() {
  // The order matters. The path is settled for the place first, then the frames drop their old
  // data, and only then is shown_ computed; the buttons, the task pad and FeedFrames all read
  // shown_. Feeding comes last, so a frame gets its new data once it is visible.
  TReportModule* report = ReportModule();
  const TSummariesPlace place = Place();
  if (report) SettleSummariesPath(*report, place);
  fmeOverview->SetLevel(nullptr);
  fmeReports->SetSummaries(nullptr);
  fmeHits->SetHits(nullptr);
  fmePages->SetPageViews(nullptr);
  if (report) {
    shown_ = SummariesVisibility(report->Levels(), place);
  } else {
    // Without a report module there is nothing to decide from, so the flags are reset and the
    // guide alone is shown.
    shown_ = TSummariesVisibility{};
    shown_.guide = true;
  }
  fmeOverview->setVisible(shown_.overview);
  fmeReports->setVisible(shown_.table);
  fmeHits->setVisible(shown_.hits);
  fmePages->setVisible(shown_.pages);
  fmeGuide->setVisible(shown_.guide);
  TdckTallador::UpdateControls();
  const bool has_levels = report && report->Levels().GetCount() > 0;
  // The button is on only when there is an overview to return to and it is not already showing.
  // With levels present and the table shown it is enabled; before the first analysis it is not.
  btnOverview->setEnabled(has_levels && !shown_.overview);
  btnOverview->setToolTip(QStringLiteral("Show Overview"));
  // The guide is all there is until an analysis ran: it cannot be hidden.
  btnInformation->setEnabled(!(shown_.guide && !has_levels));
  btnInformation->setText(shown_.guide ? QStringLiteral("Hide Guide") : QStringLiteral("Show Guide"));
  btnInformation->setToolTip(shown_.guide ? QStringLiteral("Hide Information Guide")
                                          : QStringLiteral("Show Information Guide"));
  UpdateLocations();
  RefreshTaskpad();
  FeedFrames();
}

void TdckSummaries::FeedFrames() {
  // Only the frame that shown_ selects is filled; the others stay empty as UpdateControls left
  // them. Settings, catalogue and the like are set before the data itself, and the frame's own
  // UpdateControls follows when both are in place.
  TReportModule* report = ReportModule();
  if (!report) return;
  TLevels& levels = report->Levels();
  TLevel* level = levels.GetCurrent();
  const TDrilldownModule* drilldowns = DrilldownModule();
  const TDockContext& context = Context();
  if (shown_.overview) {
    fmeOverview->SetMetrics(context.settings ? &context.settings->Metrics() : nullptr);
    fmeOverview->SetCatalogue(report->Catalogue());
    fmeOverview->SetDrilldowns(drilldowns ? &drilldowns->Drilldowns() : nullptr);
    // The overview describes the first level even if the path's current level lies deeper.
    fmeOverview->SetLevel(levels.GetLevel(0));
    fmeOverview->UpdateControls();
  } else if (shown_.table) {
    fmeReports->SetSettings(context.settings);
    fmeReports->SetCatalogue(report->Catalogue());
    fmeReports->SetProfiles(report->GetProfiles());
    fmeReports->SetDrilldowns(drilldowns ? &drilldowns->Drilldowns() : nullptr);
    fmeReports->SetBrowse(BrowseModuleSource ? BrowseModuleSource() : nullptr);
    fmeReports->SetChartColour(context.colour_normal);
    // The frame keeps a reference of its own.
    fmeReports->SetSummaries(AdvLink(CurrentSummariesOf(levels)));
    fmeReports->UpdateControls();
  } else if (shown_.hits && level) {
    fmeHits->SetSettings(context.settings);
    fmeHits->SetMetrics(context.settings ? &context.settings->Metrics() : nullptr);
    fmeHits->SetProfiles(report->GetProfiles());
    fmeHits->SetBrowse(BrowseModuleSource ? BrowseModuleSource() : nullptr);
    // A web-only or mail-only analysis names the columns for its hits.
    fmeHits->SetCaptions(report->HitCaptions());
    fmeHits->SetHits(&level->GetHits());
    fmeHits->UpdateControls();
    PreviewContent();
  } else if (shown_.pages && level) {
    // The frame receives a plain pointer, so page_views_ keeps the object alive while it is shown.
    // Assigning here releases the previous page views; UpdateControls has by then cleared the
    // frame's pointer to them.
    page_views_ = level->BuildPageViews();
    fmePages->SetMetrics(context.settings ? &context.settings->Metrics() : nullptr);
    fmePages->SetPageViews(page_views_.get());
    fmePages->UpdateControls();
  }
}

void TdckSummaries::SetBusy(bool flag) {
  TdckTallador::SetBusy(flag);
  fmeReports->setEnabled(!flag);
  fmeHits->setEnabled(!flag);
  fmeOverview->setEnabled(!flag);
}

// ---- The locations drop-down ----------------------------------------------

void TdckSummaries::AddFixedLocations() {
  TdckTallador::AddFixedLocations();
  TReportModule* report = ReportModule();
  if (!report) {
    // GetLocationIndex answers 1 for Summaries and 2 for Guide when there is no report module, so
    // these two entries must keep their order and come right after what the base adds.
    TQelComboItem* root = cboLocations->AddItem("Summaries");
    root->Image = 2;
    root->Indent = kSummariesDropDownIndent;
    TQelComboItem* guide = cboLocations->AddItem("Guide");
    guide->Image = 1;
    guide->Indent = kSummariesDropDownIndent;
    return;
  }
  const TDrilldownModule* drilldowns = DrilldownModule();
  // A picture index of -1 stands for no picture; it is used when there is no drilldown module or
  // no drilldown matches the summary. The const_cast only satisfies the lookup's parameter.
  const TSummariesImageOf image_of = [drilldowns](const TSummaries& summaries) -> int32_t {
    if (!drilldowns) return -1;
    const TDrilldown* drilldown =
        drilldowns->Drilldowns().GetByInstance(const_cast<TSummaries*>(&summaries));
    return drilldown ? drilldown->ImageIndex() : -1;
  };
  for (const TSummariesLocationEntry& entry : SummariesLocationEntries(report->Levels(), image_of)) {
    TQelComboItem* item = cboLocations->AddItem(entry.caption);
    item->Remark = entry.hint;
    item->Image = entry.image;
    // The entry's indent counts steps, not pixels: an indent of 2 becomes 2 * 16 = 32.
    item->Indent = entry.indent * kSummariesDropDownIndent;
  }
}

int32_t TdckSummaries::GetLocationIndex() const {
  TReportModule* report = ReportModule();
  if (!report) return Place() == TSummariesPlace::Guide ? 2 : 1;
  return SummariesLocationIndex(report->Levels(), Place());
}

std::string TdckSummaries::GetLocationText() const {
  TReportModule* report = ReportModule();
  if (!report) return Place() == TSummariesPlace::Guide ? "Summaries | Guide" : "Summaries";
  return SummariesLocationText(*report, Place());
}

void TdckSummaries::LocationSelected(int32_t index) {
  TReportModule* report = ReportModule();
  if (!report) return;
  // The choice is worked out from the same levels that AddFixedLocations listed, so the index is
  // only meaningful while the drop-down matches the current path.
  const TSummariesLocationChoice choice = SummariesLocationChoice(report->Levels(), index);
  switch (choice.kind) {
    case TSummariesLocationChoice::TKind::Home:
      Navigator().GoHome();
      break;
    case TSummariesLocationChoice::TKind::Guide:
      Navigator().ShowGuide();
      break;
    case TSummariesLocationChoice::TKind::Root:
      GoToRoot();
      break;
    case TSummariesLocationChoice::TKind::Level:
      GoToLevel(choice.index);
      break;
    case TSummariesLocationChoice::TKind::Summary:
      GoToSummary(choice.index, "");
      break;
  }
}

// ---- Moves -----------------------------------------------------------------

void TdckSummaries::GoToRoot() {
  // The path is moved before the navigator, so a refresh set off by the navigation finds the
  // levels already at their new position.
  if (TReportModule* report = ReportModule()) GoToSummariesRoot(report->Levels());
  Navigator().GoToRoot();
}

bool TdckSummaries::ShowDetails() {
  Navigator().GoToPath("Summaries | Details");
  return true;
}

bool TdckSummaries::GoToLevel(int32_t index) {
  TReportModule* report = ReportModule();
  if (!report) return false;
  const TLevelMove move = GoToSummariesLevel(report->Levels(), index);
  // An index that gives no move leaves the table's find text, its selection and the location
  // untouched.
  if (!move.moved) return false;
  fmeReports->ClearFindAndSelection();
  ShowDetails();
  // The rows are selected after ShowDetails, since clearing the selection earlier would undo it
  // and shown_ must describe the new place. Going back to level 0, for example, passes the name of
  // level 1, the level those rows led to; if there is none the name is empty.
  if (!move.drilled.empty() && shown_.table) {
    const TLevel* below = report->Levels().GetLevel(index + 1);
    fmeReports->SelectLevelItems(move.drilled, below ? below->Name() : std::string());
  }
  return true;
}

void TdckSummaries::GoToSummary(int32_t index, const std::string& alias) {
  TReportModule* report = ReportModule();
  if (!report) return;
  // The move decides which of three cases applies: a summary became current, the hits are wanted,
  // or the page views are wanted. The details location is shown afterwards in each case, even when
  // fetching hits or page views failed.
  const TSummaryMove move = GoToSummariesSummary(*report, index, alias);
  if (move.selected) {
    // The summary shows grouped by the alias when the catalogue has it.
    TSummaries* current = CurrentSummariesOf(report->Levels());
    const TCatalogue* catalogue = report->Catalogue();
    // An alias the catalogue does not know as a group is ignored, and the summary keeps the
    // grouping it has.
    if (current && !move.alias.empty() && catalogue && catalogue->FindGroup(move.alias)) {
      current->SetQualifier(move.alias);
    }
    fmeReports->ClearFindAndSelection();
  } else if (move.show_hits) {
    ShowHits();
  } else if (move.show_pages) {
    ShowPageViews();
  }
  ShowDetails();
}

bool TdckSummaries::ShowHits() {
  TReportModule* report = ReportModule();
  TLevel* level = report ? report->Levels().GetCurrent() : nullptr;
  if (!level) return false;
  // Hits that the level already holds are only made current, which is immediate. Otherwise the
  // report module retrieves them as a long action, and the result stays false unless that action
  // reports success. ShowPageViews follows the same pattern.
  if (level->ShowHits() && level->GetHits().Count() > 0) {
    level->SetCurrent(TLevel::kShowHits);
    return true;
  }
  bool done = false;
  RunModuleAction(*report, [&] { done = report->RetrieveHits(); });
  return done;
}

bool TdckSummaries::ShowPageViews() {
  TReportModule* report = ReportModule();
  TLevel* level = report ? report->Levels().GetCurrent() : nullptr;
  if (!level) return false;
  if (level->ShowPages() && level->BuildPageViews()->Count() > 0) {
    level->SetCurrent(TLevel::kShowPages);
    return true;
  }
  bool done = false;
  RunModuleAction(*report, [&] { done = report->CalculatePageViews(); });
  return done;
}

bool TdckSummaries::DrillSelected() {
  TReportModule* report = ReportModule();
  TSummaries* summaries = report ? CurrentSummariesOf(report->Levels()) : nullptr;
  if (!summaries || !shown_.table) return false;
  // The selected items are held by reference for the whole drill, and the list passed to the
  // report module gets references of its own. An empty selection ends here, before any long action
  // starts.
  std::vector<TRef<TSummary>> items;
  fmeReports->GetSelectedItems(items);
  if (items.empty()) return false;
  TRef<TAdvList> selected = MakeRef<TAdvList>();
  for (const TRef<TSummary>& item : items) selected->Add(AdvLink(item.get()));
  bool drilled = false;
  RunModuleAction(*report, [&] {
    drilled = report->Drilldown(*summaries, *selected, request_.pages, request_.hits);
  });
  // The named summary belongs to the level the drill has just produced, so it can only be selected
  // after success.
  if (drilled && !request_.summary.empty()) SelectSummaryNamed(*report, request_.summary);
  return drilled;
}

void TdckSummaries::GoDown() {
  // From the overview, Down opens the selected row's summary, as a double
  // click does; with no row selected there is nothing to go down into.
  if (shown_.overview) {
    // The request is dropped here: from the overview a row opens its summary, whether Down, hits
    // or page views was asked for.
    request_ = TDrilldownRequest{};
    if (fmeOverview->HasSelection()) fmeOverviewOpenRow(fmeOverview->vewOverview->ItemIndex());
    return;
  }
  const bool drilled = DrillSelected();
  // The request holds for this drill only; the Down button drills by default.
  request_ = TDrilldownRequest{};
  // After a failed or empty drill the same table stays, and so do its find text and selection, so
  // the user can try again. After a successful one they would refer to rows of the level above.
  if (drilled) fmeReports->ClearFindAndSelection();
  ShowDetails();
}

// ---- Analysis --------------------------------------------------------------

bool TdckSummaries::RunWizard(bool filter_only) {
  // Answers whether the wizard was finished, not whether an analysis produced something: finishing
  // without starting one is also true, and so is a started analysis that gave no result.
  TReportModule* report = ReportModule();
  if (!report || !report->Task()) return false;
  auto wizard = std::make_unique<TwizSummaries>(this);
  wizard->FilterOnly = filter_only;
  wizard->RunInitialise();
  wizard->SetTask(report->Task());
  if (TDrilldownModule* drilldowns = DrilldownModule()) wizard->SetStyles(&drilldowns->Styles());
  if (Context().settings) wizard->SetSavedAnalyses(&Context().settings->SavedAnalyses());
  wizard->SetStorages(OpenStorages());
  const bool finished = wizard->Execute();
  // The choice is read while the wizard still exists. The wizard is then finalised and destroyed
  // before the analysis starts, so it is gone while the long action runs.
  const bool start = finished && wizard->StartAnalysis();
  wizard->RunFinalise();
  wizard.reset();
  if (!finished) return false;
  if (start) RunAnalysis();
  return true;
}

bool TdckSummaries::RunAnalysis() {
  TReportModule* report = ReportModule();
  if (!report) return false;
  bool produced = false;
  RunModuleAction(*report, [&] { produced = report->NewAnalysis(); });
  // Success shows the new overview. Otherwise the synopsis tells the user why, and the dock is
  // refreshed where it stands, because the levels may have changed without a change of location.
  if (produced) {
    GoToRoot();
  } else {
    ShowSynopsis(report->Synopsis());
    UpdateControls();
  }
  return produced;
}

void TdckSummaries::DoDefaultAction() {
  TdckTallador::DoDefaultAction();
  // A missing report module counts as no open storage: the user is told and led to the Storages
  // dock instead of into the wizard.
  TStorages* storages = OpenStorages();
  if (!storages || storages->Count() == 0) {
    ShowInformation(kNoStorageForAnalysis, 0);
    if (TDockOwner* owner = Context().owner) owner->SwitchToDockName("Storages");
    return;
  }
  mnuConfigureClick();
}

// ---- Handlers --------------------------------------------------------------

void TdckSummaries::mnuConfigureClick() { RunWizard(false); }

void TdckSummaries::mnuConfigShortClick() { RunWizard(true); }

void TdckSummaries::mnuRerunClick() { RunAnalysis(); }

std::function<bool(TdckSummaries&)>& TdckSummaries::ReportHook() {
  // The hook is one object shared by all docks of this class, created at the first call, so it can
  // be set before any dock exists. While it is empty NewReport answers false without calling it.
  static std::function<bool(TdckSummaries&)> hook;
  return hook;
}

bool TdckSummaries::NewReport() { return ReportHook() && ReportHook()(*this); }

void TdckSummaries::mnuReportClick() { NewReport(); }

void TdckSummaries::btnOverviewClick() { GoToRoot(); }

void TdckSummaries::btnDownClick() {
  // A fresh request means the default drill, so nothing left from an earlier hits or page views
  // command can affect it.
  request_ = TDrilldownRequest{};
  GoDown();
}

void TdckSummaries::mnuHitsClick() {
  request_ = TDrilldownRequest{};
  request_.hits = true;
  GoDown();
}

void TdckSummaries::mnuPagesClick() {
  request_ = TDrilldownRequest{};
  request_.pages = true;
  GoDown();
}

void TdckSummaries::fmeOverviewOpenRow(int32_t row) { GoToSummary(row, ""); }

void TdckSummaries::fmeOverviewLink(int32_t row, const std::string& link) {
  TReportModule* report = ReportModule();
  const TLevel* first = report && report->Levels().GetCount() > 0 ? report->Levels().GetLevel(0) : nullptr;
  if (!first) return;
  // The overview's rows count non-empty summaries only, so a row must be turned into a position in
  // the level: when just the first summary is empty, row 0 is position 1. A row without a summary
  // gives a negative position and an empty name. GoToSummary below takes the row, not this
  // position.
  const int32_t position = first->IndexOfNonEmpty(row);
  const TSummaries* collection = position >= 0 ? first->GetSummary(position) : nullptr;
  const std::string summary = collection ? std::string(collection->GetName()) : std::string();
  const TOverviewLink action = OverviewLinkAction(link, summary);
  switch (action.kind) {
    case TOverviewLink::TKind::SpecifyDepartments:
      if (TDockOwner* owner = Context().owner) {
        owner->SwitchToDockName("Aliases");
        owner->RefreshDockNamed("Aliases");
      }
      break;
    case TOverviewLink::TKind::ViewBy:
      GoToSummary(row, action.alias);
      break;
    case TOverviewLink::TKind::DrillItem:
      // The steps depend on each other: GoToSummary brings up the table and clears its selection,
      // SelectByName then picks the linked item, and the drill works on that selection.
      GoToSummary(row, action.alias);
      fmeReports->SelectByName(action.item);
      btnDownClick();
      break;
  }
}
