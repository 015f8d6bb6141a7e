/*
 * Drives the dock where aliases and the groups inside them are listed and edited, with an optional
 * side list of names not yet assigned. The navigator's location is the source of state:
 * UpdateControls resolves it to current_, and from that follows whether the guide, the alias list
 * or the groups splitter is shown. The views are fed by row number through their OnData callbacks,
 * which read the catalogue, current_ or unassigned_ directly, so row counts must be set again
 * after the model changes. Which commands are offered is worked out by PadState and written to the
 * task pad and menus by ApplyPad. The constructor builds and wires the widgets; the task pad
 * follows in Initialise, and refreshes before that skip it.
 */
#include "views/aliases/AliasesDocks.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/ResolveModules.h"
#include "app/modules/StoragesModules.h"
#include "controls/ComboBoxes.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/gui/Colors.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Metrics.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageLists.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Locations.h"
#include "reports/tasks/ReportModules.h"
#include "views/aliases/AliasesDockRules.h"
#include "views/docks/DockModules.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/DockTaskpads.h"
#include "views/docks/GuideFrames.h"
#include "views/filters/ScrollBarNames.h"
#include "views/options/DataDrilldowns.h"

namespace {

constexpr int32_t kAliasesLocationIndent = 16;
constexpr uint32_t kAliasesAboutHelp = 6;
// Background of odd row indexes in the alias and group lists. Rows count from 0, so the second
// visible row is the first one tinted.
constexpr TColor kAliasesOddRow = 0xFFF0F0;

using TAliasesTask = TDockPadTask<TdckAliases>;
using TAliasesTaskGroup = TDockPadGroup<TdckAliases>;

// Positions of the groups in AliasesTaskGroups, used by ApplyPad as indexes into the pad, so both
// orders must stay the same. The last value also serves RefreshTaskpad as the test for whether the
// pad has been filled.
enum : int32_t {
  kAliasesManagement,
  kAliasesAliases,
  kAliasesGroups,
  kAliasesAdvanced,
  kAliasesUnassigned
};

// The table is built on the first call and then shared by reference. ApplyPad addresses actions by
// their position within a group, for example action 3 of the Advanced group is "Resolve IPs", so
// inserting or moving an entry here means renumbering there. Several captions are only starting
// values that ApplyPad replaces.
const std::vector<TAliasesTaskGroup>& AliasesTaskGroups() {
  static const std::vector<TAliasesTaskGroup> groups = {
      {"Management",
       {{"Open existing aliases", "mnuOpenClick", &TdckAliases::mnuOpenClick,
         QStyle::SP_DialogOpenButton},
        {"Save current aliases", "mnuSaveClick", &TdckAliases::mnuSaveClick,
         QStyle::SP_DialogSaveButton}}},
      {"Aliases",
       {{"Add new alias", "mnuAddAliasesClick", &TdckAliases::mnuAddAliasesClick,
         QStyle::SP_FileDialogNewFolder},
        {"Edit selected alias", "mnuEditAliasesClick", &TdckAliases::mnuEditAliasesClick,
         QStyle::SP_FileDialogDetailedView},
        {"Delete selected alias", "mnuDeleteAliasesClick", &TdckAliases::mnuDeleteAliasesClick,
         QStyle::SP_TrashIcon},
        {"Delete all aliases", "mnuNewClick", &TdckAliases::mnuNewClick,
         QStyle::SP_DialogResetButton}}},
      {"Groups",
       {{"Add new group", "mnuAddClick", &TdckAliases::mnuAddClick, QStyle::SP_FileIcon},
        {"Edit selected group", "mnuEditClick", &TdckAliases::mnuEditClick,
         QStyle::SP_FileDialogDetailedView},
        {"Delete selected group", "mnuDeleteClick", &TdckAliases::mnuDeleteClick,
         QStyle::SP_TrashIcon},
        {"Delete all groups", "mnuDeleteAllClick", &TdckAliases::mnuDeleteAllClick,
         QStyle::SP_DialogResetButton}}},
      {"Advanced",
       {{"Import from a CSV file", "mnuImportClick", &TdckAliases::mnuImportClick,
         QStyle::SP_ArrowDown},
        {"Export to a CSV file", "mnuExportClick", &TdckAliases::mnuExportClick,
         QStyle::SP_ArrowUp},
        {"Import Windows Users", "mnuImportWindowsClick", &TdckAliases::mnuImportWindowsClick,
         QStyle::SP_ComputerIcon},
        {"Resolve IPs", "mnuResolveIPsClick", &TdckAliases::mnuResolveIPsClick,
         QStyle::SP_DriveNetIcon},
        {"Troubleshoot Aliases", "mnuValidateClick", &TdckAliases::mnuValidateClick,
         QStyle::SP_MessageBoxWarning}}},
      {"Unassigned",
       {{kShowUnassignedCaption, "mnuShowUnassignedClick", &TdckAliases::mnuShowUnassignedClick,
         QStyle::SP_FileDialogListView},
        {"Refresh unassigned list", "RefreshUnassignedClick", &TdckAliases::RefreshUnassignedClick,
         QStyle::SP_BrowserReload},
        {"Add to selected group", "vewUnassignedDblClick", &TdckAliases::vewUnassignedDblClick,
         QStyle::SP_ArrowLeft},
        {"Add as new group", "mnuUnassignedAddClick", &TdckAliases::mnuUnassignedAddClick,
         QStyle::SP_FileDialogNewFolder},
        {"Add multiple new groups", "mnuUnassignedMultiClick",
         &TdckAliases::mnuUnassignedMultiClick, QStyle::SP_DirIcon}}}};
  return groups;
}

int32_t CompareAliasGroupNames(const TAlias* a, const TAlias* b) {
  return StringCompareInsensitive(a->Name(), b->Name());
}

// Compares the description texts without regard to case and falls back to the group names on a
// tie, so groups with equal items still get a defined order.
int32_t CompareAliasGroupItems(const TAlias* a, const TAlias* b) {
  std::string left, right;
  a->GetDescription(left);
  b->GetDescription(right);
  const int c = StringCompareInsensitive(left, right);
  return c != 0 ? c : CompareAliasGroupNames(a, b);
}

// The casts are unchecked, so this may only be used on lists whose entries are TStringAlias
// objects. Counts are compared rather than subtracted, and equal counts are ordered by name.
int32_t CompareAliasGroupCounts(const TAlias* a, const TAlias* b) {
  const int32_t left = static_cast<const TStringAlias*>(a)->GetPatternCount();
  const int32_t right = static_cast<const TStringAlias*>(b)->GetPatternCount();
  if (left != right) return left < right ? -1 : 1;
  return CompareAliasGroupNames(a, b);
}

// Builds the text of the Description column. A description "Staff" with the summaries "Users" and
// "Sites" becomes "Staff This is applied to the following summaries: Users, Sites. "; with no
// summaries only the description remains.
std::string AliasRowDescription(const TGroupAliases& alias) {
  std::string text = alias.Description();
  const TStringSet& summaries = alias.Drilldowns();
  if (summaries.Count() > 0) {
    text += " This is applied to the following summaries: ";
    for (int32_t i = 0; i < summaries.Count(); ++i) {
      text += summaries.GetString(i) + (i + 1 < summaries.Count() ? ", " : ". ");
    }
  }
  // Each CR LF pair becomes one space so the text runs on in its cell. The search resumes at the
  // replaced position, which now holds a space, so every pass moves forward; a lone line feed is
  // left as it is.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.replace(at, 2, " ");
  }
  // Encoding comes last so that the description and the summary names are both covered and show as
  // plain text rather than markup.
  return EncodeHTML(text);
}

}  // namespace

