#pragma once

// TdlgResolveGroups ("Resolve Groups"): assigns the items of a summary that
// no alias of an alias group covers yet, and edits that group's aliases and
// members, all on a working copy (TResolveGroupModel) that OK writes back;
// Cancel leaves the group untouched. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/Dialogs.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TCatalogue;
class TGroupAliases;
class TGroups;
class TQelImageList;
class TQelItem;
class TQelView;
class TResolveGroupModel;
class TfmeFind;

class TdlgResolveGroups : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgResolveGroups(QWidget* parent = nullptr);
  ~TdlgResolveGroups() override;

  // All borrowed; each must outlive the dialog's run. The groups are the
  // table's summary grouped by the alias group.
  void SetAliasGroup(TGroupAliases* group) { group_ = group; }
  void SetGroups(TGroups* groups) { groups_ = groups; }
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  // The working copy while the dialog runs; none before.
  TResolveGroupModel* Model() const { return model_.get(); }

  // False at once without the alias group, the groups or the catalogue.
  bool Execute() override;
  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  void FindUnassigned();
  void RefreshUnassigned();
  // The name dialog with the group's singular as prompt; after OK the
  // alias of the entered name (made when missing); -1 on Cancel.
  int32_t NewGroup(std::string_view default_name);
  // The names of the selected unassigned items, in row order.
  std::vector<std::string> SelectedItems() const;

  // The actions, as the buttons, menu items and mouse run them.
  void AddToNewGroup();
  void AddToSelectedGroup();
  void AddMultipleNewGroups();
  void RemoveFocused();
  void RenameFocused();
  // Drops, by the row dropped on (past the last row: none).
  bool GroupsDragOver(QWidget* source, int32_t target_row) const;
  void GroupsDragDrop(QWidget* source, int32_t target_row);
  bool ItemsDragOver(QWidget* source) const;
  void ItemsDragDrop(QWidget* source);

  QLabel* lblItems;
  TQelView* vewItems;
  QLabel* lblFind;
  TfmeFind* fmeFind;
  QToolButton* btnFind;
  QToolButton* btnClear;
  QPushButton* btnAddExisting;
  QPushButton* btnAddNew;
  QPushButton* btnRemove;
  QPushButton* btnRename;
  QLabel* lblGroups;
  TQelView* vewGroups;
  QMenu* pmUnassigned;
  QAction* miAddToSelected;
  QAction* miAddToNew;
  QAction* miAddMultiple;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildLayout();
  void ConnectHandlers();
  void UpdateButtons();
  // The group column spans the list's client width less one pixel.
  void FitGroupColumn();
  std::vector<std::string> SourceNames();
  void AfterAdding();
  void vewItemsData(int32_t row, TQelItem& item);
  void vewGroupsData(int32_t row, TQelItem& item);

  TGroupAliases* group_ = nullptr;
  TGroups* groups_ = nullptr;
  TCatalogue* catalogue_ = nullptr;
  std::unique_ptr<TResolveGroupModel> model_;
  std::unique_ptr<TQelImageList> images_;
};
