#pragma once

// TfmeReportMgmt: the list of the reports folder's files (ReportFiles.h)
// with the columns "Filename", "Size", "Type" and "Modified", several rows
// selectable, sorted by the clicked column, which the list keeps for every
// refresh; totals in the footer. Del deletes the selected reports; Enter,
// F2 or a double click opens them; typing finds a report by its name.
// Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/Frames.h"
#include "views/reports/ReportFiles.h"

class QKeyEvent;
class TQelColumn;
class TQelImageList;
class TQelItem;
class TQelView;

class TfmeReportMgmt : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeReportMgmt(QWidget* parent = nullptr);
  ~TfmeReportMgmt() override;

  // The reports folder, and the size unit of the "Size" column (Metrics.h).
  void SetFolder(const std::string& folder) { folder_ = folder; }
  const std::string& Folder() const { return folder_; }
  void SetSizeUnit(int32_t unit) { size_unit_ = unit; }

  void UpdateControls() override { Refresh(); }
  // Lists the folder again, sorted by the kept column.
  void Refresh();
  // Asks, then deletes the selected files from the highest row down; false
  // when any of them still exists. True when nothing was selected or the
  // answer was No.
  bool DeleteSelected();
  // The same for every listed file, from the last row up.
  bool DeleteAll();
  // Asks when two or more are selected, then hands each to the desktop's
  // opener (OpenOnDesktop: a failure is told in the window), highest row
  // first.
  void OpenSelected();
  int32_t SelectedCount() const;
  // The focused row's path; "" when none.
  std::string FocusedPath() const;
  // The focused row's kind; "Unknown" when none.
  TReportKind FocusedKind() const;
  static int32_t KindOf(const std::string& path) { return ReportKindOf(path).image; }
  const std::vector<TReportFile>& Files() const { return files_; }

  void hvFilesData(int32_t row, TQelItem& item);
  bool hvFilesFind(const std::string& text, int32_t& row);
  void hvFilesColumnClick(TQelColumn* column);
  void hvFilesDblClick();
  void hvFilesKeyDown(QKeyEvent* event);

  // After the list's selection changed.
  std::function<void()> OnSelect;
  // After Del's deletion: false when a file remains (the dock reports it).
  std::function<void(bool deleted)> OnDeleted;

  TQelView* hvFiles;

 private:
  std::vector<int32_t> SelectedRows() const;
  bool DeleteRows(const std::vector<int32_t>& rows);

  std::string folder_;
  int32_t size_unit_ = 2;
  std::vector<TReportFile> files_;
  std::unique_ptr<TQelImageList> row_images_;
};
