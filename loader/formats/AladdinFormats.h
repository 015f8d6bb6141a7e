#pragma once

// The Aladdin eSafe gateway's log of blocked requests, "|"-separated under
// a column line:
//   Date|Protocol|Status|URL|User|Site
//   01/05/2026  10:00:01|HTTP|Request blocked|http://bad.example.com/|ann|bad.example.com
// A date may be padded with a second blank.

#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TAladdinFormat : public TIndexFormat {
  ADV_CLASS(TAladdinFormat, TIndexFormat)
  ADV_FORMAT_NAME("Aladdin Esafe - Blocked logs")

  // "|", empty fields kept; Date 0, Time 0, Protocol 1, Status 2,
  // Resource 3, User 4, Site 5.
  TAladdinFormat();

  // The column line at the top.
  bool IsHeaderLine(std::string_view line, int32_t line_number) override;
  // A line beginning "|" and the column line give no hit; others are read
  // as fields.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The Date column, its double blanks made single, as date and time.
  TDateTime GetDateTime() override;
  // Blocked when the Status column holds "blocked" or "rejected", else the
  // index format's status.
  int GetStatus() override;

 protected:
  ~TAladdinFormat() override = default;

 private:
  static bool IsColumnLine(std::string_view line);

  std::string date_text_;
};
