#pragma once

// TfrmSplash: the borderless start-up window with the product, its version
// and what is loading; while the analysis on open runs it shows a progress
// bar with a Stop button. It is shown without waiting; start-up waits for
// it to be finished. Closing it by the window's close command answers
// Cancel, which ends the program after saving. Main thread only.

#include <functional>
#include <string>

#include "controls/Dialogs.h"

class QLabel;
class QPushButton;
class QTimer;
class TBrowseModule;
class THTMLLabel;
class TfmeProgress;

// The address support mail goes to from the splash and about windows.
inline constexpr char kSupportMailAddress[] = "support@vorlex.example";

class TfrmSplash : public TdlgParent {
  Q_OBJECT
 public:
  explicit TfrmSplash(QWidget* parent = nullptr);

  // Given before UpdateControls.
  std::string Title;
  std::string VersionText;
  std::string ModeText;
  std::string ExtraCaption;
  TBrowseModule* Browse = nullptr;  // borrowed
  uint32_t ColourNormal = 0;        // a Windows colour value

  // The caption, "<mode> <version>", and finished with OK at once, so that
  // start-up goes on as soon as it reaches the wait.
  void UpdateControls() override;
  void SetStatus(const std::string& text);
  // "<text>" in bold: start-up is done.
  void SetReady(const std::string& text);
  // Shows or hides the progress frame and Stop together.
  void SetBusy(bool flag);
  bool Finished() const { return finished_; }
  // Bound while the analysis on open runs; Stop calls it.
  std::function<void()> OnStop;

  void btnStopClick();
  void lblAustraliaEmailHyperLink();

  QLabel* imSplash;  // the program's icon, when it has one
  QLabel* lblTitle;
  QLabel* lblVersion;
  THTMLLabel* lblAustraliaEmail;
  QLabel* lblLoading;
  TfmeProgress* fmeProgress;
  QPushButton* btnStop;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool finished_ = false;
  QTimer* progress_timer_;
};
