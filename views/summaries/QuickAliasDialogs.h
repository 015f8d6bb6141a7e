#pragma once

// TdlgQuickAlias ("Quick Alias"): adds one item, or several, of a summary
// table to an alias of an alias group. The caller reads GroupName and
// AliasText after OK and makes the change (ApplyQuickAlias). Main thread
// only.

#include <string>
#include <string_view>

#include "controls/Dialogs.h"

class QComboBox;
class QLabel;
class TCatalogue;

class TdlgQuickAlias : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgQuickAlias(QWidget* parent = nullptr);

  // Borrowed; must outlive the dialog's run.
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  void SetSummaryKind(std::string_view kind) { summary_kind_.assign(kind); }
  const std::string& GroupName() const { return group_name_; }
  void SetGroupName(std::string_view name) { group_name_.assign(name); }
  // The item label ("Item:").
  void SetItem(std::string_view text);
  std::string Item() const;
  // "As:": the alias the items join.
  std::string AliasText() const;
  void SetAliasText(std::string_view text);

  // The groups of the catalogue for the summary kind; the one named
  // GroupName, else the first, is chosen.
  void FillAliasGroups();
  // The chosen group's aliases as the "As:" choices, none chosen.
  void FillAliases();
  bool Execute() override;
  // OK refused with a message, the focus on "As:".
  bool FormCloseQuery(int result);

  QLabel* lblItemCaption;
  QLabel* lblItem;
  QLabel* lblTo;
  QComboBox* cboTo;
  QLabel* lblAliases;
  QComboBox* cbAliases;
  QLabel* lblAliasGroup;

 protected:
  void done(int result) override;

 private:
  void cbAliasesChange();

  TCatalogue* catalogue_ = nullptr;
  std::string summary_kind_;
  std::string group_name_;
};