// vewGroups, pnlUnassigned and the find controls are created without a parent and get one when
// they are added to the splitter or to the layout of the unassigned pane; until then nothing else
// would delete them. pnlMiddle has to exist already, because the base constructor runs first.
TdckAliases::TdckAliases(QWidget* parent)
    : TdckDocument(parent),
      vewAliases(new TQelView(pnlMiddle)),
      vewGroups(new TQelView),
      splUnassigned(new QSplitter(Qt::Horizontal, pnlMiddle)),
      pnlUnassigned(new QWidget),
      edtUnassignFilter(new QLineEdit),
      btnFind(new QPushButton(QStringLiteral("&Find"))),
      btnFindClear(new QPushButton(QStringLiteral("C&lear"))),
      vewUnassigned(new TQelView),
      pmAliases(new QMenu(this)),
      pmUnassigned(new QMenu(this)) {
  setObjectName(QStringLiteral("dckAliases"));
  BuildViews();
  BuildUnassignedPane();
  // The unchecked cast relies on the base class having given pnlMiddle a QVBoxLayout.
  auto* middle = static_cast<QVBoxLayout*>(pnlMiddle->layout());
  middle->addWidget(vewAliases, 1);
  splUnassigned->setObjectName(QStringLiteral("splUnassigned"));
  splUnassigned->addWidget(vewGroups);
  splUnassigned->addWidget(pnlUnassigned);
  splUnassigned->setStretchFactor(0, 2);
  splUnassigned->setStretchFactor(1, 1);
  middle->addWidget(splUnassigned, 1);
  // The explicit hide makes isVisibleTo(this) return false for the pane. The rest of the class
  // uses that call to ask whether the unassigned list is open, even while the dock itself is not
  // on screen.
  pnlUnassigned->hide();
  ConnectViews();
}

TdckAliases::~TdckAliases() {
  // The signal belongs to the application object, which outlives the dock. Cutting the connection
  // first keeps focus changes during teardown from running the handler on a half-destroyed dock.
  QObject::disconnect(focus_watch_);
  padTasks->SetImages(nullptr);  // the pictures go before the pad
}

// One wizard is shared by all docks of this class. It is returned by reference so that it can be
// assigned from elsewhere, and ApplyPad tests it as a bool before offering the import command.
TAliasesWindowsUsersWizard& TdckAliases::ImportWindowsUsers() {
  static TAliasesWindowsUsersWizard wizard;
  return wizard;
}

std::string TdckAliases::GetFilter() const {
  return "Aliases (*.Aliases)|*.Aliases*|Tallador 3.0 Aliases|*.UserAliases;*.UserNames;"
         "*.SiteAliases;*.SiteNames;*.FileAliases;*.FileTypes;*.Departments";
}

