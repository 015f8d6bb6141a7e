#pragma once

// TdlgDefaultSort ("Default Sort"): chooses a summary (one entry per
// drilldown, with its picture) and the column its tables sort by at first.
// The columns are those a report of the chosen summary shows from the
// third on (no percentages), cut before their unit in brackets; choosing
// another summary keeps the chosen column when the new one has it, else
// takes its first. Names compare ignoring ASCII case. Main thread only.

#include <string>

#include "controls/Dialogs.h"

class QComboBox;
class QLabel;
class TCatalogue;
class TDrilldowns;
class TMetrics;

class TdlgDefaultSort : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgDefaultSort(QWidget* parent = nullptr);

  // All borrowed; they must outlive the dialog. Set before Initialise (the
  // owner makes the dialog with CreateInitialised after constructing it
  // with these, or calls SetSources and then RunInitialise).
  void SetSources(TDrilldowns* drilldowns, TCatalogue* catalogue, const TMetrics* metrics);

  // The chosen summary's name and column caption. Setting a name not
  // listed chooses the first entry; a caption not listed, the first column.
  std::string GetSummary() const;
  void SetSummary(const std::string& name);
  std::string GetColumn() const;
  void SetColumn(const std::string& caption);

  // The summary changed: the column list is rebuilt.
  void ComboChange();

  QLabel* lblSummary;
  QComboBox* cbSummary;
  QLabel* lblColumn;
  QComboBox* cbColumn;

 protected:
  // Lists the drilldowns and chooses "Departments" in both boxes.
  void Initialise() override;

 private:
  TDrilldowns* drilldowns_ = nullptr;
  TCatalogue* catalogue_ = nullptr;
  const TMetrics* metrics_ = nullptr;
};
