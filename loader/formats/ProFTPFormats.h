#pragma once

// The FTP server's transfer log, fields separated by blanks:
//   weekday month day time year seconds host size file ...
// Every transfer is a File Transfer hit on the server.

#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TProFTPFormat : public TIndexFormat {
  ADV_CLASS(TProFTPFormat, TIndexFormat)
  ADV_FORMAT_NAME("Pro FTP")

  TProFTPFormat();

  // Day (field 2), month name (field 1) and year (field 4).
  TDateTime GetDate() override;
  std::string_view DateText() override;
  // "Server".
  std::string_view GetSite() override;
  // File Transfer.
  int GetProtocol() override;

 protected:
  ~TProFTPFormat() override = default;

 private:
  std::string date_text_;  // "day/month/year" of the current line, reused
};
