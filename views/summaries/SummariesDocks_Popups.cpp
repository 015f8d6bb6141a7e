// The summaries dock's popup menus: the overview's, the table's with its
// Drilldown submenu, copies, alias and profile items, block-list exports
// and browsing; the chart's clicks.

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>

#include "app/BlockListExporters.h"
#include "controls/QelCharts.h"
#include "controls/QelView.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Synopses.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Levels.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/ReportModules.h"
#include "app/Settings.h"
#include "reports/charts/ChartSettings.h"
#include "views/summaries/ChartFrames.h"
#include "views/summaries/OverviewFrames.h"
#include "views/summaries/ReportFrames.h"
#include "views/summaries/SummariesDocks.h"
#include "views/summaries/ViewFrames.h"

namespace {

// Builds the dock's two popup menus and carries out their commands. BuildPopups makes the fixed
// actions once and binds each to a dock method; captions and enabled states are set just before a
// menu opens, from the selection, pad_ and the Down button. A drilldown choice is stored in
// request_ and followed by GoDown, copies go to the clipboard, and a block list passes from a file
// dialog to an exporter chosen by class. A chart click first moves the table's focus, so that the
// menu or drilldown that follows acts on the clicked row.
constexpr const char* kHostMappingPreset = "0.0.0.0";
constexpr uint8_t kBlockListWarningStyle = 10;

// The menu becomes the owner of the action, so callers keep the pointer without deleting it. The
// name is the object name, not visible text.
QAction* AddSummariesMenuItem(QMenu* menu, const char* name, const char* caption) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

// The frames must exist before this runs, as the menus are attached to their views and the chart's
// click is hooked here.
void TdckSummaries::BuildPopups() {
  pmOverview = new QMenu(this);
  pmOverview->setObjectName(QStringLiteral("pmOverview"));
  mnuOverviewDown = AddSummariesMenuItem(pmOverview, "mnuOverviewDown", "Drilldown");
  pmOverview->setDefaultAction(mnuOverviewDown);
  fmeOverview->vewOverview->SetPopupMenu(pmOverview);

  pmReports = new QMenu(this);
  pmReports->setObjectName(QStringLiteral("pmReports"));
  pmDrilldowns = pmReports->addMenu(QStringLiteral("Drilldown"));
  pmDrilldowns->setObjectName(QStringLiteral("pmDrilldowns"));
  // A submenu is not itself an action; menuAction() is the entry that stands for it in the parent
  // menu, and also the place to enable or disable it.
  pmReports->setDefaultAction(pmDrilldowns->menuAction());
  pmReports->addSeparator();
  mnuCopy = AddSummariesMenuItem(pmReports, "mnuCopy", "&Copy");
  // The %s is never meant to be seen: pmReportsPopup replaces the whole text each time the menu
  // opens.
  mnuCopySpecific = AddSummariesMenuItem(pmReports, "mnuCopySpecific", "C&opy %s");
  pmReports->addSeparator();
  mnuAliases = AddSummariesMenuItem(pmReports, "mnuAliases", "&Add to alias...");
  mnuBlockLists = pmReports->addMenu(QStringLiteral("E&xport to block list"));
  mnuBlockLists->setObjectName(QStringLiteral("mnuBlockLists"));
  QAction* isa2004 = AddSummariesMenuItem(mnuBlockLists, "mnuISA2004", "&ISA 2004 Standard URL Set...");
  QAction* isa2006 = AddSummariesMenuItem(mnuBlockLists, "mnuISA2006", "&ISA 2006 Standard URL Set...");
  QAction* enterprise =
      AddSummariesMenuItem(mnuBlockLists, "mnuISAEnterprise", "ISA 2004/06 &Enterprise URL Set...");
  QAction* hosts = AddSummariesMenuItem(mnuBlockLists, "mnuHostsFile", "&Hosts file...");
  pmReports->addSeparator();
  mnuIncludeProfiles = AddSummariesMenuItem(pmReports, "mnuIncludeProfiles", "&Include in profile...");
  mnuExcludeProfiles = AddSummariesMenuItem(pmReports, "mnuExcludeProfiles", "&Exclude from profile...");
  pmReports->addSeparator();
  mnuBrowse = AddSummariesMenuItem(pmReports, "mnuBrowse", "&Browse to:");
  fmeReports->fmeViews->vewViews->SetPopupMenu(pmReports);

  // Ties an action to a dock method. The where pointer is kept for later clicks, so it must be a
  // string literal or live as long. With the dock as context object, Qt drops the connection when
  // the dock is destroyed.
  const auto bind = [this](QAction* action, const char* where, void (TdckSummaries::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, where, handler] { GuardQtCall(where, [this, handler] { (this->*handler)(); }); });
  };
  bind(mnuOverviewDown, "TdckSummaries.btnDownClick", &TdckSummaries::btnDownClick);
  bind(mnuCopy, "TdckSummaries.mnuCopyClick", &TdckSummaries::mnuCopyClick);
  bind(mnuCopySpecific, "TdckSummaries.mnuCopySpecificClick", &TdckSummaries::mnuCopySpecificClick);
  bind(mnuAliases, "TdckSummaries.mnuAliasesClick", &TdckSummaries::mnuAliasesClick);
  bind(isa2004, "TdckSummaries.mnuISA2004Click", &TdckSummaries::mnuISA2004Click);
  bind(isa2006, "TdckSummaries.mnuISA2006Click", &TdckSummaries::mnuISA2006Click);
  bind(enterprise, "TdckSummaries.mnuISAEnterpriseClick", &TdckSummaries::mnuISAEnterpriseClick);
  bind(hosts, "TdckSummaries.mnuHostsFileClick", &TdckSummaries::mnuHostsFileClick);
  bind(mnuIncludeProfiles, "TdckSummaries.mnuIncludeProfilesClick",
       &TdckSummaries::mnuIncludeProfilesClick);
  bind(mnuExcludeProfiles, "TdckSummaries.mnuExcludeProfilesClick",
       &TdckSummaries::mnuExcludeProfilesClick);
  bind(mnuBrowse, "TdckSummaries.mnuBrowseClick", &TdckSummaries::mnuBrowseClick);
  // Qt emits aboutToShow before the menu is displayed, so the states set in the handlers are those
  // the user sees.
  connect(pmOverview, &QMenu::aboutToShow, this,
          [this] { GuardQtCall("TdckSummaries.pmOverviewPopup", [this] { pmOverviewPopup(); }); });
  connect(pmReports, &QMenu::aboutToShow, this,
          [this] { GuardQtCall("TdckSummaries.pmReportsPopup", [this] { pmReportsPopup(); }); });

