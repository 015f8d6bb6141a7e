// The reports dock's widgets, refresh, locations, task pad and popup.

#include "views/reports/ReportsDocks.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/modules/StoragesModules.h"
#include "controls/ComboBoxes.h"
#include "controls/ComboItems.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Metrics.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageLists.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/Templates.h"
#include "views/docks/GuideFrames.h"
#include "views/reports/ReportFrames.h"

namespace {

// The dock's topic in the help file, and the guide's "About reports".
constexpr int kReportsHelpContext = 4;
constexpr uint32_t kReportsAboutHelp = 4;
constexpr int32_t kReportsLocationIndent = 16;

// A pad command: the name GuardQtCall gets with the call, and the member function to run.
struct TReportsTask {
  const char* name;
  void (TdckReportMgmt::*handler)();
};

// The pad's handlers by action (TReportsAction).
constexpr TReportsTask kReportsTaskHandlers[kReportsActionCount] = {
    {"mnuReportClick", &TdckReportMgmt::mnuReportClick},
    {"mnuSendEmail", &TdckReportMgmt::mnuSendEmail},
    {"mnuExecute", &TdckReportMgmt::mnuExecute},
    {"mnuDelete", &TdckReportMgmt::mnuDelete},
    {"mnuDeleteAllClick", &TdckReportMgmt::mnuDeleteAllClick},
    {"mnuPublishToWeb", &TdckReportMgmt::mnuPublishToWeb},
    {"mnuCreateExecutable", &TdckReportMgmt::mnuCreateExecutable},
    {"mnuManageReports", &TdckReportMgmt::mnuManageReports},
    {"btnOpenTemplate", &TdckReportMgmt::btnOpenTemplate}};

}  // namespace

// The hook is built on first use and shared by the docks. It is handed out by reference so that
// other code can set it, and it stays empty, which tests as false, until then.
TReportWizardHook& TdckReportMgmt::WizardHook() {
  static TReportWizardHook hook;
  return hook;
}

TReportMailHook& TdckReportMgmt::MailHook() {
  static TReportMailHook hook;
  return hook;
}

TReportValidationHook& TdckReportMgmt::ValidationHook() {
  static TReportValidationHook hook;
  return hook;
}

TdckReportMgmt::TdckReportMgmt(QWidget* parent)
    : TdckDocument(parent),
      fmeReportMgmt(new TfmeReportMgmt(pnlMiddle)),
      pmReports(new QMenu(this)),
      mnuEmail(new QAction(QStringLiteral("Send report by e-mail..."), this)),
      mnuOpen(new QAction(QStringLiteral("Open"), this)),
      mnuDeleteReport(new QAction(QStringLiteral("Delete"), this)),
      mnuPublish(new QAction(QStringLiteral("Publish to web..."), this)),
      mnuExecutable(new QAction(QStringLiteral("Create executable"), this)) {
  setObjectName(QStringLiteral("dckReports"));
  static_cast<QVBoxLayout*>(pnlMiddle->layout())->addWidget(fmeReportMgmt, 1);
  fmeReportMgmt->OnSelect = [this] {
    GuardQtCall("TdckReportMgmt.fmeReportMgmthvFilesSelect",
                [this] { fmeReportMgmthvFilesSelect(); });
  };
  // Deletions that the frame reports by itself arrive here, while mnuDelete and mnuDeleteAllClick
  // read the frame's result directly. Both ways end in ReportDeletion, which stays silent when all
  // files are gone.
  fmeReportMgmt->OnDeleted = [this](bool all_gone) {
    ReportDeletion(all_gone, "Deleting Report");
    RefreshTaskpad();
  };
  BuildPopup();
}

TdckReportMgmt::~TdckReportMgmt() {
  padTasks->SetImages(nullptr);  // the pictures go before the pad
}

