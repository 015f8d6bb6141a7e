/*
 * Runs the dock that lists the profiles and offers the commands on them. The constructor builds
 * the list and connects its events; Initialise later fills the task pad. The profiles belong to
 * the profiles module and are looked up through it on each use, so most methods must cope with a
 * null pointer. Changes end in UpdateControls, which switches between guide and list, then
 * refreshes the locations, the task pad and the rows. The list holds no texts of its own: it asks
 * OnData for each row, and a row number is a profile index.
 */
#include "views/profiles/ProfilesDocks.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Talladors.h"
#include "app/modules/ProfilesModules.h"
#include "controls/ComboBoxes.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/gui/Colors.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtGuards.h"
#include "model/selection/Metrics.h"
#include "model/selection/Profiles.h"
#include "model/selection/Synopses.h"
#include "model/summaries/Levels.h"
#include "reports/tasks/ReportModules.h"
#include "views/docks/DockModules.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/DockTaskpads.h"
#include "views/docks/GuideFrames.h"
#include "views/filters/ScrollBarNames.h"
#include "views/profiles/ProfilesDockRules.h"
#include "views/summaries/SummariesDocks.h"

namespace {

constexpr int32_t kProfilesLocationIndent = 16;
constexpr uint32_t kProfilesAboutHelp = 7;
constexpr TColor kProfilesOddRow = 0xFFF0F0;

using TProfilesTask = TDockPadTask<TdckProfiles>;
using TProfilesTaskGroup = TDockPadGroup<TdckProfiles>;

// These are positions in the table below and index the pad's groups, so both must keep the same
// order.
enum : int32_t { kProfilesManagement, kProfilesProfiles, kProfilesAdvanced, kProfilesRerun };

// ApplyPad addresses the tasks by their position within a group, so inserting or moving a task
// here means changing the numbers there too.
const std::vector<TProfilesTaskGroup>& ProfilesTaskGroups() {
  static const std::vector<TProfilesTaskGroup> groups = {
      {"Management",
       {{"Open existing profiles", "mnuOpenClick", &TdckProfiles::mnuOpenClick,
         QStyle::SP_DialogOpenButton},
        {"Save current profiles", "mnuSaveClick", &TdckProfiles::mnuSaveClick,
         QStyle::SP_DialogSaveButton}}},
      {"Profiles",
       {{"Add new profile", "mnuAddClick", &TdckProfiles::mnuAddClick,
         QStyle::SP_FileDialogNewFolder},
        {"Edit selected profile", "mnuEditClick", &TdckProfiles::mnuEditClick,
         QStyle::SP_FileDialogDetailedView},
        {"Delete selected profile", "mnuDeleteClick", &TdckProfiles::mnuDeleteClick,
         QStyle::SP_TrashIcon},
        {"Delete all profiles", "mnuNewClick", &TdckProfiles::mnuNewClick,
         QStyle::SP_DialogResetButton}}},
      {"Advanced",
       {{"Import from a CSV file", "mnuImportClick", &TdckProfiles::mnuImportClick,
         QStyle::SP_ArrowDown},
        {"Export to a CSV file", "mnuExportClick", &TdckProfiles::mnuExportClick,
         QStyle::SP_ArrowUp},
        {"Troubleshoot profiles", "mnuValidateClick", &TdckProfiles::mnuValidateClick,
         QStyle::SP_MessageBoxWarning}}},
      {"Rerun Analysis",
       {{"Apply profiles", "mnuRunAnalysis", &TdckProfiles::mnuRunAnalysis,
         QStyle::SP_BrowserReload}}}};
  return groups;
}

}  // namespace

