// The content filters' formats (WebSense's text log and its export of
// records over lines, SmartFilter's two layouts, DansGuardian's comma and
// blank layouts; WebWasher's mail log with its recipients and repeated
// keys, its Squid-style, proxy and report logs; Finjan's W3C log and export
// with joined URLs; Bloxx's W3C log and syslog; Barracuda's mail log,
// export and syslog; eSafe's blocked log; IronPort's Squid-style log;
// Sophos' mail and web logs of named values; InterScan's five logs with
// their blocks and session tables; the MIMESweeper family's eight with
// MailSweeper's messages and WebSweeper 4's joined requests): the first byte
// picks the format (modulo the table's size, in its order), the rest is the
// log, read by the format as its loader prepares it (time offset, date
// order, separator), imported three times (stopped half way, resumed,
// restarted).

#include <cstddef>
#include <cstdint>

#include "fuzz/TextFormatRuns.h"
#include "loader/formats/AladdinFormats.h"
#include "loader/formats/AladdinLoaders.h"
#include "loader/formats/BarracudaFormats.h"
#include "loader/formats/BarracudaLoaders.h"
#include "loader/formats/BloxxFormats.h"
#include "loader/formats/BloxxLoaders.h"
#include "loader/formats/DansGuardianFormats.h"
#include "loader/formats/DansGuardianLoaders.h"
#include "loader/formats/FinjanFormats.h"
#include "loader/formats/FinjanLoaders.h"
#include "loader/formats/IronPortFormats.h"
#include "loader/formats/IronPortLoaders.h"
#include "loader/formats/InterscanFormats.h"
#include "loader/formats/InterscanLoaders.h"
#include "loader/formats/MIMESweeperFormats.h"
#include "loader/formats/MIMESweeperLoaders.h"
#include "loader/formats/SmartFilterFormats.h"
#include "loader/formats/SmartFilterLoaders.h"
#include "loader/formats/SophosFormats.h"
#include "loader/formats/SophosLoaders.h"
#include "loader/formats/WebSenseFormats.h"
#include "loader/formats/WebSenseLoaders.h"
#include "loader/formats/WebWasherFormats.h"
#include "loader/formats/WebWasherLoaders.h"

namespace {

template <class Loader, class Format>
void ReadFilterLog(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+05:45");
  auto format = MakeRef<Format>();
  loader->PrepareFormat(*format);
  fuzzing::ImportThreeTimes(*format, log, size);
}

using TFilterLogRead = void (*)(const uint8_t*, std::size_t);

constexpr TFilterLogRead kFilterLogReads[] = {
    &ReadFilterLog<TWebSenseLoader, TWebSenseFormat>,
    &ReadFilterLog<TWebSenseLoader, TWebSenseBCPFormat>,
    &ReadFilterLog<TSmartFilterLoader, TSmartFilterFormat>,
    &ReadFilterLog<TSmartFilterLoader, TSmartFilter42Format>,
    &ReadFilterLog<TDansGuardianLoader, TDansGuardian2Format>,
    &ReadFilterLog<TDansGuardianLoader, TDansGuardianFormat>,
    &ReadFilterLog<TWebWasherLoader, TWebWasherFormat>,
    &ReadFilterLog<TWebWasherLoader, TWebWasherAdditionalFormat>,
    &ReadFilterLog<TWebWasherLoader, TWebWasherProxy>,
    &ReadFilterLog<TWebWasherLoader, TWebWasherContentReporter>,
    &ReadFilterLog<TFinjanLoader, TFinjanFormat>,
    &ReadFilterLog<TFinjanLoader, TFinjanNG5100Format>,
    &ReadFilterLog<TBloxxLoader, TBloxxProxyFormat>,
    &ReadFilterLog<TBloxxLoader, TBloxxProxySyslogFormat>,
    &ReadFilterLog<TBarracudaLoader, TBarracudaSpamFirewallFormat>,
    &ReadFilterLog<TBarracudaLoader, TBarracudaWebFilter410Format>,
    &ReadFilterLog<TBarracudaLoader, TBarracudaWebFilter410SyslogFormat>,
    &ReadFilterLog<TAladdinLoader, TAladdinFormat>,
    &ReadFilterLog<TIronPortLoader, TIronPortFormat>,
    &ReadFilterLog<TSophosLoader, TSophosEmailFormat>,
    &ReadFilterLog<TSophosLoader, TSophosWebFormat>,
    &ReadFilterLog<TInterscanLoader, TIWSSFormat>,
    &ReadFilterLog<TInterscanLoader, TIMSSFormat>,
    &ReadFilterLog<TInterscanLoader, TInterscanFormat>,
    &ReadFilterLog<TInterscanLoader, TIVWFormat>,
    &ReadFilterLog<TInterscanLoader, TIVW6Format>,
    &ReadFilterLog<TMIMESweeperLoader, TMIMESweeperForSMTP51Format>,
    &ReadFilterLog<TMIMESweeperLoader, TWebSweeperFormat>,
    &ReadFilterLog<TMIMESweeperLoader, TMIMESweeperWebApplianceFormat>,
    &ReadFilterLog<TMIMESweeperLoader, TMIMESweeperWebApplianceNoHeaderFormat>,
    &ReadFilterLog<TMIMESweeperLoader, TMIMESweeperForWebFormat>,
    &ReadFilterLog<TMIMESweeperLoader, TMailSweeperFormat>,
    &ReadFilterLog<TMIMESweeperLoader, TMailSweeper5Format>,
    &ReadFilterLog<TMIMESweeperLoader, TWebSweeper4Format>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr std::size_t kReads = std::size(kFilterLogReads);
  kFilterLogReads[data[0] % kReads](data + 1, size - 1);
  return 0;
}
