#pragma once

// The Raptor firewall's statistics lines: month, day and time, then after
// "Statistics:" the connection's name=value pairs. The log holds no year:
// its files carry their date in the extension ("...20030105"), and that
// year dates every line of the file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TRaptorFormat : public TFieldFormat {
  ADV_CLASS(TRaptorFormat, TFieldFormat)
  ADV_FORMAT_NAME("Raptor")

  // Field 0 the date text, field 1 the time text, fields 2 to 13 the values
  // in the order of kRaptorNames.
  static constexpr int kRaptorFields = 14;

  TRaptorFormat();

  // Takes the year from the last eight characters of the input's file
  // extension (read as YYYYMMDD); an input without them raises EFormat
  // "The filename must be a valid date in the form '*YYYYMMDD'" and is not
  // read.
  void Open() override;
  // Base, then the status code and the method ("op") even for a line that
  // gives no hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  void Split(std::string_view line) override;
  // Date and time read: a line without "Statistics:" gives no hit.
  bool IsValid() override;
  // "yyyy/MMM/dd hh:nn:ss", the offset not applied.
  TDateTime GetDateTime() override;
  int GetProtocol() override;
  // "user", else "srcname", without its angle brackets; "src" as host/port.
  bool GetUserDetails(THit& hit) override;
  // Mail: the site from "arg"; others apply "arg" as the URL; then "dst" as
  // host/port, whose port names an Unknown protocol.
  bool GetSiteDetails(THit& hit) override;
  // A code led by digits is read up to its first non-digit.
  int StatusFromCode(std::string_view text) override;
  int GetStatus() override;
  uint32_t GetSourceSize() override;
  uint32_t GetDestinationSize() override;
  // Seconds (fractions allowed) in milliseconds, a negative value as 0.
  uint32_t GetDuration() override;

  int32_t FileYear() const { return file_year_; }

 protected:
  ~TRaptorFormat() override = default;

 private:
  std::string_view Value(int slot) const { return Field(slot); }

  uint16_t file_year_ = 0;
  // "yyyy/Mon/dd" of the current line, and the date with its time.
  std::string date_text_;
  std::string date_time_text_;
};
