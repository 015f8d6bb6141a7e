#pragma once

// The DansGuardian content filter's access logs.
//
// "DansGuardian -Type 2", comma-separated with every value in double quotes
// (empty fields keep their place): date and time, user, client, URL, what
// was done ("*DENIED*" and the reason for a blocked request), method, size.
//   "2026.1.5 10:00:01","ann","10.0.0.5","http://www.example.com/","","GET","5300"
// The user may remap the columns through the loader's settings.
//
// "DansGuardian", blank-separated (empty fields keep their place): date,
// time, user, client, URL, then for an allowed request an empty field, the
// method and the size, and for a denied one "*DENIED*", the reason's words,
// the method and the size:
//   2026.1.5 10:00:01 ann 10.0.0.5 http://www.example.com/  GET 5300
//   2026.1.5 10:00:02 - 10.0.0.6 http://bad.example.com/ *DENIED* Banned site: bad.example.com GET 0
// Each line is read by its own field 5, never by an earlier line's.

#include <string>
#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TDansGuardian2Format : public TCustomFormat {
  ADV_CLASS(TDansGuardian2Format, TCustomFormat)
  ADV_FORMAT_NAME("DansGuardian -Type 2")

  // Date 0, User 1, User IP 2, Resource 3, Action 5, HTTPMethod 5,
  // SourceSize 6, DestinationSize 6.
  TDansGuardian2Format();

  // The first character is a double quote.
  static bool Recognise(std::string_view head) { return head.starts_with('"'); }

  // Quoted fields at the separator's first character, empty ones kept.
  void Split(std::string_view line) override;
  // The Date field's date before its first blank, its time after it.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;
  // Blocked when field 4 begins with "*DENIED*", else the index format's.
  int GetStatus() override;
  // A "GET" or "HEAD" request's size is bytes in, any other's bytes out.
  bool GetSizes(THit& hit) override;

 protected:
  ~TDansGuardian2Format() override = default;
};

class TDansGuardianFormat : public TIndexFormat {
  ADV_CLASS(TDansGuardianFormat, TIndexFormat)
  ADV_FORMAT_NAME("DansGuardian")

  // Date 0, Time 1, User 2, User IP 3, Resource 4, HTTPMethod 6,
  // SourceSize 7, DestinationSize 7.
  TDansGuardianFormat();

  // Any head: the last resort of the loader.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // Every line; an unreadable date still gives the issue.
  bool IsValid() override { return true; }
  // The User field; the User IP field when it is "-" or empty.
  std::string_view GetUser() override;
  // Blocked for a denied line ("*DENIED*" in field 5), else the Status
  // attribute's (unmapped: Successful).
  int GetStatus() override;
  // A denied line's method is its second-to-last field, else field 6.
  std::string_view GetHTTPMethod() override;
  // A denied line's size is its last field, else field 7: bytes in for a
  // "GET" or "HEAD", else bytes out.
  bool GetSizes(THit& hit) override;

 protected:
  ~TDansGuardianFormat() override = default;

 private:
  static constexpr int kDispositionField = 5;

  bool IsDenied() const { return Field(kDispositionField) == "*DENIED*"; }
  // The fields of the method and the size on the current line.
  int MethodField() const;
  int SizeField() const;

  std::string unspecified_;
};
