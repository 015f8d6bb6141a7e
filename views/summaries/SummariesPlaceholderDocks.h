#pragma once

// TdckSummariesPlaceholder: the "Summaries" dock until its own views come.
// Away from its guide it shows the current summary of the analysis shown
// (the report module's current level) in a summary table; with none, the
// placeholder's text. Main thread only.

#include <functional>

#include "foundation/objects/AdvObjects.h"
#include "views/docks/PlaceholderDocks.h"

class TSummaries;
class TfmeReports;

class TdckSummariesPlaceholder : public TdckPlaceholder {
  Q_OBJECT
 public:
  explicit TdckSummariesPlaceholder(QWidget* parent = nullptr);
  ~TdckSummariesPlaceholder() override;

  // The collection to show; by default the current summary of the report
  // module's current level. Tests give their own.
  std::function<TSummaries*()> CurrentSummaries;

  // The table is rebuilt only when the collection shown changes.
  void UpdateControls() override;

  TfmeReports* fmeReports;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  TSummaries* DefaultCurrentSummaries() const;
  void BindFrame();

  TRef<TSummaries> shown_;
};
