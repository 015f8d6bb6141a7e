#pragma once

// TfmeSelectOverviews: the summaries (each with an optional alias group) a
// drilldown's overview shows side by side: a list with its tool bar and
// popup, Add (Insert), Edit (F2, double click) and Delete (Del) through
// "Summaries & Aliases". It edits its own copy of the list. Main thread
// only.

#include <cstdint>
#include <functional>
#include <string>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"

class QAction;
class QMenu;
class QToolBar;
class TCatalogue;
class TDrilldowns;
class TOverviewSelects;
class TQelView;

class TfmeSelectOverviews : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeSelectOverviews(QWidget* parent = nullptr);
  ~TfmeSelectOverviews() override;

  // Owned: the owner copies the overview's list in and out.
  TOverviewSelects& Overviews() const { return *overviews_; }
  // The summaries the list may show; borrowed.
  void SetDrilldowns(const TDrilldowns* drilldowns) { drilldowns_ = drilldowns; }
  void SetCatalogue(const TCatalogue* catalogue) { catalogue_ = catalogue; }

  // Each answers whether the list changed.
  bool AddOverview();
  bool EditOverview();
  bool DeleteOverviews();

  // The rows, the columns sized, then OnChange.
  void UpdateControls() override;
  void UpdateLayout() override;

  // After every refresh.
  std::function<void()> OnChange;

  TQelView* vewOverviews;
  QToolBar* tbOverviews;
  QAction* btnAdd;
  QAction* btnEdit;
  QAction* btnDelete;
  QMenu* pmOverviews;
  QAction* mnuAdd;
  QAction* mnuEdit;
  QAction* mnuDelete;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The "Summaries & Aliases" dialog preset to the pair; true after OK with
  // the pair changed to the choice.
  bool AskOverview(std::string& summary, std::string& alias);
  void RunOverviewCommand(bool (TfmeSelectOverviews::*operation)());
  void SetupView();

  TRef<TOverviewSelects> overviews_;
  const TDrilldowns* drilldowns_ = nullptr;
  const TCatalogue* catalogue_ = nullptr;
};
