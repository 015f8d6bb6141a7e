#pragma once

// The Netscape proxy's common log layout and its messaging server's mail
// transfer log. TNetscapeBaseFormat splits a common-log line itself: client
// address, ident, user, the date in brackets (its zone dropped), the request
// in double quotes, status code and size. Other vendors' common-log formats
// derive from it.

#include <string>
#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TNetscapeBaseFormat : public TCustomFormat {
  ADV_CLASS(TNetscapeBaseFormat, TCustomFormat)
  ADV_FORMAT_NAME("Netscape")

  TNetscapeBaseFormat();

  // Comment lines ("#..."), "format=%..." lines and lines holding
  // "#!PARAMETER" give no hit; any other line is read field by field.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Fields at blanks; from a "//" on also at double quotes; a "[" after the
  // first character opens the date, which runs to its zone or "]". A line
  // with four fields before its date (a user name with a blank) is read with
  // the map shifted by one from the date on.
  void Split(std::string_view line) override;
  // False, silently, for a line led by "[" or "format=", and for a request
  // logged as "-".
  bool IsValid() override;
  // The Date field by the date parser (re-detecting the order), plus the
  // loader's offset.
  TDateTime GetDateTime() override;
  // The User field; on a shifted line fields 2 and 3 joined by a blank.
  std::string_view GetUser() override;
  // The size for a GET (or no method); 0 for others.
  uint32_t GetSourceSize() override;
  // The size for a POST or PUT; 0 for others.
  uint32_t GetDestinationSize() override;
  // The method without the request's opening quote.
  std::string_view GetHTTPMethod() override;

  // Whether the line being read has the shifted map.
  bool Shifted() const { return shifted_; }

 protected:
  ~TNetscapeBaseFormat() override = default;

  // The Action field is a double quote and then `method` (any case).
  bool ActionIs(std::string_view method) const;

 private:
  // Puts the map of a line with four fields before its date in place,
  // keeping the map to restore after the line.
  void ShiftMap();
  void RestoreMap();

  TIndexTable unshifted_{};
  bool shifted_ = false;
  std::string user_;  // the joined user of a shifted line, reused
};

class TNetscapeFormat : public TNetscapeBaseFormat {
  ADV_CLASS(TNetscapeFormat, TNetscapeBaseFormat)

  // Any head: the loader tests it after the messaging format.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // The framework's protocol; a "GET" request of unknown protocol is Web.
  int GetProtocol() override;

 protected:
  ~TNetscapeFormat() override = default;
};

// Mail transfer lines, fields separated by ":"; only accepted mails
// ("SMTP-Accept:") give hits.
class TNetscapeMessagingServiceFormat : public TIndexFormat {
  ADV_CLASS(TNetscapeMessagingServiceFormat, TIndexFormat)
  ADV_FORMAT_NAME("Netscape Messaging Service")

  TNetscapeMessagingServiceFormat();

  // Led by a digit and holding "SMTP-Accept:", "SMTP-Router:",
  // "Mailbox-Deliver:" or "UNIX-Deliver:".
  static bool Recognise(std::string_view head);

  // An "SMTP-Accept:" line of six fields gives a Mail hit: date, size,
  // sender and recipient without angle brackets. Any other line gives none.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Field 0 as "yyyymmdd?hhnnss", without the loader's offset; 0 when it
  // does not begin with a digit.
  TDateTime GetDateTime() override;

 protected:
  ~TNetscapeMessagingServiceFormat() override = default;
};
