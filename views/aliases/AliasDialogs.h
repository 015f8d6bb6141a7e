#pragma once

// TdlgAlias ("Alias"): edits one group of an alias, its name and its items;
// OK refuses an empty name and one another group bears. The group is
// changed only on OK. Main thread only.

#include <cstdint>

#include "controls/Dialogs.h"

class QLineEdit;
class TStringAlias;
class TStringAliases;
class TfmeEditAlias;

class TdlgAlias : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgAlias(QWidget* parent = nullptr);

  // Before Execute; both borrowed.
  void SetAlias(TStringAliases* alias) { alias_ = alias; }
  void SetGroup(TStringAlias* group) { group_ = group; }
  // The item focused when it opens, -1 for none.
  void SetItemIndex(int32_t index) { item_index_ = index; }
  void SetWildcards(bool wildcards);

  QLineEdit* edtName;
  TfmeEditAlias* fmeItems;

 protected:
  void Initialise() override;
  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool FormCloseQuery();

  TStringAliases* alias_ = nullptr;
  TStringAlias* group_ = nullptr;
  int32_t item_index_ = -1;
};

// Runs the group dialog; true after OK.
bool EditAliasGroup(QWidget* parent, const std::string& caption, TStringAliases& alias,
                    TStringAlias& group, int32_t item_index, int32_t help_topic);
