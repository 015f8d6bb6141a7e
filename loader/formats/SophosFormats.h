#pragma once

// The Sophos appliances' logs of name=value pairs (names case-sensitive).
//
// "Sophos Web Security Appliance":
//   t=1767607201 u="ann" req="GET http://www.example.com/a HTTP/1.1" s=200 in=120 out=5300 T=1500
//   ref="-" cat="News" meth=GET ua="Agent"
// t Unix time, u user, req the request line, s status code, in and out the
// sizes, T the duration in milliseconds, ref, cat, meth, ua.
//
// "Sophos Email Security Appliance": the date-time first, then the pairs of
// an inbound or outbound message:
//   2026-01-05T10:00:01 inbound f=<ann@example.com> t=<bob@example.org> tm=1.25 Size=5300
// f sender, t recipient, tm the time taken in seconds, Size the size (in
// for inbound, out for outbound).

#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TSophosWebFormat : public TFieldFormat {
  ADV_CLASS(TSophosWebFormat, TFieldFormat)
  ADV_FORMAT_NAME("Sophos Web Security Appliance")

  TSophosWebFormat() = default;

  // The head holds " T=".
  static bool Recognise(std::string_view head) { return head.find(" T=") != head.npos; }

  // The pairs into their places (an absent name reads empty).
  void Split(std::string_view line) override;
  // The user, and the URL of the request line, whose scheme gives the
  // protocol (Web when it names none).
  bool GetAddresses(THit& hit) override;
  // By the "s" code.
  int GetStatus() override;
  // "t" as Unix time; the appliance writes UTC.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;
  int GetProtocol() override;
  std::string_view GetProfile() override;
  std::string_view GetAgent() override;
  std::string_view GetReferer() override;
  uint32_t GetSourceSize() override;
  uint32_t GetDestinationSize() override;
  // "T" in whole seconds.
  uint32_t GetDuration() override;
  int GetStatusCode() override;
  std::string_view GetHTTPMethod() override;

 protected:
  ~TSophosWebFormat() override = default;
};

class TSophosEmailFormat : public TFieldFormat {
  ADV_CLASS(TSophosEmailFormat, TFieldFormat)
  ADV_FORMAT_NAME("Sophos Email Security Appliance")

  TSophosEmailFormat() = default;

  // The head holds " inbound " or " outbound ".
  static bool Recognise(std::string_view head);

  // The leading date-time kept; the pairs into their places.
  void Split(std::string_view line) override;
  // Sender and recipient without their angle brackets.
  bool GetAddresses(THit& hit) override;
  // "yyyy-mm-ddThh:nn:ss"; the appliance writes UTC.
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return stamp_; }
  int GetProtocol() override;
  uint32_t GetSourceSize() override;
  uint32_t GetDestinationSize() override;
  // "tm" seconds as milliseconds; raises for a value that is no decimal
  // number (the line gives no hit).
  uint32_t GetDuration() override;

 protected:
  ~TSophosEmailFormat() override = default;

 private:
  uint32_t MessageSize();

  bool inbound_ = false;
  std::string_view stamp_;
  char date_text_[32] = {};
};
