#pragma once

// The PIX/ASA networking analysis log: firewall syslog lines as several
// relays collect them, of which only the connection teardowns are read;
// they carry both ends of a connection, its duration and its byte count.
//
// A line: an optional double quote, "<pri>" or "WTSyslog[" tag; the head
// (relay columns holding the date and time somewhere, TSyslogHeadDate) up
// to the first "%"; then the message, for example
//   PIX-6-302014: Teardown TCP connection 1 for outside:1.2.3.4/80
//     to inside:10.0.0.1/1025 duration 0:00:05 bytes 1234 TCP FINs
// Positions filled, counted as the field count says:
//   0 date, 1 time                     from the head
//   5 message id, 6 event, 7 the rest  always (count 7)
//   11/12 foreign address/port         after "outside:", "faddr ", ... (+1 for the side)
//   8/9 local address/port             after "inside:", "laddr ", ... (+1 for the side)
//   14 duration, 16 byte count, 17 the remaining text
// The foreign side is read first on a connection teardown (the local side
// first when the message names "ifc:"), the local side first on a dynamic
// translation teardown ("dynamic ..."); the byte count goes to the source
// size for connections, to the destination size for translations.
//
// A part after a "(" ("10.0.0.1(jdoe)") names the side; "unresolved" counts
// as no text.

#include <array>
#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/formats/SyslogHeadDates.h"

class TMerivaneFormat : public TFieldFormat {
  ADV_CLASS(TMerivaneFormat, TFieldFormat)
  ADV_FORMAT_NAME("Cisco Pix Networking Analysis")

  TMerivaneFormat();

  // The head holds "%PIX" or "%ASA" (case-sensitive).
  static bool Recognise(std::string_view head);

  // Teardowns only: an id holding 302014, 305012, 302016 or 305010, or
  // 302002 with the event "teardown" and a side read. Other lines give no
  // hit and no message. Raises for a date or duration that does not read
  // ("NP" is no duration) and for a line without a date.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The positions above; head parts at tabs, else commas, else blanks.
  void Split(std::string_view line) override;
  // Also not "unresolved" (any case).
  bool IsPresent(std::string_view text) const override;
  // Position 0.
  std::string_view DateText() override { return positions_[0]; }

  // Position `index` (0..17) of the current line; empty when not filled.
  std::string_view Position(int index) const {
    return index >= 0 && index < kPositions ? positions_[index] : std::string_view();
  }
  // The positions the current line filled, as counted.
  int PositionCount() const { return position_count_; }

 protected:
  ~TMerivaneFormat() override = default;

 private:
  static constexpr int kPositions = 18;

  void SplitHead(std::string_view head);
  void SplitMessage(std::string_view message);
  // One side of a teardown: when the message names one of its labels, its
  // address and port go to `address_at` and `address_at + 1`.
  // Which sides the lower-cased rest of a teardown names, and where.
  struct TSides;
  static TSides SidesNamed(std::string_view lower);
  void ReadSide(std::string_view rest, const TSides& sides, std::size_t& at, bool foreign);
  // Source or destination from its position ("addr(name)" or "addr").
  void ReadParty(std::string_view text, THit& hit, bool source);

  std::array<std::string_view, kPositions> positions_{};
  int position_count_ = 0;
  std::array<std::string_view, kMaxFields> head_parts_{};
  TSyslogHeadDate head_date_{TSyslogHeadDate::TRule::kPixAnalysis};
  // Connection teardown (source size) or translation teardown (destination
  // size); set by the line that reads a byte count.
  bool outbound_ = true;
  char dotted_[16] = {};
  std::string lower_;  // the message's rest in lower case
};
