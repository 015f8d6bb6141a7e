#pragma once

// TdckHome: the start page ("Home", dock index 0). It lists the other docks
// with a short description and live counts (row i leads to dock i + 1, the
// guide last), offers the general commands on its task pad, and shows the
// latest news of a feed on the right. The news comes from a TNewsLoader that
// the dock owns: started at the first refresh when the application has a
// news address, cancelled and joined when the dock ends, its result queued
// to the main thread through the program's news delivery and dropped when no
// start page exists by then. Starting never waits for the feed. Without an
// address the panel says so and offers to set one.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/NewsLoaders.h"
#include "views/docks/DockTalladors.h"
#include "views/home/HomeRows.h"

class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QVBoxLayout;
class TNewsDelivery;
class TQelImageList;
class TQelView;
class TTallador;

// The delivery every start page receives its news through; its hand-over
// may be called from any thread and queues to the Qt application's thread.
TNewsDelivery& HomeNewsDelivery();

class TdckHome : public TdckTallador {
  Q_OBJECT
 public:
  explicit TdckHome(QWidget* parent = nullptr);
  ~TdckHome() override;

  std::string DockName() const override { return "Home"; }
  void UpdateControls() override;
  void UpdateLayout() override;
  void RefreshTaskpad() override;
  void AddFixedLocations() override;
  int32_t GetLocationIndex() const override;
  std::string GetLocationText() const override;
  void LocationSelected(int32_t index) override;
  void GoDown() override;
  void DoGuideLink(const std::string& link) override;
  // The rows from the live counts.
  virtual void BuildRows();
  // The loader's result, on the main thread.
  void ShowNews(const std::string& error, const TNewsArticles& articles);
  // Selects the row of the dock of that name, when it has one.
  void SelectRow(std::string_view dock_name);

  const std::vector<THomeRow>& Rows() const { return rows_; }
  bool NewsStarted() const { return news_started_; }
  // The storages dock's import command, which "Import log files" runs once
  // that dock is active; the storages dock sets it while it exists (empty
  // until then: the switch alone happens).
  static std::function<void()>& StoragesImportCommand();
  // The bounds of every news download (https only unless a test allows
  // loopback http).
  static TDownloadLimits& NewsLimits();

  // --- Handlers.
  void vewHomeLink(int32_t row, const std::string& link);
  void mnuImportLogFilesClick();
  void mnuSupportClick();
  void mnuOptionsClick();
  void mnuAboutClick();
  void mnuAutoUpdateClick();
  void mnuTutorialClick();
  void mnuHelpClick();
  void mnuManualsClick();
  void mnuWebsiteClick();
  // Asks the news feed's address ("NewsAddress"), then shows that feed, or
  // the no-feed note when the address was emptied.
  void mnuNewsAddressClick();

  TQelView* vewHome;
  QMenu* pmHome;
  QAction* mnuOverview;
  QSplitter* splNews;
  QWidget* pnlNews;
  QLabel* Label1;
  QLabel* lblNewsDate;
  QScrollArea* sbArticles;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  void BuildTaskpad();
  void StartNews();
  void StartImportInStorages();
  // Clicks the main window's menu item of that object name.
  void ClickMainItem(const char* name);
  THomeCounts Counts() const;
  void ClearArticles();
  // The panel's note that no feed is set, with the link that sets one.
  void ShowNoNewsFeed();

  std::vector<THomeRow> rows_;
  bool news_started_ = false;
  std::unique_ptr<TNewsLoader> loader_;
  std::unique_ptr<TQelImageList> ilTasks_;
  QVBoxLayout* articles_layout_ = nullptr;
};