  fmeReports->fmeChart->chView->OnClick = [this](TQelChart&, Qt::MouseButton button,
                                                  TSeriesPoint point) {
    // The cursor position is taken at the moment of the click, before the handler refreshes the
    // pad, so a menu opens where the user clicked.
    const QPoint global = QCursor::pos();
    GuardQtCall("TdckSummaries.fmeReportschReportClick", [this, button, point, global] {
      fmeReportschReportClick(button, point.Point, global);
    });
  };
}

// The entry follows the Down button, so the rules in RefreshTaskpad, including the busy state,
// hold for the menu without being repeated.
void TdckSummaries::pmOverviewPopup() { mnuOverviewDown->setEnabled(btnDown->isEnabled()); }

void TdckSummaries::pmReportsPopup() {
  const std::string url = fmeReports->GetFocusedURL();
  mnuBrowse->setEnabled(!url.empty());
  mnuBrowse->setToolTip(ToQString(url));
  // Qt reads a single ampersand in menu text as a shortcut mark. Without the escaping, an address
  // ending in a=1&b=2 would be shown without its ampersand and with b as the shortcut.
  mnuBrowse->setText(ToQString(EscapeAmpersands("Browse to: " + url)));
  // A selection left in the table does not count while another view is shown.
  const bool selection = shown_.table && fmeReports->HasSelection();
  mnuCopy->setEnabled(selection);
  mnuCopySpecific->setEnabled(selection);
  TReportModule* report = ReportModule();
  const TSummaries* current = report ? CurrentSummariesOf(report->Levels()) : nullptr;
  const int32_t selected = static_cast<int32_t>(fmeReports->fmeViews->GetSelectedItems().size());
  mnuCopySpecific->setText(ToQString(CopySpecificCaption(
      fmeReports->GetAliasName(), current ? std::string(current->GetName()) : std::string(),
      selected)));
  // This must come before the next statement: it sets the submenu's enabled state from the
  // drilldown rules, and the Down button then only narrows it.
  BuildDrilldownMenu();
  pmDrilldowns->menuAction()->setEnabled(pmDrilldowns->menuAction()->isEnabled() &&
                                         btnDown->isEnabled());
  // These flags date from the last pad refresh. Testing advanced as well keeps the menu in line
  // with the pad, where a hidden group hides its actions whatever their own flags say.
  mnuAliases->setEnabled(pad_.advanced && pad_.add_to_alias);
  mnuIncludeProfiles->setEnabled(pad_.advanced && pad_.add_to_profile);
  mnuExcludeProfiles->setEnabled(pad_.advanced && pad_.add_to_profile);
  mnuBlockLists->menuAction()->setEnabled(selection);
}