void TdckAliases::BuildViews() {
  const auto setup = [](TQelView& view, const char* name, const char* accessible) {
    view.setObjectName(QString::fromUtf8(name));
    view.setAccessibleName(QString::fromUtf8(accessible));
    view.setFocusPolicy(Qt::StrongFocus);
    NameScrollBars(view, accessible);
    view.SetMultiSelect(true);
  };
  setup(*vewAliases, "vewAliases", "Aliases");
  vewAliases->SetAcceptFiles(true);
  vewAliases->SetRowHeight(27);
  vewAliases->SetRowHeightMax(53);
  vewAliases->SetImages(&dmDrilldowns().ilDrilldowns());
  // The column order is a contract: OnData adds its captions in this order, RefreshAliasRows sorts
  // by these positions and writes its footers to columns 0 and 2.
  for (const auto& [header, width] :
       {std::pair{"Aliases", 200}, {"Description", 460}, {"Entries", 80}}) {
    TQelColumn* column = vewAliases->Columns()->AddColumn();
    column->Header = header;
    column->Width = width;
  }
  setup(*vewGroups, "vewGroups", "Groups");
  vewGroups->SetAcceptFiles(true);
  // The same positions are used by OnData and RefreshGroupRows. The first header is only a
  // starting text, since RefreshGroupRows replaces it with the name of the opened alias.
  for (const auto& [header, width] : {std::pair{"Groups", 200}, {"Items", 380}, {"Count", 70}}) {
    TQelColumn* column = vewGroups->Columns()->AddColumn();
    column->Header = header;
    column->Width = width;
  }
  pmAliases->setObjectName(QStringLiteral("pmAliases"));
  const auto alias_command = [this](const char* name, const char* caption,
                                    void (TdckAliases::*handler)()) {
    QAction* action = pmAliases->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromUtf8(name));
    // The name is captured as a bare pointer and read when the action fires, long after this
    // function has returned, so callers must pass string literals.
    connect(action, &QAction::triggered, this,
            [this, name, handler] { GuardQtCall(name, [this, handler] { (this->*handler)(); }); });
    return action;
  };
  mnuDrilldown = alias_command("mnuDrilldown", "Drilldown", &TdckAliases::GoDown);
  pmAliases->addSeparator();
  mnuAliasAdd = alias_command("mnuAliasAdd", "Add", &TdckAliases::mnuAddAliasesClick);
  mnuAliasEdit = alias_command("mnuAliasEdit", "Edit", &TdckAliases::mnuEditAliasesClick);
  mnuAliasDelete = alias_command("mnuAliasDelete", "Delete", &TdckAliases::mnuDeleteAliasesClick);
  vewAliases->SetPopupMenu(pmAliases);
  // The groups list uses the document menu from the base class, while the alias list has a menu of
  // its own. ApplyPad therefore enables two sets of add, edit and delete actions.
  vewGroups->SetPopupMenu(pmDocument);
}

void TdckAliases::BuildUnassignedPane() {
  pnlUnassigned->setObjectName(QStringLiteral("pnlUnassigned"));
  edtUnassignFilter->setObjectName(QStringLiteral("edtUnassignFilter"));
  edtUnassignFilter->setAccessibleName(QStringLiteral("Find"));
  btnFind->setObjectName(QStringLiteral("btnFind"));
  btnFindClear->setObjectName(QStringLiteral("btnFindClear"));
  btnFindClear->setAccessibleName(QStringLiteral("Clear the filter"));
  vewUnassigned->setObjectName(QStringLiteral("vewUnassigned"));
  vewUnassigned->setAccessibleName(QStringLiteral("Unassigned"));
  vewUnassigned->setFocusPolicy(Qt::StrongFocus);
  NameScrollBars(*vewUnassigned, "Unassigned");
  vewUnassigned->SetMultiSelect(true);
  // Rows can be dragged out of this list; the matching half is in ConnectViews, where vewGroups
  // accepts a drag only when this view is its source.
  vewUnassigned->DragMode = TQelDragMode::Automatic;
  TQelColumn* column = vewUnassigned->Columns()->AddColumn();
  column->Header = "Unassigned";
  column->Width = 220;
  auto* label = new QLabel(QStringLiteral("Find:"), pnlUnassigned);
  label->setBuddy(edtUnassignFilter);
  auto* bar = new QHBoxLayout;
  bar->addWidget(label);
  bar->addWidget(edtUnassignFilter, 1);
  bar->addWidget(btnFind);
  bar->addWidget(btnFindClear);
  auto* layout = new QVBoxLayout(pnlUnassigned);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(bar);
  layout->addWidget(vewUnassigned, 1);

  pmUnassigned->setObjectName(QStringLiteral("pmUnassigned"));
  const auto command = [this](const char* name, const char* caption,
                              void (TdckAliases::*handler)()) {
    QAction* action = pmUnassigned->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromUtf8(name));
    connect(action, &QAction::triggered, this,
            [this, name, handler] { GuardQtCall(name, [this, handler] { (this->*handler)(); }); });
    return action;
  };
  // Shares its handler with the double click and with the task pad entry "Add to selected group",
  // so all three routes behave alike.
  mnuUnassignedToGroup = command("mnuUnassignedToGroup", "Add to &selected group",
                                 &TdckAliases::vewUnassignedDblClick);
  mnuUnassignedAsGroup =
      command("mnuUnassignedAsGroup", "Add as &new group", &TdckAliases::mnuUnassignedAddClick);
  mnuUnassignedAsGroups = command("mnuUnassignedAsGroups", "Add &multiple new groups",
                                  &TdckAliases::mnuUnassignedMultiClick);
  vewUnassigned->SetPopupMenu(pmUnassigned);
}

