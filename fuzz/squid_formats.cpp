// The Squid, CacheXpress and Netscape formats: the first byte picks the
// format (modulo 7, in the order below), the rest is the log, read by the
// format as its loader prepares it (time offset, date order), three times.

#include <cstddef>
#include <cstdint>

#include "fuzz/TextFormatRuns.h"
#include "loader/formats/NetscapeFormats.h"
#include "loader/formats/NetscapeLoaders.h"
#include "loader/formats/SquidFormats.h"
#include "loader/formats/SquidLoaders.h"

namespace {

template <class Loader, class Format>
void Read(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("-03:30");
  auto format = MakeRef<Format>();
  loader->PrepareFormat(*format);
  fuzzing::ImportThreeTimes(*format, log, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const uint8_t* log = data + 1;
  const std::size_t length = size - 1;
  switch (data[0] % 7) {
    case 0:
      Read<TSquidLoader, TSquidNativeFormat>(log, length);
      break;
    case 1:
      Read<TSquidLoader, TSquidNativeSkip5FieldsFormat>(log, length);
      break;
    case 2:
      Read<TSquidLoader, TSquidN2H2Format>(log, length);
      break;
    case 3:
      Read<TSquidLoader, TSquidAdditionalFormat>(log, length);
      break;
    case 4:
      Read<TCacheXpressLoader, TCacheXpressFormat>(log, length);
      break;
    case 5:
      Read<TNetscapeLoader, TNetscapeFormat>(log, length);
      break;
    default:
      Read<TNetscapeLoader, TNetscapeMessagingServiceFormat>(log, length);
      break;
  }
  return 0;
}
