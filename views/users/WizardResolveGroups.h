#pragma once

// TwizResolveGroups, the Import Windows Users wizard: reads the users and
// groups of a directory (or of this computer's accounts) and turns the
// chosen ones into aliases at once (mode 0, from the aliases dock), or
// defines (mode 1) or edits (mode 2) the users import of a batch task.
//
// The directory is read on a worker (DirectoryReadings.h) while the page
// shows the progress and Stop ends the reading; the lists come back as
// values and are merged so that selections survive a re-read. The logon
// domain and its controller, which ask DNS, are looked up on a worker when
// the wizard opens (DomainLookUps.h); closing abandons a look-up or a
// reading still waiting on a server instead of waiting for it. The page flow
// and texts are ResolveGroupsFlows.h's. The aliases are written on this
// thread, inside the shared files' update guard. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/users/DirectorySources.h"
#include "controls/TalladorWizards.h"
#include "foundation/objects/AdvObjects.h"
#include "views/users/ResolveGroupsFlows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class TCatalogue;
class TDirectoryReading;
class TDomainLookUp;
class TLdapGroups;
class TLdapUsers;
class TTallador;
class TTaskImportUser;

class TwizResolveGroups : public TwizTallador {
  Q_OBJECT
 public:
  explicit TwizResolveGroups(QWidget* owner = nullptr);
  ~TwizResolveGroups() override;

  // The wizard over the application's aliases: mode 0 imports into the kind
  // named `kind`; modes 1 and 2 define or edit `item`. True when finished.
  // The aliases dock and the task dialog open the wizard through this.
  static bool RunFor(QWidget* parent, TTallador& app, int32_t mode, const std::string& kind,
                     TTaskImportUser* item);

  // Set before Execute. Borrowed.
  TCatalogue* Catalogue = nullptr;
  std::string Kind;
  int32_t Mode = 0;
  TTaskImportUser* Item = nullptr;
  // The next three run on a worker, which a closed wizard abandons while
  // it waits on DNS or a server: each may run after the wizard and the
  // window that opened it are gone, so each owns (or shares) what it uses
  // and borrows nothing from either.
  // Makes the source for a server (empty: this computer's accounts).
  std::function<std::unique_ptr<TDirectorySource>(const std::string& server)> SourceFor;
  // The domain controller's name; empty when none is found.
  std::function<std::string()> DomainController;
  // The logon domain, for the default prefix.
  std::function<std::string()> LogonDomain;
  // Raises and lowers the shared files' update guard. Unset: nothing.
  std::function<void(bool)> SharedFilesUpdating;

  bool UsersStale = true;
  bool StopRequested = false;

  TLdapGroups& Groups() const { return *groups_; }
  TLdapUsers& Users() const { return *users_; }
  // The choices as the page flow reads them.
  TResolveChoices Choices() const;
  // The server the reading uses: the typed one, or the domain controller
  // once the look-up has answered (empty before).
  std::string Server() const;
  // "Resolve <b>%s</b> %s into <b>%s.</b>".
  std::string GetSummaryText() const;
  // A reading runs.
  bool Reading() const;

  void Start() override;
  void Cancel() override;
  void UpdateButtons() override;

  TVorInnerPage* pgAliases;
  QLabel* lblAlias;
  QComboBox* cboAliases;
  TVorInnerPage* pgSetup;
  QRadioButton* rbGroups;
  QRadioButton* rbUsers;
  QCheckBox* chkIncludeDomain;
  QLineEdit* edtIncludeDomain;
  QCheckBox* cbxFilterGroups;
  TVorInnerPage* pgServer;
  QRadioButton* rbServerAuto;
  QLabel* lblPrimaryServer;
  QRadioButton* rbServerManual;
  QLineEdit* edtServer;
  TVorInnerPage* pgGroups;
  QListWidget* lstGroups;
  QLabel* lblGroupsProgress;
  QPushButton* btnGroupsStop;
  QPushButton* btnGroupsResolve;
  TVorInnerPage* pgUsers;
  QListWidget* lstUsers;
  QLabel* lblUsersProgress;
  QPushButton* btnUsersStop;
  QPushButton* btnUsersResolve;
  TVorInnerPage* pgSummary;
  QPlainTextEdit* memSummary;
  TVorInnerPage* pgRunImport;
  QLabel* lblImportStatus;
  QProgressBar* pbImport;
  QLabel* lblLastSummary;

  // Reads the groups, or the users (when UsersStale); the Resolve buttons.
  void ResolveGroups();
  void ResolveUsers();
  // The Stop buttons.
  void StopResolving();
  // Writes the aliases of the selection (pgRunImport).
  void RunImport();

 protected:
  void Initialise() override;
  void BeforeExecute() override;
  void AfterExecute() override;

 private:
  struct TListButtons;
  void BuildPages();
  TVorInnerPage* NewResolvePage(const char* name, const char* title, const char* subtitle);
  QWidget* BuildListPage(TVorInnerPage* page, const char* prefix, QListWidget*& list,
                         QLabel*& progress, QPushButton*& stop, QPushButton*& resolve);
  void WireHandlers();
  void WireListButtons(QWidget* page, QListWidget* list, bool groups);
  TVorPage* PageOf(TResolvePage page) const;
  TResolvePage StepOf(const TVorPage* page) const;
  void FollowFlow(TVorPage* page);
  void ServerChoiceChanged();
  void StartReading(bool groups);
  void PollReading();
  void FinishReading();
  void FillList(bool groups);
  void ListChecked(bool groups, int row, bool checked);
  void SetReadingControls(bool reading);
  // Shows the look-up's answers once it has them (once).
  void ApplyDomainLookUp();

  TRef<TLdapGroups> groups_;
  TRef<TLdapUsers> users_;
  std::unique_ptr<TDirectoryReading> reading_;
  bool reading_groups_ = false;
  QTimer* poll_ = nullptr;
  bool filling_ = false;
  std::unique_ptr<TDomainLookUp> look_up_;
  QTimer* look_up_poll_ = nullptr;
  bool look_up_applied_ = false;
  // The prefix box's text when the wizard opened: the look-up's domain
  // replaces only that.
  std::string initial_prefix_;
};