void TdckAliases::ConnectViews() {
  vewAliases->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    TCatalogue* catalogue = Catalogue();
    // The view keeps the row count it was last given, so it can still ask for a row that the
    // catalogue has since lost. Such a row, or an entry that is not a TGroupAliases, leaves the
    // item empty.
    auto* alias = catalogue && row < catalogue->Count()
                      ? AdvCast<TGroupAliases>(catalogue->GetAliases(row))
                      : nullptr;
    if (!alias) return;
    item.Image = AliasImage(*alias);
    // Only the name is encoded, not the tags around it, so the bold link survives while special
    // characters in the name show as text. OnLink below answers a click by opening the focused
    // alias.
    item.Captions()->Add("<b><a>" + EncodeHTML(alias->Name()) + "</a></b>");
    item.Captions()->Add(AliasRowDescription(*alias));
    item.Captions()->Add(FormatCount(alias->GetCount()));
    item.Color = row % 2 ? kAliasesOddRow : clWindow;
  };
  vewGroups->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    // Without an opened alias, or with a row it no longer has, the item stays empty.
    // GetStringAlias is reached only after this check.
    if (!current_ || !current_->ExistsByIndex(row)) return;
    const TStringAlias* group = current_->GetStringAlias(row);
    item.Captions()->Add(EncodeHTML(group->Name()));
    item.Captions()->Add(EncodeHTML(group->Patterns().GetAsText()));
    item.Captions()->Add(FormatCount(group->GetPatternCount()));
    item.Color = row % 2 ? kAliasesOddRow : clWindow;
  };
  vewUnassigned->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    if (row >= 0 && row < static_cast<int32_t>(unassigned_.size())) {
      item.Captions()->Add(EncodeHTML(unassigned_[static_cast<std::size_t>(row)]));
    }
  };
  // Type-ahead: from the focused row on, cyclically, the first row whose
  // text begins with the typed text.
  const auto find_in = [](int32_t count, int32_t& row, const std::string& typed,
                          const std::function<const std::string&(int32_t)>& text) {
    if (count <= 0) return false;
    // With no focused row the search begins at the top. The focused row itself is tried first, so
    // typing one more matching letter stays where it is.
    const int32_t start = row < 0 ? 0 : row;
    for (int32_t step = 0; step < count; ++step) {
      // The modulo wraps the search round the end: with 5 rows and a start at 3 the order is 3, 4,
      // 0, 1, 2. The caller's row changes only on a match.
      const int32_t at = (start + step) % count;
      if (StringCompareInsensitiveLength(text(at), typed, typed.size()) == 0) {
        row = at;
        return true;
      }
    }
    return false;
  };
  // The spelled-out reference return type matters in this search and the next two: without it the
  // lambda would return a copy, and the reference handed on through std::function would point to a
  // string already destroyed.
  vewAliases->OnFind = [this, find_in](TQelView*, const std::string& typed, int32_t& row) {
    TCatalogue* catalogue = Catalogue();
    return catalogue &&
           find_in(catalogue->Count(), row, typed, [catalogue](int32_t i) -> const std::string& {
             return catalogue->GetAliases(i)->Name();
           });
  };
  vewGroups->OnFind = [this, find_in](TQelView*, const std::string& typed, int32_t& row) {
    return current_ &&
           find_in(current_->GetCount(), row, typed, [this](int32_t i) -> const std::string& {
             return current_->GetAlias(i)->Name();
           });
  };
  vewUnassigned->OnFind = [this, find_in](TQelView*, const std::string& typed, int32_t& row) {
    return find_in(static_cast<int32_t>(unassigned_.size()), row, typed,
                   [this](int32_t i) -> const std::string& {
                     return unassigned_[static_cast<std::size_t>(i)];
                   });
  };
  // The click only records the sort column on the view. The sorting is done on the model, in
  // RefreshAliasRows or RefreshGroupRows, which UpdateControls reaches for the list that is
  // visible.
  const auto column_click = [this](TQelView* view, TQelColumn* column) {
    GuardQtCall("TdckAliases.ColumnClick", [this, view, column] {
      view->Columns()->SortByColumn(view->Columns()->IndexOf(column), TQelSortOrder::Ascending);
      UpdateControls();
    });
  };
  vewAliases->OnColumnClick = column_click;
  vewGroups->OnColumnClick = column_click;
  vewUnassigned->OnColumnClick = [this](TQelView* view, TQelColumn* column) {
    view->Columns()->SortByColumn(view->Columns()->IndexOf(column), TQelSortOrder::Ascending);
    ShowUnassignedRows();
  };
  vewAliases->OnLink = [this](TQelView*, int32_t, const std::string&) {
    GuardQtCall("TdckAliases.vewAliasesLink", [this] { GoDown(); });
  };
  vewAliases->OnDblClick = [this](TQelView*) {
    GuardQtCall("TdckAliases.vewAliasesDblClick", [this] { mnuEditAliasesClick(); });
  };
  vewGroups->OnDblClick = [this](TQelView*) { mnuEditClick(); };
  vewUnassigned->OnDblClick = [this](TQelView*) { vewUnassignedDblClick(); };
  for (TQelView* view : {vewAliases, vewGroups, vewUnassigned}) {
    // The pad depends on how many rows are selected, so losing a selection matters as much as
    // gaining one.
    view->SetOnSelect([this](TQelView*, int32_t) { RefreshTaskpad(); });
    view->SetOnDeselect([this](TQelView*, int32_t) { RefreshTaskpad(); });
  }
  // Reads all names out of the drop handle into a list before the caller handles the first file,
  // so opening or importing never has to go back to the handle.
  const auto dropped = [](TDropHandle drop) {
    std::vector<std::string> files;
    const int32_t count = UiServices().DroppedFileCount(drop);
    for (int32_t i = 0; i < count; ++i) files.push_back(UiServices().DroppedFile(drop, i));
    return files;
  };
  vewAliases->OnDropFiles = [this, dropped](TQelView*, TDropHandle drop) {
    GuardQtCall("TdckAliases.vewAliasesDropFiles", [&] {
      // Files are taken one by one, and the display is updated after each one that opened; a file
      // that fails does not stop the ones after it. The groups list below does the same but treats
      // its files as CSV imports.
      for (const std::string& file : dropped(drop)) {
        if (OpenFile(file)) UpdateControls();
      }
    });
  };
  vewGroups->OnDropFiles = [this, dropped](TQelView*, TDropHandle drop) {
    GuardQtCall("TdckAliases.vewGroupsDropFiles", [&] {
      for (const std::string& file : dropped(drop)) {
        if (ImportCsvFile(file)) UpdateControls();
      }
    });
  };
  vewGroups->OnDragOver = [this](TQelView*, QWidget* source, QPoint) {
    return source == vewUnassigned;
  };
  vewGroups->OnDragDrop = [this](TQelView*, QWidget* source, QPoint point) {
    if (source != vewUnassigned) return;
    GuardQtCall("TdckAliases.vewGroupsDragDrop", [this, point] { DropUnassigned(point); });
  };
  connect(edtUnassignFilter, &QLineEdit::returnPressed, this, [this] { btnFindClick(); });
  connect(btnFind, &QPushButton::clicked, this, [this] { btnFindClick(); });
  connect(btnFindClear, &QPushButton::clicked, this, [this] { btnFindClearClick(); });
  connect(btnUp, &QAction::triggered, this, [this] { RereadUnassignedShown(); });
  focus_watch_ =
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inside_middle = [this](const QWidget* widget) {
          return widget && (widget == pnlMiddle || pnlMiddle->isAncestorOf(widget));
        };
        // Fires only when focus crosses the border of the middle panel, so moving from the find
        // box to the list does not count. If focus leaves the application, the new widget is null
        // and counts as outside.
        if (inside_middle(old) && !inside_middle(now)) {
          GuardQtCall("TdckAliases.pnlMiddleExit", [this] { pnlMiddleExit(); });
        }
      });
  // The guide button hides a shown unassigned list.
  connect(btnInformation, &QAction::triggered, this, [this] {
    if (pnlUnassigned->isVisibleTo(this)) HideUnassigned();
  });
  // Each menu recomputes the enabled state of its actions just before it opens, so it does not
  // depend on an earlier refresh having caught the last change.
  connect(pmDocument, &QMenu::aboutToShow, this, [this] { RefreshTaskpad(); });
  connect(pmAliases, &QMenu::aboutToShow, this, [this] { RefreshTaskpad(); });
  connect(pmUnassigned, &QMenu::aboutToShow, this, [this] { RefreshTaskpad(); });
}

