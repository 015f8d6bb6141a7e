/*
 * Shows one storage's facts and lets the user change its path, log format and read-only state.
 * LoadControls fills the controls from the storage. On OK, done asks FormCloseQuery, which moves
 * the file on disk, and SaveControls then writes path, format and permission. That order matters,
 * because SaveControls opens the storage under the new path and so needs the file to be there
 * already.
 */
#include "views/storages/StorageDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ComboBoxes.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/loaders/Loaders.h"
#include "model/selection/Metrics.h"
#include "model/storage/Storages.h"
#include "views/import/FormatFrames.h"
#include "views/docks/WorkProgressDialogs.h"
#include "views/storages/StorageProperties.h"

namespace {

constexpr int kStorageHelpContext = 23;

QLabel* StorageFactLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

TdlgStorage::TdlgStorage(QWidget* parent)
    : TdlgTallador(parent),
      edtName(new QLineEdit(pnlClient)),
      lblSize(StorageFactLabel(pnlClient, "lblSize")),
      lblHits(StorageFactLabel(pnlClient, "lblHits")),
      lblContains(StorageFactLabel(pnlClient, "lblContains")),
      lblDays(StorageFactLabel(pnlClient, "lblDays")),
      lblType(StorageFactLabel(pnlClient, "lblType")),
      lblCreated(StorageFactLabel(pnlClient, "lblCreated")),
      fmeFormat(new TfmeFormat(pnlClient)),
      btnProperties(new QPushButton(QStringLiteral("&Properties"), pnlClient)),
      chkReadOnly(new QCheckBox(QStringLiteral("Storage is read-only (run reports only)"), pnlClient)) {
  setObjectName(QStringLiteral("dlgStorage"));
  setWindowTitle(QStringLiteral("Storage Properties"));
  setProperty(kHelpContextProperty, kStorageHelpContext);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setAccessibleName(QStringLiteral("Name"));
  btnProperties->setObjectName(QStringLiteral("btnProperties"));
  chkReadOnly->setObjectName(QStringLiteral("chkReadOnly"));

  // The format chooser and its button share one form row, so they sit in a widget of their own,
  // without margins so that it lines up with the other fields.
  auto* format = new QWidget(pnlClient);
  auto* format_row = new QHBoxLayout(format);
  format_row->setContentsMargins(0, 0, 0, 0);
  format_row->addWidget(fmeFormat, 1);
  format_row->addWidget(btnProperties);
  auto* form = new QFormLayout(pnlClient);
  auto* name_label = new QLabel(QStringLiteral("&Name:"), pnlClient);
  name_label->setBuddy(edtName);
  form->addRow(name_label, edtName);
  form->addRow(QStringLiteral("Total size:"), lblSize);
  form->addRow(QStringLiteral("Total hits:"), lblHits);
  form->addRow(QStringLiteral("Contains:"), lblContains);
  form->addRow(QStringLiteral("Total days:"), lblDays);
  form->addRow(QStringLiteral("Type:"), lblType);
  form->addRow(QStringLiteral("Created by:"), lblCreated);
  auto* format_label = new QLabel(QStringLiteral("&Format:"), pnlClient);
  form->addRow(format_label, format);
  form->addRow(QString(), chkReadOnly);
  // The row's field is the wrapper widget, so the buddy is set by hand: Alt+F then reaches the
  // combo box inside the frame.
  format_label->setBuddy(fmeFormat->cboFormats);
  setTabOrder(edtName, fmeFormat->cboFormats);
  setTabOrder(fmeFormat->cboFormats, btnProperties);
  setTabOrder(btnProperties, chkReadOnly);
  setTabOrder(chkReadOnly, btnOk);
  setTabOrder(btnOk, btnCancel);
  resize(520, 340);

  connect(btnProperties, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgStorage.btnPropertiesClick", [this] { btnPropertiesClick(); }); });
}

void TdlgStorage::Initialise() {
  TdlgTallador::Initialise();
  fmeFormat->RunInitialise();
  // The frame reports a newly chosen format through this callback, so that the Properties button
  // follows it.
  fmeFormat->OnChange = [this](TfmeFormat*) { fmeFormatcboFormatsChange(); };
}

bool TdlgStorage::Execute() {
  // LoadControls and SaveControls use storage_ without a test, so a dialog without a storage ends
  // here before anything is shown.
  if (!storage_) return false;
  return TdlgTallador::Execute();
}

void TdlgStorage::LoadControls() {
  fmeFormat->SetLoaderEngine(engine_);
  // The frame works on a clone, so edited format properties reach the storage only through
  // SaveControls, and Cancel leaves its loader as it was. The changed mark is cleared afterwards,
  // because filling the frame is no change by the user.
  fmeFormat->SetLoader(TRef<TLoader>(AdvClone(storage_->Loader())));
  fmeFormat->SetChanged(false);
  edtName->setText(ToQString(storage_->Path()));
  edtName->setCursorPosition(edtName->text().size());
  edtName->setFocus();
  // Metrics are optional: without them the facts use size unit 2 and hits format 0.
  const int32_t size_unit = metrics_ ? metrics_->SizeUnit : 2;
  const int32_t hits_format = metrics_ ? metrics_->HitsFormat : 0;
  const TStorageFacts facts = StorageFactsFor(*storage_, size_unit, hits_format);
  lblCreated->setText(ToQString(facts.created));
  lblContains->setText(ToQString(facts.contains));
  lblSize->setText(ToQString(facts.size));
  lblHits->setText(ToQString(facts.hits));
  lblDays->setText(ToQString(facts.days));
  lblType->setText(ToQString(facts.type));
  // The box shows the permission of the file on disk, not a state kept in the storage object.
  chkReadOnly->setChecked(StorageFileReadOnly(storage_->Path()));
}

void TdlgStorage::UpdateControls() {
  btnProperties->setEnabled(fmeFormat->HasSettingsForm());
  fmeFormat->UpdateControls();
}

void TdlgStorage::fmeFormatcboFormatsChange() {
  btnProperties->setEnabled(fmeFormat->HasSettingsForm());
}

void TdlgStorage::btnPropertiesClick() {
  if (fmeFormat->EditProperties(false)) UpdateControls();
}

// The move is made here and not in SaveControls because the dialog can still stay open at this
// point: after a failure the typed name is still there to be corrected.
bool TdlgStorage::FormCloseQuery(int result) {
  if (result != static_cast<int>(TModalResult::OK) || !storage_) return true;
  const std::string name = ToStdString(edtName->text());
  // The comparison is exact, so a change of letter case alone counts as a new name and goes
  // through the move.
  if (name == storage_->Path()) return true;
  const std::string from = storage_->Path();
  std::string failure;
  if (StorageMoveCopies(from, name)) {
    // A copy to another disk can take long: it runs on a worker, with its
    // progress and a Stop that leaves the file where it was.
    RunWorkWithProgress(
        this, "Moving Storage", "Moving the storage to '" + name + "' ...",
        [&from, &name, &failure](TWorkAction& action) {
          // The callback answers whether to go on, hence the negation: a Stop gives false, the
          // move ends, and its message in failure keeps the dialog open. The names and failure are
          // captured by reference and failure is read right after the call, so this relies on
          // RunWorkWithProgress returning only when the work is done.
          failure = MoveStorageFile(from, name, [&action](int64_t copied, int64_t total) {
            action.SetProgress(copied, total);
            return !action.Stopped();
          });
        },
        true);
  } else {
    // A move within one file system copies nothing and needs no progress. A target folder that
    // could not be looked at also ends up here, and the move then supplies the reason.
    failure = MoveStorageFile(from, name);
  }
  if (failure.empty()) return true;
  ShowInformation(failure, 0);
  return false;
}

void TdlgStorage::done(int result) {
  bool close = true;
  GuardQtCall("TdlgStorage.FormCloseQuery", [&] { close = FormCloseQuery(result); });
  if (close) TdlgTallador::done(result);
}

void TdlgStorage::SaveControls() {
  storage_->SetPath(ToStdString(edtName->text()));
  // An untouched format leaves the storage's own loader in place. A changed one is passed on with
  // a reference of its own, so it does not depend on the frame's.
  if (fmeFormat->Changed() && fmeFormat->Loader()) {
    storage_->SetLoader(AdvLink(fmeFormat->Loader()));
  }
  // The file takes writes again before the save, and loses them only after
  // it, so that a new format is kept whichever way the box was ticked. A
  // storage that still opens only for reading is not saved.
  const bool read_only = chkReadOnly->isChecked();
  // Two cases traced: unticking a read-only file gives the permission back, then opens, saves and
  // closes; ticking a writable file opens, saves and closes, then takes the permission away.
  if (!read_only) SetStorageFileReadOnly(storage_->Path(), false);
  storage_->Open();
  try {
    if (!storage_->ReadOnly()) storage_->Save();
  } catch (...) {
    // A failed save still closes the storage and applies the tick before the exception goes on, so
    // the Open above is matched by one Close on either path.
    storage_->Close();
    if (read_only) SetStorageFileReadOnly(storage_->Path(), true);
    throw;
  }
  storage_->Close();
  if (read_only) SetStorageFileReadOnly(storage_->Path(), true);
}
