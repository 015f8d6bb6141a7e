// The formats of the common log layout and their kin (Novell's proxy logs,
// Microsoft's Radius server, Wingate, the NetCache, CacheFlow, Blue Coat and
// Harrowline caches):
// the first byte picks the format (modulo the table's size, in its order),
// the rest is the log, read by the format as its loader prepares it (time
// offset, date order), imported three times (stopped half way, resumed,
// restarted).

#include <cstddef>
#include <cstdint>

#include "fuzz/TextFormatRuns.h"
#include "loader/formats/BlueCoatFormats.h"
#include "loader/formats/BlueCoatLoaders.h"
#include "loader/formats/CacheFlowProxyFormats.h"
#include "loader/formats/CacheFlowProxyLoaders.h"
#include "loader/formats/HarrowlineFormats.h"
#include "loader/formats/HarrowlineLoaders.h"
#include "loader/formats/MicrosoftRadiusFormats.h"
#include "loader/formats/MicrosoftRadiusLoaders.h"
#include "loader/formats/NetCacheFormats.h"
#include "loader/formats/NetCacheLoaders.h"
#include "loader/formats/NovellFormats.h"
#include "loader/formats/NovellLoaders.h"
#include "loader/formats/WingateFormats.h"
#include "loader/formats/WingateLoaders.h"

namespace {

template <class Loader, class Format>
void ReadCommonLog(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+05:45");
  auto format = MakeRef<Format>();
  loader->PrepareFormat(*format);
  fuzzing::ImportThreeTimes(*format, log, size);
}

using TCommonLogRead = void (*)(const uint8_t*, std::size_t);

constexpr TCommonLogRead kCommonLogReads[] = {
    &ReadCommonLog<TNovellBordermanagerLoader, TNovellBordermanagerStandardFormat>,
    &ReadCommonLog<TNovellBordermanagerLoader, TGroupwiseFormat>,
    &ReadCommonLog<TNovellBordermanagerLoader, TNovellBordermanagerConnectionLogFormat>,
    &ReadCommonLog<TNovellBordermanagerLoader, TVolera2Format>,
    &ReadCommonLog<TNovellBordermanagerLoader, TNovellRogueProcessFormat>,
    &ReadCommonLog<TNovellBordermanagerLoader, TNovellBordermanagerExtendedFormat>,
    &ReadCommonLog<TNovellBordermanagerLoader, TVoleraFormat>,
    &ReadCommonLog<TNovellBordermanagerLoader, TNovelliChainFormat>,
    &ReadCommonLog<TMicrosoftRadiusLoader, TMicrosoftRadiusFormat>,
    &ReadCommonLog<TMicrosoftRadiusLoader, TMicrosoftRadius2Format>,
    &ReadCommonLog<TWingateLoader, TWingateFormat>,
    &ReadCommonLog<TNetCacheLoader, TNetCacheSpecialFormat>,
    &ReadCommonLog<TNetCacheLoader, TNetCacheFormat>,
    &ReadCommonLog<TNetCacheLoader, TNetCache3Format>,
    &ReadCommonLog<TNetCacheLoader, TNetCache53NativeFormat>,
    &ReadCommonLog<TCacheFlowProxyLoader, TCacheFlowProxyFormat>,
    &ReadCommonLog<TBlueCoatLoader, TBlueCoatWebSenseFormat>,
    &ReadCommonLog<TBlueCoatLoader, TBlueCoat2Format>,
    &ReadCommonLog<TBlueCoatLoader, TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat>,
    &ReadCommonLog<TBlueCoatLoader, TBlueCoatSquidFormat>,
    &ReadCommonLog<TBlueCoatLoader, TBlueCoatFormat>,
    &ReadCommonLog<THarrowlineLoader, THarrowlineBlockingFormat>,
    &ReadCommonLog<THarrowlineLoader, THarrowlineNetActivityFormat>,
    &ReadCommonLog<THarrowlineLoader, THarrowlineWithCategoriesFormat>,
    &ReadCommonLog<THarrowlineLoader, THarrowline2Format>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr std::size_t kReads = std::size(kCommonLogReads);
  kCommonLogReads[data[0] % kReads](data + 1, size - 1);
  return 0;
}
