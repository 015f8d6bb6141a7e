/*
 * Drives the import wizard while it is open: it fills the controls, moves between pages, reads the
 * directory and writes the result. Next on a page goes through FollowFlow, which asks the page
 * flow for the next page and may queue a reading. StartReading hands the work to a worker, a timer
 * polls it, and FinishReading merges the results into the group and user lists that the list boxes
 * mirror. The lists hold the selection, and UsersStale says whether the users must be read again.
 * BeforeExecute must run before the pages are used, since it sets the first values and starts the
 * domain look-up; AfterExecute copies the choices back into the task item.
 */
#include "views/users/WizardResolveGroups.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/tasks/TaskItems.h"
#include "app/users/DirectoryEntries.h"
#include "app/users/UserAliasWriters.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/StringAliases.h"
#include "views/users/DirectoryReadings.h"
#include "views/users/DomainLookUps.h"

namespace {

// The selection's distinguished names of the members of the selected
// groups; empty when no group was read (every user is then kept).
std::set<std::string> SelectedGroupMembers(const TLdapGroups& groups) {
  // A set, so a user who belongs to two selected groups is listed once. Unselected groups add
  // nothing: with A (u1, u2) and B (u2, u3) selected and C (u4) not, the result is u1, u2, u3.
  std::set<std::string> members;
  for (int32_t i = 0; i < groups.Count(); ++i) {
    const TLdapGroup& group = *groups.GetGroup(i);
    if (!group.Selected) continue;
    for (int32_t m = 0; m < group.Members().Count(); ++m) members.insert(group.Members().GetString(m));
  }
  return members;
}

}  // namespace

void TwizResolveGroups::Initialise() {
  TwizTallador::Initialise();
  SetTitle("Import Windows Users Wizard");
  pgFirst->setObjectName(QStringLiteral("pgFirst"));
  pgLast->setObjectName(QStringLiteral("pgLast"));
  pgFirst->SetTitle("Welcome to the Import Windows Users Wizard");
  pgFirst->SetText("This wizard will guide you through translating your Windows NT user groups into aliases.");
  pgLast->SetTitle("Completing the Import Windows Users Wizard");
  pgLast->SetPrompt("To close the wizard, click Finish.");
  // The handlers dereference the pages, their controls and the poll timer, so all of these must
  // exist by now.
  WireHandlers();
}

TResolveChoices TwizResolveGroups::Choices() const {
  TResolveChoices choices;
  choices.mode = Mode;
  choices.import_groups = rbGroups->isChecked();
  choices.filter_groups = cbxFilterGroups->isChecked();
  return choices;
}

// With the automatic choice, an empty result can also mean that the look-up is still running.
// StartReading and AfterExecute therefore check Done() before they rely on it.
std::string TwizResolveGroups::Server() const {
  if (rbServerAuto->isChecked()) return look_up_ ? look_up_->Controller() : std::string();
  return ResolveTypedServer(ToStdString(edtServer->text()));
}

void TwizResolveGroups::ApplyDomainLookUp() {
  // Called from the look-up timer, UpdateButtons and AfterExecute, whichever comes first after the
  // answer. The flag lets only one call through, so a prefix edited later is not overwritten.
  if (!look_up_ || look_up_applied_ || !look_up_->Done()) return;
  look_up_applied_ = true;
  if (look_up_poll_) look_up_poll_->stop();
  lblPrimaryServer->setText(ToQString("(" + look_up_->Controller() + ")"));
  // An edited prefix, or a task item's own, stays.
  const std::string domain = look_up_->LogonDomain();
  // With an initial prefix of "" and the domain SALES, an untouched box becomes "SALES\". If the
  // user has typed anything else meanwhile, the comparison fails and the typed text stays.
  if (!domain.empty() && !(Mode == 2 && Item != nullptr) &&
      ToStdString(edtIncludeDomain->text()) == initial_prefix_) {
    edtIncludeDomain->setText(ToQString(domain + "\\"));
  }
}

std::string TwizResolveGroups::GetSummaryText() const {
  const bool groups = rbGroups->isChecked();
  return ResolveSummaryText(groups ? groups_->CountSelected() : users_->CountSelected(), groups, Kind);
}

