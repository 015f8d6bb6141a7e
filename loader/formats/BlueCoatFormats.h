#pragma once

// The Blue Coat proxies' access logs:
// - "Bluecoat/WebSense": comma-separated records of a filter integration,
//   Unix seconds, the site as "tcp://host:port/";
// - "Blue Coat - SGOS": the W3C-style access log; columns named by
//   "#Fields:" lines, separated by blanks (or, failing that, tabs);
// - "BlueCoat Extreme": client HTTP/version user [date zone] site code size;
// - "Blue Coat (Squid)": Squid's native layout with the user before the date;
// - "E-Shield WinProxy": WinProxy's columns at ", ";
// - "Blue Coat" and "CacheFlow Proxy": BorderManager's common layout.

#include <string>
#include <string_view>

#include "loader/CommonFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/formats/CacheFlowProxyFormats.h"
#include "loader/formats/SquidFormats.h"
#include "loader/formats/WinProxyFormats.h"

// date in field 2 (Unix seconds), duration 3, client 4, site address 5,
// "tcp://host:port/" 6, user 12; a last field "Error" marks a failure.
class TBlueCoatWebSenseFormat : public TIndexFormat {
  ADV_CLASS(TBlueCoatWebSenseFormat, TIndexFormat)
  ADV_FORMAT_NAME("Bluecoat/WebSense")

  TBlueCoatWebSenseFormat();

  // A head whose second character is ",".
  static bool Recognise(std::string_view head) { return head.size() > 1 && head[1] == ','; }

  // The port of a "tcp://" site gives the protocol and the destination
  // port; an accepted hit takes the date, status and duration.
  bool ParseLine(std::string_view line, THit& hit) override;
  // More than 7 fields, silently.
  bool IsValid() override;
  // The user (with more than 12 fields) and the client's address.
  bool GetUserDetails(THit& hit) override;
  // Unix seconds with the offset.
  TDateTime GetDateTime() override;
  std::string_view GetResource() override;

 protected:
  ~TBlueCoatWebSenseFormat() override = default;

 private:
  std::string_view resource_;  // the site after "tcp://", for this line
  std::string side_text_;
};

// SGOS's access log. A column opened by "[" runs to "]" (a "localtime"
// written with its zone), the zone dropped.
class TBlueCoat2Format : public TCommonFormat {
  ADV_CLASS(TBlueCoat2Format, TCommonFormat)
  ADV_FORMAT_NAME("Blue Coat - SGOS")

  TBlueCoat2Format();

  // A head beginning with "#" or "Access Log Tail" (any case).
  static bool Recognise(std::string_view head);

  // Quoted columns at blanks; a line without a blank column split at tabs.
  void Split(std::string_view line) override;
  // A user of "-" reads as the client's address text.
  bool GetUserDetails(THit& hit) override;
  // The query column (without its "?"); a kind still Unknown from the
  // site's name.
  bool GetSiteDetails(THit& hit) override;
  // Without a time column: "[date:time" or the date alone, no offset.
  TDateTime GetDateTime() override;
  // Blocked when the action (s-action) is a DENIED one; any other
  // (TCP_HIT, TCP_MISS, ...) Successful.
  int GetStatus() override;
  // Header lines this format does not know are passed over silently.
  bool ParseHeader(std::string_view line) override;
  void GetHeaderNames(THeaderNames& names) override;
  // The header names, then SGOS's other names ("cs-user", "cs-uri", the
  // category lists, the URL's parts, "localtime", "cs-uri-port"), each the
  // last column of its name; a later name in this list wins for its
  // attribute.
  void MapFields(const THeaderNames& names) override;

 protected:
  ~TBlueCoat2Format() override = default;
};

class TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat : public TIndexFormat {
  ADV_CLASS(TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat, TIndexFormat)
  ADV_FORMAT_NAME("BlueCoat Extreme")

  TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat();

  // "HTTP/" beginning within the head's first 16 characters.
  static bool Recognise(std::string_view head);

  // The site is field 5, its address too when dotted.
  bool GetSiteDetails(THit& hit) override;
  // Field 3 ("[date:time", brackets dropped), no offset.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;
  int GetProtocol() override;

 protected:
  ~TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat() override = default;
};

// f0 user date client action/code method url hierarchy/host type size
class TBlueCoatSquidFormat : public TSquidNativeFormat {
  ADV_CLASS(TBlueCoatSquidFormat, TSquidNativeFormat)
  ADV_FORMAT_NAME("Blue Coat (Squid)")

  TBlueCoatSquidFormat();

  // A head holding "TCP_NC_MISS" or "TCP_DENIED".
  static bool Recognise(std::string_view head);

  // A URL of "-": the host after the hierarchy's "/" ("DIRECT/host").
  bool GetSiteDetails(THit& hit) override;

 protected:
  ~TBlueCoatSquidFormat() override = default;
};

// The E-Shield filter's WinProxy log, read as WinProxy's.
class TBlueCoatEShieldFormat : public TWinProxyFormat {
  ADV_CLASS(TBlueCoatEShieldFormat, TWinProxyFormat)
  ADV_FORMAT_NAME("E-Shield WinProxy")

  // A head holding ", " more than 10 times.
  static bool Recognise(std::string_view head);

 protected:
  ~TBlueCoatEShieldFormat() override = default;
};

// The loader's catch-all.
class TBlueCoatFormat : public TCacheFlowProxyFormat {
  ADV_CLASS(TBlueCoatFormat, TCacheFlowProxyFormat)
  ADV_FORMAT_NAME("Blue Coat")

 protected:
  ~TBlueCoatFormat() override = default;
};
