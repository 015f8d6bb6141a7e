#pragma once

// TfmeChart: the chart of a summary view below the table, in a scroll box
// so that a chart larger than the panel scrolls. Main thread only.

#include <cstdint>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"

class QScrollArea;
class TChart;
class TChartSettings;
class TQelChart;
class TSummaryView;

class TfmeChart : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeChart(QWidget* parent = nullptr);
  ~TfmeChart() override;

  // Borrowed; both must outlive the next UpdateControls.
  void SetChart(int32_t column, const TChartSettings* settings, TSummaryView* view);
  // The series' colour (the settings' "ColourNormal"), from the next
  // UpdateControls on.
  void SetColour(uint32_t colour);
  // The control's kind from the settings' Style, then the chart of the
  // view's first Keep items.
  void UpdateControls() override;
  TChart* Chart() const { return chart_.get(); }

  QScrollArea* sbChart;
  TQelChart* chView;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TRef<TChart> chart_;
  int32_t column_ = -1;
  const TChartSettings* settings_ = nullptr;
  TSummaryView* view_ = nullptr;
};