// Names the entries, adds them in menu order and connects them to the same handlers the pad uses.
// It runs from the constructor, so the actions must already exist; what is enabled is settled
// later, each time the menu opens.
void TdckReportMgmt::BuildPopup() {
  pmReports->setObjectName(QStringLiteral("pmReports"));
  const std::pair<QAction*, const char*> items[] = {{mnuEmail, "mnuEmail"},
                                                    {mnuOpen, "mnuOpen"},
                                                    {mnuDeleteReport, "mnuDeleteReport"},
                                                    {mnuPublish, "mnuPublish"},
                                                    {mnuExecutable, "mnuExecutable"}};
  for (const auto& [item, name] : items) {
    item->setObjectName(QString::fromLatin1(name));
    pmReports->addAction(item);
  }
  // Shown in the menu; the list's own keys run them (Del, F2 and Enter).
  mnuOpen->setShortcut(QKeySequence(Qt::Key_F2));
  mnuDeleteReport->setShortcut(QKeySequence(Qt::Key_Delete));
  // The widget context ties each key to the menu that holds the action, so it does not compete
  // with the list's own key handling.
  for (QAction* item : {mnuOpen, mnuDeleteReport}) item->setShortcutContext(Qt::WidgetShortcut);
  pmReports->setDefaultAction(mnuOpen);
  const std::pair<QAction*, void (TdckReportMgmt::*)()> handlers[] = {
      {mnuEmail, &TdckReportMgmt::mnuSendEmail},
      {mnuOpen, &TdckReportMgmt::mnuExecute},
      {mnuDeleteReport, &TdckReportMgmt::mnuDelete},
      {mnuPublish, &TdckReportMgmt::mnuPublishToWeb},
      {mnuExecutable, &TdckReportMgmt::mnuCreateExecutable}};
  for (const auto& [item, handler] : handlers) {
    // The binding is copied into a capture of its own because the handlers array is gone when the
    // action fires.
    connect(item, &QAction::triggered, this, [this, handler = handler] {
      GuardQtCall("TdckReportMgmt.pmReports", [this, handler] { (this->*handler)(); });
    });
  }
  // Selection, hooks and the busy state may have changed since the last refresh, so the entries
  // are brought up to date just before they show.
  connect(pmReports, &QMenu::aboutToShow, this,
          [this] { GuardQtCall("TdckReportMgmt.pmReportsPopup", [this] { RefreshTaskpad(); }); });
  fmeReportMgmt->hvFiles->SetPopupMenu(pmReports);
}

// One index ties together the picture, the caption, the handler and TReportsAction. Action 3, for
// example, is kReportsDelete: the trash icon, "Delete selected report" and mnuDelete. A new action
// needs its entry at the same place in each table, or a click runs another command than the
// caption says.
void TdckReportMgmt::BuildTaskpad() {
  // The task pictures by action.
  static constexpr QStyle::StandardPixmap kReportsTaskPictures[kReportsActionCount] = {
      QStyle::SP_FileDialogNewFolder, QStyle::SP_DialogYesButton,     QStyle::SP_DialogOpenButton,
      QStyle::SP_TrashIcon,           QStyle::SP_DialogDiscardButton, QStyle::SP_DriveNetIcon,
      QStyle::SP_ComputerIcon,        QStyle::SP_DirOpenIcon,         QStyle::SP_FileDialogStart};
  ilTasks_ = std::make_unique<TQelImageList>(16, 16);
  for (QStyle::StandardPixmap picture : kReportsTaskPictures) {
    ilTasks_->Add(style()->standardIcon(picture).pixmap(16, 16));
  }
  // The pad gets a plain pointer while ilTasks_ stays the owner, which is why the destructor takes
  // the pointer back.
  padTasks->SetImages(ilTasks_.get());
  padTasks->ScrollBar()->setAccessibleName(QStringLiteral("Scroll the tasks"));
  TQelGroup* group = padTasks->Groups().Add();
  group->Name = "Reports";
  for (int32_t a = 0; a < kReportsActionCount; ++a) {
    TQelAction* action = group->Actions.Add();
    action->Name = ReportsActionCaption(a);
    action->Image = a;
    // A copy for the callback to keep, as the loop's own variable ends with each pass.
    const TReportsTask task = kReportsTaskHandlers[a];
    action->OnClick = [this, task](TQelAction*) {
      GuardQtCall(task.name, [this, task] { (this->*task.handler)(); });
    };
  }
}

void TdckReportMgmt::Initialise() {
  // Creates the group that ApplyPad looks for; before this, ApplyPad can set the popup's entries
  // but has no pad actions to show or hide.
  BuildTaskpad();
  TdckDocument::Initialise();
  fmeReportMgmt->RunInitialise();
  setProperty(kHelpContextProperty, kReportsHelpContext);
}

// --- Refresh -----------------------------------------------------------------------

void TdckReportMgmt::UpdateControls() {
  UpdateLocations();
  TTallador* app = Context().application;
  // The folder and the size unit go in before the frame's Refresh, so that the list is read and
  // shown with them. Without an application the frame keeps what it had.
  if (app) {
    fmeReportMgmt->SetFolder(app->UserFolderOf("Reports"));
    fmeReportMgmt->SetSizeUnit(app->Settings().Metrics().SizeUnit);
  }
  fmeReportMgmt->Refresh();
  // The guide and the list share the dock's middle, and exactly one of them is asked to show.
  const bool guide = Navigator().IsGuideLocation();
  fmeGuide->setVisible(guide);
  fmeReportMgmt->setVisible(!guide);
  RefreshTaskpad();
  TdckDocument::UpdateControls();
}

// After the base's step this rereads the files and the pad, so reports added or removed meanwhile
// show up. The folder and the locations are left to UpdateControls.
void TdckReportMgmt::Activate() {
  TdckDocument::Activate();
  fmeReportMgmt->Refresh();
  RefreshTaskpad();
}

