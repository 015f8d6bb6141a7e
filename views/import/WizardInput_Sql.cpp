// The import wizard's database pages: the server with its connection test,
// then the databases and tables to import.

#include <stdexcept>
#include <string>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "app/Settings.h"
#include "controls/CheckBoxes.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvStrings.h"
#include "model/inputs/Containers.h"
#include "model/inputs/DbLayers.h"
#include "model/inputs/Issues.h"
#include "model/inputs/MsSqlLayers.h"
#include "model/inputs/MySqlLayers.h"
#include "model/inputs/SQLServers.h"
#include "model/storage/StorageInputs.h"
#include "views/docks/WorkProgressDialogs.h"
#include "views/import/FormatChoices.h"
#include "views/import/InputDialogTexts.h"
#include "views/import/InputsFrames.h"
#include "views/import/WizardInput.h"

namespace {

// Removes the disabled entries of a container's tree: a disabled database
// goes with all its tables, a disabled table of an enabled database alone.
void PruneDisabledEntries(TContainer& container) {
  TInputs& entries = *container.Inputs();
  // Counts down because Remove closes the gap: with three entries and entry 1 disabled, the loop
  // sees 2, 1 and 0, and the entry that slides from 2 to 1 has been seen already. Counting up
  // would skip it.
  for (int32_t i = entries.Count() - 1; i >= 0; --i) {
    TInput* entry = entries.GetInput(i);
    if (!entry->Enabled()) {
      entries.Remove(entry);
      continue;
    }
    // The recursion comes after the test, so a removed entry is not opened, and the tables of an
    // enabled database are judged one by one. The container passed in is itself not tested.
    if (auto* inner = AdvCast<TContainer>(entry)) PruneDisabledEntries(*inner);
  }
}

}  // namespace

// A maker set in sql_layer_maker_ goes first. When there is none, or it answers null, the MS SQL
// or MySQL class is created through its class info.
TRef<TDbLayer> TwizInput::NewSqlLayer(bool ms_sql) const {
  if (sql_layer_maker_) {
    if (TRef<TDbLayer> made = sql_layer_maker_(ms_sql)) return made;
  }
  const TAdvClassInfo& layer_class = ms_sql ? TMsSqlLayer::ClassInfo() : TMySqlLayer::ClassInfo();
  TRef<TAdvObject> made(layer_class.CreateInstance());
  // The cast is unchecked and holds because both classes named above are layers. release() hands
  // the object from the general reference to the typed one.
  return TRef<TDbLayer>(static_cast<TDbLayer*>(made.release()));
}

// Ignores case in the loader name. The answer picks the layer class as well as the host class, and
// the two have to match.
bool TwizInput::IsMsSqlLoader() const {
  return StringLower(LoaderName) == StringLower(kMsSqlLoaderName);
}

int32_t TwizInput::TimeoutSeconds() const {
  bool number = false;
  // Blanks are cut first, so " 15 " gives 15. Text that toInt cannot read, such as "15s" or an
  // empty box, gives 60.
  const int32_t seconds = edtSQLTimeout->text().trimmed().toInt(&number);
  return number ? seconds : 60;
}

// Answers the first SQL host in sql_inputs_, the one the database page works on, or null when
// there is none, so callers test the result.
TSqlHost* TwizInput::Host() const {
  for (int32_t i = 0; i < sql_inputs_->Count(); ++i) {
    if (auto* host = AdvCast<TSqlHost>(sql_inputs_->GetInput(i))) return host;
  }
  return nullptr;
}

// ---- "SQL Server" ----------------------------------------------------------

void TwizInput::MarkTestStale() {
  // An edit of the login voids the last test. The layer and the database names are dropped only by
  // the next UpdateAuthentication, so a caller has to refresh the page afterwards.
  test_stale_ = true;
  connection_tested_ = false;
  lblTestResult->clear();
}

// Sets the test button from connection_tested_ alone. UpdateTestButton then narrows that by the
// filled fields, which is why pgSqlServerRefresh calls the two in this order.
void TwizInput::UpdateAuthentication() {
  if (test_stale_) {
    test_layer_ = nullptr;
    tested_databases_.clear();
    tested_flags_.clear();
  }
  // Logging in as the current user is not offered (the choice is hidden):
  // a user name and a password are always asked for.
  if (!rbSQL->isChecked()) rbSQL->SetChecked(true);
  const bool credentials = rbSQL->isChecked();
  for (QWidget* control :
       std::initializer_list<QWidget*>{lblUsername, edtUsername, lblPassword, edtPassword})
    control->setEnabled(credentials);
  btnTestAuthentication->setEnabled(!connection_tested_);
  // Next is touched only while the server page is current, so a refresh at another time leaves the
  // button of the other pages alone.
  if (Current() == pgSqlServer) SetNextEnabled(connection_tested_);
}

