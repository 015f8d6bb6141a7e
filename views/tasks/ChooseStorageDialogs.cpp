/*
 * Wraps the storage chooser frame in a dialog and returns the path picked. Choose drives it: it
 * creates the dialog, hands over storages, settings and the current path, runs it and reads the
 * result. OK is enabled only while ChosenPath is not empty, a rule kept both by UpdateControls and
 * by the frame's change callback.
 */
#include "views/tasks/ChooseStorageDialogs.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "controls/Help.h"
#include "controls/LifeCycles.h"
#include "views/import/ChooseStorageFrames.h"

TdlgChooseStorage::TdlgChooseStorage(QWidget* parent)
    : TdlgTallador(parent), fmeChooseStorage(new TfmeChooseStorage(pnlClient)) {
  setObjectName(QStringLiteral("dlgChooseStorage"));
  setWindowTitle(QStringLiteral("Choose a storage"));
  fmeChooseStorage->setObjectName(QStringLiteral("fmeChooseStorage"));
  auto* layout = new QVBoxLayout(pnlClient);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fmeChooseStorage);
  // The chooser's help pane is read as the storages' help.
  for (TVorHelpBrowser* pane : fmeChooseStorage->findChildren<TVorHelpBrowser*>()) {
    // Only panes without a name are given one, so a name set by the frame itself stays.
    if (pane->accessibleName().isEmpty()) pane->setAccessibleName(QStringLiteral("Storages help"));
  }
  resize(520, 360);
}

void TdlgChooseStorage::Initialise() {
  TdlgTallador::Initialise();
  fmeChooseStorage->RunInitialise();
  fmeChooseStorage->SetOpenExisting(true);
  // The frame raises it from its own refresh too: only OK follows.
  fmeChooseStorage->OnChange = [this](TfmeChooseStorage*) { btnOk->setEnabled(!ChosenPath().empty()); };
}

// Undoes Initialise in reverse, the frame before the dialog.
void TdlgChooseStorage::Finalise() {
  fmeChooseStorage->RunFinalise();
  TdlgTallador::Finalise();
}

void TdlgChooseStorage::SetStorages(TStorages* storages) { fmeChooseStorage->SetStorages(storages); }

void TdlgChooseStorage::SetSettings(TSettings* settings) {
  // Null settings are not passed on, so the frame keeps what it has.
  if (settings) fmeChooseStorage->SetSettings(settings);
}

void TdlgChooseStorage::LoadControls() {
  TdlgTallador::LoadControls();
  // The list is loaded before the current storage is set, so that there are entries to pick it
  // from. An empty Current leaves the frame's own choice.
  fmeChooseStorage->LoadStorages();
  if (!Current.empty()) fmeChooseStorage->SetStorage(Current);
}

void TdlgChooseStorage::UpdateControls() {
  TdlgTallador::UpdateControls();
  fmeChooseStorage->UpdateControls();
  btnOk->setEnabled(!ChosenPath().empty());
}

// An empty location would complete to a bare ".Storage": no storage.
std::string TdlgChooseStorage::ChosenPath() const {
  // The raw path is tested rather than the completed one, which would not be empty even for an
  // empty entry.
  return fmeChooseStorage->Path().empty() ? std::string() : fmeChooseStorage->GetStoragePath();
}

std::string TdlgChooseStorage::Choose(QWidget* parent, TStorages* storages, TSettings* settings,
                                      const std::string& current) {
  TLifePtr<TdlgChooseStorage> dialog = CreateInitialised<TdlgChooseStorage>(parent);
  dialog->SetStorages(storages);
  dialog->SetSettings(settings);
  // Current must be set before the dialog runs, because LoadControls reads it to preselect the
  // storage.
  dialog->Current = current;
  // Cancelling returns the caller's own path, so it cannot be told apart from choosing the same
  // storage again.
  if (!dialog->Execute()) return current;
  return dialog->ChosenPath();
}
