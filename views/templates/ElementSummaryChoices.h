#pragma once

// TfmeElementSummaries: the summary an element shows and, optionally, the
// alias group it is grouped by: a drop-down of the summaries offered (with
// their pictures), the box "Aliases" and a drop-down of the alias groups
// that apply to the chosen summary. The box can be ticked only when some
// group applies; the alias is empty unless it is ticked. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "controls/Frames.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TCatalogue;
class TDrilldowns;

class TfmeElementSummaries : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeElementSummaries(QWidget* parent = nullptr);

  // Borrowed; they must outlive the frame's use of them. The drilldowns are
  // the summaries offered.
  void SetDrilldowns(const TDrilldowns* drilldowns) { drilldowns_ = drilldowns; }
  void SetCatalogue(const TCatalogue* catalogue) { catalogue_ = catalogue; }

  // A name not offered chooses the first summary at the next refresh.
  void SetSummaryName(std::string_view name) { summary_.assign(name); }
  const std::string& GetSummaryName() const { return summary_; }
  // Ticks "Aliases" only when a group of that name applies to the chosen
  // summary.
  void SetAliasName(std::string_view name);
  // The chosen group while "Aliases" is ticked, else empty.
  std::string GetAliasName() const;

  // Both drop-downs refilled; the chosen entries selected.
  void UpdateControls() override;

  // The summary or the alias changed.
  std::function<void()> OnChange;

  QLabel* lblSummaries;
  QComboBox* cboSummaries;
  QCheckBox* chkAliases;
  QComboBox* cboAliases;

 private:
  void DoChange();

  const TDrilldowns* drilldowns_ = nullptr;
  const TCatalogue* catalogue_ = nullptr;
  std::string summary_;
  std::string alias_;
  bool refreshing_ = false;
};
