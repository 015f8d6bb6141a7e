// The Cisco formats and those of the other syslog appliances (PIX analysis,
// iPrism, 8e6, Exinda, BorderWare): the first byte picks the format (modulo the rows of the
// table below, in its order), the rest is the log, read by the format as its
// loader prepares it (time offset, date order), three times.

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "fuzz/TextFormatRuns.h"
#include "loader/formats/BorderwareFormats.h"
#include "loader/formats/BorderwareLoaders.h"
#include "loader/formats/CiscoFormats.h"
#include "loader/formats/CiscoLoaders.h"
#include "loader/formats/Eighty6Formats.h"
#include "loader/formats/Eighty6Loaders.h"
#include "loader/formats/ExindaFormats.h"
#include "loader/formats/ExindaLoaders.h"
#include "loader/formats/MerivaneFormats.h"
#include "loader/formats/MerivaneLoaders.h"
#include "loader/formats/iPrismFormats.h"
#include "loader/formats/iPrismLoaders.h"

namespace {

template <class Loader, class Format>
void ReadCiscoLog(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+05:45");
  auto format = MakeRef<Format>();
  loader->PrepareFormat(*format);
  fuzzing::ImportThreeTimes(*format, log, size);
}

using TReadLog = void (*)(const uint8_t*, std::size_t);

// A new format adds its row at the end, so that the seeds' first bytes keep
// picking their formats.
constexpr TReadLog kCiscoFuzzFormats[] = {
    ReadCiscoLog<TCiscoLoader, TCiscoIOSFormat>,
    ReadCiscoLog<TCiscoLoader, TCiscoPixFormat>,
    ReadCiscoLog<TCiscoLoader, TCiscoASA5510Format>,
    ReadCiscoLog<TCiscoLoader, TCiscoCacheAdditionalFormat>,
    ReadCiscoLog<TCiscoLoader, TCiscoVPNConcentratorFormat>,
    ReadCiscoLog<TCiscoLoader, TCiscoCacheFormat>,
    // The syslog appliances: PIX analysis, iPrism, 8e6, Exinda, BorderWare.
    ReadCiscoLog<TMerivaneLoader, TMerivaneFormat>,
    ReadCiscoLog<TiPrismLoader, TiPrismMonitorFormat>,
    ReadCiscoLog<TiPrismLoader, TiPrismRTFormat>,
    ReadCiscoLog<TiPrismLoader, TiPrismMonitor42Format>,
    ReadCiscoLog<TiPrismLoader, TiPrismSyslog4Format>,
    ReadCiscoLog<TiPrismLoader, TiPrismSyslogFormat>,
    ReadCiscoLog<TEighty6Loader, TR2000Format>,
    ReadCiscoLog<TEighty6Loader, TR3000Format>,
    ReadCiscoLog<TExindaLoader, TExindaFormat>,
    ReadCiscoLog<TBorderwareLoader, TBorderwareFormat>,
    ReadCiscoLog<TBorderwareLoader, TBorderwareMailFormat>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  kCiscoFuzzFormats[data[0] % std::size(kCiscoFuzzFormats)](data + 1, size - 1);
  return 0;
}
