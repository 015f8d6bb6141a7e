#pragma once

// The LinkSYS router's log, fields separated by blanks, in two forms: under
// a heading "Date Time Src Src_Port Dest Dest_Port", or connection lines
//   date time user from src-ip:port to dst-ip:port
// whose addresses carry their ports.

#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"

class TLinkSYSFormat : public TCustomFormat {
  ADV_CLASS(TLinkSYSFormat, TCustomFormat)
  ADV_FORMAT_NAME("LinkSYS Router")

  TLinkSYSFormat();

  // The heading gives no hit. A line of more than 6 fields whose field 3 is
  // "from" takes user and source port from field 4, site and destination
  // port from field 6 (each "address:port"); an unknown kind is then that
  // of the destination port.
  bool ParseLine(std::string_view line, THit& hit) override;
  // More than 4 fields.
  bool IsValid() override;
  bool FillsFromTable() const override { return false; }

 protected:
  ~TLinkSYSFormat() override = default;
};
