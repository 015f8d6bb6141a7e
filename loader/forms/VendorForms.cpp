/*
 * Adds vendor settings to the common forms, one form for each vendor loader. LoadControls runs the
 * base load first, then copies the vendor's own settings into the frames, and StoreControls copies
 * them back. Where controls depend on the chosen format, UpdateControls derives their state from
 * fmeFormats->Chosen() through the form rules; TfrmStream runs it when the user changes the
 * choice. Disabling a control does not clear it, so its value is stored all the same.
 */
#include "loader/forms/VendorForms.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "foundation/collections/AdvStringLists.h"
#include "loader/formats/CheckpointLoaders.h"
#include "loader/formats/MDaemonLoaders.h"
#include "loader/formats/MIMESweeperLoaders.h"
#include "loader/formats/MicrosoftExchangeFormats.h"
#include "loader/formats/MicrosoftExchangeLoaders.h"
#include "loader/formats/NetgearLoaders.h"
#include "loader/formats/VorlexLoaders.h"
#include "loader/formats/WebWasherLoaders.h"
#include "loader/formats/WingateLoaders.h"
#include "loader/forms/LoaderFormRules.h"
#include "loader/forms/LoaderFrames.h"
#include "loader/forms/VendorFrames.h"

namespace loader_forms {

TfrmCheckpoint::TfrmCheckpoint(QWidget* owner) : TfrmCustom(owner) {
  setObjectName(QStringLiteral("frmCheckpoint"));
  fmeIPLoad = MakeInitialised<TfmeChecks>(
      this, QStringLiteral("IP Load"),
      QStringLiteral("Load User and  Site IP addresses into Users and Sites. (May cause memory "
                     "issues if you have a large amount of data)"));
  fmeIPLoad->setObjectName(QStringLiteral("fmeIPLoad"));
  cbxIPLoad = fmeIPLoad->AddCheck("cbxIPLoad", QStringLiteral("Enabled"));
  InsertFrame(-1, fmeIPLoad);
}

void TfrmCheckpoint::LoadControls() {
  TfrmCustom::LoadControls();
  cbxIPLoad->setChecked(LoaderAs<TCheckpointLoader>().LoadIPAsText());
}

// The switch is stored before the base here, unlike in the other forms, so it is already in the
// loader if a base store raises.
void TfrmCheckpoint::StoreControls() {
  LoaderAs<TCheckpointLoader>().SetLoadIPAsText(cbxIPLoad->isChecked());
  TfrmCustom::StoreControls();
}

TfrmMDaemon::TfrmMDaemon(QWidget* owner) : TfrmDateFormat(owner) {
  setObjectName(QStringLiteral("frmMDaemon"));
  fmeSizeOrSubject = MakeInitialised<TfmeSizeOrSubject>(this);
  InsertFrame(-1, fmeSizeOrSubject);
  fmeEntryTypes = MakeInitialised<TfmeChecks>(
      this, QStringLiteral("Entry Types"),
      QStringLiteral("You can select which entry types to import from MDaemon 7 logs."));
  fmeEntryTypes->setObjectName(QStringLiteral("fmeEntryTypes"));
  cbxEntrySMTP = fmeEntryTypes->AddCheck("cbxEntrySMTP", QStringLiteral("SMTP"));
  cbxEntryRAW = fmeEntryTypes->AddCheck("cbxEntryRAW", QStringLiteral("RAW"));
  cbxEntryCompact = fmeEntryTypes->AddCheck("cbxEntryCompact", QStringLiteral("Compact"));
  cbxEntryAntivirus = fmeEntryTypes->AddCheck("cbxEntryAntivirus", QStringLiteral("Anti-virus"));
  InsertFrame(-1, fmeEntryTypes);
}

void TfrmMDaemon::LoadControls() {
  TfrmDateFormat::LoadControls();
  const auto& loader = LoaderAs<TMDaemonLoader>();
  fmeSizeOrSubject->Load(loader.IsSubject);
  cbxEntrySMTP->setChecked(loader.EntryTypeSMTP);
  cbxEntryRAW->setChecked(loader.EntryTypeRAW);
  cbxEntryCompact->setChecked(loader.EntryTypeCompact);
  cbxEntryAntivirus->setChecked(loader.EntryTypeAntiVirus);
}

// Runs again on each change of format. With "Choose Format" cleared, Chosen() is empty, which
// counts as no choice, and the group is disabled; its selection stays, and StoreControls still
// writes it to IsSubject.
void TfrmMDaemon::UpdateControls() {
  TfrmDateFormat::UpdateControls();
  fmeSizeOrSubject->rgSizeOrSubject->setEnabled(MDaemonSubjectEnabled(fmeFormats->Chosen()));
}

void TfrmMDaemon::StoreControls() {
  TfrmDateFormat::StoreControls();
  auto& loader = LoaderAs<TMDaemonLoader>();
  loader.IsSubject = fmeSizeOrSubject->Subject();
  loader.EntryTypeSMTP = cbxEntrySMTP->isChecked();
  loader.EntryTypeRAW = cbxEntryRAW->isChecked();
  loader.EntryTypeCompact = cbxEntryCompact->isChecked();
  loader.EntryTypeAntiVirus = cbxEntryAntivirus->isChecked();
}

// Two frames of one class: each needs its own object name and title to be told apart.
TfrmExchange::TfrmExchange(QWidget* owner) : TfrmDateFormat(owner) {
  setObjectName(QStringLiteral("frmExchange"));
  fmeExchange55 = MakeInitialised<TfmeExchange>(this);
  fmeExchange55->setObjectName(QStringLiteral("fmeExchange55"));
  fmeExchange55->SetTitle(QStringLiteral("Event IDs for Exchange 5.5"));
  InsertFrame(-1, fmeExchange55);
  fmeExchange2K = MakeInitialised<TfmeExchange>(this);
  fmeExchange2K->setObjectName(QStringLiteral("fmeExchange2K"));
  fmeExchange2K->SetTitle(QStringLiteral("Event IDs for Exchange 2000"));
  InsertFrame(-1, fmeExchange2K);
}

void TfrmExchange::LoadControls() {
  TfrmDateFormat::LoadControls();
  const auto& loader = LoaderAs<TMicrosoftExchangeLoader>();
  fmeExchange55->Load(loader.Codes55());
  fmeExchange2K->Load(loader.Codes2K());
}

void TfrmExchange::UpdateControls() {
  TfrmDateFormat::UpdateControls();
  // One call to the rules decides both edits, so they always follow the same format name.
  const TExchangeCodesEnabled enabled = ExchangeCodesEnabled(fmeFormats->Chosen());
  fmeExchange55->edtCodes->setEnabled(enabled.codes55);
  fmeExchange2K->edtCodes->setEnabled(enabled.codes2k);
}

// Both code lists are stored whatever format is chosen, a disabled one included. The frames are
// handed the results of Codes55() and Codes2K(), and no setter follows.
void TfrmExchange::StoreControls() {
  TfrmDateFormat::StoreControls();
  const auto& loader = LoaderAs<TMicrosoftExchangeLoader>();
  fmeExchange55->Store(loader.Codes55());
  fmeExchange2K->Store(loader.Codes2K());
}

// The form does not override UpdateControls, so the chosen format switches neither frame; the
// notes added to the descriptions are what tells the user which product a setting applies to.
TfrmMIMESweeper::TfrmMIMESweeper(QWidget* owner) : TfrmDateFormat(owner) {
  setObjectName(QStringLiteral("frmMIMESweeper"));
  fmeIndices = MakeInitialised<TfmeIndices>(this);
  fmeIndices->SetDescription(
      QStringLiteral("Specify the layout of the data fields in your log files. (WEBSweeper only)"));
  InsertFrame(-1, fmeIndices);
  fmeClassification = MakeInitialised<TfmeClassification>(this);
  // Appends to the frame's own description, which is read before SetDescription replaces it.
  fmeClassification->SetDescription(fmeClassification->Description() +
                                    QStringLiteral("  (MAILSweeper only)"));
  InsertFrame(-1, fmeClassification);
}

void TfrmMIMESweeper::LoadControls() {
  TfrmDateFormat::LoadControls();
  const auto& loader = LoaderAs<TMIMESweeperLoader>();
  fmeIndices->SetIndices(loader.Indices());
  fmeClassification->chkClassification->setChecked(loader.Profile());
}

void TfrmMIMESweeper::StoreControls() {
  TfrmDateFormat::StoreControls();
  auto& loader = LoaderAs<TMIMESweeperLoader>();
  loader.SetIndices(fmeIndices->Indices());
  loader.SetProfile(fmeClassification->chkClassification->isChecked());
}

TfrmNetgear::TfrmNetgear(QWidget* owner) : TfrmDateFormat(owner) {
  setObjectName(QStringLiteral("frmNetgear"));
  fmeNetgear = MakeInitialised<TfmeNetgear>(this);
  InsertFrame(-1, fmeNetgear);
}

// Shows the stored switch as it is; a later UpdateControls may clear the box when no format is
// chosen.
void TfrmNetgear::LoadControls() {
  TfrmDateFormat::LoadControls();
  const auto& loader = LoaderAs<TNetgearLoader>();
  fmeNetgear->Load(loader.Blocked());
  fmeNetgear->chkEnable->setChecked(loader.EnableBlocking());
}

// The box is both input and output. With "Choose Format" cleared, Chosen() is empty and a checked
// box comes back cleared, so StoreControls then calls SetEnableBlocking(false). The earlier tick
// is not kept, so choosing a format again does not restore it.
void TfrmNetgear::UpdateControls() {
  TfrmDateFormat::UpdateControls();
  const TNetgearBlockingState state =
      NetgearBlockingState(fmeFormats->Chosen(), fmeNetgear->chkEnable->isChecked());
  fmeNetgear->SetBlockingState(state.box_enabled, state.box_checked, state.edit_enabled);
}

void TfrmNetgear::StoreControls() {
  TfrmDateFormat::StoreControls();
  auto& loader = LoaderAs<TNetgearLoader>();
  // Runs whether or not blocking is on, so switching blocking off does not by itself drop the
  // entries.
  fmeNetgear->Store(loader.Blocked());
  loader.SetEnableBlocking(fmeNetgear->chkEnable->isChecked());
}

// fmeInOut is a TfmeClassification with its name, title, description and caption replaced, not the
// TfmeInOut frame that TfrmVorlex keeps under the same member name.
TfrmWebWasher::TfrmWebWasher(QWidget* owner) : TfrmDateFormat(owner) {
  setObjectName(QStringLiteral("frmWebWasher"));
  fmeInOut = MakeInitialised<TfmeClassification>(this);
  fmeInOut->setObjectName(QStringLiteral("fmeInOut"));
  fmeInOut->SetTitle(QStringLiteral("Inbound or Outbound"));
  fmeInOut->SetDescription(
      QStringLiteral("Do you wish to import size into incoming instead of outgoing? "));
  fmeInOut->chkClassification->setText(QStringLiteral("Yes"));
  InsertFrame(-1, fmeInOut);
}

void TfrmWebWasher::LoadControls() {
  TfrmDateFormat::LoadControls();
  fmeInOut->chkClassification->setChecked(LoaderAs<TWebWasherLoader>().Size());
}

void TfrmWebWasher::StoreControls() {
  TfrmDateFormat::StoreControls();
  LoaderAs<TWebWasherLoader>().SetSize(fmeInOut->chkClassification->isChecked());
}

// The session traffic frame is another reused TfmeClassification, so its name and texts are set
// here; the size frame has a class of its own and is inserted as made.
TfrmWingate::TfrmWingate(QWidget* owner) : TfrmDateFormat(owner) {
  setObjectName(QStringLiteral("frmWingate"));
  fmeSessionTraffic = MakeInitialised<TfmeClassification>(this);
  fmeSessionTraffic->setObjectName(QStringLiteral("fmeSessionTraffic"));
  fmeSessionTraffic->SetTitle(QStringLiteral("Session Traffic "));
  fmeSessionTraffic->SetDescription(
      QStringLiteral("Is Session Traffic recorded in your log files?"));
  InsertFrame(-1, fmeSessionTraffic);
  fmeWingateSize = MakeInitialised<TfmeWingateSize>(this);
  InsertFrame(-1, fmeWingateSize);
}

void TfrmWingate::LoadControls() {
  TfrmDateFormat::LoadControls();
  const auto& loader = LoaderAs<TWingateLoader>();
  fmeSessionTraffic->chkClassification->setChecked(loader.Traffic());
  fmeWingateSize->chkWingateSize->setChecked(loader.UseInternal());
}

void TfrmWingate::StoreControls() {
  TfrmDateFormat::StoreControls();
  auto& loader = LoaderAs<TWingateLoader>();
  loader.SetTraffic(fmeSessionTraffic->chkClassification->isChecked());
  loader.SetUseInternal(fmeWingateSize->chkWingateSize->isChecked());
}

// The field index and separator frames exist here too, because the TfrmCustom constructor makes
// them; LoadControls hides them.
TfrmVorlex::TfrmVorlex(QWidget* owner) : TfrmCustom(owner) {
  setObjectName(QStringLiteral("frmVorlex"));
  fmeContent = MakeInitialised<TfmeContent>(this);
  InsertFrame(-1, fmeContent);
  fmeInOut = MakeInitialised<TfmeInOut>(this);
  InsertFrame(-1, fmeInOut);
}

void TfrmVorlex::LoadControls() {
  TfrmCustom::LoadControls();
  // Must follow the base load, which sets the visibility of both frames by whether the loader is a
  // TCustomBaseLoader and could show them again.
  fmeIndices->setVisible(false);
  fmeSeparator->setVisible(false);
  const auto& loader = LoaderAs<TVorlexLoader>();
  fmeContent->chkContent->setChecked(loader.IsContent());
  fmeInOut->Load(loader.Inputs());
}

// For a TCustomBaseLoader the base still stores from the two hidden frames. They hold what
// LoadControls put there: a tab, kept as "$09", is read back as a tab. The base load must
// therefore run even though its frames stay hidden.
void TfrmVorlex::StoreControls() {
  TfrmCustom::StoreControls();
  auto& loader = LoaderAs<TVorlexLoader>();
  loader.SetIsContent(fmeContent->chkContent->isChecked());
  fmeInOut->Store(loader.Inputs());
}

}  // namespace loader_forms