TdckProfiles::TdckProfiles(QWidget* parent)
    : TdckDocument(parent),
      vewProfiles(new TQelView),
      mnuFind(new QAction(QStringLiteral("&Find a keyword..."), this)) {
  setObjectName(QStringLiteral("dckProfiles"));
  setProperty(kHelpContextProperty, kProfilesAboutHelp);
  mnuFind->setObjectName(QStringLiteral("mnuFind"));
  mnuFind->setShortcut(QKeySequence::Find);
  // Ctrl+F, or the platform's own Find key, works while the focus is on the dock or any widget
  // inside it.
  mnuFind->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(mnuFind);
  connect(mnuFind, &QAction::triggered, this,
          [this] { GuardQtCall("TdckProfiles.mnuFindClick", [this] { mnuFindClick(); }); });
  BuildView();
  // The cast is unchecked and relies on the middle panel having a vertical box layout. The stretch
  // of 1 gives the list the height left over by widgets without a stretch.
  static_cast<QVBoxLayout*>(pnlMiddle->layout())->addWidget(vewProfiles, 1);
  ConnectView();
}

TdckProfiles::~TdckProfiles() {
  padTasks->SetImages(nullptr);  // the pictures go before the pad
}

void TdckProfiles::BuildView() {
  vewProfiles->setObjectName(QStringLiteral("vewProfiles"));
  vewProfiles->setAccessibleName(QStringLiteral("Profiles"));
  vewProfiles->setFocusPolicy(Qt::StrongFocus);
  NameScrollBars(*vewProfiles, "Profiles");
  vewProfiles->SetMultiSelect(true);
  vewProfiles->SetAcceptFiles(true);
  vewProfiles->SetRowHeight(27);
  vewProfiles->SetRowHeightMax(53);
  for (const auto& [header, width] :
       {std::pair{"Profiles", 200}, {"Description", 460}, {"Keywords", 80}}) {
    TQelColumn* column = vewProfiles->Columns()->AddColumn();
    column->Header = header;
    column->Width = width;
  }
  vewProfiles->SetPopupMenu(pmDocument);
  // The popup's keys work in the list: Insert adds, F2 edits, Del deletes.
  for (const auto& [action, key] : {std::pair{mnuAdd, Qt::Key_Insert}, {mnuEdit, Qt::Key_F2},
                                    {mnuDelete, Qt::Key_Delete}}) {
    action->setShortcut(QKeySequence(key));
    // The keys act only while a widget that holds the action has the focus, so Del pressed in
    // another field of the dock does not delete a profile.
    action->setShortcutContext(Qt::WidgetShortcut);
    vewProfiles->addAction(action);
  }
}

