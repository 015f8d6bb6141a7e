#pragma once

// The Applied Data Control gateway's syslog lines: the collector's columns,
// then the message as name=value pairs:
//   time="2026-06-15 10:00:00.25" duration=1.5 sent=200 rcvd=5000
//   src=10.0.0.5:1025 dst=192.0.2.10:80 arg=http://www.example.com/
//   dstname=www.example.com user=ann proto=http op=GET result=200
//   policy=staff ref=... agent="..."
// The pairs are read by name into fields 0 to 14, in the order of the
// names below.

#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/formats/KiwiSyslogFormats.h"

class TAppliedDataControlFormat : public TKiwiSyslogFormat {
  ADV_CLASS(TAppliedDataControlFormat, TKiwiSyslogFormat)
  ADV_FORMAT_NAME("Applied Data Control")

  // The fields of the names.
  enum TAppliedDataControlField : int {
    kTime,
    kDuration,
    kSent,
    kReceived,
    kSource,
    kDestination,
    kArgument,
    kReferer,
    kSiteName,
    kAgent,
    kUser,
    kProtocol,
    kOperation,
    kResult,
    kPolicy,
  };

  TAppliedDataControlFormat();

  // Any head: the loader's only format.

  // "user", else the host of "src"; address and port from "src".
  bool GetUserDetails(THit& hit) override;
  // "arg" as the URL; the site "dstname"; address and port from "dst".
  bool GetSiteDetails(THit& hit) override;
  // "time" up to and with its first "." (the fraction of the second is
  // dropped), through the loader's parser and zone.
  TDateTime GetDateTime() override;
  int GetStatus() override;
  // The "proto" word; when unknown "25/tcp" is Mail and a word beginning
  // with "web" Web; else the kind of the site's name.
  int GetProtocol() override;
  std::string_view GetProfile() override { return Field(kPolicy); }
  std::string_view GetAgent() override { return Field(kAgent); }
  std::string_view GetReferer() override { return Field(kReferer); }
  uint32_t GetSourceSize() override;
  uint32_t GetDestinationSize() override;
  // "duration" in seconds with a fraction, as whole milliseconds.
  uint32_t GetDuration() override;
  int GetStatusCode() override;
  std::string_view GetHTTPMethod() override { return Field(kOperation); }
  void InitNameTable() override;

 protected:
  ~TAppliedDataControlFormat() override = default;
};
