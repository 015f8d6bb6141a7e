#pragma once

// The folder listings an FTP server sends, taken apart into entries.
//
// Machine listings (MLSD) are lines of facts and a name:
//   line  = *(fact ";") SP name
//   fact  = key "=" value         keys ignore case: "type", "size", "modify"
//   type  = "file" | "dir" | "cdir" | "pdir" | other    (cdir, pdir skipped)
//   modify = YYYYMMDDHHMMSS[.fraction], in UTC
//
// Plain listings (LIST) have no standard form; two are understood:
//   Unix: mode links owner [group] size month day (HH:MM | year) name
//         "drwxr-xr-x 2 ftp ftp 4096 Mar  4 05:06 logs"; a link's name is cut
//         at " -> "; a time without a year lies in the year before "now" or
//         the one before that when it would be more than a day ahead of "now"
//   DOS:  MM-DD-YY[YY] HH:MM[AM|PM] (<DIR> | size) name
//         "03-04-23  05:06AM  <DIR>  logs"; two-digit years below 70 are 20xx
// Their times are the server's clock, taken as local time.
//
// The parsers read outside input: they never index past the line, and a
// line they do not understand names no entry.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/support/AdvDates.h"

struct TFtpListEntry {
  std::string name;
  int64_t size = 0;
  // Local time; 0 when the listing gave none.
  TDateTime modified = 0;
  bool folder = false;
};

// One MLSD line; false when it names no entry (the folder itself or its
// parent, or no name).
bool ParseMachineListLine(std::string_view line, TFtpListEntry& entry);

// One LIST line in either form; false for anything else ("total 12", blank
// lines, other forms). `now` (local) decides the year of Unix times given
// without one.
bool ParseListLine(std::string_view line, TDateTime now, TFtpListEntry& entry);

// A name a folder entry can have: not empty, not "." or "..", without '/'
// and without control characters.
bool IsPlainFtpName(std::string_view name);

// Appends the entries of a whole answer (lines end in LF or CR LF) that
// have a plain name.
void ParseFtpListing(std::string_view listing, bool machine, TDateTime now,
                     std::vector<TFtpListEntry>& entries);
