#pragma once

// TdlgResolveIPsStorages: the "Resolve IP Addresses" dialog with a list of
// storages, for a batch task's IP-resolution action. Every storage is
// offered (the task's own names among them); OK waits for a storage to be
// ticked, checked again after every click in the list and each of All,
// Clear and Invert. Main thread only.

#include "views/summaries/ResolveIPsDialogs.h"

class TBatchTask;
class TBatchTasks;
class TStorages;
class TTaskResolveIP;
class TfmeSelectStorages;

class TdlgResolveIPsStorages : public TdlgResolveIPs {
  Q_OBJECT
 public:
  explicit TdlgResolveIPsStorages(QWidget* parent = nullptr);

  // Set before Execute; borrowed. The tasks are the running program's
  // unless set.
  TTaskResolveIP* Item = nullptr;
  const TBatchTask* BatchTask = nullptr;
  const TBatchTasks* Tasks = nullptr;
  TStorages* Storages = nullptr;
  std::string StoragesFolder;

  // The item's alias preselected and its storages ticked; true after OK,
  // which writes both back.
  bool Execute() override;
  void UpdateControls() override;

  TfmeSelectStorages* fmeStorages;

 protected:
  void Initialise() override;
  void Finalise() override;
  void SaveControls() override;
};