void TdckProfiles::ConnectView() {
  vewProfiles->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    TProfiles* profiles = Profiles();
    // The list may ask for a row that no longer exists, or before there is a module; the item is
    // then left as it came.
    if (!profiles || !profiles->ExistsByIndex(row)) return;
    const TProfile& profile = *profiles->GetProfile(row);
    item.Enabled = profile.Enabled();
    // Captions are added in the order of the columns made in BuildView. The name is escaped
    // because the caption is HTML, so a name such as "A<B" would otherwise be read as markup.
    item.Captions()->Add("<b>" + EncodeHTML(profile.Name()) + "</b>");
    item.Captions()->Add(ProfileRowDescription(profile.Details()));
    item.Captions()->Add(FormatCount(profile.GetKeywordCount()));
    item.FontColor = profile.Enabled() ? clWindowText : clGrayText;
    item.Color = row % 2 ? kProfilesOddRow : clWindow;
  };
  // Type-ahead: from the focused row on, cyclically, the first profile
  // whose name begins with the typed text.
  vewProfiles->OnFind = [this](TQelView*, const std::string& typed, int32_t& row) {
    TProfiles* profiles = Profiles();
    const int32_t count = profiles ? profiles->GetCount() : 0;
    // Starting on the focused row itself lets further letters stay on a profile that still fits.
    // With 5 profiles and row 3 focused, the order tried is 3, 4, 0, 1, 2. With no profiles the
    // loop never runs, so the remainder by zero cannot occur.
    const int32_t start = row < 0 ? 0 : row;
    for (int32_t step = 0; step < count; ++step) {
      const int32_t at = (start + step) % count;
      if (StringCompareInsensitiveLength(profiles->GetProfile(at)->Name(), typed,
                                         typed.size()) == 0) {
        row = at;
        return true;
      }
    }
    return false;
  };
  vewProfiles->OnColumnClick = [this](TQelView* view, TQelColumn* column) {
    GuardQtCall("TdckProfiles.ColumnClick", [this, view, column] {
      // This sets the column and direction; the profiles themselves are put in order by
      // RefreshProfileRows, which UpdateControls reaches while the list is shown.
      view->Columns()->SortByColumn(view->Columns()->IndexOf(column), TQelSortOrder::Ascending);
      UpdateControls();
    });
  };
  vewProfiles->OnDblClick = [this](TQelView*) {
    GuardQtCall("TdckProfiles.vewProfilesDblClick", [this] { mnuEditClick(); });
  };
  // Selecting and deselecting both matter, because the number of selected rows decides whether
  // edit is offered.
  vewProfiles->SetOnSelect([this](TQelView*, int32_t) { RefreshTaskpad(); });
  vewProfiles->SetOnDeselect([this](TQelView*, int32_t) { RefreshTaskpad(); });
  vewProfiles->OnDropFiles = [this](TQelView*, TDropHandle drop) {
    GuardQtCall("TdckProfiles.vewProfilesDropFiles", [&] {
      const int32_t count = UiServices().DroppedFileCount(drop);
      for (int32_t i = 0; i < count; ++i) {
        // Each file that opens refreshes the dock at once, so the files before a failing one are
        // already on show.
        if (OpenDroppedFile(UiServices().DroppedFile(drop, i))) UpdateControls();
      }
    });
  };
  // Refreshing just before the menu opens makes its add, edit and delete entries match the current
  // focus and selection.
  connect(pmDocument, &QMenu::aboutToShow, this, [this] { RefreshTaskpad(); });
}

void TdckProfiles::Initialise() {
  // RefreshTaskpad does nothing until the four groups exist, so they are built before the base
  // class initialises.
  BuildTaskpad();
  TdckDocument::Initialise();
}

void TdckProfiles::BuildTaskpad() {
  BuildDockTaskpad(*this, *padTasks, ilTasks_, ProfilesTaskGroups());
}

// --- Modules -----------------------------------------------------------------------

TProfilesModule* TdckProfiles::ProfilesModule() const {
  return DockModuleOf(profiles_module_, Context().application, TModuleKind::Profiles);
}

TReportModule* TdckProfiles::ReportModule() const {
  return DockModuleOf(report_module_, Context().application, TModuleKind::Report);
}

// Null when there is no profiles module. The object stays the module's, so callers must not delete
// it.
TProfiles* TdckProfiles::Profiles() const {
  TProfilesModule* module = ProfilesModule();
  return module ? &module->Profiles() : nullptr;
}

std::string TdckProfiles::GetDefaultFileName() const {
  const TTallador* application = Context().application;
  const std::string folder = application ? application->UserFolderOf("Profiles") : std::string();
  // Without a user folder the bare file name is returned. Otherwise a slash is added only where
  // needed: "/u/Profiles" and "/u/Profiles/" both give "/u/Profiles/Profiles.Profiles".
  if (folder.empty()) return "Profiles.Profiles";
  return folder + (folder.back() == '/' ? "" : "/") + "Profiles.Profiles";
}

// --- Refresh -----------------------------------------------------------------------

void TdckProfiles::Deactivate() { TdckDocument::Deactivate(); }

