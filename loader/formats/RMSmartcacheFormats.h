#pragma once

// The RM Smartcache proxy's access log, blank-separated, the request in the
// cache's native layout behind a written-out date:
//   Fri Jun 05 10:00:01 2026 120 10.0.0.5 TCP_MISS/200 1025 GET http://www.example.com/ ann
//   DIRECT/192.0.2.1
// 1 the month's name, 2 the day, 3 the time, 4 the year, 6 the client's
// address, 7 the cache result and status code, 8 the client's port, 9 the
// method, 10 the URL, 11 the user ("-" for none), 12 the hierarchy and the
// site's address.
//
// The date is read as the system reads a date (its locale's short date
// order), not by the loader's order: day, month and year are written
// "d/m/yyyy" and handed to the locale's conversion as they are.

#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TRMSmartcacheFormat : public TIndexFormat {
  ADV_CLASS(TRMSmartcacheFormat, TIndexFormat)
  ADV_FORMAT_NAME("RMSmartcache")

  TRMSmartcacheFormat();

  // The status-code text starts as "0" for every line.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Day, month number and year joined by "/" and read by the locale's date
  // conversion; raises for a text it does not read.
  TDateTime GetDate() override;
  // The part of the Status column after its first "/" is the line's status
  // code: its status by StatusFromCode.
  int GetStatus() override;
  // The User column, or the User IP column for a user of "-".
  std::string_view GetUser() override;
  // The address after the first "/" of the Site IP column.
  uint32_t GetSiteIP() override;
  // The status code GetStatus found (GetStatus runs first within a line).
  int GetStatusCode() override;
  std::string_view DateText() override { return date_text_; }

 protected:
  ~TRMSmartcacheFormat() override = default;

 private:
  std::string_view status_code_ = "0";
  std::string date_text_;
};
