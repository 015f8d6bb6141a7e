#pragma once

// TdlgResolveIPs ("Resolve IP Addresses"): chooses the alias group into
// which a summary's IP addresses are resolved to host names. The task
// dialog's subclass adds further summary names. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "controls/Dialogs.h"

class QComboBox;
class QLabel;
class TCatalogue;

class TdlgResolveIPs : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgResolveIPs(QWidget* parent = nullptr);

  // Borrowed; must outlive the dialog's run.
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  void SetSummaryName(std::string_view name) { summary_name_.assign(name); }
  // In: the suggestion; out, after OK: the group chosen.
  const std::string& AliasGroup() const { return alias_group_; }
  void SetAliasGroup(std::string_view name) { alias_group_.assign(name); }
  // Other summaries whose groups are offered too; empty by default.
  std::vector<std::string>& FurtherSummaries() { return further_; }

  // The groups that apply, the suggestion (else the last) chosen; true
  // after OK.
  bool Execute() override;

  QLabel* lblAliases;
  QComboBox* cboAliases;

 protected:
  void SaveControls() override;

 private:
  void cboAliasesChange();

  TCatalogue* catalogue_ = nullptr;
  std::string summary_name_;
  std::string alias_group_;
  std::vector<std::string> further_;
};
