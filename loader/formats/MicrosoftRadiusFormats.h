#pragma once

// The logs of Microsoft's Radius server (IAS), one record a line.
//
// "Radius", the database-compatible layout, quoted and comma-separated:
//   "site","f1","date","time","action","user",...,15 client,...,
//   25 status,...,33 bytes in,34 bytes out,...,37 seconds
// Only accounting requests (action "4") give hits.
//
// "Radius format 2", the native layout: six fixed fields, then the record's
// attributes as number,value pairs:
//   client-name,user,date,time,service,site,number,value,number,value,...
// of which 4108 (client address), 5 (client port), 14 (site address), 16
// (site port), 42 (bytes in), 43 (bytes out) and 46 (seconds) are read.
// The duration is stored as written, in seconds.

#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TMicrosoftRadiusFormat : public TCustomFormat {
  ADV_CLASS(TMicrosoftRadiusFormat, TCustomFormat)
  ADV_FORMAT_NAME("Radius")

  TMicrosoftRadiusFormat();

  // A head beginning with a double quote.
  static bool Recognise(std::string_view head) { return head.starts_with('"'); }

  // Quoted fields at the separator, empty ones kept.
  void Split(std::string_view line) override;
  // Only records whose Action field is "4".
  bool AcceptProtocol(int protocol) override;
  // Failed when the Status field is "0", else Successful.
  int GetStatus() override;
  // The Duration field's seconds as milliseconds.
  uint32_t GetDuration() override;

 protected:
  ~TMicrosoftRadiusFormat() override = default;
};

class TMicrosoftRadius2Format : public TFieldFormat {
  ADV_CLASS(TMicrosoftRadius2Format, TFieldFormat)
  ADV_FORMAT_NAME("Radius format 2")

  TMicrosoftRadius2Format();

  // A head that does not begin with a double quote.
  static bool Recognise(std::string_view head) { return !head.starts_with('"'); }

  // At ",", empty fields kept; the attributes are then read from the pairs.
  void Split(std::string_view line) override;
  TDateTime GetDate() override;
  TDateTime GetTime() override;
  std::string_view DateText() override;
  // The site port's kind.
  int GetProtocol() override;
  std::string_view GetUser() override;
  uint32_t GetUserIP() override;
  std::string_view GetUserIPText() override;
  int GetUserPort() override;
  std::string_view GetSite() override;
  uint32_t GetSiteIP() override;
  std::string_view GetSiteIPText() override;
  int GetSitePort() override;
  uint32_t GetSourceSize() override;
  uint32_t GetDestinationSize() override;
  uint32_t GetDuration() override;

 protected:
  ~TMicrosoftRadius2Format() override = default;

 private:
  // The values of the attributes read, from the current line's pairs (the
  // first pair of a number counts; empty when the line has none).
  enum TRadiusValue { kClientAddress, kClientPort, kSiteAddress, kSitePort, kBytesIn,
                      kBytesOut, kSeconds, kRadiusValues };
  std::string_view values_[kRadiusValues];
};
