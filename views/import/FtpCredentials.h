#pragma once

// The user name and password an FTP folder's location carries
// ("ftp://user:password@host/path"), read for the folder dialog and written
// back from it. Each credential is stored percent-encoded, every byte but
// letters and digits, so that a ":", "@", "/" or "%" in it can neither split
// it nor cut the host, and reads back as typed. Qt-free.

#include <string>
#include <string_view>

struct TFtpCredentials {
  std::string user;
  std::string password;
};

// Whether the location is an FTP one (holds "ftp://").
bool IsFtpLocation(std::string_view location);
// The credentials of an FTP location, decoded; empty when it has none.
TFtpCredentials ReadFtpCredentials(std::string_view location);
// The location without "ftp://" and without its credentials
// ("host/path").
std::string FtpLocationWithoutCredentials(std::string_view location);
// Every byte but ASCII letters and digits as "%" and two upper-case hex
// digits.
std::string EncodeFtpCredential(std::string_view text);
// "ftp://", then "user:password@" (each encoded) unless both are empty,
// then `place` (a location without scheme and credentials).
std::string ComposeFtpLocation(std::string_view place, const TFtpCredentials& credentials);