bool TdckSummaries::BuildDrilldownMenu() {
  TDrilldownModule* drilldowns = DrilldownModule();
  TReportModule* report = ReportModule();
  if (!drilldowns || !report) {
    pmDrilldowns->menuAction()->setEnabled(false);
    return false;
  }
  const TDrilldowns& list = drilldowns->Drilldowns();
  // The actions are kept between openings and made again only when there are too few: the menu
  // needs two more entries than there are drilldowns. With five drilldowns, seven actions are
  // enough; a sixth asks for eight and causes a rebuild.
  if (static_cast<int32_t>(drilldown_actions_.size()) < list.Count() + 2) {
    // Clearing the menu deletes the actions it owns, so the stored pointers must be dropped
    // together with it.
    pmDrilldowns->clear();
    drilldown_actions_.clear();
    drilldown_items_ = DrilldownMenuItems(list);
    for (const TDrilldownMenuItem& item : drilldown_items_) {
      QAction* action = pmDrilldowns->addAction(ToQString(item.caption));
      action->setObjectName(QStringLiteral("mnuDrilldown%1").arg(item.tag));
      // The tag is copied for the closure, which outlives the loop and may outlive the item it
      // came from.
      const int32_t tag = item.tag;
      connect(action, &QAction::triggered, this, [this, tag] {
        GuardQtCall("TdckSummaries.DrilldownItemClick", [this, tag] { DrilldownItemClick(tag); });
      });
      drilldown_actions_.push_back(action);
    }
  }
  std::vector<TRef<TSummary>> items;
  // When the table is not shown the rules are asked with an empty selection.
  if (shown_.table) fmeReports->GetSelectedItems(items);
  TRef<TAdvList> entries = MakeRef<TAdvList>();
  for (const TRef<TSummary>& item : items) entries->Add(AdvLink(item.get()));
  const TDrilldownMenuShown shown = DrilldownMenuShown(*report, list, *entries);
  // Visibility is matched to the actions by position, so both lists must follow the order of
  // DrilldownMenuItems. The double bound covers a difference in length.
  for (std::size_t i = 0; i < drilldown_actions_.size() && i < shown.items.size(); ++i) {
    drilldown_actions_[i]->setVisible(shown.items[i]);
  }
  pmDrilldowns->menuAction()->setEnabled(shown.root);
  return true;
}

void TdckSummaries::DrilldownItemClick(int32_t tag) {
  TDrilldownModule* drilldowns = DrilldownModule();
  if (!drilldowns) return;
  // GoDown takes no argument, so the request has to be stored before the call.
  request_ = DrilldownRequestFor(drilldowns->Drilldowns(), tag);
  GoDown();
}

void TdckSummaries::mnuCopyClick() {
  if (!shown_.table) return;
  // Copies the cell texts of the selected rows, while mnuCopySpecificClick copies just their
  // names.
  QApplication::clipboard()->setText(
      ToQString(CopyRowsText(fmeReports->fmeViews->GetSelectedCellTexts())));
}

void TdckSummaries::mnuCopySpecificClick() {
  if (!shown_.table) return;
  QApplication::clipboard()->setText(
      ToQString(CopyNamesText(fmeReports->fmeViews->GetSelectedNames())));
}

void TdckSummaries::mnuBrowseClick() { fmeReports->BrowseToFocused(); }

void TdckSummaries::fmeReportschReportClick(Qt::MouseButton button, int32_t row,
                                            const QPoint& global) {
  if (!shown_.table || !fmeReports->IsValidRow(row)) return;
  // The order matters: the focus moves first, then the pad is refreshed, because pad_ and the Down
  // button depend on the focused row and are read by the menu and by btnDownClick.
  fmeReports->FocusRow(row);
  RefreshTaskpad();
  const TSettings* settings = Context().settings;
  // The Keep setting is the number of rows charted on their own. Rows count from 0, so with Keep
  // at 10 row 9 still opens the menu or drills down, while row 10 only takes the focus. Without
  // settings the limit is 0 and no click goes further than the focus.
  const int32_t charted = settings ? settings->Charts().Keep : 0;
  if (row >= charted) return;
  if (button != Qt::LeftButton) {
    // Unlike exec, popup returns at once, so the chart's click handler is not held up while the
    // menu is open.
    pmReports->popup(global);
  } else {
    btnDownClick();
  }
}

