#pragma once

// TfmePages: the page views of a level as a table, read through an owned
// TPageviewView; only the rows on screen are asked for. Main thread only.

#include <cstdint>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"

class TMetrics;
class TPageViews;
class TPageviewView;
class TQelItem;
class TQelView;

class TfmePages : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmePages(QWidget* parent = nullptr);
  ~TfmePages() override;

  // Borrowed; each must outlive the frame's use of it.
  void SetPageViews(TPageViews* page_views);
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }
  // Owned.
  TPageviewView& View() const { return *view_; }

  // Columns, headers and footers from the view, and the row count.
  void UpdateControls() override;
  // Called after each drilldown; the table keeps nothing to reset.
  void Reset() {}

  TQelView* vewPages;

 private:
  void vewPagesData(int32_t row, TQelItem& item);

  TRef<TPageviewView> view_;
  const TMetrics* metrics_ = nullptr;
};