void TdckAliases::Initialise() {
  // The pad is filled before the base class initialises, so a refresh during that step already
  // finds the groups ApplyPad addresses.
  BuildTaskpad();
  TdckDocument::Initialise();
}

void TdckAliases::Finalise() { TdckDocument::Finalise(); }

void TdckAliases::BuildTaskpad() {
  BuildDockTaskpad(*this, *padTasks, ilTasks_, AliasesTaskGroups());
}

// --- Modules -----------------------------------------------------------------------

TAliasesModule* TdckAliases::AliasesModule() const {
  return DockModuleOf(aliases_module_, Context().application, TModuleKind::Aliases);
}

TResolveModule* TdckAliases::ResolveModule() const {
  return DockModuleOf(resolve_module_, Context().application, TModuleKind::Resolve);
}

TReportModule* TdckAliases::ReportModule() const {
  return DockModuleOf(report_module_, Context().application, TModuleKind::Report);
}

TStoragesModule* TdckAliases::StoragesModule() const {
  return DockModuleOf(storages_module_, Context().application, TModuleKind::Storages);
}

// Null when there is no aliases module; callers check for this and mostly treat it as an empty
// catalogue. The catalogue belongs to the module, so the pointer is only borrowed.
TCatalogue* TdckAliases::Catalogue() const {
  TAliasesModule* module = AliasesModule();
  return module ? &module->Catalogue() : nullptr;
}

// An opened alias takes precedence over the focused row. The row counts only while the alias list
// is visible, so in the guide, with nothing opened, the result is null.
TGroupAliases* TdckAliases::CurrentAlias() const {
  if (current_) return current_;
  TCatalogue* catalogue = Catalogue();
  const int32_t row = vewAliases->ItemIndex();
  if (!catalogue || !vewAliases->isVisibleTo(this) || row < 0 || row >= catalogue->Count())
    return nullptr;
  return AdvCast<TGroupAliases>(catalogue->GetAliases(row));
}

// Only the first summary decides the picture, however many the alias applies to. The result is -1,
// meaning no picture, when the alias has no summary or the module does not know its name.
int32_t TdckAliases::AliasImage(const TGroupAliases& alias) const {
  TAliasesModule* module = AliasesModule();
  if (!module || !module->Drilldowns() || alias.Drilldowns().Count() == 0) return -1;
  const TDrilldown* drilldown = module->Drilldowns()->GetByName(alias.Drilldowns().GetString(0));
  return drilldown ? drilldown->ImageIndex() : -1;
}

bool TdckAliases::AnalysisOpen() const {
  TReportModule* report = ReportModule();
  return report && report->Levels().GetCount() > 0;
}

