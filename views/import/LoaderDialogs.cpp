/*
 * Runs a settings form inside a dialog frame for one loader. Execute finds the form class, builds
 * the form in the client panel and runs the dialog, whose load, save and update steps are passed
 * on to the form. The form works on a plain pointer to the dialog's loader, so whenever the loader
 * is replaced while the form is up, LoadControls has to follow.
 */
#include "views/import/LoaderDialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/imports/LoaderActions.h"
#include "controls/LoaderSettingsForms.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"

TdlgLoader::TdlgLoader(QWidget* parent)
    : TdlgTallador(parent), btnDefaults(new QPushButton(QStringLiteral("Defaults"), pnlBottom)) {
  setObjectName(QStringLiteral("dlgLoader"));
  setWindowTitle(QStringLiteral("Loader Properties"));
  pnlClient->setObjectName(QStringLiteral("pnlClient"));
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnDefaults->setObjectName(QStringLiteral("btnDefaults"));
  if (auto* buttons = qobject_cast<QHBoxLayout*>(pnlBottom->layout())) {
    buttons->insertWidget(0, btnDefaults);
  }
  // Execute adds the form to this layout, so the client panel must have one from the start.
  auto* client = new QVBoxLayout(pnlClient);
  client->setContentsMargins(0, 0, 0, 0);
  connect(btnDefaults, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgLoader.btnDefaultsClick", [this] { btnDefaultsClick(); }); });
}

// The form goes before the members do, as it still points at the loader.
TdlgLoader::~TdlgLoader() { FreeSettingsForm(); }

void TdlgLoader::SetLoader(TRef<TLoader> loader) { loader_ = std::move(loader); }

std::string TdlgLoader::FormClassOfLoader() const {
  std::string form_class;
  // Dereferences the loader, so callers check it first. The engine's registry is asked only when
  // the own one gives no name.
  if (registry_) form_class = registry_->FormClassFor(*loader_);
  if (form_class.empty() && engine_) form_class = engine_->Registry().FormClassFor(*loader_);
  return form_class;
}

void TdlgLoader::FreeSettingsForm() {
  delete form_;
  // Makes a second call harmless and turns the control methods into no-ops between runs.
  form_ = nullptr;
}

bool TdlgLoader::Execute() {
  if (!loader_) return false;
  const std::string form_class = FormClassOfLoader();
  if (form_class.empty() || !HasLoaderSettingsForm(form_class)) return false;
  bool result = false;
  try {
    form_ = MakeLoaderSettingsForm(form_class, pnlClient);
    if (form_) {
      // Read before the layout takes over the form's size. A form of 400 by 300 over a button row
      // of 40 gives a dialog of 400 by 340.
      const QSize size = form_->ClientSize();
      pnlClient->layout()->addWidget(form_);
      resize(size.width(), size.height() + pnlBottom->sizeHint().height());
      form_->show();
      btnOk->setFocus();
      result = TdlgTallador::Execute();
    }
  } catch (const std::exception& error) {
    ShowException(error);
    result = false;
  }
  if (result && save_defaults_ && engine_) engine_->SaveDefault(*loader_);
  FreeSettingsForm();
  return result;
}

void TdlgLoader::LoadControls() {
  if (!form_) return;
  form_->SetLoader(loader_.get());
  form_->LoadControls();
}

void TdlgLoader::SaveControls() {
  if (form_) form_->SaveControls();
}

void TdlgLoader::UpdateControls() {
  if (loader_) setWindowTitle(ToQString(loader_->FormatName() + " Properties"));
  if (form_) form_->UpdateControls();
}

void TdlgLoader::btnDefaultsClick() {
  if (!loader_ || !engine_) return;
  const std::string name = loader_->FormatName();
  // Removed first, so that the loader requested next doesn't start from the saved defaults.
  engine_->RemoveDefault(name);
  // When the engine has no loader for the format, the current one stays.
  if (TRef<TLoader> fresh = engine_->LoaderFor(name)) loader_ = std::move(fresh);
  // Otherwise OK would store the reset settings as new defaults straight away.
  save_defaults_ = false;
  LoadControls();
  UpdateControls();
}