void TwizInput::UpdateTestButton() {
  // After a passed test the button stays as UpdateAuthentication left it, disabled, until an edit
  // makes the test stale.
  if (connection_tested_) return;
  btnTestAuthentication->setEnabled(!edtServername->text().trimmed().isEmpty() &&
                                    (rbWindows->isChecked() || !edtUsername->text().isEmpty()));
}

void TwizInput::pgSqlServerRefresh() {
  UpdateAuthentication();
  UpdateTestButton();
}

void TwizInput::rbAuthenticationChange() {
  MarkTestStale();
  pgSqlServerRefresh();
}

void TwizInput::edtAuthenticationChange() {
  MarkTestStale();
  pgSqlServerRefresh();
}

// Tries the login by listing the server's databases in a worker. An exception ends here as the
// result text instead of travelling on, and the refresh at the end sets the buttons from either
// outcome.
void TwizInput::btnTestAuthenticationClick() {
  const std::string server = edtServername->text().trimmed().toStdString();
  const bool credentials = rbSQL->isChecked();
  test_layer_ = NewSqlLayer(IsMsSqlLoader());
  test_layer_->SetTimeout(TimeoutSeconds());
  test_layer_->Configure(server, "", credentials ? edtUsername->text().toStdString() : "",
                         credentials ? edtPassword->text().toStdString() : "");
  tested_databases_.clear();
  tested_flags_.clear();
  try {
    // A silent server holds the worker up to the time-out: the wizard
    // answers meanwhile, with no Stop to offer (the driver keeps the wait).
    TDbLayer* layer = test_layer_.get();
    std::vector<std::string>* databases = &tested_databases_;
    RunWorkWithProgress(this, "SQL Server", SqlListingStatus(server, TimeoutSeconds()),
                        [layer, databases](TWorkAction&) { layer->ListDatabases(*databases); },
                        false);
    // One flag for each listed name, at the same position and on at first: three databases give
    // three true flags.
    tested_flags_.assign(tested_databases_.size(), true);
    lblTestResult->setText(QString::fromStdString("Successfully connected to " + server + "." +
                                                  "\n\r" + "Click 'Next' to continue."));
    connection_tested_ = true;
    // Has to be cleared before the refresh below, which would otherwise drop the layer and the
    // names just fetched.
    test_stale_ = false;
  } catch (const std::exception& error) {
    lblTestResult->setText(
        QString::fromStdString(std::string("Test unsuccessful: ") + ExceptionReason(error)));
    connection_tested_ = false;
  }
  pgSqlServerRefresh();
}

// Turns the login into a host in sql_inputs_, lists it and prepares the database page. A failed
// listing throws before that page is filled or named as the next one.
void TwizInput::pgSqlServerNext() {
  SetBusy(true);
  SetNextEnabled(false);
  // Whatever happens below, the cursor and Next come back.
  struct TRestore {
    TwizInput* wizard;
    ~TRestore() {
      wizard->SetBusy(false);
      wizard->SetNextEnabled(true);
    }
  } restore{this};
  const std::string server = edtServername->text().trimmed().toStdString();
  const TAdvClassInfo& host_class =
      IsMsSqlLoader() ? TMsSqlHost::ClassInfo() : TMySqlHost::ClassInfo();
  auto* host = static_cast<TSqlHost*>(sql_inputs_->Force(server, host_class));
  // The host lists the server through the same make of layer as the test.
  host->SetLayer(NewSqlLayer(IsMsSqlLoader()));
  // Searching for new entries is on for this listing and off again after it. Choosing masks on the
  // next page turns it back on.
  host->SetSearchForNew(true);
  host->SetTimeout(TimeoutSeconds());
  if (rbSQL->isChecked()) {
    host->SetIntegrated(false);
    host->SetUsername(edtUsername->text().toStdString());
    host->SetPassword(edtPassword->text().toStdString());
  } else {
    host->SetIntegrated(true);
  }
  host->SetEnabled(true);
  // Cleared so that the last issue, read after a failure, comes from this attempt.
  host->Issues()->Clear();
  bool listed = false;
  RunWorkWithProgress(this, "SQL Server", SqlListingStatus(server, TimeoutSeconds()),
                      [host, &listed](TWorkAction&) { listed = host->ListForWizard(); }, false);
  host->SetSearchForNew(false);
  if (!listed) {
    // The host keeps why: that ends the step, and a retry starts afresh.
    const TInputIssues& issues = *host->Issues();
    // Kept in a string of its own because the issues belong to the host, which is removed before
    // the reason is thrown.
    std::string reason = issues.Count() > 0 ? issues.GetIssue(issues.Count() - 1)->Message()
                                            : "The server could not be listed.";
    sql_inputs_->Remove(host);
    throw std::runtime_error(reason);
  }
  fmeSqlInputs->SetBrowseModule(browse_);
  fmeSqlInputs->SetLoaderEngine(LoaderEngine());
  if (TSettings* settings = Settings()) fmeSqlInputs->SetMetrics(&settings->Metrics());
  fmeSqlInputs->SetInputModule(input_module_);
  fmeSqlInputs->UpdateControls();
  pgSqlServer->NextPage = pgDatabase;
}

