#pragma once

// TdlgSynopsis: the "Synopsis" dialog that lists what a module's long
// operation reported, one HTML line per top-level entry with the entry's
// style as its icon; Ctrl+C copies the lines. TfmeSynopsis is its list.
// Main thread only.

#include <memory>
#include <string>

#include "controls/Dialogs.h"
#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"

class QAction;
class QMenu;
class QPushButton;
class TQelImageList;
class TQelView;
class TSynopsis;

class TfmeSynopsis : public TfmeParent {
  Q_OBJECT
 public:
  explicit TfmeSynopsis(QWidget* parent = nullptr);
  ~TfmeSynopsis() override;

  // Borrowed; it outlives the frame's use.
  void SetSynopsis(TSynopsis* synopsis);
  void UpdateControls() override;
  void UpdateLayout() override;
  // Every top-level line followed by CR LF.
  std::string CopyText() const;
  void mnuCopyClick();

  TQelView* vewSynopsis;
  QMenu* pmSynopsis;
  QAction* mnuCopy;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TSynopsis* synopsis_ = nullptr;
  std::unique_ptr<TQelImageList> ilSynopsis_;
};

class TdlgSynopsis : public TdlgParent {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 48;

  explicit TdlgSynopsis(QWidget* parent = nullptr);

  // Borrowed; set before Execute.
  void SetSynopsis(TSynopsis* synopsis);
  // Shown only when the synopsis has an entry; false otherwise.
  bool Execute() override;
  void UpdateControls() override;
  // The window's height for its lines: min(entries * row height + chrome,
  // desktop height - 32), where the chrome is all of the window but the
  // list's rows (margins, panels, buttons, the list's frame).
  static int ClientHeightFor(int entries, int row_height, int chrome_height, int desktop_height);

  QWidget* pnlBottom;
  QPushButton* btnClose;
  QWidget* pnlClient;
  TfmeSynopsis* fmeSynopsis;

 protected:
  // Sizes the window to show every line with no scroll bar (as many as the
  // desktop's height allows), at least 480 pixels wide, from the panels as
  // they are now shown or hidden.
  void FitToLines();

 private:
  TSynopsis* synopsis_ = nullptr;
};
