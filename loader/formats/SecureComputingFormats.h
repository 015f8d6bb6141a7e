#pragma once

// The Secure Computing SG 300 appliance's connection-tracking lines: a
// year-less syslog date, then after the second ": " the connection as
// name=value pairs. Two layouts are read, told apart by a name each holds:
//   Jun 15 10:00:00 sg kernel: ct: id=7 proto=icmp in=eth0 out=eth1
//       tx-src=10.0.0.5 tx-dst=192.0.2.10 ... rx-id=9 ... rx-bytes=84 mark=0
//   Jun 15 10:00:01 sg kernel: ct: id=8 proto=tcp TIME_WAIT in=eth0 out=eth1
//       tx-src=10.0.0.5 tx-dst=192.0.2.10 tx-sport=1025 tx-dport=80 ...
//       rx-sport=80 rx-dport=1025 rx-packets=4 rx-bytes=4000 mark=0
// Any other line gives no hit. The protocol word is the hit's category.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/support/AdvDates.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TSecureComputingFormat : public TIndexFormat {
  ADV_CLASS(TSecureComputingFormat, TIndexFormat)
  ADV_FORMAT_NAME("Secure Computing SG 300")

  TSecureComputingFormat();

  // The head holds " id=".
  static bool Recognise(std::string_view head);

  // The reference of year-less dates.
  void Open() override;
  // The line's layout picks the map; a line of neither layout gives no hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The date text from before the first ": ", then the pairs after the
  // second by the layout's names (a line of neither layout: its words).
  void Split(std::string_view line) override;
  // The date text through the loader's parser (year, month, day) and zone.
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return date_text_; }
  // The protocol kind of the site port.
  int GetProtocol() override;

 protected:
  ~TSecureComputingFormat() override = default;

 private:
  void ReadDateText(std::string_view stamp);

  // The current line's layout, found once by ParseLine for its split: the
  // line names the reply's id, the reply's ports, or neither.
  enum TLayout : uint8_t { kWordLayout, kIdLayout, kPortLayout };
  TLayout layout_ = kWordLayout;
  TDateTime reference_ = 0;
  std::string date_text_;
};