bool TdckAliases::StoragesOpen() const {
  TStoragesModule* storages = StoragesModule();
  const TSettings* settings = Context().settings;
  // Missing settings count as permission: storages are left out only when settings exist and
  // UnassignedRunOnStorages is off.
  return storages && storages->Storages().Count() > 0 &&
         (!settings || settings->UnassignedRunOnStorages);
}

// --- Refresh -----------------------------------------------------------------------

void TdckAliases::LoadControls() {
  TdckDocument::LoadControls();
  // unassigned_shown_ holds the remembered preference and is separate from whether the pane is
  // visible at the moment. It is loaded here and written back in SaveControls; without settings it
  // keeps its value.
  if (const TSettings* settings = Context().settings)
    unassigned_shown_ = settings->ShowUnassignedList;
}

void TdckAliases::SaveControls() {
  TdckDocument::SaveControls();
  if (TSettings* settings = Context().settings) settings->ShowUnassignedList = unassigned_shown_;
}

void TdckAliases::Deactivate() {
  if (pnlUnassigned->isVisibleTo(this)) HideUnassigned();
  TdckDocument::Deactivate();
}

void TdckAliases::UpdateControls() {
  const bool guide = Navigator().IsGuideLocation();
  TCatalogue* catalogue = Catalogue();
  std::vector<std::string> parts, names;
  const TAdvStrings& location = Location().Parts();
  for (int32_t i = 0; i < location.Count(); ++i) parts.push_back(location.GetString(i));
  if (catalogue) {
    for (int32_t i = 0; i < catalogue->Count(); ++i)
      names.push_back(catalogue->GetAliases(i)->Name());
  }
  // The names were collected in catalogue order, so the index found among them is also the
  // catalogue index; a negative one means no alias is open. current_ is a borrowed pointer looked
  // up anew on each update, so code that removes aliases must not go on using the old one.
  const int32_t index = AliasIndexOfLocation(parts, guide, names);
  current_ = index >= 0 ? AdvCast<TGroupAliases>(catalogue->GetAliases(index)) : nullptr;
  // At most one of the three is shown: the guide wins, then the groups of an opened alias, and
  // otherwise the alias list. This must come before RefreshTaskpad, because PadState reads the
  // visibility of these widgets.
  fmeGuide->setVisible(guide);
  vewAliases->setVisible(!guide && !current_);
  splUnassigned->setVisible(!guide && current_);
  TdckDocument::UpdateControls();
  RefreshTaskpad();
  if (vewAliases->isVisibleTo(this)) {
    RefreshAliasRows();
    if (pnlUnassigned->isVisibleTo(this)) HideUnassigned();
  } else if (current_) {
    RefreshGroupRows();
  }
  vewUnassigned->update();
  // Refreshing the rows may have re-sorted the catalogue, and entries in the location box are
  // matched to aliases by catalogue position, so this follows the sort.
  UpdateLocations();
  if (!IsBusy()) {
    if (TAliasesModule* module = AliasesModule()) ShowSynopsis(module->Synopsis());
    if (TResolveModule* module = ResolveModule()) ShowSynopsis(module->Synopsis());
    if (TReportModule* module = ReportModule()) ShowSynopsis(module->Synopsis());
  }
}

void TdckAliases::RefreshAliasRows() {
  TCatalogue* catalogue = Catalogue();
  const int32_t count = catalogue ? catalogue->Count() : 0;
  TQelColumns& columns = *vewAliases->Columns();
  // Sorts the catalogue itself, not a copy for display, so a row number is always also a catalogue
  // index and the row lookups in this class need no mapping. A negative sort column leaves the
  // order alone.
  if (catalogue && columns.SortColumn() >= 0) {
    const int32_t direction = columns.SortDirection();
    const int32_t by = columns.SortColumn();
    catalogue->SortBy([direction, by](const TAliases* a, const TAliases* b) {
      int32_t c = by == 0   ? StringCompareInsensitive(a->Name(), b->Name())
                  : by == 1 ? StringCompareInsensitive(a->Description(), b->Description())
                            : TCatalogue::CompareByCount(a, b);
      // Multiplying by the direction turns the order round: with -1, a negative result for "a"
      // against "b" becomes positive and "b" comes first.
      return direction * c;
    });
  }
  columns.GetColumn(0)->Footer = "Total: " + FormatCount(count);
  columns.GetColumn(2)->Footer = FormatCount(catalogue ? catalogue->GetTotalAliases() : 0);
  vewAliases->SetItemCount(count);
  vewAliases->update();
}

// Needs a current_ that is not null; UpdateControls calls it only in that case. As with the
// aliases, the sort reorders the groups in the model, so rows and group indexes stay equal.
void TdckAliases::RefreshGroupRows() {
  TQelColumns& columns = *vewGroups->Columns();
  if (columns.SortColumn() >= 0) {
    const int32_t direction = columns.SortDirection();
    const int32_t by = columns.SortColumn();
    current_->SortBy([direction, by](const TAlias* a, const TAlias* b) {
      const int32_t c = by == 0   ? CompareAliasGroupNames(a, b)
                        : by == 1 ? CompareAliasGroupItems(a, b)
                                  : CompareAliasGroupCounts(a, b);
      return direction * c;
    });
  }
  // The total is summed in 64 bits because it adds the 32-bit pattern counts of all groups.
  int64_t items = 0;
  for (int32_t i = 0; i < current_->GetCount(); ++i)
    items += current_->GetStringAlias(i)->GetPatternCount();
  columns.GetColumn(0)->Header = current_->Name();
  columns.GetColumn(0)->Footer = "Total: " + FormatCount(current_->GetCount());
  columns.GetColumn(2)->Footer = FormatCount(items);
  vewGroups->SetItemCount(current_->GetCount());
  vewGroups->update();
}

