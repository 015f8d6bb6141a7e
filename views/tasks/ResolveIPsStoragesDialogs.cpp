/*
 * Adds a tick list of storages to the IP-resolving dialog and ties the OK button to it. Execute
 * hands the borrowed inputs to the list frame, fills it, ticks the storages named by the task item
 * and then runs the inherited dialog. SaveControls takes the opposite path and rebuilds the item's
 * storages from the ticked entries.
 */
#include "views/tasks/ResolveIPsStoragesDialogs.h"

#include <QFormLayout>
#include <QPushButton>

#include "app/tasks/TaskItems.h"
#include "model/storage/StorageNames.h"
#include "views/import/StorageFrames.h"

TdlgResolveIPsStorages::TdlgResolveIPsStorages(QWidget* parent)
    : TdlgResolveIPs(parent), fmeStorages(new TfmeSelectStorages(pnlClient)) {
  setObjectName(QStringLiteral("dlgResolveIPsStorages"));
  fmeStorages->setObjectName(QStringLiteral("fmeStorages"));
  if (auto* form = qobject_cast<QFormLayout*>(pnlClient->layout())) form->addRow(fmeStorages);
  resize(560, 400);
}

void TdlgResolveIPsStorages::Initialise() {
  TdlgResolveIPs::Initialise();
  fmeStorages->RunInitialise();
  fmeStorages->SetShowAll(true);
  // Every refresh follows a click, a tick or one of the frame's buttons.
  fmeStorages->OnRefresh = [this](TfmeSelectStorages*) { btnOk->setEnabled(fmeStorages->HasSelection()); };
}

void TdlgResolveIPsStorages::Finalise() {
  // Taken down in the reverse order of Initialise: the frame first, then the base dialog.
  fmeStorages->RunFinalise();
  TdlgResolveIPs::Finalise();
}

bool TdlgResolveIPsStorages::Execute() {
  SetSummaryName("Users");
  FurtherSummaries() = {"User Addresses", "Sites", "Site Addresses"};
  if (Item) SetAliasGroup(Item->Alias);
  if (Tasks) fmeStorages->SetTasks(Tasks);
  fmeStorages->SetTask(BatchTask);
  fmeStorages->SetStorages(Storages);
  fmeStorages->Selection().SetStorages(Storages);
  if (!StoragesFolder.empty()) fmeStorages->SetStoragesFolder(StoragesFolder);
  fmeStorages->Fill();
  if (Item) {
    // The item's names ticked: those listed already, and any other added.
    TStorageNameSelects& entries = fmeStorages->Entries();
    for (int32_t i = 0; i < Item->Storages().Count(); ++i) {
      const TStorageName& name = *Item->Storages().GetName(i);
      // The lookup takes the prefix date as well as the name, and a negative index means that this
      // pair is not in the list yet.
      const int32_t index = entries.IndexOfName(name.Name(), name.PrefixDate());
      if (index >= 0) {
        entries.GetSelect(index)->SetSelected(true);
      } else {
        fmeStorages->Selection().AddSelected(name.Name(), name.PrefixDate());
      }
    }
  }
  return TdlgResolveIPs::Execute();
}

void TdlgResolveIPsStorages::UpdateControls() {
  TdlgResolveIPs::UpdateControls();
  fmeStorages->UpdateControls();
  // Set after the base class has updated its own controls, so that the storage selection has the
  // last word on the button.
  btnOk->setEnabled(fmeStorages->HasSelection());
}

void TdlgResolveIPsStorages::SaveControls() {
  TdlgResolveIPs::SaveControls();
  if (!Item) return;
  Item->Alias = AliasGroup();
  // The old names are dropped before the ticked ones are added; otherwise unticked storages would
  // remain and those still ticked would be added again.
  Item->Storages().Clear();
  const TStorageNameSelects& entries = fmeStorages->Entries();
  for (int32_t i = 0; i < entries.Count(); ++i) {
    const TStorageNameSelect* entry = entries.GetSelect(i);
    if (entry->Selected()) Item->Storages().AddNew(entry->Name(), entry->PrefixDate());
  }
}
