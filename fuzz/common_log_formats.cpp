// The formats of the common log layout and their kin (Novell's proxy logs,
// Microsoft's Radius server, Wingate and Interquick, the NetCache, CacheFlow,
// Blue Coat and Harrowline caches, the small proxies, router and servers):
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
#include "loader/formats/InterquickFormats.h"
#include "loader/formats/InterquickLoaders.h"
#include "loader/formats/JanaProxyFormats.h"
#include "loader/formats/JanaProxyLoaders.h"
#include "loader/formats/LinkSYSFormats.h"
#include "loader/formats/LinkSYSLoaders.h"
#include "loader/formats/LotusDominoFormats.h"
#include "loader/formats/LotusDominoLoaders.h"
#include "loader/formats/MicrosoftRadiusFormats.h"
#include "loader/formats/MicrosoftRadiusLoaders.h"
#include "loader/formats/NetCacheFormats.h"
#include "loader/formats/NetCacheLoaders.h"
#include "loader/formats/NetProxyFormats.h"
#include "loader/formats/NetProxyLoaders.h"
#include "loader/formats/NovellFormats.h"
#include "loader/formats/NovellLoaders.h"
#include "loader/formats/ProFTPFormats.h"
#include "loader/formats/ProFTPLoaders.h"
#include "loader/formats/ProxyNowFormats.h"
#include "loader/formats/ProxyNowLoaders.h"
#include "loader/formats/ProxyPlusFormats.h"
#include "loader/formats/ProxyPlusLoaders.h"
#include "loader/formats/RhinoFormats.h"
#include "loader/formats/RhinoLoaders.h"
#include "loader/formats/SambarFormats.h"
#include "loader/formats/SambarLoaders.h"
#include "loader/formats/SmoothWallFormats.h"
#include "loader/formats/SmoothWallLoaders.h"
#include "loader/formats/VicomsoftFormats.h"
#include "loader/formats/VicomsoftLoaders.h"
#include "loader/formats/WebStarFormats.h"
#include "loader/formats/WebStarLoaders.h"
#include "loader/formats/WinProxyFormats.h"
#include "loader/formats/WinProxyLoaders.h"
#include "loader/formats/WingateFormats.h"
#include "loader/formats/WingateLoaders.h"

namespace {

// Each loader and format pair becomes a function of one signature, which lets the table hold them
// all as plain pointers. Both objects are made anew on every call, so no setting or half-read
// state of theirs passes from one input to the next.
template <class Loader, class Format>
void ReadCommonLog(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<Loader>();
  // Must come before PrepareFormat, where the loader sets the format up. An offset of 5 hours 45
  // minutes (345 minutes) also tries the minutes part, which a whole-hour zone would leave at
  // zero.
  loader->SetTimezone("+05:45");
  auto format = MakeRef<Format>();
  loader->PrepareFormat(*format);
  // No hit check and no input name are given, so hits are read but not examined, and a format that
  // looks at its input's name finds it empty. For a 10-byte log the first walk stops after at most
  // 6 lines, the later two after at most 11 each.
  fuzzing::ImportThreeTimes(*format, log, size);
}

using TCommonLogRead = void (*)(const uint8_t*, std::size_t);

// A row's position is part of the seeds' meaning: byte 0 picks the first row, byte 39 the last of
// the 40. A row put in the middle would make later seeds read their logs with another format, so
// new rows belong at the end. Even then bytes from 40 up move: 45 picks row 5 now, but would pick
// row 4 of 41.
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
    &ReadCommonLog<TJanaProxyLoader, TJanaProxyFormat>,
    &ReadCommonLog<TLotusDominoLoader, TLotusDominoFormat>,
    &ReadCommonLog<TVicomsoftLoader, TVicomsoftFormat>,
    &ReadCommonLog<TWinProxyLoader, TWinProxyFormat>,
    &ReadCommonLog<TLinkSYSLoader, TLinkSYSFormat>,
    &ReadCommonLog<TNetProxyLoader, TNetProxyFormat>,
    &ReadCommonLog<TProFTPLoader, TProFTPFormat>,
    &ReadCommonLog<TProxyNowLoader, TProxyNowFormat>,
    &ReadCommonLog<TProxyPlusLoader, TProxyPlusFormat>,
    &ReadCommonLog<TSambarLoader, TSambarProxyFormat>,
    &ReadCommonLog<TWebStarLoader, TWebStarProxyFormat>,
    &ReadCommonLog<TRhinoLoader, TRhinoFormat>,
    &ReadCommonLog<TSmoothWallProxyLoader, TSmoothWallProxyFormat>,
    &ReadCommonLog<TInterquickLoader, TInterquickFormat>,
    &ReadCommonLog<TBlueCoatLoader, TBlueCoatEShieldFormat>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The picking byte must exist before data[0] is read. An input of that byte alone goes on, and
  // its format is run over an empty log.
  if (size < 1) return 0;
  // Taken from the table itself, so the modulus follows when rows are added. One byte can reach no
  // more than 256 rows.
  constexpr std::size_t kReads = std::size(kCommonLogReads);
  // The remainder keeps every byte value inside the table: 255 % 40 is 15, the CacheFlow row, and
  // 200 wraps round to row 0. The log starts after the picking byte, hence both the moved pointer
  // and the smaller size.
  kCommonLogReads[data[0] % kReads](data + 1, size - 1);
  // To libFuzzer 0 means that the input may join the corpus, whether or not the format could read
  // it.
  return 0;
}