// ---- Block lists -----------------------------------------------------------

void TdckSummaries::mnuISA2004Click() {
  // The three URL set commands differ only in the exporter class they pass. The false selects the
  // XML file dialog and leaves out the address prompt.
  ExportBlockListTo("Export URL Set", false, TISAStandardURLSetExporter::ClassInfo());
}

void TdckSummaries::mnuISA2006Click() {
  ExportBlockListTo("Export URL Set", false, TISA06StandardURLSetExporter::ClassInfo());
}

void TdckSummaries::mnuISAEnterpriseClick() {
  ExportBlockListTo("Export URL Set", false, TISAEnterpriseURLSetExporter::ClassInfo());
}

void TdckSummaries::mnuHostsFileClick() {
  ExportBlockListTo("Export Hosts File", true, THostsFileExporter::ClassInfo());
}

void TdckSummaries::ExportBlockListTo(const char* title, bool hosts,
                                      const TAdvClassInfo& exporter_class) {
  // The menu state dates from its opening, so the view and the selection are tested again before
  // any dialog is shown.
  if (!shown_.table || !fmeReports->HasSelection()) return;
  QFileDialog dialog(this, QString::fromUtf8(title));
  dialog.setObjectName(QStringLiteral("sdBlockList"));
  // With Qt's own dialog the object name above belongs to the widgets really shown, which a native
  // dialog would not offer.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (hosts) {
    dialog.setNameFilter(QStringLiteral("All files (*)"));
    dialog.selectFile(QStringLiteral("hosts"));
  } else {
    dialog.setNameFilters({QStringLiteral("XML Files (*.xml)"), QStringLiteral("All files (*)")});
    // The suffix is added only to a name typed without one: "blocked" becomes "blocked.xml". The
    // hosts branch sets none, because a hosts file has no extension.
    dialog.setDefaultSuffix(QStringLiteral("xml"));
  }
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::string file = ToStdString(dialog.selectedFiles().first());
  std::string parameter;
  if (hosts) {
    QInputDialog prompt(this);
    prompt.setObjectName(QStringLiteral("dlgHostMapping"));
    prompt.setWindowTitle(QStringLiteral("Host mapping"));
    prompt.setLabelText(QStringLiteral("IP address to map hosts to:"));
    prompt.setInputMode(QInputDialog::TextInput);
    prompt.setTextValue(QString::fromLatin1(kHostMappingPreset));
    // Cancelling the prompt drops the whole export. The exporter does not exist yet, so the file
    // chosen before has not been touched.
    if (RunModal(prompt) != QDialog::Accepted) return;
    parameter = ToStdString(prompt.textValue().trimmed());
  }
  ExportBlockList(file, parameter, exporter_class);
}

// Writes the selected names through an exporter of the given class, in the fixed order Begin, one
// WriteItem for each name, End. The selection is read from the table at this point, not when the
// menu was opened. A missing report does not stop the export; it only means that no warning can be
// added.
bool TdckSummaries::ExportBlockList(const std::string& file, const std::string& parameter,
                                    const TAdvClassInfo& exporter_class) {
  TReportModule* report = ReportModule();
  TRef<TBlockListExporter> exporter =
      TBlockListExporter::CreateExporter(exporter_class, "Block list", file, parameter);
  exporter->Begin();
  for (const std::string& name : fmeReports->fmeViews->GetSelectedNames()) exporter->WriteItem(name);
  exporter->End();
  // Only the hosts exporter counts left-out items, so for the other classes this cast fails and no
  // warning follows. The count is read after End, when every name has been through WriteItem.
  auto* hosts = AdvCast<THostsFileExporter>(exporter.get());
  if (report && hosts && hosts->Skipped() > 0) {
    // The synopsis line is HTML, so the file path is encoded; an ampersand or angle bracket in a
    // folder name would otherwise be read as markup. The second argument, 0, asks for no decimals,
    // giving "3 items" for a count of 3.
    report->Synopsis().AddLine(
        RealToStringNumber(hosts->Skipped(), 0) + " items that are not host names were left out of " +
            EncodeHTML(file) + ".",
        kBlockListWarningStyle);
    ShowSynopsis(report->Synopsis());
  }
  return true;
}