// Gathers the list's state into a TReportsView, lets ReportsPadFor decide and keeps the answer in
// pad_, from which ApplyPad sets both the pad and the popup. Call it after anything that changes
// rows, selection or hooks.
void TdckReportMgmt::RefreshTaskpad() {
  TdckDocument::RefreshTaskpad();
  TReportsView view;
  view.rows = static_cast<int32_t>(fmeReportMgmt->Files().size());
  view.selected = fmeReportMgmt->SelectedCount();
  // Focus and selection can part: with one plain file selected and the focus on an unselected
  // container, the kind alone would wrongly offer publishing.
  view.focused_container =
      fmeReportMgmt->hvFiles->IsSelected(fmeReportMgmt->hvFiles->ItemIndex()) &&
      fmeReportMgmt->FocusedKind().Container();
  view.wizard = static_cast<bool>(WizardHook());
  view.mail = static_cast<bool>(MailHook());
  pad_ = ReportsPadFor(view);
  ApplyPad();
  padTasks->update();
}

// The pad hides what cannot run, whereas the popup greys it. Mail is the exception: its entry
// disappears from the popup while no send dialog is set.
void TdckReportMgmt::ApplyPad() {
  TQelGroups& groups = padTasks->Groups();
  if (groups.Count() > 0) {
    TQelGroup& group = *groups.GetItem(0);
    for (int32_t a = 0; a < group.Actions.Count() && a < kReportsActionCount; ++a) {
      group.Actions.GetItem(a)->Visible = pad_.visible[a];
    }
  }
  // A running action greys the popup's entries; the pad's visibility does not depend on it here.
  const bool idle = !IsBusy();
  mnuEmail->setVisible(static_cast<bool>(MailHook()));
  mnuEmail->setEnabled(pad_.visible[kReportsSendEmail] && idle);
  mnuOpen->setEnabled(pad_.visible[kReportsOpen] && idle);
  mnuDeleteReport->setEnabled(pad_.visible[kReportsDelete] && idle);
  mnuPublish->setEnabled(pad_.visible[kReportsPublish] && idle);
  mnuExecutable->setEnabled(pad_.visible[kReportsExecutable] && idle);
}

void TdckReportMgmt::fmeReportMgmthvFilesSelect() { RefreshTaskpad(); }

void TdckReportMgmt::EndAction() {
  // The finished action may have written or removed files, so the list is reread first and the
  // pad, which counts its rows, comes last.
  fmeReportMgmt->Refresh();
  TdckDocument::EndAction();
  RefreshTaskpad();
}

// --- Locations ---------------------------------------------------------------------

void TdckReportMgmt::AddFixedLocations() {
  TdckDocument::AddFixedLocations();
  // The order is a rule: ReportsLocationIndex answers 1 for "Reports" and the last item for
  // "Guide". An item added after "Guide" would be taken for the guide.
  TQelComboItem* root = cboLocations->AddItem("Reports");
  root->Image = 2;
  root->Indent = kReportsLocationIndent;
  TQelComboItem* guide = cboLocations->AddItem("Guide");
  guide->Image = 1;
  guide->Indent = kReportsLocationIndent;
}

int32_t TdckReportMgmt::GetLocationIndex() const {
  // The navigator answers questions without changing; only its accessor is
  // not const.
  const bool guide = const_cast<TdckReportMgmt*>(this)->Navigator().IsGuideLocation();
  return ReportsLocationIndex(guide, cboLocations->Items()->Count());
}

// The choice goes by position, not by caption. With three items, 0 goes home, 1 to the root and 2
// to the guide.
void TdckReportMgmt::LocationSelected(int32_t index) {
  switch (ReportsLocationChoiceOf(index, cboLocations->Items()->Count())) {
    case TReportsLocationChoice::Home:
      Navigator().GoHome();
      break;
    case TReportsLocationChoice::Guide:
      Navigator().ShowGuide();
      break;
    case TReportsLocationChoice::Root:
      Navigator().GoToRoot();
      break;
  }
}

// The base handles the link first, then the dock's own links are compared without regard to case.
// An unknown link does nothing more here.
void TdckReportMgmt::DoGuideLink(const std::string& link) {
  TdckDocument::DoGuideLink(link);
  for (const char* dock : {"Storages", "Aliases", "Profiles", "Templates"}) {
    if (AsciiEqualsIgnoreCase(link, dock)) {
      if (TDockOwner* owner = Context().owner) {
        // The table's spelling is passed on, not the link's, which may differ in case.
        owner->SwitchToDockName(dock);
        owner->RefreshDockNamed(dock);
      }
      return;
    }
  }
  if (AsciiEqualsIgnoreCase(link, "aboutReports")) {
    if (Context().help) Context().help->Call(kHHHelpContext, {}, kReportsAboutHelp);
  } else if (AsciiEqualsIgnoreCase(link, "hideguide")) {
    // With the base's step this ends on the root.
    btnInformationClick();
  } else if (AsciiEqualsIgnoreCase(link, "newreport")) {
    // Goes through DoDefaultAction for its check that a storage and templates exist, which the
    // pad's command skips by calling NewReport directly.
    DoDefaultAction();
  }
}
