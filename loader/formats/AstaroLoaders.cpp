/*
 * Registers the specific formats before the plain Squid one, which takes any head, then applies
 * the blank separator and system time zone.
 */
#include "loader/formats/AstaroLoaders.h"

#include "loader/formats/AstaroFormats.h"

TAstaroLoader::TAstaroLoader() {
  RegisterFormat<TAstaroSecurity7Format>();
  RegisterFormat<TAstaroWithSyslogFormat>();
  RegisterFormat<TAstaroSMTPFormat>();
  RegisterFormat<TAstaroFormat>();
  SetSeparator(" ");
  std::string timezone;
  GetSystemTimezone(timezone);
  SetTimezone(timezone);
}