// Collects plain facts from the widgets and modules and leaves the decisions to AliasesPadOf, so
// nothing is changed here. The const_cast is needed only because Navigator() is not a const
// method.
TAliasesPad TdckAliases::PadState() const {
  TAliasesPadFacts facts;
  facts.guide = const_cast<TdckAliases*>(this)->Navigator().IsGuideLocation();
  facts.list_shown = vewAliases->isVisibleTo(this);
  facts.groups_shown = vewGroups->isVisibleTo(this) && splUnassigned->isVisibleTo(this);
  facts.current = current_;
  facts.focused = CurrentAlias();
  TCatalogue* catalogue = Catalogue();
  facts.aliases = catalogue ? catalogue->Count() : 0;
  const TQelView& shown = facts.list_shown ? *vewAliases : *vewGroups;
  facts.selected_rows = shown.Selected().Cardinality();
  const int32_t focus = shown.ItemIndex();
  if (facts.list_shown) {
    // The focused row may lie past the end after entries were removed, so it is checked against
    // the present count before any command can rely on it.
    facts.focus_valid = focus >= 0 && focus < facts.aliases;
  } else if (current_) {
    facts.focus_valid = current_->ExistsByIndex(focus);
    if (facts.focus_valid) facts.focused_group = current_->GetAlias(focus)->Name();
  }
  facts.unassigned_selected = vewUnassigned->Selected().Cardinality();
  // The unassigned list counts as shown only if its pane is open and the remembered preference
  // agrees.
  facts.unassigned_shown = pnlUnassigned->isVisibleTo(this) && unassigned_shown_;
  facts.storages_open = StoragesOpen();
  facts.analysis_open = AnalysisOpen();
  return AliasesPadOf(facts);
}

void TdckAliases::RefreshTaskpad() {
  TdckDocument::RefreshTaskpad();
  // Selection and menu events are wired in the constructor, before the pad has its groups. With
  // fewer than five groups ApplyPad would index past the end, so the refresh stops here.
  if (padTasks->Groups().Count() <= kAliasesUnassigned) return;
  const TAliasesPad pad = PadState();
  btnDown->setEnabled(pad.down && !IsBusy());
  ApplyPad(pad);
  if (!pad.unassigned && pnlUnassigned->isVisibleTo(this)) {
    pnlUnassigned->hide();
  }
  padTasks->update();
}

void TdckAliases::ApplyPad(const TAliasesPad& pad) {
  TQelGroups& groups = padTasks->Groups();
  const auto show = [&groups](int32_t group, int32_t action, bool visible,
                              const std::string& caption = {}) {
    TQelAction* shown = groups.GetItem(group)->Actions.GetItem(action);
    shown->Visible = visible;
    // An empty caption means the present one stays, so callers pass text only for actions whose
    // wording changes.
    if (!caption.empty()) shown->Name = caption;
  };
  show(kAliasesManagement, 1, pad.save);
  groups.GetItem(kAliasesAliases)->Visible = pad.aliases;
  show(kAliasesAliases, 0, pad.add_alias);
  show(kAliasesAliases, 1, pad.edit_alias);
  show(kAliasesAliases, 2, pad.delete_alias);
  show(kAliasesAliases, 3, pad.delete_all_aliases);
  groups.GetItem(kAliasesGroups)->Visible = pad.groups;
  if (pad.groups) groups.GetItem(kAliasesGroups)->Name = pad.groups_caption;
  show(kAliasesGroups, 0, pad.add_group, pad.add_group_caption);
  show(kAliasesGroups, 1, pad.edit_group, pad.edit_group_caption);
  show(kAliasesGroups, 2, pad.delete_group, pad.delete_group_caption);
  show(kAliasesGroups, 3, pad.delete_all_groups, pad.delete_all_groups_caption);
  groups.GetItem(kAliasesAdvanced)->Visible = pad.advanced;
  show(kAliasesAdvanced, 0, pad.advanced);
  show(kAliasesAdvanced, 1, pad.export_csv);
  // Without the wizard the command stays hidden.
  show(kAliasesAdvanced, 2, pad.import_users && static_cast<bool>(ImportWindowsUsers()));
  show(kAliasesAdvanced, 3, pad.resolve_ips);
  show(kAliasesAdvanced, 4, pad.troubleshoot);
  groups.GetItem(kAliasesUnassigned)->Visible = pad.unassigned;
  show(kAliasesUnassigned, 0, pad.unassigned, pad.toggle_caption);
  show(kAliasesUnassigned, 1, pad.refresh_unassigned);
  show(kAliasesUnassigned, 2, pad.add_to_group);
  show(kAliasesUnassigned, 3, pad.add_as_group);
  show(kAliasesUnassigned, 4, pad.add_multiple);
  mnuUnassignedToGroup->setEnabled(pad.add_to_group);
  mnuUnassignedAsGroup->setEnabled(pad.add_as_group);
  mnuUnassignedAsGroups->setEnabled(pad.add_multiple);
  // The pad hides a whole group at once, but a menu has no such level, so each menu action needs
  // both the flag of its group and its own.
  mnuAdd->setEnabled(pad.groups && pad.add_group);
  mnuEdit->setEnabled(pad.groups && pad.edit_group);
  mnuDelete->setEnabled(pad.groups && pad.delete_group);
  mnuDrilldown->setEnabled(pad.down);
  mnuAliasAdd->setEnabled(pad.aliases && pad.add_alias);
  mnuAliasEdit->setEnabled(pad.aliases && pad.edit_alias);
  mnuAliasDelete->setEnabled(pad.aliases && pad.delete_alias);
}

