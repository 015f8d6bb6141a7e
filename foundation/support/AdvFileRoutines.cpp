/*
 * Turns system error codes and file times into message text and date values, and hands file checks
 * and deletion to the platform layer. Reading the last error also clears it, so its text must be
 * taken once, directly after the failed call.
 */
#include "foundation/support/AdvFileRoutines.h"

#include "platform/Files.h"
#include "platform/SystemErrors.h"

// Error routines.

int SystemLastError() { return platform::TakeLastError(); }

std::string SystemErrorText(int code) {
  std::string text = platform::ErrorText(code);
  // Cutting comes before trimming, so a blank left at the cut is removed too.
  if (text.size() > 512) text.resize(512);
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  // A text of blanks alone has no first character to cut from and becomes empty, leaving just the
  // code.
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  // The C library names codes it does not know "Unknown error <n>".
  if (text.empty() || text.starts_with("Unknown error")) return std::to_string(code);
  return std::to_string(code) + ": " + text;
}

std::string SystemLastErrorText() { return SystemErrorText(SystemLastError()); }

// File routines.

double FileTimeToDateTime(int64_t file_time) {
  constexpr double kUnitsPerDay = 864000000000.0;   // 100-ns units
  constexpr double kDaysFrom1601To1899 = 109205.0;  // 1601-01-01 .. 1899-12-30
  constexpr double kFirstDayAfter9999 = 2958466.0;  // 10000-01-01
  if (file_time < 0) return 0;
  // The division gives days since 1601 and the subtraction moves the origin: 94353120000000000
  // units are 109205 days, which is day 0.
  const double days = static_cast<double>(file_time) / kUnitsPerDay - kDaysFrom1601To1899;
  return days >= kFirstDayAfter9999 ? 0 : days;
}

bool FileExists(const std::string& name) { return !name.empty() && platform::FileIsPresent(name); }

bool FileDelete(const std::string& name) { return platform::RemoveFile(name); }

bool FileRemove(const std::string& name) { return platform::RemoveFile(name); }
