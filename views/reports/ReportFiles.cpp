/*
 * Reads a folder into plain records and then classifies, totals and sorts them in memory; only
 * listing and deleting go to the disk. A file's kind is not kept in its record but looked up from
 * its path each time, also while sorting by type. Rows are positions in the listed vector, so they
 * hold only until it is sorted or listed again.
 */
#include "views/reports/ReportFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"

namespace {

struct TReportKindRow {
  std::string_view extension;
  TReportKind kind;
};

// Extensions are compared whole, dot included. ".vxe" shows the text "Unknown" yet has picture 3,
// so it still counts as a container, unlike the fallback below.
constexpr TReportKindRow kReportKindRows[] = {{".vxr", {3, "HTML Report (VXR)"}},
                                              {".vxe", {3, "Unknown"}},
                                              {".html", {3, "HTML Report"}},
                                              {".doc", {1, "Microsoft Word Report"}},
                                              {".rtf", {0, "Microsoft Word Report"}},
                                              {".csv", {2, "CSV Report"}},
                                              {".xls", {0, "Microsoft Excel Report"}},
                                              {".txt", {5, "Text Report"}},
                                              {".exe", {4, "Executable"}},
                                              {".mht", {6, "HTML Report (MHT)"}},
                                              {".zip", {7, "Compressed Report"}}};

constexpr TReportKind kUnknownReportKind{0, "Unknown"};

// Sizes and times are compared rather than subtracted: a difference of 3,000,000,000 bytes would
// not fit the 32-bit result.
int32_t CompareReportFilesBy(const TReportFile& a, const TReportFile& b, int32_t column) {
  switch (column) {
    case kReportNameColumn:
      return StringCompareInsensitive(a.path, b.path);
    case kReportSizeColumn:
      return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
    case kReportTypeColumn:
      return StringCompareInsensitive(ReportKindOf(a.path).type, ReportKindOf(b.path).type);
    case kReportModifiedColumn:
      return a.modified < b.modified ? -1 : a.modified > b.modified ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace

TReportKind ReportKindOf(std::string_view path) {
  // The folder part is cut off first, so that a dot in a folder's name cannot supply the
  // extension.
  const std::string extension = PathExtension(PathFilename(path));
  for (const TReportKindRow& row : kReportKindRows) {
    if (StringCompareInsensitive(extension, row.extension) == 0) return row.kind;
  }
  return kUnknownReportKind;
}

std::vector<TReportFile> ListReportFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<TReportFile> files;
  std::error_code error;
  // With an error_code the constructor reports an unreadable folder instead of throwing, and the
  // caller gets an empty list.
  fs::directory_iterator entries(folder, error);
  if (error) return files;
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    // Not following links: a link is no regular file here.
    if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
    TReportFile file;
    file.path = entry.path().string();
    file.size = FileSize(file.path);
    file.modified = FileGetModifiedDateTime(file.path);
    files.push_back(std::move(file));
  }
  return files;
}

int64_t TotalReportSize(const std::vector<TReportFile>& files) {
  int64_t total = 0;
  for (const TReportFile& file : files) total += file.size;
  return total;
}

void SortReportFiles(std::vector<TReportFile>& files, int32_t column, int32_t direction) {
  if (column < kReportNameColumn || column > kReportModifiedColumn) return;
  const int32_t sign = direction < 0 ? -1 : 1;
  std::stable_sort(files.begin(), files.end(),
                   [column, sign](const TReportFile& a, const TReportFile& b) {
                     // Turning the sign, not the finished list, keeps equal keys in their order
                     // when descending too. Sizes 5 and 9 compare as -1, which becomes 1 when
                     // descending, so 9 goes first.
                     return sign * CompareReportFilesBy(a, b, column) < 0;
                   });
}

std::string ReportTitle(std::string_view path) { return PathTitle(path); }

std::vector<int32_t> ReportRowsDescending(std::vector<int32_t> rows, int32_t count) {
  // Sorting must come before unique, which drops only neighbouring duplicates: {1, 4, 1, 7} with
  // count 5 becomes {4, 1}.
  std::erase_if(rows, [count](int32_t row) { return row < 0 || row >= count; });
  std::sort(rows.begin(), rows.end(), std::greater<>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void RemoveReportFile(const std::string& path) {
  std::error_code ignored;  // what remains is found afterwards
  std::filesystem::remove(path, ignored);
}

bool DeleteReportFiles(const std::vector<std::string>& paths, const TReportRemover& remover) {
  // The remover returns nothing, so the answer comes from the second pass over the disk; a path
  // that was already missing counts as gone.
  for (const std::string& path : paths) remover(path);
  bool all_gone = true;
  for (const std::string& path : paths) {
    std::error_code error;
    // symlink_status looks at a link itself, so a dangling link still remains. A status that
    // cannot be read is not not_found either and counts as remaining.
    const bool remains = std::filesystem::symlink_status(path, error).type() !=
                         std::filesystem::file_type::not_found;
    if (remains) all_gone = false;
  }
  return all_gone;
}

std::string ReportExecutablePath(std::string_view path) {
  return PathExcludeExtension(path) + ".exe";
}
