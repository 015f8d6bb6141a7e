// The syslog name=value formats: the first byte picks the format (modulo the
// rows of the table below, in its order), the rest is the log, read by the
// format as its loader prepares it (time offset, date order), three times.

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "fuzz/TextFormatRuns.h"
#include "loader/DateFormatLoaders.h"
#include "loader/formats/AstaroFormats.h"
#include "loader/formats/AstaroLoaders.h"
#include "loader/formats/FortinetFormats.h"
#include "loader/formats/FortinetLoaders.h"
#include "loader/formats/GnatboxFormats.h"
#include "loader/formats/GnatboxLoaders.h"
#include "loader/formats/IBMFormats.h"
#include "loader/formats/IBMLoaders.h"
#include "loader/formats/KiwiSyslogFormats.h"
#include "loader/formats/NetScreenFormats.h"
#include "loader/formats/NetScreenLoaders.h"
#include "loader/formats/NetWallFormats.h"
#include "loader/formats/NetWallLoaders.h"
#include "loader/formats/NetasqFormats.h"
#include "loader/formats/NetasqLoaders.h"
#include "loader/formats/SidewinderFormats.h"
#include "loader/formats/SidewinderLoaders.h"
#include "loader/formats/SonicWallFormats.h"
#include "loader/formats/SonicWallLoaders.h"
#include "loader/formats/StoneSoftFormats.h"
#include "loader/formats/StoneSoftLoaders.h"
#include "loader/formats/SyslogFormats.h"
#include "loader/formats/ThreeComFormats.h"
#include "loader/formats/ThreeComLoaders.h"
#include "loader/formats/WELFFormats.h"
#include "loader/formats/WELFLoaders.h"
#include "loader/formats/WTSyslogFormats.h"
#include "loader/formats/WTSyslogLoaders.h"

namespace {

template <class Loader, class Format>
void ReadSyslogLog(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+05:45");
  auto format = MakeRef<Format>();
  loader->PrepareFormat(*format);
  fuzzing::ImportThreeTimes(*format, log, size);
}

// The bases no loader registers on their own, read as a loader of the
// reporting layout's year-first dates prepares them.
template <class Format>
void ReadSyslogBase(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<TDateFormatLoader>();
  loader->DateParser().SetIndices("y-m-d h:n:s");
  loader->SetTimezone("-03:30");
  auto format = MakeRef<Format>();
  loader->PrepareFormat(*format);
  fuzzing::ImportThreeTimes(*format, log, size);
}

using TReadLog = void (*)(const uint8_t*, std::size_t);

// A new format adds its row at the end, so that the seeds' first bytes keep
// picking their formats.
constexpr TReadLog kSyslogFuzzFormats[] = {
    ReadSyslogBase<TKiwiSyslogFormat>,
    ReadSyslogBase<TSyslogFormat>,
    ReadSyslogLog<TWTSyslogLoader, TWTSyslogFormat>,
    ReadSyslogLog<TThreeComLoader, T3ComFirewallFormat>,
    ReadSyslogLog<TNetasqLoader, TNetasqFormat>,
    ReadSyslogLog<TAstaroLoader, TAstaroSecurity7Format>,
    ReadSyslogLog<TAstaroLoader, TAstaroWithSyslogFormat>,
    ReadSyslogLog<TAstaroLoader, TAstaroSMTPFormat>,
    ReadSyslogLog<TAstaroLoader, TAstaroFormat>,
    ReadSyslogLog<TSonicWallLoader, TSonicWallFormat>,
    ReadSyslogLog<TSonicWallLoader, TSonicWallHardwareFormat>,
    ReadSyslogLog<TSonicWallLoader, TSonicWallMiscFormat>,
    ReadSyslogLog<TNetScreenLoader, TNetScreen3Format>,
    ReadSyslogLog<TNetScreenLoader, TNetScreen5Format>,
    ReadSyslogLog<TGnatboxLoader, TGnatboxCustomFormat>,
    ReadSyslogLog<TGnatboxLoader, TGnatboxFormat>,
    ReadSyslogLog<TNetWallLoader, TNetWallFormat>,
    ReadSyslogLog<TStoneSoftLoader, TStoneGateFormat>,
    ReadSyslogLog<TFortinetLoader, TFortinetFormat>,
    ReadSyslogLog<TIBMLoader, TIBMFirewallFormat>,
    ReadSyslogLog<TSidewinderLoader, TSidewinderFormat>,
    ReadSyslogLog<TWELFLoader, TWELFFormat>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  kSyslogFuzzFormats[data[0] % std::size(kSyslogFuzzFormats)](data + 1, size - 1);
  return 0;
}
