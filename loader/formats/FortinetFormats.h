#pragma once

// The Fortinet firewall's traffic log: name=value words read by the Gnatbox
// name reader ("src=", "dst_port=", "status=accept", "cat_desc=", ...).
// Lines come straight from the device's syslog (behind its priority,
// "<189>"), behind a relay's "WTSyslog[...]" prefix or a collector's head
// ("Jun 15 10:11:12 fw1 date=..."), or from a collector that quoted its
// columns and wrote the values comma-separated
// ("...,\"date=2026-06-15,time=..."): such a line is split at commas,
// decided line by line.
//
// Later firmware names its values otherwise: "srcip=" and "dstip=" for the
// addresses, "sentbyte=" and "rcvdbyte=" for the sizes, and "action=" for
// what became of the connection; each is read where the older name is
// missing.
//
// A connection is Successful when its line says "status=accept"; a line
// with no status word is judged by its action (a closed, timed-out, reset
// or passed-through connection is Successful, a denied or dropped one
// Blocked); every other line is Blocked.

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
  // A leading syslog priority ("<189>") and a leading "WTSyslog[" (any
  // case) are passed over; a line holding a double quote right before
  // "date=" splits at commas, any other at the format's separator; then the
  // Gnatbox split.
  void Split(std::string_view line) override;
  // The Gnatbox addresses ("srcip=" and "dstip=" standing in for a missing
  // "src=" and "dst="); then, for a hit without a resource or whose
  // destination reads "N/A", "hostname=" and "url=" joined as its URL when
  // the line has either.
  bool GetAddresses(THit& hit) override;
  // The Gnatbox sizes; a size they leave at 0 is "sentbyte=" (bytes out)
  // or "rcvdbyte=" (bytes in), kept within what a hit holds.
  bool GetSizes(THit& hit) override;
  // The device's own "date=" and "time=" when the line names both (a
  // collector's head before them is its own time of receipt); else the
  // Gnatbox date.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;
  // Successful for "status=accept"; without a status word, by "action=";
  // else Blocked.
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
  // "date=" and "time=" joined; empty when the line's date is the Gnatbox one.
  std::string date_time_;
};
