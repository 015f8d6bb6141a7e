#pragma once

// The PacketLogic traffic shaper's connection export, ";"-separated with a
// column header ("Time;..."). Two layouts: lines that begin with a digit
// give date and time in columns of their own,
//   2026-06-15;10:00:00;10.0.0.5;192.0.2.10;1025;80;x;tcp;www.example.com
// and lines that begin otherwise give one date column written
// "Tue 15 Jun 10:00:00 2026" and every later column one place earlier.
// Each line is read by its own layout, whatever the lines before it were.

#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TPacketLogicFormat : public TIndexFormat {
  ADV_CLASS(TPacketLogicFormat, TIndexFormat)
  ADV_FORMAT_NAME("PacketLogic")

  TPacketLogicFormat();

  // Any head: the loader's only format.

  // The column header gives no hit; the line's first character picks the
  // layout.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The line has every column its layout maps (no warning otherwise).
  bool IsValid() override;
  // The Date and Time columns; in the other layout the Date column's fixed
  // places: day at characters 4-5, the month's name at 7 (or 8 after a
  // blank there), the time 4 and the year 13 characters after the month's
  // start. Raises for a date that does not read.
  TDateTime GetDateTime() override;

  bool Alternate() const { return alternate_; }

 protected:
  ~TPacketLogicFormat() override = default;

 private:
  void UseLayout(bool alternate);

  bool alternate_ = false;
};