void TdckProfiles::UpdateControls() {
  const bool guide = Navigator().IsGuideLocation();
  btnDown->setEnabled(false);
  // Visibility is settled before the refreshes below, since PadState and the row refresh both ask
  // whether the list is shown.
  fmeGuide->setVisible(guide);
  vewProfiles->setVisible(!guide);
  TdckDocument::UpdateControls();
  UpdateLocations();
  RefreshTaskpad();
  // isVisibleTo asks whether the list would show if the dock did, so the rows are refreshed even
  // while the dock itself is hidden.
  if (vewProfiles->isVisibleTo(this)) RefreshProfileRows();
  // The synopsis is left alone while the dock is busy.
  if (TProfilesModule* module = ProfilesModule(); module && !IsBusy()) {
    ShowSynopsis(module->Synopsis());
  }
}

void TdckProfiles::RefreshProfileRows() {
  TProfiles* profiles = Profiles();
  const int32_t count = profiles ? profiles->GetCount() : 0;
  TQelColumns& columns = *vewProfiles->Columns();
  // A negative sort column means no heading has been chosen, and the profiles keep their own
  // order. Otherwise the profiles themselves are reordered, not a view of them, which keeps row
  // number and profile index equal.
  if (profiles && columns.SortColumn() >= 0) {
    const int32_t direction = columns.SortDirection();
    const int32_t by = columns.SortColumn();
    profiles->SortBy([direction, by](const TAlias* a, const TAlias* b) {
      return CompareProfilesByColumn(a, b, by, direction);
    });
  }
  columns.GetColumn(0)->Footer = "Total: " + FormatCount(count);
  columns.GetColumn(2)->Footer = FormatCount(profiles ? profiles->GetTotalKeywords() : 0);
  // Set after the sort, so that rows requested from now on come from the new order.
  vewProfiles->SetItemCount(count);
  vewProfiles->update();
}

bool TdckProfiles::RerunShown() const {
  TReportModule* report = ReportModule();
  TProfiles* profiles = Profiles();
  // Without both modules there is nothing to compare, so the group stays hidden.
  if (!report || !profiles) return false;
  const TLevel* first = report->Levels().GetFirst();
  TProfilesRerunFacts facts;
  facts.analysis_open = first != nullptr;
  facts.analysed_at = report->AnalysedAt();
  facts.profiles_modified = profiles->Modified();
  facts.applying = applying_profiles_;
  // With no first level the test stops at the null pointer and the answer is false.
  facts.first_level_profiles = first && first->GetSummariesByName("Profiles") != nullptr;
  return ProfilesRerunShown(facts);
}

TProfilesPad TdckProfiles::PadState() const {
  TProfilesPadFacts facts;
  TProfiles* profiles = Profiles();
  facts.list_shown = vewProfiles->isVisibleTo(this);
  facts.profiles = profiles ? profiles->GetCount() : 0;
  // The focused row can outlive its profile, for example after a deletion, so it is checked
  // against the profiles and not just against -1.
  facts.focus_valid = profiles && profiles->ExistsByIndex(vewProfiles->ItemIndex());
  facts.selected_rows = static_cast<int32_t>(SelectedRows().size());
  facts.rerun = RerunShown();
  return ProfilesPadOf(facts);
}

void TdckProfiles::RefreshTaskpad() {
  TdckDocument::RefreshTaskpad();
  // ApplyPad indexes the last group without a check, so this leaves early while the pad holds
  // fewer than four groups, as it does before BuildTaskpad has run.
  if (padTasks->Groups().Count() <= kProfilesRerun) return;
  ApplyPad(PadState());
  padTasks->update();
}

