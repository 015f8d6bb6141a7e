#pragma once

// The Winroute firewall: its Netscape-style traffic log and its mail log of
// SMTP receptions and POP3 downloads.

#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/formats/NetscapeFormats.h"

// The Netscape layout, where a short line (the router leaves the last
// columns out) still reaches the highest mapped column.
class TWinrouteFirewallFormat : public TNetscapeFormat {
  ADV_CLASS(TWinrouteFirewallFormat, TNetscapeFormat)
  ADV_FORMAT_NAME("Winroute Firewall")

  // The Netscape split; a line of at least five fields then has the fields
  // missing up to the highest mapped column set to the empty-value marker.
  void Split(std::string_view line) override;

 protected:
  ~TWinrouteFirewallFormat() override = default;
};

// "[date time] SMTP Server: ..." and "[date time] POP3 download: ..." lines,
// blank-separated; each gives a Mail hit.
class TWinrouteMailFormat : public TFieldFormat {
  ADV_CLASS(TWinrouteMailFormat, TFieldFormat)
  ADV_FORMAT_NAME("Winroute Mail")

  TWinrouteMailFormat();

  // The head begins with "[".
  static bool Recognise(std::string_view head);

  // Fewer than 13 fields fail the line ("Found only %d fields, was
  // expecting 13."); an SMTP reception or a POP3 download gives a hit, any
  // other line none. The date is taken less the loader's offset.
  bool ParseLine(std::string_view line, THit& hit) override;

 protected:
  ~TWinrouteMailFormat() override = default;

 private:
  bool ReadReceived(THit& hit);
  bool ReadDownload(THit& hit);
  // Protocol, resource, status and date of both kinds.
  void FillMailHit(THit& hit);

  // The recipient joined from several fields, reused line after line.
  std::string recipient_;
};