// The reading object is kept after it ends and reused by the next one, so its existence alone does
// not mean that a reading runs.
bool TwizResolveGroups::Reading() const { return reading_ && !reading_->Done(); }

TVorPage* TwizResolveGroups::PageOf(TResolvePage page) const {
  switch (page) {
    case TResolvePage::First: return pgFirst;
    case TResolvePage::Aliases: return pgAliases;
    case TResolvePage::Setup: return pgSetup;
    case TResolvePage::Server: return pgServer;
    case TResolvePage::Groups: return pgGroups;
    case TResolvePage::Users: return pgUsers;
    case TResolvePage::Summary: return pgSummary;
    case TResolvePage::RunImport: return pgRunImport;
    case TResolvePage::Last: return pgLast;
  }
  // Reached only by a value outside the enumeration; the cases above return for each step they
  // name.
  return pgFirst;
}

// Searches through PageOf, so the pairing of steps and pages is kept in one place. A page that
// belongs to no step counts as First. A new step must be added to this list as well as to the
// switch.
TResolvePage TwizResolveGroups::StepOf(const TVorPage* page) const {
  for (TResolvePage step : {TResolvePage::First, TResolvePage::Aliases, TResolvePage::Setup,
                            TResolvePage::Server, TResolvePage::Groups, TResolvePage::Users,
                            TResolvePage::Summary, TResolvePage::RunImport, TResolvePage::Last}) {
    if (PageOf(step) == page) return step;
  }
  return TResolvePage::First;
}

// Next from `page`: the link the flow gives, the reading it starts.
void TwizResolveGroups::FollowFlow(TVorPage* page) {
  const TResolvePage step = StepOf(page);
  // Kind is taken from the box on leaving the aliases page; the summary and RunImport use it from
  // then on.
  if (step == TResolvePage::Aliases) Kind = ToStdString(cboAliases->currentText());
  // Must come before the users' reading is queued: ResolveUsers does nothing while the list counts
  // as current, and the server may have changed.
  if (step == TResolvePage::Server) UsersStale = true;
  const TResolveStep next = ResolveNextStep(step, Choices());
  page->NextPage = PageOf(next.page);
  // Queued rather than called, so the page change finishes before the reading alters the controls.
  // With the wizard as context, Qt drops the call if the wizard is destroyed first.
  if (next.read_groups) QTimer::singleShot(0, this, [this] { ResolveGroups(); });
  if (next.read_users) QTimer::singleShot(0, this, [this] { ResolveUsers(); });
}

void TwizResolveGroups::WireHandlers() {
  for (TVorPage* page : {static_cast<TVorPage*>(pgFirst), static_cast<TVorPage*>(pgAliases),
                         static_cast<TVorPage*>(pgSetup), static_cast<TVorPage*>(pgServer),
                         static_cast<TVorPage*>(pgGroups), static_cast<TVorPage*>(pgUsers),
                         static_cast<TVorPage*>(pgSummary), static_cast<TVorPage*>(pgRunImport)}) {
    page->OnNext = [this](TVorPage* sender) { FollowFlow(sender); };
  }
  // Worked out on each entry, because the way back depends on choices that may have changed since
  // the last visit.
  pgSetup->OnEnter = [this](TVorPage*) { pgSetup->BackPage = PageOf(ResolveBackPage(TResolvePage::Setup, Choices())); };
  pgUsers->OnEnter = [this](TVorPage*) {
    pgUsers->SetSubtitle(rbGroups->isChecked() ? "Select the users that you wish to use in your departments."
                                               : "Select the users that you wish to import.");
  };
  pgSummary->OnEnter = [this](TVorPage*) {
    memSummary->setPlainText(ToQString(ResolveSummaryMemo(*users_, *groups_, rbGroups->isChecked())));
  };
  // Queued because RunImport ends by calling Next(), which would otherwise change the page from
  // inside this page's own entry handler.
  pgRunImport->OnEnter = [this](TVorPage*) { QTimer::singleShot(0, this, [this] { RunImport(); }); };
  pgLast->OnEnter = [this](TVorPage*) {
    // In mode 0 the aliases have been written by now, so the link back to the import is removed.
    if (Mode == 0) pgLast->BackPage = nullptr;
    pgLast->SetText(Mode == 0 ? "The data has been successfully imported from your Windows NT user groups "
                                "into your aliases. Some users may have been added to multiple groups. To "
                                "resolve these issues, click the \"Troubleshoot Aliases\" item in the "
                                "Aliases screen."
                              : "");
    lblLastSummary->setText(ToQString(GetSummaryText()));
  };
  connect(cboAliases, &QComboBox::currentTextChanged, this, [this] { UpdateButtons(); });
  connect(rbServerAuto, &QRadioButton::toggled, this, [this] { ServerChoiceChanged(); });
  connect(chkIncludeDomain, &QCheckBox::toggled, edtIncludeDomain, &QLineEdit::setEnabled);
  connect(btnGroupsResolve, &QPushButton::clicked, this, [this] { ResolveGroups(); });
  connect(btnUsersResolve, &QPushButton::clicked, this, [this] { ResolveUsers(); });
  connect(btnGroupsStop, &QPushButton::clicked, this, [this] { StopResolving(); });
  connect(btnUsersStop, &QPushButton::clicked, this, [this] { StopResolving(); });
  connect(poll_, &QTimer::timeout, this, [this] { PollReading(); });
  WireListButtons(pgGroups, lstGroups, true);
  WireListButtons(pgUsers, lstUsers, false);
}

