#pragma once

// The web-access log of the Mailtraq mail server, blank-separated (the user
// may set another separator):
//   www 10.0.0.5 05/01/2026 10:00:01 ann - GET /mail/inbox.html
// field 2 the date (day first), 3 the time, 4 the user, 6 the method, 7 the
// path. Only GET, POST and PUT requests give hits; a path beginning with
// "f" is a file transfer.

#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"

class TMailtraqFormat : public TCustomFormat {
  ADV_CLASS(TMailtraqFormat, TCustomFormat)
  ADV_FORMAT_NAME("Mailtraq")

  TMailtraqFormat();

  // Any head: the loader's only format.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // At least 8 fields and a GET, POST or PUT request (any case).
  bool IsValid() override;
  // File Transfer for a path beginning with "f", else Web.
  int GetProtocol() override;
  bool FillsFromTable() const override { return false; }

 protected:
  ~TMailtraqFormat() override = default;
};
