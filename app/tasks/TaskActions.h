#pragma once

// The flat list of a batch task's actions that the tasks views show: one
// row per action, with an HTML description, and the titles, description
// prefixes and heading styles of the eight action kinds:
//   0 import into new storage, 1 import new hits, 2 reload all hits,
//   3 split storage, 4 generate report, 5 import users, 6 resolve IPs,
//   7 import CSV.
// Names typed by users (storages, aliases, servers, files, documents) are
// escaped where they go into a description.
//
// One thread at a time.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/storage/StorageNames.h"

class TBatchTask;

inline constexpr int32_t kTaskActionKinds = 8;

// The kind's title ("Import into new storage"), used as a result heading.
const std::string& TaskKindTitle(int32_t kind);
// The kind's description prefix ("Import into new ").
const std::string& TaskKindPrefix(int32_t kind);
// The synopsis style of the kind's heading line (1, 2 or 4).
uint8_t TaskKindHeadingStyle(int32_t kind);

// One row: the storage (or title) it is about, its description, kind and
// the task item it stands for (borrowed; none for kinds 1 and 2).
class TTaskAction : public TStorageName {
  ADV_CLASS(TTaskAction, TStorageName)

  std::string Description;
  int32_t Kind = 0;
  TAdvObject* Item = nullptr;

  void Assign(const TAdvObject* source) override;
};

class TTaskActions : public TStorageNames {
  ADV_CLASS(TTaskActions, TStorageNames)

  // Storage display names are shown relative to this folder.
  explicit TTaskActions(std::string storages_folder = {})
      : storages_folder_(std::move(storages_folder)) {}

  const TAdvClassInfo& ItemClass() const override { return TTaskAction::ClassInfo(); }
  TTaskAction* GetAction(int32_t index) const {
    return static_cast<TTaskAction*>(GetObject(index));
  }

  // The task's actions in the order: imports into new storages, new hits,
  // reloads, users, IP resolutions, CSV imports, splits, reports.
  void Build(const TBatchTask& task);
  // A row named `name`; without `detail` its description is the kind's
  // prefix and the storage's display name in bold, with one the prefix and
  // the detail (HTML), or for a users import of groups the groups' form.
  TTaskAction* AddAction(std::string_view name, std::string_view detail, TAdvObject* item,
                         int32_t kind);
  // The same with the storage name's text and date flag.
  TTaskAction* AddStorageAction(const TStorageName& storage, std::string_view detail,
                                TAdvObject* item, int32_t kind);

 private:
  std::string Shown(const TStorageName& storage) const;
  std::string Description(const std::string& shown, std::string_view detail,
                          const TAdvObject* item, int32_t kind) const;

  std::string storages_folder_;
};
