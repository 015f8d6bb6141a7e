#pragma once

// The NetCache proxy cache's access logs, in four layouts:
// - a Netscape-style log announced by a "format=%" line;
// - its W3C-style log ("#Software: NetCache NetApp/5." or "/6."), columns
//   named by "#Fields:" lines, a bracketed date with its zone kept in one
//   column;
// - NetCache 3's blank-separated log (a bracketed date with its zone in the
//   next column);
// - NetCache 5.3's native log, the loader's catch-all.

#include <string>
#include <string_view>

#include "loader/CommonFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/formats/NetscapeFormats.h"

// The Netscape layout; a CONNECT to port 443 is Secure Web.
class TNetCacheSpecialFormat : public TNetscapeBaseFormat {
  ADV_CLASS(TNetCacheSpecialFormat, TNetscapeBaseFormat)

  // A head beginning with "format=%" (any case).
  static bool Recognise(std::string_view head);

  // Secure Web for a CONNECT whose target's port begins "443"; else the
  // index format's kind, Unknown read as Web.
  int GetProtocol() override;

 protected:
  ~TNetCacheSpecialFormat() override = default;
};

class TNetCacheFormat : public TCommonFormat {
  ADV_CLASS(TNetCacheFormat, TCommonFormat)
  ADV_FORMAT_NAME("NetCache")

  TNetCacheFormat();

  // "#Software: NetCache NetApp/5." or "/6." (any case) at the head.
  static bool Recognise(std::string_view head);

  // A line beginning "==>" (a file banner) gives no hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Quoted fields at blanks, empty ones kept; inside a bracket the first
  // blank does not separate ("[12/Mar/2003:10:00:00 +0100]" is one field).
  void Split(std::string_view line) override;
  // More fields than the highest mapped index, without a warning.
  bool IsValid() override;
  // "[dd/mmm/yyyy:hh:nn:ss zone]" without the offset; a date column with
  // "-" and a time column with the offset; Unix seconds with the offset.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;
  // Blocked when the filter result begins with "1"; else by the code.
  int GetStatus() override;
  // Secure Web for a CONNECT to port 443; else the URL's scheme, Web when
  // Unknown.
  int GetProtocol() override;
  // Seconds with a fraction ("." in any locale) or whole milliseconds.
  uint32_t GetDuration() override;
  // The code after a "/" ("TCP_MISS/200").
  int GetStatusCode() override;
  // From a whole request line, its method.
  std::string_view GetHTTPMethod() override;
  // From a whole request line ("GET http://host/ HTTP/1.0"), its URL.
  std::string_view GetResource() override;

  // Header lines this format does not know are passed over silently.
  bool ParseHeader(std::string_view line) override;
  void GetHeaderNames(THeaderNames& names) override;
  bool CheckSoftware(std::string_view line) override;
  void MapFields(const THeaderNames& names) override;

  bool HasTimeColumn() const { return has_time_column_; }

 protected:
  ~TNetCacheFormat() override = default;

 private:
  bool has_time_column_ = false;
  std::string date_text_;
};

// Blank-separated: client user [date zone] f4 duration f6 f7 size protocol
// method f11 status f13 url ...
class TNetCache3Format : public TIndexFormat {
  ADV_CLASS(TNetCache3Format, TIndexFormat)
  ADV_FORMAT_NAME("Netcache 3")

  TNetCache3Format();

  // A head holding " [".
  static bool Recognise(std::string_view head);

  // More than 15 fields.
  bool IsValid() override;
  // "[dd/mm/yyyy:hh:nn:ss", without the offset.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;
  // Cached when field 11 is "1"; Failed for a code of 4xx or 5xx.
  int GetStatus() override;
  int GetProtocol() override;
  // Whole seconds, as milliseconds.
  uint32_t GetDuration() override;

 protected:
  ~TNetCache3Format() override = default;

 private:
  std::string date_text_;
};

// Blank-separated: f0 [date client user url ...
class TNetCache53NativeFormat : public TIndexFormat {
  ADV_CLASS(TNetCache53NativeFormat, TIndexFormat)
  ADV_FORMAT_NAME("Netcache 5.3 Native")

  TNetCache53NativeFormat();

  static bool Recognise(std::string_view /*head*/) { return true; }

  // The Date field without its "[", with the offset.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;
  int GetProtocol() override;

 protected:
  ~TNetCache53NativeFormat() override = default;
};
