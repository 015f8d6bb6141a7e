#pragma once

// The files of the reports folder as the Reports dock lists them, Qt-free:
// which entries are listed, the kind of each (its picture and "Type" text),
// the order of the four columns, and deleting a set of them.
//
// Listed are the regular files directly in the folder whose names do not
// begin with a dot (those count as hidden); sub-folders are neither listed
// nor entered, and symbolic links, pipes and devices are passed over, so
// that nothing the dock opens or deletes lies outside the folder.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/support/AdvDates.h"

// The picture of the report containers (".vxr", ".vxe", ".html"): the files
// "Publish to web" and "Create executable" are offered for.
inline constexpr int32_t kReportContainerImage = 3;

struct TReportKind {
  int32_t image = 0;
  std::string_view type;
  bool Container() const { return image == kReportContainerImage; }
};

// The kind of a file by its extension, compared ignoring case; "Unknown"
// with picture 0 for any other (and for no extension).
TReportKind ReportKindOf(std::string_view path);

struct TReportFile {
  std::string path;
  int64_t size = 0;
  TDateTime modified = 0;  // local time
};

// The listed files of `folder` (see above), in the folder's own order; none
// when it cannot be read.
std::vector<TReportFile> ListReportFiles(const std::string& folder);
int64_t TotalReportSize(const std::vector<TReportFile>& files);

// The dock's columns, by index.
enum TReportColumn : int32_t {
  kReportNameColumn = 0,
  kReportSizeColumn = 1,
  kReportTypeColumn = 2,
  kReportModifiedColumn = 3
};

// Sorts by the column (an index outside 0..3 leaves the order alone) in the
// direction (1 ascending, -1 descending): the full paths ignoring case, the
// sizes, the "Type" texts ignoring case, or the modification times with the
// older file first when ascending. Equal keys keep their order.
void SortReportFiles(std::vector<TReportFile>& files, int32_t column, int32_t direction);

// The name a row shows and type-to-find compares: without folder and
// extension.
std::string ReportTitle(std::string_view path);

// The selected rows in the order they are deleted or opened: the highest
// first, each once; rows outside 0..count-1 are dropped.
std::vector<int32_t> ReportRowsDescending(std::vector<int32_t> rows, int32_t count);

// Removes a file; what the dock uses unless a test gives another.
using TReportRemover = std::function<void(const std::string& path)>;
void RemoveReportFile(const std::string& path);

// Removes each path in turn (a failure does not stop the others) and answers
// whether every one is gone afterwards.
bool DeleteReportFiles(const std::vector<std::string>& paths,
                       const TReportRemover& remover = RemoveReportFile);

// The self-viewing program beside a container: the path with its extension
// (if any) replaced by ".exe".
std::string ReportExecutablePath(std::string_view path);
