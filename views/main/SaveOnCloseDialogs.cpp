/*
 * Asks at closing whether the loaded log data stays in the storage. The caller sets the storage
 * and the settings, both used here as plain pointers, and LoadControls then puts the settings into
 * the controls. Save only ends the dialog, Delete first empties the storage on a worker, and both
 * end with OK, while Cancel ends with Cancel. The check box writes to the settings at once and
 * locks Delete, so "always saved" and deleting cannot be chosen together.
 */
#include "views/main/SaveOnCloseDialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/QtGuards.h"
#include "model/storage/Storages.h"
#include "views/docks/WorkProgressDialogs.h"

namespace {

constexpr char kSaveOnCloseText[] =
    "Tallador Ambertin saves the log file data that you have loaded into a Storage. \n\n"
    "Do you want this log file data to remain in your storage so that you can access it next "
    "time you run Tallador?\n\nIf you select delete, this data will be removed from your "
    "storage.";

}  // namespace

TdlgSaveOnClose::TdlgSaveOnClose(QWidget* parent)
    : TdlgParent(parent),
      lblText(new QLabel(QString::fromUtf8(kSaveOnCloseText), this)),
      btnDelete(new QPushButton(QStringLiteral("&Delete"), this)),
      btnSave(new QPushButton(QStringLiteral("&Save data"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      chkSaveOnClose(
          new QCheckBox(QStringLiteral("Don't show this dialog again (data will always be saved)"), this)) {
  setObjectName(QStringLiteral("dlgSaveOnClose"));
  setWindowTitle(QStringLiteral("Do you wish to save your log data?"));
  lblText->setObjectName(QStringLiteral("lblText"));
  lblText->setWordWrap(true);
  btnDelete->setObjectName(QStringLiteral("btnDelete"));
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  chkSaveOnClose->setObjectName(QStringLiteral("chkSaveOnClose"));
  btnSave->setDefault(true);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(chkSaveOnClose, 1);
  buttons->addWidget(btnDelete);
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblText, 1);
  layout->addLayout(buttons);
  // Tab goes from Save to Cancel, the check box and last Delete, which differs from the order on
  // screen.
  setTabOrder(btnSave, btnCancel);
  setTabOrder(btnCancel, chkSaveOnClose);
  setTabOrder(chkSaveOnClose, btnDelete);
  connect(btnDelete, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgSaveOnClose.btnDeleteClick", [this] { btnDeleteClick(); }); });
  connect(btnSave, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgSaveOnClose.btnSaveClick", [this] { btnSaveClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgSaveOnClose.btnCancelClick", [this] { btnCancelClick(); }); });
  // Uses clicked, which setChecked does not emit, so loading the controls never writes back to the
  // settings.
  connect(chkSaveOnClose, &QCheckBox::clicked, this, [this] {
    GuardQtCall("TdlgSaveOnClose.chkSaveOnCloseClick", [this] { chkSaveOnCloseClick(); });
  });
}

namespace {

// The storage emptied and saved. It is closed also when emptying it fails;
// the failure then reaches the main window's close.
void EmptySaveOnCloseStorage(TStorage& storage) {
  struct CloseStorage {
    TStorage& storage;
    // Destructors are noexcept by default, and a failing Close would then end the program;
    // noexcept(false) lets its exception out.
    ~CloseStorage() noexcept(false) {
      try {
        storage.Close();
      } catch (...) {
        // Rethrown only when no other exception is on its way, since a second one during unwinding
        // would end the program. If Clear raised and Close raises too, the failure of Clear is the
        // one that gets out.
        if (std::uncaught_exceptions() == 0) throw;
      }
    }
  } close_storage{storage};
  // Opened after close_storage is in place, so Close also follows an Open that raises.
  storage.Open();
  storage.Clear();
  storage.ClearData();
  storage.Save();
}

}  // namespace

void TdlgSaveOnClose::LoadControls() {
  TdlgParent::LoadControls();
  // The box is the setting turned round: ShowSaveOnClose true gives an empty box and a usable
  // Delete. Without settings the box is empty too.
  chkSaveOnClose->setChecked(settings_ && !settings_->ShowSaveOnClose);
  btnDelete->setEnabled(!chkSaveOnClose->isChecked());
  btnSave->setFocus();
}

void TdlgSaveOnClose::btnDeleteClick() {
  if (storage_) {
    // Emptying a large storage takes a while: it runs on a worker while
    // this window shows its progress. It cannot be stopped half-way.
    TStorage* storage = storage_;
    const std::string name = PathTitle(storage->Path());
    RunWorkWithProgress(
        this, "Deleting Data",
        name.empty() ? std::string("Deleting the storage's data ...")
                     : "Deleting the data of '" + name + "' ...",
        [storage](TWorkAction&) { EmptySaveOnCloseStorage(*storage); }, false);
  }
  // Not reached when the work above raises, so a failed delete does not end the dialog with OK
  // here.
  done(static_cast<int>(TModalResult::OK));
}

// Nothing is written, because the data is in the storage already.
void TdlgSaveOnClose::btnSaveClick() { done(static_cast<int>(TModalResult::OK)); }

void TdlgSaveOnClose::btnCancelClick() { done(static_cast<int>(TModalResult::Cancel)); }

void TdlgSaveOnClose::chkSaveOnCloseClick() {
  // Takes effect with the click, so it holds even if the user then presses Cancel.
  if (settings_) settings_->ShowSaveOnClose = !chkSaveOnClose->isChecked();
  btnDelete->setEnabled(!chkSaveOnClose->isChecked());
}
