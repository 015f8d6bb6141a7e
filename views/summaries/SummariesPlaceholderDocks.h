#pragma once

// TdckSummariesPlaceholder: the "Summaries" dock until its own views come.
// Away from its guide it shows the overview of the analysis while its first
// level is current and shows its overview, else the current summary of the
// analysis shown (the report module's current level) in a summary table;
// with neither, the placeholder's text. Main thread only.

#include <functional>

#include "foundation/objects/AdvObjects.h"
#include "views/docks/PlaceholderDocks.h"

class TLevel;
class TSummaries;
class TfmeOverview;
class TfmeReports;

class TdckSummariesPlaceholder : public TdckPlaceholder {
  Q_OBJECT
 public:
  explicit TdckSummariesPlaceholder(QWidget* parent = nullptr);
  ~TdckSummariesPlaceholder() override;

  // The collection to show; by default the current summary of the report
  // module's current level. Tests give their own.
  std::function<TSummaries*()> CurrentSummaries;
  // The level whose overview to show; by default the report module's first
  // level while it is current and shows its overview. Tests give their own.
  std::function<TLevel*()> OverviewLevel;

  // The table is rebuilt only when the collection shown changes.
  void UpdateControls() override;

  TfmeReports* fmeReports;
  TfmeOverview* fmeOverview;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  TSummaries* DefaultCurrentSummaries() const;
  TLevel* DefaultOverviewLevel() const;
  void BindFrame();
  // The overview of the level, rebuilt when another level is shown; false
  // without one.
  bool ShowOverview(TLevel* level);

  TRef<TSummaries> shown_;
  TRef<TLevel> overview_shown_;
};
