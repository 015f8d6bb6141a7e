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
  // min(entries * row height + bottom + 4, desktop height - 32).
  static int ClientHeightFor(int entries, int bottom_height, int desktop_height);

  QWidget* pnlBottom;
  QPushButton* btnClose;
  QWidget* pnlClient;
  TfmeSynopsis* fmeSynopsis;

 private:
  TSynopsis* synopsis_ = nullptr;
};
