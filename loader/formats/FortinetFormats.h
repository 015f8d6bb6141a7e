#pragma once

// The Fortinet firewall's traffic log: name=value words read by the Gnatbox
// name reader ("src=", "dst_port=", "status=accept", "cat_desc=", ...).
// Lines come straight from the device's syslog, behind a relay's
// "WTSyslog[...]" prefix, or from a collector that quoted its columns and
// wrote the values comma-separated ("...,\"date=2026-06-15,time=..."):
// such a line is split at commas, decided line by line.
//
// A connection is Successful only when its line says "status=accept";
// every other line (denied, dropped, or a log with no status word) is
// Blocked.

#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/formats/GnatboxFormats.h"

class TFortinetFormat : public TGnatboxFormat {
  ADV_CLASS(TFortinetFormat, TGnatboxFormat)
  ADV_FORMAT_NAME("Fortinet")

  // Any head: the loader has no other format.

  // Notes whether the line accepts the connection, then the field parse.
  bool ParseLine(std::string_view line, THit& hit) override;
  // A leading "WTSyslog[" (any case) is passed over; a line holding a
  // double quote right before "date=" splits at commas, any other at the
  // format's separator; then the Gnatbox split.
  void Split(std::string_view line) override;
  // The Gnatbox addresses; then, for a hit without a resource or whose
  // destination reads "N/A", "hostname=" and "url=" joined as its URL when
  // the line has either.
  bool GetAddresses(THit& hit) override;
  // Successful for "status=accept", else Blocked.
  int GetStatus() override;
  // The port of "dstport=", "dst_port=" or "dport=" (the first with a
  // value; raises for one that is no integer); Web when none has a value.
  int GetProtocol() override;
  // "cat_desc=": the web filter's category.
  std::string_view GetProfile() override;

  bool Accepted() const { return accepted_; }

 protected:
  ~TFortinetFormat() override = default;

 private:
  bool accepted_ = false;
  // hostname and url joined, reused line after line.
  std::string url_;
};
