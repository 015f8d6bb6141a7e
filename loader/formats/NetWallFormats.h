#pragma once

// The NetWall firewall's log: blank-separated name=value words at fixed
// places. Field 1 holds the time as 14 digits (yyyymmddhhnnss); from field 6
// on: the action, source address, source name, source port, destination
// address, destination name, destination port and service; the bytes sent
// stand in field 21. A line whose field 6 is a "USER..." word has every
// field after it one place later, and its byte count six places earlier
// (field 15): such lines are shorter. Lines carry no zone: the loader's
// offset is not applied.

#include <cstdint>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TNetWallFormat : public TFieldFormat {
  ADV_CLASS(TNetWallFormat, TFieldFormat)
  ADV_FORMAT_NAME("NetWall")

  TNetWallFormat();

  // Any head: the loader has no other format.

  // Split at blanks, IsValid, then date, status, protocol, source,
  // destination and size in that order. Raises for a port or size that is
  // not an integer, and for a time that does not read.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Picks the shifts for the line: a "USER" word (any case) in field 6
  // needs more than 18 fields, any other line more than 24.
  bool IsValid() override;
  // Source text (the name, else the address), address and port.
  bool GetUserDetails(THit& hit) override;
  // Destination likewise; an Unknown protocol then follows the port.
  bool GetSiteDetails(THit& hit) override;
  // Successful when the value begins with "accept" (any case), else Failed.
  int StatusFromCode(std::string_view text) override;
  // The 14 digits of field 1; 0 when they do not form a date and time.
  TDateTime GetDateTime() override;
  // Field 1's value, for the issue of a line whose time does not read.
  std::string_view DateText() override;

  // The shifts the last IsValid chose.
  int FieldShift() const { return field_shift_; }
  int SizeShift() const { return size_shift_; }

 protected:
  ~TNetWallFormat() override = default;

 private:
  // The text after the first "=" of field `index` moved by the field
  // shift; empty when the line lacks that field or the field has no "=".
  std::string_view ShiftedValue(int index) const;

  // One side of the connection: its address field, then the name and the
  // port fields after it.
  struct TSide {
    std::string_view text;  // the name, else the address
    uint32_t address;
    int port;
  };
  // Raises for a port that is not an integer.
  TSide ReadSide(int address_index);

  int field_shift_ = 0;
  int size_shift_ = 0;
};
