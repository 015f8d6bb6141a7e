#pragma once

// The SmartFilter content filter's access logs. Both layouts show the
// stored display name "SmartFilter" (a saved default of that name takes the
// first); they are told apart by their first character.
//
// "SmartFilter" (TSmartFilterFormat), the blank-separated log with quoted
// request and an optional zone column after the date:
//   10.0.0.5 - ann [05/Jan/2026:10:00:01 +0100] "GET http://www.example.com/ HTTP/1.0" 200 Allow - News
// fields: client, (unused), user, date, request (method, URL and version),
// status code, action ("Allow", "Deny"; "-" defers to the next field), the
// second action, category. The user may remap the columns through the
// loader's settings.
//
// SmartFilter 4.2 (TSmartFilter42Format), beginning with "[":
//   [05:01:2026 10:00:01 +0100] 12 - 10.0.0.5 - http://www.example.com/ 0:allowed Adult$20Content
// fields: date, time, zone, (unused), (unused), client, (unused), URL,
// verdict ("0:allowed", any other blocks), category with "$20" for each
// blank.

#include <string>
#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TSmartFilterFormat : public TCustomFormat {
  ADV_CLASS(TSmartFilterFormat, TCustomFormat)
  ADV_FORMAT_NAME("SmartFilter")

  // User IP 0, User 2, Resource 4, StatusCode 5, Status 7, Profile 8.
  TSmartFilterFormat();

  // The first character is not "[".
  static bool Recognise(std::string_view head) { return !head.starts_with('['); }

  // Quoted fields at the separator's first character; a zone column after
  // the date is dropped; the request is cut into the method and the URL.
  void Split(std::string_view line) override;
  // More than 8 fields.
  bool IsValid() override;
  // Field 3 without its brackets, the date before the first ":", the time
  // after it.
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return Field(3); }
  std::string_view GetHTTPMethod() override { return method_; }
  // The URL's scheme; Web when it names none.
  int GetProtocol() override;
  // Field 6 ("-" defers to the Status field): "Allow" Successful, "Deny"
  // Blocked, any other Failed.
  int GetStatus() override;

 protected:
  ~TSmartFilterFormat() override = default;

 private:
  std::string_view method_;
};

class TSmartFilter42Format : public TFieldFormat {
  ADV_CLASS(TSmartFilter42Format, TFieldFormat)
  ADV_FORMAT_NAME("SmartFilter")

  TSmartFilter42Format();

  // The first character is "[".
  static bool Recognise(std::string_view head) { return head.starts_with('['); }

  // The hit of a line of at least 9 fields (the category is field 9 when
  // the line has one); raises, with no hit, for a date that does not read.
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return date_; }

 protected:
  ~TSmartFilter42Format() override = default;

 private:
  static constexpr int kVerdictField = 8;

  // Reused line after line.
  std::string date_;
  std::string category_;
};