// ---- "Databases" -----------------------------------------------------------

void TwizInput::UpdateMaskEdits() {
  const bool masks = rbMask->isChecked();
  edtDBMask->setEnabled(masks);
  edtTableMask->setEnabled(masks);
  // With a host, the boxes show its stored masks and lose what was typed. Text worth keeping must
  // reach the host first, as rbSpecificClick sees to.
  if (const TSqlHost* host = Host()) {
    edtDBMask->setText(QString::fromStdString(host->DatabaseMask()));
    edtTableMask->setText(QString::fromStdString(host->TableMask()));
  }
}

void TwizInput::pgDatabaseEnter() {
  UpdateMaskEdits();
  fmeSqlInputs->UpdateControls();
  SetNextEnabled(true);
}

void TwizInput::rbSpecificClick() {
  if (TSqlHost* host = Host()) {
    host->SetUseMask(false);
    host->SetSearchForNew(false);
    host->SetDatabaseMask(edtDBMask->text().toStdString());
    host->SetTableMask(edtTableMask->text().toStdString());
  }
  UpdateMaskEdits();
}

void TwizInput::rbMaskClick() {
  if (TSqlHost* host = Host()) {
    host->SetUseMask(true);
    host->SetSearchForNew(true);
  }
  UpdateMaskEdits();
}

// Offers whichever of the two items would change the entry; an entry without a parent gets
// neither. Enabled() is read only when offered holds, which implies that focused is not null.
void TwizInput::pmSqlInputPopup() {
  const TInput* focused = fmeSqlInputs->GetFocusedInput();
  const bool offered = focused && focused->Parent() && rbSpecific->isChecked();
  mnuSqlInputEnable->setVisible(offered && !focused->Enabled());
  mnuSqlInputDisable->setVisible(offered && focused->Enabled());
}

// Flips the focused entry and keeps the tree consistent for PruneDisabledEntries, which would
// remove an enabled table along with its disabled database. Switching a database on leaves its
// tables as they are.
void TwizInput::ToggleSqlEntry() {
  TInput* focused = fmeSqlInputs->GetFocusedInput();
  if (!focused || !focused->Parent()) return;
  const bool enabled = !focused->Enabled();
  focused->SetEnabled(enabled);
  auto* container = AdvCast<TContainer>(focused);
  if (container && !enabled) {
    // A database switched off takes its tables with it.
    for (int32_t i = 0; i < container->Inputs()->Count(); ++i)
      container->Inputs()->GetInput(i)->SetEnabled(false);
  } else if (!container && enabled && focused->Parent()->Parent()) {
    // A table switched on needs its database.
    focused->Parent()->SetEnabled(true);
  }
  fmeSqlInputs->UpdateControls();
}

void TwizInput::mnuSqlInputEnableClick() { ToggleSqlEntry(); }
void TwizInput::mnuSqlInputDisableClick() { ToggleSqlEntry(); }

void TwizInput::pgDatabaseNext() {
  TSqlHost* host = Host();
  if (host) {
    if (rbMask->isChecked()) {
      host->SetUseMask(true);
      host->SetDatabaseMask(edtDBMask->text().toStdString());
      host->SetTableMask(edtTableMask->text().toStdString());
      // The old listing goes, and the masks and the search flag are set before Verify runs, so
      // that it works from the new choice.
      host->Inputs()->Clear();
      host->SetSearchForNew(true);
      host->Verify();
    } else {
      host->SetUseMask(false);
    }
    PruneDisabledEntries(*host);
  }
  // Follows the pruning, so disabled entries do not reach inputs_.
  inputs_->Assign(sql_inputs_.get());
  pgDatabase->NextPage = pgSelection;
}
