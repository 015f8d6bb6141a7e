#pragma once

// TdlgSummaries ("Summaries & Aliases"): picks one summary and, optionally,
// an alias group for a drilldown's overview list. Main thread only.

#include <string>
#include <string_view>

#include "controls/Dialogs.h"

class TCatalogue;
class TDrilldowns;
class TfmeSummaries;

class TdlgSummaries : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgSummaries(QWidget* parent = nullptr);

  // Borrowed; they must outlive the dialog's use of them.
  void SetDrilldowns(const TDrilldowns* drilldowns);
  void SetCatalogue(const TCatalogue* catalogue);
  // Set the summary first: the alias is ticked only when it applies to it.
  void SetSummaryName(std::string_view name);
  void SetAliasName(std::string_view name);
  std::string GetSummaryName() const;
  // Empty when "Aliases" is not ticked.
  std::string GetAliasName() const;

  void UpdateControls() override;

  TfmeSummaries* fmeSummaries;

 protected:
  void Initialise() override;
  void Finalise() override;
};
