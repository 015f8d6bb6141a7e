#pragma once

// TfmeSummaries: a summary kind and, optionally, an alias group to group it
// by, chosen from two drop-downs with the drilldown pictures; the report
// element dialogs use it. The rules are ChooseSummary's
// (SummaryChoices.h). Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "controls/Frames.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TCatalogue;
class TDrilldowns;

class TfmeSummaries : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeSummaries(QWidget* parent = nullptr);
  ~TfmeSummaries() override;

  // Borrowed; each must outlive the frame's use of it.
  void SetDrilldowns(const TDrilldowns* drilldowns) { drilldowns_ = drilldowns; }
  void SetCatalogue(const TCatalogue* catalogue) { catalogue_ = catalogue; }

  // Both drop-downs refilled and the choices applied.
  void UpdateControls() override;
  void SetSummaryName(std::string_view name);
  const std::string& GetSummaryName() const { return summary_name_; }
  // Ticks "Aliases" only when the catalogue has that group for the chosen
  // summary.
  void SetAliasName(std::string_view name);
  // The chosen group while "Aliases" is ticked; else empty.
  std::string GetAliasName() const;

  std::function<void()> OnChange;

  QLabel* lblSummaries;
  QComboBox* cboSummaries;
  QCheckBox* chkAliases;
  QComboBox* cboAliases;

 protected:
  void Initialise() override;

 private:
  void DoChange();
  void cboSummariesChange();
  void cboAliasesChange();

  const TDrilldowns* drilldowns_ = nullptr;
  const TCatalogue* catalogue_ = nullptr;
  std::string summary_name_;
  std::string alias_name_;
  bool filling_ = false;
};
