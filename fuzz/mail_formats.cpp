// The mail servers' formats: the first byte picks the format, the rest is
// the log, read by the format as its loader prepares it (time offset, date
// order), three times (stopped half way, resumed, restarted): messages and
// sessions assembled over lines, recipients cached and handed out, pending
// recipients given again, message tables counting recipients once; with
// them the proxy, web and mail logs of FTGate and the logs of qmail's scanner,
// the chat server's XML packets (documents cut, broken, resumed mid-way),
// the blocked-mail and call logs, Mailgate's request log and Mailtraq's web
// log.
// A hit dated 0 aborts.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/TextFormatRuns.h"
#include "loader/formats/EximFormats.h"
#include "loader/formats/EximLoaders.h"
#include "loader/formats/FTGateFormats.h"
#include "loader/formats/FTGateLoaders.h"
#include "loader/formats/GauntletFormats.h"
#include "loader/formats/GauntletLoaders.h"
#include "loader/formats/GFiFormats.h"
#include "loader/formats/GFiLoaders.h"
#include "loader/formats/IPSwitchFormats.h"
#include "loader/formats/IPSwitchLoaders.h"
#include "loader/formats/JiveFormats.h"
#include "loader/formats/JiveLoaders.h"
#include "loader/formats/McAfeeFormats.h"
#include "loader/formats/McAfeeLoaders.h"
#include "loader/formats/MDaemonFormats.h"
#include "loader/formats/MDaemonLoaders.h"
#include "loader/formats/MailMarshalFormats.h"
#include "loader/formats/MailMarshalLoaders.h"
#include "loader/formats/MailgateFormats.h"
#include "loader/formats/MailgateLoaders.h"
#include "loader/formats/MailtraqFormats.h"
#include "loader/formats/MailtraqLoaders.h"
#include "loader/formats/MecureFormats.h"
#include "loader/formats/MecureLoaders.h"
#include "loader/formats/MicrosoftExchangeFormats.h"
#include "loader/formats/MicrosoftExchangeLoaders.h"
#include "loader/formats/PostFixFormats.h"
#include "loader/formats/PostFixLoaders.h"
#include "loader/formats/PostOfficeFormats.h"
#include "loader/formats/PostOfficeLoaders.h"
#include "loader/formats/QmailFormats.h"
#include "loader/formats/QmailLoaders.h"
#include "loader/formats/SWYXWareFormats.h"
#include "loader/formats/SWYXWareLoaders.h"
#include "loader/formats/SendmailFormats.h"
#include "loader/formats/SendmailLoaders.h"
#include "loader/formats/VisneticFormats.h"
#include "loader/formats/VisneticLoaders.h"

namespace {

// A hit is never dated 0 (1899-12-30): a line whose date does not read is an
// issue, and a message or connection it would have opened gives no hit.
void CheckMailHitDated(const THit& hit) {
  if (std::fabs(hit.DateTime()) < 1) std::abort();
}

template <class Loader, class Format>
void ReadMailLog(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+01:00");
  auto format = MakeRef<Format>();
  loader->PrepareFormat(*format);
  fuzzing::ImportThreeTimes(*format, log, size, CheckMailHitDated);
}

// Mailgate's request logs are dated by their names.
void ReadMailgateLog(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<TMailgateLoader>();
  loader->SetTimezone("+01:00");
  auto format = MakeRef<TMailgateRQFormat>();
  loader->PrepareFormat(*format);
  fuzzing::ImportThreeTimes(*format, log, size, CheckMailHitDated, "logs/RQ260105.log");
}

using TMailReader = void (*)(const uint8_t*, std::size_t);

// In this order: a new format takes the next number.
constexpr TMailReader kMailReaders[] = {
    ReadMailLog<TPostFixLoader, TPostFixFormat>,
    ReadMailLog<TMecureLoader, TMecureMailServerFormat>,
    ReadMailLog<TVisneticLoader, TVisneticFormat>,
    ReadMailLog<TVisneticLoader, TVisneticRouterFormat>,
    ReadMailLog<TVisneticLoader, TVisneticSMTPFormat>,
    ReadMailLog<TGauntletNewLoader, TGauntlet5NewFormat>,
    ReadMailLog<TGauntletNewLoader, TGauntlet6NewFormat>,
    ReadMailLog<TGauntletNewLoader, TGauntletNewFormat>,
    ReadMailLog<TSendmailLoader, TSendmail2Format>,
    ReadMailLog<TSendmailLoader, TSendmail3Format>,
    ReadMailLog<TSendmailLoader, TSendmail4Format>,
    ReadMailLog<TEximLoader, TEximFormat>,
    ReadMailLog<TFTGateLoader, TFTGateMailserver5>,
    ReadMailLog<TFTGateLoader, TFTGateWebserverFormat>,
    ReadMailLog<TFTGateLoader, TFTGateFormat>,
    ReadMailLog<TFTGateLoader, TFTGateMailFormat>,
    ReadMailLog<TQmailLoader, TQmailFormat>,
    ReadMailLog<TQmailLoader, TQmailFlexibleFormat>,
    ReadMailLog<TQmailLoader, TQMailScanLogFormat>,
    ReadMailLog<TQmailLoader, TQMailScanLog2Format>,
    ReadMailLog<TMicrosoftExchangeLoader, TMicrosoftExchange55Format>,
    ReadMailLog<TMicrosoftExchangeLoader, TMicrosoftExchange2007Format>,
    ReadMailLog<TMicrosoftExchangeLoader, TMicrosoftExchange2KFormat>,
    ReadMailLog<TIPSwitchLoader, TIPSwitchMailFormat>,
    ReadMailLog<TMcAfeeLoader, TMcAfeeWebShieldSMTP>,
    ReadMailLog<TGFiLoader, TGFiMailessentialFormat>,
    ReadMailLog<TJiveLoader, TJiveWildFireFormat>,
    ReadMailLog<TSWYXWareLoader, TSWYXWareFormat>,
    ReadMailLog<TPostOfficeLoader, TPostOfficeFormat>,
    ReadMailLog<TMailMarshalLoader, TMailMarshalReceiverSenderFormat>,
    ReadMailgateLog,
    ReadMailLog<TMailtraqLoader, TMailtraqFormat>,
    ReadMailLog<TMDaemonLoader, TMDaemonStatFormat>,
    ReadMailLog<TMDaemonLoader, TMDaemon7Format>,
    ReadMailLog<TMDaemonLoader, TMDaemonFormat>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  kMailReaders[data[0] % std::size(kMailReaders)](data + 1, size - 1);
  return 0;
}
