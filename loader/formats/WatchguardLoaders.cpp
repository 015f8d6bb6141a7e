/*
 * Sets the date order on the parser first, then registers the formats so that
 * TWatchguardFireboxFormat stands ahead of TWatchguard2Format, its base class, and the syslog
 * format closes the list.
 */
#include "loader/formats/WatchguardLoaders.h"

#include "loader/formats/WatchguardFormats.h"
#include "loader/formats/WatchguardRecordFormats.h"
#include "loader/formats/WatchguardSyslogFormats.h"

TWatchguardLoader::TWatchguardLoader() {
  DateParser().SetIndices("M/D/Y");
  RegisterFormat<TWatchguardFireboxFormat>();
  RegisterFormat<TWatchguard2Format>();
  RegisterFormat<TWatchguard1Format>();
  RegisterFormat<TWatchguard3Format>();
  RegisterFormat<TWatchguardXmlFormat>();
  RegisterFormat<TWatchguardFireware83Format>();
  RegisterFormat<TWatchguardFirebox10Format>();
  RegisterFormat<TWatchguardSyslogFormat>();
}