// --- Locations ---------------------------------------------------------------------

void TdckAliases::AddFixedLocations() {
  TdckDocument::AddFixedLocations();
  // Entries are added in the order LocationSelected expects: this dock at index 1, the aliases
  // from 2 on in catalogue order, and the guide last. A change here must be matched there.
  TQelComboItem* root = cboLocations->AddItem(kAliasesDockName);
  root->Indent = kAliasesLocationIndent;
  if (TCatalogue* catalogue = Catalogue()) {
    for (int32_t i = 0; i < catalogue->Count(); ++i) {
      const TAliases* alias = catalogue->GetAliases(i);
      TQelComboItem* item = cboLocations->AddItem(alias->Name());
      item->Remark = alias->Description();
      item->Indent = 2 * kAliasesLocationIndent;
    }
  }
  TQelComboItem* guide = cboLocations->AddItem("Guide");
  guide->Image = 1;
  guide->Indent = kAliasesLocationIndent;
}

int32_t TdckAliases::GetLocationIndex() const {
  const bool guide = const_cast<TdckAliases*>(this)->Navigator().IsGuideLocation();
  TCatalogue* catalogue = Catalogue();
  const int32_t count = catalogue ? catalogue->Count() : 0;
  // The opened alias is passed on as its catalogue position, or -1 when none is open;
  // AliasesLocationIndex turns that into the position in the box.
  const int32_t current = current_ && catalogue ? catalogue->IndexOf(current_) : -1;
  return AliasesLocationIndex(guide, count, current);
}

std::string TdckAliases::GetLocationText() const {
  const bool guide = const_cast<TdckAliases*>(this)->Navigator().IsGuideLocation();
  return AliasesLocationText(guide, current_ ? &current_->Name() : nullptr);
}

void TdckAliases::LocationSelected(int32_t index) {
  TCatalogue* catalogue = Catalogue();
  const int32_t count = catalogue ? catalogue->Count() : 0;
  // With 3 aliases, index 0 goes home, 1 is this dock, 2 to 4 are the aliases 0 to 2, and 5 (count
  // + 2) is the guide. Larger indexes, or a missing catalogue, fall back to the root.
  if (index == 0) {
    Navigator().GoHome();
  } else if (index == count + 2) {
    current_ = nullptr;
    Navigator().ShowGuide();
  } else if (index == 1 || !catalogue || index - 2 >= count) {
    Navigator().GoToRoot();
  } else {
    SelectAlias(AdvCast<TGroupAliases>(catalogue->GetAliases(index - 2)));
  }
  RereadUnassignedShown();
}

void TdckAliases::RereadUnassignedShown() {
  // The state is read back from the caption of the toggle command: any text other than the "show"
  // caption means the list counts as shown. PadState itself takes the old unassigned_shown_ into
  // account, so the result depends on both the pane and the earlier value.
  unassigned_shown_ = PadState().toggle_caption != kShowUnassignedCaption;
}

void TdckAliases::pnlMiddleExit() { RereadUnassignedShown(); }

// Only navigates, by name; null leads to the dock's root. current_ is not set here but follows
// when UpdateControls resolves the new location.
void TdckAliases::SelectAlias(const TGroupAliases* alias) {
  std::vector<std::string> parts{kAliasesDockName};
  if (alias) parts.push_back(alias->Name());
  Navigator().GoToParts(parts);
}

void TdckAliases::GoDown() {
  TCatalogue* catalogue = Catalogue();
  const int32_t row = vewAliases->ItemIndex();
  if (!catalogue || !vewAliases->isVisibleTo(this) || row < 0 || row >= catalogue->Count()) return;
  // Held to the end of the method, so both the navigation and the reread run under it.
  const TAliasesBusy busy(*this);
  SelectAlias(AdvCast<TGroupAliases>(catalogue->GetAliases(row)));
  RereadUnassignedShown();
}

// Commands are compared without regard to case, and a link not known here goes on to the base
// class. The dock switch needs an owner and the help call a help object; without them the link
// does nothing.
void TdckAliases::DoGuideLink(const std::string& link) {
  TDockOwner* owner = Context().owner;
  const auto is = [&link](const char* command) {
    return StringCompareInsensitive(link, command) == 0;
  };
  if (is("summaries") || is("reports")) {
    if (owner) {
      const char* dock = is("summaries") ? "Summaries" : "Reports";
      owner->SwitchToDockName(dock);
      owner->RefreshDockNamed(dock);
    }
  } else if (is("aboutAliases")) {
    if (Context().help) Context().help->Call(kHHHelpContext, {}, kAliasesAboutHelp);
  } else if (is("hideguide")) {
    btnInformationClickAliases();
  } else if (is("newAlias")) {
    DoDefaultAction();
  } else {
    TdckDocument::DoGuideLink(link);
  }
}

void TdckAliases::btnInformationClickAliases() {
  if (Navigator().IsGuideLocation()) {
    Navigator().GoToRoot();
    return;
  }
  // The pane is tested before navigating, because once UpdateControls hides the splitter for the
  // guide, isVisibleTo(this) would report the pane as closed.
  if (pnlUnassigned->isVisibleTo(this)) HideUnassigned();
  Navigator().ShowGuide();
}
