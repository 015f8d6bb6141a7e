#pragma once

// TfmeSelectFiles: the upgrade wizard's choice of single files: a tool bar
// ("All", "Clear", "Invert") over a list of file names with a tick each.
// The frame works on its own copy of a file list; the page copies it in on
// entering and back on leaving. The storage page's frame shows each file's
// size in a second column. Main thread only.

#include <memory>
#include <string>

#include "controls/Frames.h"
#include "foundation/collections/StringSelections.h"

class QAction;
class QToolBar;
class TQelImageList;
class TQelItem;
class TQelView;

class TfmeSelectFiles : public TfmeParent {
  Q_OBJECT
 public:
  // `list_name`: what a screen reader calls the list ("Profiles");
  // `show_sizes`: a second column with "%.2f MB" of each file.
  TfmeSelectFiles(QWidget* parent, const std::string& list_name, bool show_sizes);
  ~TfmeSelectFiles() override;

  // The frame's list, copied from and back into the installation's.
  TStringSelection& Files() const { return *files_; }
  void LoadFrom(const TStringSelection& files);
  void SaveTo(TStringSelection& files) const;

  bool ShowSizes() const { return show_sizes_; }

  void btnSelectAllClick();
  void btnClearSelectionClick();
  void btnInvertSelectionClick();
  void vewSelectStateClick(int32_t row);
  // Row count from the list, then a repaint.
  void Refresh();
  void UpdateLayout() override;

  QToolBar* tbSelect;
  QAction* btnSelectAll;
  QAction* btnClearSelection;
  QAction* btnInvertSelection;
  TQelView* vewSelect;

 private:
  void vewSelectData(int32_t row, TQelItem& item);

  TRef<TStringSelection> files_;
  std::unique_ptr<TQelImageList> ticks_;
  const bool show_sizes_;
};
