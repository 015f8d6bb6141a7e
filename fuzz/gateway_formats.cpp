// The gateway firewalls' and routers' formats (Netgear's router log and
// security log, Zyxel's two, Clavister's and the DFL-1600's events, the
// Juniper flow export, DrayTek's records, Ingate's two logs; GeNUGate's
// relay lines, Edgefore's connections, Dante's relays, Secure Computing's
// connection tracking, PacketLogic's two layouts, Applied Data Control's
// pairs and Nortel's joined lines): the first byte picks the format (modulo
// the rows of the table below, in its order), the rest is the log, read by
// the format as its loader prepares it (time offset, date order, Netgear's
// block texts with blocking on, Nortel's small tables so their oldest
// entries are dropped too), three times.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "foundation/collections/AdvStringLists.h"
#include "fuzz/TextFormatRuns.h"
#include "loader/formats/AppliedDataControlFormats.h"
#include "loader/formats/AppliedDataControlLoaders.h"
#include "loader/formats/ClavisterFormats.h"
#include "loader/formats/ClavisterLoaders.h"
#include "loader/formats/DLinkLoaders.h"
#include "loader/formats/DrayTekFormats.h"
#include "loader/formats/DrayTekLoaders.h"
#include "loader/formats/EdgeforeFormats.h"
#include "loader/formats/EdgeforeLoaders.h"
#include "loader/formats/GeNUGateFormats.h"
#include "loader/formats/GeNUGateLoaders.h"
#include "loader/formats/InfernoNettverkFormats.h"
#include "loader/formats/InfernoNettverkLoaders.h"
#include "loader/formats/IngateFormats.h"
#include "loader/formats/IngateLoaders.h"
#include "loader/formats/JuniperFormats.h"
#include "loader/formats/JuniperLoaders.h"
#include "loader/formats/NetgearFormats.h"
#include "loader/formats/NetgearLoaders.h"
#include "loader/formats/NetintactFormats.h"
#include "loader/formats/NetintactLoaders.h"
#include "loader/formats/NortelFormats.h"
#include "loader/formats/NortelLoaders.h"
#include "loader/formats/SecureComputingFormats.h"
#include "loader/formats/SecureComputingLoaders.h"
#include "loader/formats/ZyxelFormats.h"
#include "loader/formats/ZyxelLoaders.h"

namespace {

template <class Loader, class Format>
void ReadGatewayLog(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+05:45");
  if constexpr (std::is_same_v<Loader, TNetgearLoader>) {
    loader->SetEnableBlocking(true);
    loader->Blocked().Add("Source");
  }
  auto format = MakeRef<Format>();
  if constexpr (std::is_same_v<Format, TNortelContivityFormat>) format->SetCapacity(4);
  loader->PrepareFormat(*format);
  fuzzing::ImportThreeTimes(*format, log, size);
}

using TReadLog = void (*)(const uint8_t*, std::size_t);

// A new format adds its row at the end, so that the seeds' first bytes keep
// picking their formats.
constexpr TReadLog kGatewayFuzzFormats[] = {
    ReadGatewayLog<TNetgearLoader, TNetgearFormat>,
    ReadGatewayLog<TNetgearLoader, TNetgear2Format>,
    ReadGatewayLog<TZyxelLoader, TZyxelFirewallFormat>,
    ReadGatewayLog<TZyxelLoader, TZyxelFirewall2Format>,
    ReadGatewayLog<TClavisterLoader, TClavisterFormat>,
    ReadGatewayLog<TDLinkLoader, TDLinkFormat>,
    ReadGatewayLog<TJuniperLoader, TJuniperM20Format>,
    ReadGatewayLog<TDrayTekVigorLoader, TDrayTekVigor2200EPlusRouterFormat>,
    ReadGatewayLog<TIngateLoader, TIngateFirewallFormat>,
    ReadGatewayLog<TIngateLoader, TIngateSyslogFirewallFormat>,
    ReadGatewayLog<TGeNUGateLoader, TGeNUGateFirewallFormat>,
    ReadGatewayLog<TEdgeforeLoader, TEdgeforeFirewallFormat>,
    ReadGatewayLog<TInfernoNettverkLoader, TInfernoNettverkDanteFormat>,
    ReadGatewayLog<TSecureComputingLoader, TSecureComputingFormat>,
    ReadGatewayLog<TNetintactLoader, TPacketLogicFormat>,
    ReadGatewayLog<TAppliedDataControlLoader, TAppliedDataControlFormat>,
    ReadGatewayLog<TNortelLoader, TNortelContivityFormat>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  kGatewayFuzzFormats[data[0] % std::size(kGatewayFuzzFormats)](data + 1, size - 1);
  return 0;
}