void TwizResolveGroups::WireListButtons(QWidget* page, QListWidget* list, bool groups) {
  const QString name = groups ? QStringLiteral("Groups") : QStringLiteral("Users");
  // The buttons are found by object name, such as btnGroupsAll or btnUsersInvert. Renaming one
  // where it is built breaks its connection here without a compile error.
  auto* all = page->findChild<QPushButton*>(QStringLiteral("btn") + name + QStringLiteral("All"));
  auto* none = page->findChild<QPushButton*>(QStringLiteral("btn") + name + QStringLiteral("Clear"));
  auto* invert = page->findChild<QPushButton*>(QStringLiteral("btn") + name + QStringLiteral("Invert"));
  // The entries are changed first and the list box is then rebuilt from them. A changed group
  // selection also makes the users stale, since the selected groups' members decide which users
  // are read.
  auto change = [this, groups](const std::function<void(TLdaps&)>& how) {
    how(groups ? static_cast<TLdaps&>(*groups_) : static_cast<TLdaps&>(*users_));
    if (groups) UsersStale = true;
    FillList(groups);
    UpdateButtons();
  };
  connect(all, &QPushButton::clicked, this, [change] { change([](TLdaps& l) { l.SetAllSelected(true); }); });
  connect(none, &QPushButton::clicked, this, [change] { change([](TLdaps& l) { l.SetAllSelected(false); }); });
  connect(invert, &QPushButton::clicked, this, [change] { change([](TLdaps& l) { l.InvertSelection(); }); });
  // Qt reports itemChanged for changes made by code too, so filling_ keeps FillList's own changes
  // from being taken for the user's.
  connect(list, &QListWidget::itemChanged, this, [this, list, groups](QListWidgetItem* item) {
    if (!filling_) ListChecked(groups, list->row(item), item->checkState() == Qt::Checked);
  });
  // A click on the row beside its box toggles it like the box; a click on
  // the box has toggled it already.
  auto pressed = std::make_shared<Qt::CheckState>(Qt::Unchecked);
  connect(list, &QListWidget::itemPressed, this,
          [pressed](QListWidgetItem* item) { *pressed = item->checkState(); });
  connect(list, &QListWidget::itemClicked, this, [pressed](QListWidgetItem* item) {
    // A click on an unchecked box: Unchecked is recorded at the press, the box is Checked by now,
    // so nothing more is done. A click beside it: both are Unchecked, so the item is checked here,
    // and itemChanged passes that on to ListChecked.
    if (item->checkState() != *pressed) return;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
}

void TwizResolveGroups::ListChecked(bool groups, int row, bool checked) {
  TLdaps& list = groups ? static_cast<TLdaps&>(*groups_) : static_cast<TLdaps&>(*users_);
  // The row serves as the index into the entries, which holds because FillList adds one row per
  // entry in order. QListWidget::row gives -1 for an item that is not in the list.
  if (row < 0 || row >= list.Count()) return;
  list.GetLdap(row)->Selected = checked;
  if (groups) UsersStale = true;
  UpdateButtons();
}

void TwizResolveGroups::FillList(bool groups) {
  QListWidget* list = groups ? lstGroups : lstUsers;
  const TLdaps& entries = groups ? static_cast<const TLdaps&>(*groups_) : static_cast<const TLdaps&>(*users_);
  // setFlags already reports itemChanged, at a moment when the new item still reads as unchecked.
  // Without this guard ListChecked would clear the entry's Selected before it is copied to the box
  // below.
  filling_ = true;
  list->clear();
  for (int32_t i = 0; i < entries.Count(); ++i) {
    auto* item = new QListWidgetItem(ToQString(entries.GetLdap(i)->Name()), list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(entries.GetLdap(i)->Selected ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
}

void TwizResolveGroups::ServerChoiceChanged() {
  // Groups read from one server do not carry over to another, so even the selected ones are
  // dropped. This also runs when BeforeExecute changes the server buttons.
  groups_->Clear();
  FillList(true);
  UsersStale = true;
  edtServer->setEnabled(rbServerManual->isChecked());
  if (rbServerManual->isChecked()) edtServer->setFocus();
}

void TwizResolveGroups::ResolveGroups() { StartReading(true); }

void TwizResolveGroups::ResolveUsers() {
  // A complete reading of the users is kept until a change of server or group selection, or Next
  // on the server page, marks it stale.
  if (UsersStale) StartReading(false);
}

void TwizResolveGroups::StartReading(bool groups) {
  // One reading at a time: reading_groups_ tells the poll and the merge which list the results
  // belong to, and a second start would change it midway.
  if (Reading()) return;
  if (!reading_) reading_ = std::make_unique<TDirectoryReading>();
  reading_groups_ = groups;
  // What the user chose stays; the rest is read again.
  if (groups) {
    groups_->RemoveUnselected();
  } else {
    users_->RemoveUnselected();
  }
  FillList(groups);
  (groups ? lblGroupsProgress : lblUsersProgress)->setText(QStringLiteral("Beginning resolve..."));
  SetReadingControls(true);
  // A controller not known yet is asked on the reading's thread.
  std::function<std::string()> server_of;
  if (rbServerAuto->isChecked() && !(look_up_ && look_up_->Done())) {
    server_of = DomainController;
  } else {
    // Server() reads widgets, so it is called here on the main thread and only its value travels
    // to the worker.
    server_of = [server = Server()] { return server; };
  }
  // Captures copies and not the wizard, so it can still run on the worker after the wizard is
  // gone. If DomainController was never set, server_of is empty and the source is made for this
  // computer's accounts.
  auto make = [maker = SourceFor, server_of] {
    return maker(server_of ? server_of() : std::string());
  };
  if (groups) {
    reading_->StartGroups(make);
  } else {
    // The member names are collected here and handed over, so the worker does not touch groups_,
    // which the user can change.
    reading_->StartUsers(make, SelectedGroupMembers(*groups_));
  }
  poll_->start();
}

// Runs on the main thread at each tick, so the worker's progress reaches the labels without the
// worker touching a widget.
void TwizResolveGroups::PollReading() {
  if (!reading_) return;
  (reading_groups_ ? lblGroupsProgress : lblUsersProgress)->setText(ToQString(reading_->Status()));
  if (reading_->Done()) FinishReading();
}

void TwizResolveGroups::FinishReading() {
  poll_->stop();
  // Joined before the results are taken, so the worker can no longer be writing them.
  reading_->Join();
  const bool groups = reading_groups_;
  if (groups) {
    // The list still holds the selected entries that StartReading kept, and the new results are
    // merged into those. A stopped reading comes this way too, so what it had found is not thrown
    // away.
    MergeResolvedGroups(*groups_, reading_->Groups());
  } else {
    MergeResolvedUsers(*users_, reading_->Users());
    // A stopped or failed reading is incomplete: Resolve reads again.
    if (reading_->Failure().empty() && !reading_->Stopped()) UsersStale = false;
  }
  (groups ? lblGroupsProgress : lblUsersProgress)->setText(ToQString(reading_->Status()));
  FillList(groups);
  SetReadingControls(false);
}

void TwizResolveGroups::SetReadingControls(bool reading) {
  SetBusy(reading);
  // Only the controls of the page being read are switched, so reading_groups_ must be set before
  // this is called.
  const bool groups = reading_groups_;
  (groups ? lstGroups : lstUsers)->setEnabled(!reading);
  (groups ? btnGroupsStop : btnUsersStop)->setEnabled(reading);
  (groups ? btnGroupsResolve : btnUsersResolve)->setEnabled(!reading);
  UpdateButtons();
}

// Asks the worker to stop and returns without waiting. The poll goes on until the reading is done,
// and FinishReading then restores the controls.
void TwizResolveGroups::StopResolving() {
  StopRequested = true;
  if (reading_) reading_->Stop();
  btnGroupsStop->setEnabled(false);
  btnUsersStop->setEnabled(false);
}

void TwizResolveGroups::UpdateButtons() {
  TwizTallador::UpdateButtons();
  ApplyDomainLookUp();
  TVorPage* page = Current();
  if (page == nullptr) return;
  const TResolvePage step = StepOf(page);
  const bool enabled = !Reading() && ResolveNextEnabled(step, Choices(), !cboAliases->currentText().isEmpty(),
                                                        groups_->AnySelected(), users_->AnySelected());
  // On the last page the state set by the base class is left alone.
  if (step != TResolvePage::Last) SetNextEnabled(enabled);
  if (step == TResolvePage::RunImport) SetBackEnabled(false);
}

void TwizResolveGroups::Start() {
  TwizTallador::Start();
  if (QDialog* host = HostForm()) {
    // Qt hides a visible window when its flags are changed, until it is shown again.
    host->setWindowFlags(host->windowFlags() & ~(Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
  }
}

void TwizResolveGroups::Cancel() {
  StopRequested = true;
  if (reading_) reading_->Stop();
  TwizTallador::Cancel();
}

void TwizResolveGroups::RunImport() {
  // Locked for the whole run, because events are processed during the import and the wizard must
  // not be moved or closed in the middle of it.
  SetBackEnabled(false);
  SetNextEnabled(false);
  SetCancelEnabled(false);
  SetBusy(true);
  auto* target = Catalogue != nullptr ? AdvCast<TStringAliases>(Catalogue->ForceGroup(Kind)) : nullptr;
  if (target != nullptr) {
    const bool groups = rbGroups->isChecked();
    // At least 1, because QProgressBar shows a range of 0 to 0 as an endless busy bar. Groups
    // count as a single step, completed after the writing.
    pbImport->setRange(0, groups ? 1 : std::max(1, users_->Count()));
    pbImport->setValue(0);
    if (groups) lblImportStatus->setText(QStringLiteral("Creating Aliases..."));
    // Lets the page paint before the work blocks this thread; user input is held back, so no click
    // can start something else.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TUserAliasOptions options;
    options.on_user = [this](const TLdapUser& user, int32_t index) {
      lblImportStatus->setText(QStringLiteral("Importing ") + ToQString(user.Name()) + QStringLiteral("..."));
      pbImport->setValue(index);
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    options.import_groups = groups;
    options.selected_only = true;
    if (chkIncludeDomain->isChecked()) options.domain_prefix = ToStdString(edtIncludeDomain->text());
    if (SharedFilesUpdating) SharedFilesUpdating(true);
    try {
      WriteUserAliases(*Catalogue, *target, *users_, *groups_, options);
    } catch (...) {
      // The guard is lowered whatever happens; the failure is shown.
      if (SharedFilesUpdating) SharedFilesUpdating(false);
      // The page stays open with this message: Next() is not reached, and Next and Back remain
      // disabled while Cancel is enabled again.
      lblImportStatus->setText(QStringLiteral("The aliases could not be written."));
      SetBusy(false);
      SetCancelEnabled(true);
      return;
    }
    if (SharedFilesUpdating) SharedFilesUpdating(false);
    pbImport->setValue(pbImport->maximum());
  }
  lblImportStatus->setText(QStringLiteral("Done."));
  SetBusy(false);
  SetCancelEnabled(true);
  Next();
}

void TwizResolveGroups::BeforeExecute() {
  cboAliases->clear();
  if (Catalogue != nullptr) {
    for (const std::string& name : ResolveAliasKinds(*Catalogue)) cboAliases->addItem(ToQString(name));
  }
  if (Mode == 2 && Item != nullptr) {
    const int index = cboAliases->findText(ToQString(Item->Alias));
    // If the item's alias kind no longer exists, findText gives -1 and the box keeps its current
    // entry.
    if (index >= 0) cboAliases->setCurrentIndex(index);
    rbGroups->setChecked(Item->ImportGroups);
    rbUsers->setChecked(!Item->ImportGroups);
    cbxFilterGroups->setChecked(Item->FilterGroups);
    chkIncludeDomain->setChecked(Item->IncludeDomain);
    edtIncludeDomain->setText(ToQString(Item->Domain));
    // Both buttons are set because Qt ignores unchecking the checked button of an exclusive pair;
    // it changes only when its partner is checked.
    rbServerAuto->setChecked(Item->UseDC);
    rbServerManual->setChecked(!Item->UseDC);
    if (!Item->UseDC) edtServer->setText(ToQString(Item->Server));
    // Must follow the server buttons: toggling them runs ServerChoiceChanged, which clears
    // groups_. The stored names are entered as selected, so a later reading keeps them.
    for (int32_t i = 0; i < Item->Groups().Count(); ++i) {
      groups_->ForceGroup(Item->Groups().GetString(i))->Selected = true;
    }
    FillList(true);
  } else {
    // Preselects the last kind: index 2 of three, or -1, no selection, when there are none. In
    // mode 0 a kind given by the caller replaces this if it is in the list.
    cboAliases->setCurrentIndex(cboAliases->count() - 1);
    if (Mode == 0 && !Kind.empty()) {
      const int index = cboAliases->findText(ToQString(Kind));
      if (index >= 0) cboAliases->setCurrentIndex(index);
    }
    rbGroups->setChecked(Kind == "Departments");
    rbUsers->setChecked(Kind != "Departments");
  }
  // setChecked sends no toggled signal when the state does not change, so the box's enabled state
  // is set directly.
  edtIncludeDomain->setEnabled(chkIncludeDomain->isChecked());
  initial_prefix_ = ToStdString(edtIncludeDomain->text());
  // Both may wait on DNS: asked on a worker, shown when they answer. Asked
  // only now that the controls hold their first values: an answer that
  // comes at once must find the prefix it may replace.
  look_up_ = std::make_unique<TDomainLookUp>(LogonDomain, DomainController);
  // Cleared for each run, so that the new look-up's answer is shown even if an earlier one already
  // was.
  look_up_applied_ = false;
  lblPrimaryServer->setText(QStringLiteral("(looking up...)"));
  // Made once and reused; a second connection would run the handler twice per tick.
  if (!look_up_poll_) {
    look_up_poll_ = new QTimer(this);
    look_up_poll_->setInterval(100);
    connect(look_up_poll_, &QTimer::timeout, this, [this] { ApplyDomainLookUp(); });
  }
  look_up_poll_->start();
  UpdateButtons();
}

void TwizResolveGroups::AfterExecute() {
  if (Mode == 0 || Item == nullptr) return;
  Item->Alias = ToStdString(cboAliases->currentText());
  // The item's groups are rebuilt from the selection, so a group unticked in the wizard disappears
  // from the task.
  Item->Groups().Clear();
  for (int32_t i = 0; i < groups_->Count(); ++i) {
    if (groups_->GetGroup(i)->Selected) Item->Groups().Add(groups_->GetGroup(i)->Name());
  }
  // The controller not known yet: the item keeps its server (a task that
  // uses the controller looks it up at its run).
  ApplyDomainLookUp();
  // A typed server is stored as resolved, and an answered look-up stores the controller. Only the
  // automatic choice with the look-up still pending leaves the old value.
  if (!rbServerAuto->isChecked() || !look_up_ || look_up_->Done()) Item->Server = Server();
  Item->ImportGroups = rbGroups->isChecked();
  Item->UseDC = rbServerAuto->isChecked();
  Item->IncludeDomain = chkIncludeDomain->isChecked();
  Item->Domain = ToStdString(edtIncludeDomain->text());
  Item->FilterGroups = cbxFilterGroups->isChecked();
}