void TdckProfiles::ApplyPad(const TProfilesPad& pad) {
  TQelGroups& groups = padTasks->Groups();
  // The numbers are zero-based positions in ProfilesTaskGroups: group kProfilesProfiles with
  // action 3 is "Delete all profiles". Tasks not named here, such as opening, adding and
  // importing, keep the visibility they have.
  const auto show = [&groups](int32_t group, int32_t action, bool visible) {
    groups.GetItem(group)->Actions.GetItem(action)->Visible = visible;
  };
  show(kProfilesManagement, 1, pad.save);
  show(kProfilesProfiles, 1, pad.edit);
  show(kProfilesProfiles, 2, pad.remove);
  show(kProfilesProfiles, 3, pad.remove_all);
  show(kProfilesAdvanced, 1, pad.export_csv);
  groups.GetItem(kProfilesRerun)->Visible = pad.rerun;
  // The group's visibility is read here, not set. When the group is hidden, the popup's entries
  // are disabled with it, and so are their Insert, F2 and Del keys.
  const bool profiles_group = groups.GetItem(kProfilesProfiles)->Visible;
  mnuAdd->setEnabled(profiles_group);
  mnuEdit->setEnabled(profiles_group && pad.edit);
  mnuDelete->setEnabled(profiles_group && pad.remove);
}

// --- Locations ---------------------------------------------------------------------

void TdckProfiles::AddFixedLocations() {
  // The base class must add exactly one entry first: GetLocationIndex and LocationSelected count
  // on 0 for home, 1 for the profiles and 2 for the guide.
  TdckDocument::AddFixedLocations();
  cboLocations->AddItem(kProfilesDockName)->Indent = kProfilesLocationIndent;
  TQelComboItem* guide = cboLocations->AddItem("Guide");
  guide->Image = 1;
  guide->Indent = kProfilesLocationIndent;
}

int32_t TdckProfiles::GetLocationIndex() const {
  // The cast lets this const method call Navigator(); only the location is read.
  return const_cast<TdckProfiles*>(this)->Navigator().IsGuideLocation() ? 2 : 1;
}

std::string TdckProfiles::GetLocationText() const {
  return const_cast<TdckProfiles*>(this)->Navigator().IsGuideLocation()
             ? std::string(kProfilesDockName) + " | Guide"
             : std::string(kProfilesDockName);
}

void TdckProfiles::LocationSelected(int32_t index) {
  if (index == 0) {
    Navigator().GoHome();
  } else if (index == 2) {
    Navigator().ShowGuide();
  } else {
    Navigator().GoToRoot();
  }
}

void TdckProfiles::DoGuideLink(const std::string& link) {
  TDockOwner* owner = Context().owner;
  const TProfilesGuideCommand command = ProfilesGuideCommandFor(link);
  switch (command) {
    case TProfilesGuideCommand::Summaries:
    case TProfilesGuideCommand::Reports: {
      // Without an owner there are no other docks to switch to, and the link does nothing.
      if (!owner) break;
      const char* dock = command == TProfilesGuideCommand::Summaries ? "Summaries" : "Reports";
      owner->SwitchToDockName(dock);
      owner->RefreshDockNamed(dock);
      break;
    }
    case TProfilesGuideCommand::AddProfile:
      // Leaves the guide first, so the list is the current location when the add begins. The
      // controls are refreshed here only if DoAdd answers true.
      Navigator().GoToRoot();
      if (DoAdd()) UpdateControls();
      break;
    case TProfilesGuideCommand::ExportCsv:
      // The guide's link can be clicked with no profiles, whereas the pad hides its export task
      // then, so the empty case gets a message here.
      if (TProfiles* profiles = Profiles(); !profiles || profiles->GetCount() == 0) {
        ShowInformation(kNoProfilesToExport, 0);
      } else {
        ExportCsv();
      }
      break;
    case TProfilesGuideCommand::ImportCsv:
      if (ImportCsv()) UpdateControls();
      break;
    case TProfilesGuideCommand::AboutProfiles:
      if (Context().help) Context().help->Call(kHHHelpContext, {}, kProfilesAboutHelp);
      break;
    case TProfilesGuideCommand::HideGuide:
      btnInformationClick();
      break;
    case TProfilesGuideCommand::Other:
      // Links this dock does not know go on to the base class with their text unchanged.
      TdckDocument::DoGuideLink(link);
      break;
  }
}
