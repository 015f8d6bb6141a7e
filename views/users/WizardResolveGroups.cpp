/*
 * Builds the wizard's pages and controls in code, and opens the wizard on the application's
 * aliases. The constructor sets up the replaceable functions that reach the directory and the
 * domain, then builds all pages once; which of them are shown depends on the later choices. RunFor
 * hands over the catalogue, mode, kind and task item between creating the wizard and executing it.
 * The pages only lay out controls and their first state, and the poll timer is made but not
 * started.
 */
#include "views/users/WizardResolveGroups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "app/modules/AliasesModules.h"
#include "app/tasks/TaskItems.h"
#include "app/users/DirectoryEntries.h"
#include "app/users/LdapDirectories.h"
#include "app/users/LocalAccountDirectories.h"
#include "app/users/UserAccounts.h"
#include "app/users/UserAliasWriters.h"
#include "controls/LifeCycles.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/StringAliases.h"
#include "views/users/DirectoryReadings.h"
#include "views/users/DomainLookUps.h"

namespace {

// Gives a page one plain widget to carry its layout, named after the page, such as "pgSetupBody".
// The page must already have its object name, which NewResolvePage sees to. The area is fixed: x
// from 16 to 486 and y from 64 to 308.
QWidget* NewResolvePageBody(TVorInnerPage* page) {
  auto* body = new QWidget(page);
  body->setObjectName(page->objectName() + QStringLiteral("Body"));
  body->setGeometry(16, 64, 470, 244);
  return body;
}

QLabel* NewResolveNote(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  return label;
}

// Serves the control types whose constructor takes a text and a parent, here radio buttons and
// check boxes.
template <class Control>
Control* NewResolveControl(QWidget* parent, const char* name, const char* text) {
  auto* control = new Control(QString::fromUtf8(text), parent);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QPushButton* NewResolveButton(QWidget* parent, const QString& name, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  // Qt makes push buttons in a dialog auto-default, so without this the Enter key could press one
  // of these instead of the wizard's own button.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TwizResolveGroups::TwizResolveGroups(QWidget* owner)
    : TwizTallador(owner), groups_(new TLdapGroups()), users_(new TLdapUsers()) {
  // The bind file's path is taken here, on the main thread: the source is
  // made on the reading's worker, which may outlive the application.
  TTallador* app = TalladorApplication();
  const std::string settings = app != nullptr ? app->ProgramFolderOf("Settings") : std::string();
  // Captures only a copy of the path and nothing of the wizard, so the function stays valid on a
  // worker that outlives it. Without an application or a settings folder the path stays empty. The
  // return type is spelled out because the two branches make different source types.
  SourceFor = [bind_file = settings.empty() ? std::string() : settings + kDirectoryBindFileName](
                  const std::string& server) -> std::unique_ptr<TDirectorySource> {
    // No server name means the accounts of the local machine are read instead of a directory.
    if (server.empty()) return std::make_unique<TLocalAccountSource>();
    return std::make_unique<TLdapDirectorySource>(server, bind_file);
  };
  // Like the next one, it captures nothing, so it can be called on another thread after the wizard
  // has gone.
  DomainController = [] { return GetDomainControllerName(); };
  LogonDomain = [] { return GetLogonDomain(); };
  BuildPages();
}

TwizResolveGroups::~TwizResolveGroups() = default;

// Returns false without opening anything when the application has no aliases module; otherwise the
// result is that of Execute.
bool TwizResolveGroups::RunFor(QWidget* parent, TTallador& app, int32_t mode,
                               const std::string& kind, TTaskImportUser* item) {
  TAliasesModule* aliases = AliasesModuleOf(app);
  if (aliases == nullptr) return false;
  auto wizard = CreateInitialised<TwizResolveGroups>(parent);
  // A borrowed pointer: the aliases module has to outlive the wizard's run.
  wizard->Catalogue = &aliases->Catalogue();
  wizard->SharedFilesUpdating = aliases->OnUpdating();
  // These fields are set after CreateInitialised has returned, so the initialisation cannot depend
  // on them, but all must be in place before Execute.
  wizard->Mode = mode;
  wizard->Kind = kind;
  wizard->Item = item;
  return wizard->Execute();
}

TVorInnerPage* TwizResolveGroups::NewResolvePage(const char* name, const char* title,
                                                 const char* subtitle) {
  auto* page = new TVorInnerPage(pnlPages);
  page->setObjectName(QString::fromLatin1(name));
  page->SetTitle(title);
  page->SetSubtitle(subtitle);
  return page;
}

// Lays out the page shape that Groups and Users share. The prefix goes into every object name:
// "Groups" gives lstGroups, btnGroupsAll, lblGroupsProgress and so on. The list, progress label,
// Stop and Resolve come back through the reference parameters; the three selection buttons do not,
// and are left to be found by name.
QWidget* TwizResolveGroups::BuildListPage(TVorInnerPage* page, const char* prefix,
                                          QListWidget*& list, QLabel*& progress,
                                          QPushButton*& stop, QPushButton*& resolve) {
  const QString name = QString::fromLatin1(prefix);
  QWidget* body = NewResolvePageBody(page);
  // Qt's default tab order follows the order of creation, so focus goes from the list through the
  // selection buttons to Stop and Resolve.
  list = new QListWidget(body);
  list->setObjectName(QStringLiteral("lst") + name);
  list->setAccessibleName(name);
  auto* all = NewResolveButton(body, QStringLiteral("btn") + name + QStringLiteral("All"), "Select &all");
  auto* none = NewResolveButton(body, QStringLiteral("btn") + name + QStringLiteral("Clear"), "C&lear");
  auto* invert = NewResolveButton(body, QStringLiteral("btn") + name + QStringLiteral("Invert"), "&Invert");
  progress = new QLabel(body);
  progress->setObjectName(QStringLiteral("lbl") + name + QStringLiteral("Progress"));
  stop = NewResolveButton(body, QStringLiteral("btn") + name + QStringLiteral("Stop"), "&Stop");
  resolve = NewResolveButton(body, QStringLiteral("btn") + name + QStringLiteral("Resolve"), "&Resolve");
  // There is nothing to stop until a reading runs.
  stop->setEnabled(false);
  auto* buttons = new QVBoxLayout();
  for (QWidget* button : {static_cast<QWidget*>(all), static_cast<QWidget*>(none),
                          static_cast<QWidget*>(invert)}) {
    buttons->addWidget(button);
  }
  // The stretch keeps the selection buttons at the top and pushes Stop and Resolve to the bottom.
  buttons->addStretch();
  buttons->addWidget(stop);
  buttons->addWidget(resolve);
  auto* row = new QHBoxLayout();
  // The stretch factor of 1 gives the list all the spare width, while the buttons keep their own.
  row->addWidget(list, 1);
  row->addLayout(buttons);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(row, 1);
  column->addWidget(progress);
  return body;
}

// Creates each page in turn, reusing body and column, so both must be assigned anew before a
// page's widgets are added. pgLast is not made here and must already exist, because a label is
// placed on it at the end.
void TwizResolveGroups::BuildPages() {
  pgAliases = NewResolvePage("pgAliases", "Aliases", "Select the alias to resolve the Windows users into.");
  QWidget* body = NewResolvePageBody(pgAliases);
  lblAlias = NewResolveNote(body, "lblAlias", "&Alias");
  cboAliases = new QComboBox(body);
  cboAliases->setObjectName(QStringLiteral("cboAliases"));
  cboAliases->setAccessibleName(QStringLiteral("Alias"));
  // The "&" in the label works as a shortcut only through a buddy: Alt+A then moves the focus to
  // the combo box.
  lblAlias->setBuddy(cboAliases);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(lblAlias);
  column->addWidget(cboAliases);
  column->addStretch();

  pgSetup = NewResolvePage("pgSetup", "Import Windows Users", "Choose what the users become.");
  body = NewResolvePageBody(pgSetup);
  rbGroups = NewResolveControl<QRadioButton>(body, "rbGroups", "Import user &groups");
  auto* groups_note = NewResolveNote(body, "lblGroupsNote", "Create departments from LDAP.");
  rbUsers = NewResolveControl<QRadioButton>(body, "rbUsers", "Import user &names");
  auto* users_note = NewResolveNote(body, "lblUsersNote", "Create full name aliases from LDAP.");
  chkIncludeDomain = NewResolveControl<QCheckBox>(body, "chkIncludeDomain", "&Prefix user names with:");
  // The text ends in one backslash, escaped here, so the separator is part of the prefix the user
  // can edit.
  edtIncludeDomain = new QLineEdit(QStringLiteral("MYDOMAIN\\"), body);
  edtIncludeDomain->setObjectName(QStringLiteral("edtIncludeDomain"));
  edtIncludeDomain->setAccessibleName(QStringLiteral("Prefix"));
  cbxFilterGroups = NewResolveControl<QCheckBox>(body, "cbxFilterGroups", "&Filter by group");
  // Qt makes radio buttons with the same parent exclude each other, so this pair and the server
  // pair stay independent by having separate bodies.
  rbUsers->setChecked(true);
  chkIncludeDomain->setChecked(true);
  column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : {static_cast<QWidget*>(rbGroups), static_cast<QWidget*>(groups_note),
                          static_cast<QWidget*>(rbUsers), static_cast<QWidget*>(users_note)}) {
    column->addWidget(widget);
  }
  auto* prefix = new QHBoxLayout();
  prefix->addWidget(chkIncludeDomain);
  prefix->addWidget(edtIncludeDomain, 1);
  column->addLayout(prefix);
  column->addWidget(cbxFilterGroups);
  column->addStretch();

  pgServer = NewResolvePage("pgServer", "Domain Controller", "Choose the server to read the users from.");
  body = NewResolvePageBody(pgServer);
  rbServerAuto = NewResolveControl<QRadioButton>(body, "rbServerAuto", "&Use the Primary Domain Controller.");
  lblPrimaryServer = NewResolveNote(body, "lblPrimaryServer", "()");
  rbServerManual = NewResolveControl<QRadioButton>(body, "rbServerManual", "&Enter a Domain Controller.");
  edtServer = new QLineEdit(body);
  edtServer->setObjectName(QStringLiteral("edtServer"));
  edtServer->setAccessibleName(QStringLiteral("Domain Controller"));
  // Matches the automatic choice checked just below; the two starting states have to be changed
  // together.
  edtServer->setEnabled(false);
  rbServerAuto->setChecked(true);
  column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : {static_cast<QWidget*>(rbServerAuto), static_cast<QWidget*>(lblPrimaryServer),
                          static_cast<QWidget*>(rbServerManual), static_cast<QWidget*>(edtServer)}) {
    column->addWidget(widget);
  }
  column->addStretch();

  pgGroups = NewResolvePage("pgGroups", "Groups", "Select the groups whose users you wish to use.");
  // The member pointers are passed by reference and are set by this call, so they must not be used
  // before it.
  BuildListPage(pgGroups, "Groups", lstGroups, lblGroupsProgress, btnGroupsStop, btnGroupsResolve);
  pgUsers = NewResolvePage("pgUsers", "Users", "Select the users that you wish to import.");
  BuildListPage(pgUsers, "Users", lstUsers, lblUsersProgress, btnUsersStop, btnUsersResolve);

  pgSummary = NewResolvePage("pgSummary", "Import Summary", "Check what will be imported.");
  body = NewResolvePageBody(pgSummary);
  auto* summary_note = NewResolveNote(body, "lblSummaryNote",
                                      "Once you are satisfied with the configuration of the import "
                                      "process,\nclick \"Next\" to begin the import.");
  memSummary = new QPlainTextEdit(body);
  memSummary->setObjectName(QStringLiteral("memSummary"));
  memSummary->setAccessibleName(QStringLiteral("Summary"));
  // The memo is for checking only; the choices are changed on the earlier pages.
  memSummary->setReadOnly(true);
  column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(summary_note);
  column->addWidget(memSummary);

  pgRunImport = NewResolvePage("pgRunImport", "Importing...", "The aliases are being written.");
  body = NewResolvePageBody(pgRunImport);
  lblImportStatus = NewResolveNote(body, "lblImportStatus", "Please wait...");
  // No range is set here, so the bar starts with Qt's default of 0 to 100.
  pbImport = new QProgressBar(body);
  pbImport->setObjectName(QStringLiteral("pbImport"));
  pbImport->setAccessibleName(QStringLiteral("Import progress"));
  column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(lblImportStatus);
  column->addWidget(pbImport);
  column->addStretch();

  lblLastSummary = new QLabel(pgLast);
  lblLastSummary->setObjectName(QStringLiteral("lblLastSummary"));
  // The text is always read as markup here, so names put into it must be escaped first, as
  // ResolveSummaryText does with the kind.
  lblLastSummary->setTextFormat(Qt::RichText);
  lblLastSummary->setWordWrap(true);
  // Placed directly on the page without a body or layout, so a longer text has to wrap within 310
  // by 60 pixels.
  lblLastSummary->setGeometry(180, 230, 310, 60);

  // Owned by the wizard and so destroyed with it. Once started it ticks every 50 ms, about 20
  // times a second.
  poll_ = new QTimer(this);
  poll_->setInterval(50);
}
