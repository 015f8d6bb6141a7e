// The small firewall and router formats (Winroute, Raptor, ConSeal,
// Cyberguard, Symantec, MidPoint, SyGate, Arkoon): the first byte picks the
// format (modulo the rows of the table below, in its order), the rest is the
// log, read by the format as its loader prepares it (time offset, date
// order), three times. Raptor's input is named with a dated extension, as
// its files are; Cyberguard's and MidPoint's tables join lines across the
// three imports.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "fuzz/TextFormatRuns.h"
#include "loader/formats/ArkoonFormats.h"
#include "loader/formats/ArkoonLoaders.h"
#include "loader/formats/ConSealFormats.h"
#include "loader/formats/ConSealLoaders.h"
#include "loader/formats/CyberguardFormats.h"
#include "loader/formats/CyberguardLoaders.h"
#include "loader/formats/MidPointFormats.h"
#include "loader/formats/MidPointLoaders.h"
#include "loader/formats/RaptorFormats.h"
#include "loader/formats/RaptorLoaders.h"
#include "loader/formats/SyGateFormats.h"
#include "loader/formats/SyGateLoaders.h"
#include "loader/formats/SymantecFormats.h"
#include "loader/formats/SymantecLoaders.h"
#include "loader/formats/WinrouteFormats.h"
#include "loader/formats/WinrouteLoaders.h"

namespace {

template <class Loader, class Format>
void ReadRouterLog(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+05:45");
  auto format = MakeRef<Format>();
  loader->PrepareFormat(*format);
  if constexpr (std::is_same_v<Format, TCyberguardFormat> ||
                std::is_same_v<Format, TMidPointFormat>) {
    // Small tables, so that the oldest entries are dropped too.
    format->SetCapacity(4);
  }
  const std::string_view name =
      std::is_same_v<Format, TRaptorFormat> ? "logs/raptor.20030105" : "access.log";
  fuzzing::ImportThreeTimes(*format, log, size, nullptr, name);
}

using TReadLog = void (*)(const uint8_t*, std::size_t);

// A new format adds its row at the end, so that the seeds' first bytes keep
// picking their formats.
constexpr TReadLog kRouterFuzzFormats[] = {
    ReadRouterLog<TWinrouteLoader, TWinrouteMailFormat>,
    ReadRouterLog<TWinrouteLoader, TWinrouteFirewallFormat>,
    ReadRouterLog<TRaptorLoader, TRaptorFormat>,
    ReadRouterLog<TConSealLoader, TConSealFormat>,
    ReadRouterLog<TCyberguardLoader, TCyberguardSnapgearFormat>,
    ReadRouterLog<TCyberguardLoader, TCyberguard51Format>,
    ReadRouterLog<TCyberguardLoader, TCyberguardFormat>,
    ReadRouterLog<TSymantecLoader, TSymantecSGS5620Format>,
    ReadRouterLog<TSymantecLoader, TSymantecSGS5400Format>,
    ReadRouterLog<TSymantecLoader, TSymantecFormat>,
    ReadRouterLog<TSymantecLoader, TSymantecSGSFormat>,
    ReadRouterLog<TSymantecLoader, TSymantecSGS5420Format>,
    ReadRouterLog<TMidPointLoader, TMidPointFormat>,
    ReadRouterLog<TSyGateLoader, TSyGateNATServerFormat>,
    ReadRouterLog<TSyGateLoader, TSyGateProxyFormat>,
    ReadRouterLog<TArkoonLoader, TArkoonFormat>,
    ReadRouterLog<TArkoonLoader, TArkoonFirewallFormat>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  kRouterFuzzFormats[data[0] % std::size(kRouterFuzzFormats)](data + 1, size - 1);
  return 0;
}
