#pragma once

// The Squid proxy cache's logs. TSquidFormat reads what the native access
// log and its variants share: a Unix time with a fraction, an action/code
// field judged by its code, and one size that goes in or out by method.
// Other vendors' Squid-like formats derive from these classes.
//
// A native line: time, elapsed ms, client address, action/code, size,
// method, URL, ident, hierarchy/peer, content type, separated by blanks.

#include <string>
#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"
#include "loader/formats/NetscapeFormats.h"

class TSquidFormat : public TCustomFormat {
  ADV_CLASS(TSquidFormat, TCustomFormat)

  TSquidFormat();

  // Both sizes 0, then the SourceSize field goes out for POST and PUT (the
  // Action field, any case) and in for any other method.
  bool GetSizes(THit& hit) override;
  // The code's digits alone decide (so "TCP_MISS/200" reads as 200).
  int StatusFromCode(std::string_view text) override;
  // The Date field as Unix seconds (UTC), plus the loader's offset; raises
  // "Unable to convert unix date: %s" for a text that is no number.
  TDateTime GetDateTime() override;
  // The Status field read from its first digit; 0 when unreadable.
  int GetStatusCode() override;

 protected:
  ~TSquidFormat() override = default;

 private:
  std::string digits_;  // StatusFromCode's digits, reused line after line
};

class TSquidNativeFormat : public TSquidFormat {
  ADV_CLASS(TSquidNativeFormat, TSquidFormat)
  ADV_FORMAT_NAME("Squid Native")

  TSquidNativeFormat();

  // Any head: the loader tests it after the formats with a head of their own.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // The ident is the user; "-" or "." gives the client address as the user.
  // The address comes from the ident when the address field is "-".
  bool GetUserDetails(THit& hit) override;
  // The URL's port (after the host, or of a CONNECT's "host:port") decides
  // the protocol when it names one; the URL fills destination, resource and
  // query, the whole URL standing for a missing destination.
  bool GetSiteDetails(THit& hit) override;

 protected:
  ~TSquidNativeFormat() override = default;
};

// Native lines behind five leading fields (a syslog or date prefix); chosen
// only as the loader's default format.
class TSquidNativeSkip5FieldsFormat : public TSquidNativeFormat {
  ADV_CLASS(TSquidNativeSkip5FieldsFormat, TSquidNativeFormat)
  ADV_FORMAT_NAME("Squid Native (Skip timestamp)")

  TSquidNativeSkip5FieldsFormat();

  static bool Recognise(std::string_view /*head*/) { return false; }

  // At blanks, empty fields dropped, whatever the separator setting.
  void Split(std::string_view line) override;
  // Every line: a field the line lacks reads empty.
  bool IsValid() override;

 protected:
  ~TSquidNativeSkip5FieldsFormat() override = default;
};

// Lines of a filtering add-on, led by a "pid=" tag.
class TSquidN2H2Format : public TSquidFormat {
  ADV_CLASS(TSquidN2H2Format, TSquidFormat)
  ADV_FORMAT_NAME("Squid N2H2")

  TSquidN2H2Format();

  // The head begins with "pid=" (any case).
  static bool Recognise(std::string_view head);

 protected:
  ~TSquidN2H2Format() override = default;
};

// Lines whose action and code are separate fields.
class TCacheXpressFormat : public TSquidFormat {
  ADV_CLASS(TCacheXpressFormat, TSquidFormat)
  ADV_FORMAT_NAME("Squid CacheXpress")

  TCacheXpressFormat();

  // As SplitFields, but a "/" also ends the fourth field (index 3).
  void Split(std::string_view line) override;
  // The Resource field as the URL; nothing else.
  bool GetSiteDetails(THit& hit) override;

 protected:
  ~TCacheXpressFormat() override = default;
};

// Squid's common-log output, read as Netscape's.
class TSquidAdditionalFormat : public TNetscapeFormat {
  ADV_CLASS(TSquidAdditionalFormat, TNetscapeFormat)
  ADV_FORMAT_NAME("Squid Additional")

  TSquidAdditionalFormat();

  // The head's first token (up to a NUL, backspace, tab, line end or blank)
  // holds exactly three dots: a dotted address.
  static bool Recognise(std::string_view head);

  // Field 1, else field 2 when that is "-", else the client address when
  // both are "-".
  std::string_view GetUser() override;

 protected:
  ~TSquidAdditionalFormat() override = default;
};
