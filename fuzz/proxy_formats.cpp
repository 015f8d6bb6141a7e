// The proxy, streaming and file-server formats (CProxy's per-user log named
// by its folder and day, CCProxy's bracketed lines, the Avirt and BT proxy
// logs, CSM's blocking log and common-layout proxy log, AVM KEN!'s joined
// requests, tunnels and mail lines, Netbox's fixed columns, the Spoon
// proxy's reporting lines, RM Smartcache's, Sun ONE's, and the Windows
// Media and GlobalSCAPE W3C logs): the first byte picks the format (modulo
// the rows of the table below, in its order), the rest is the log, read by
// the format as its loader prepares it (time offset, date order, separator),
// three times. AVM's log is also read as the lines an input keeps of its
// open requests and tunnels, which a new run reopens before it reads on.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "fuzz/TextFormatRuns.h"
#include "loader/formats/AVMFormats.h"
#include "loader/formats/AVMLoaders.h"
#include "loader/formats/AvirtFormats.h"
#include "loader/formats/AvirtLoaders.h"
#include "loader/formats/BTFormats.h"
#include "loader/formats/BTLoaders.h"
#include "loader/formats/CCProxyFormats.h"
#include "loader/formats/CCProxyLoaders.h"
#include "loader/formats/CProxyFormats.h"
#include "loader/formats/CProxyLoaders.h"
#include "loader/formats/CSMFormats.h"
#include "loader/formats/CSMLoaders.h"
#include "loader/formats/GlobalScapeFormats.h"
#include "loader/formats/GlobalScapeLoaders.h"
#include "loader/formats/MicrosoftMediaFormats.h"
#include "loader/formats/MicrosoftMediaLoaders.h"
#include "loader/formats/NetboxFormats.h"
#include "loader/formats/NetboxLoaders.h"
#include "loader/formats/PiSoftFormats.h"
#include "loader/formats/PiSoftLoaders.h"
#include "loader/formats/RMSmartcacheFormats.h"
#include "loader/formats/RMSmartcacheLoaders.h"
#include "loader/formats/SunFormats.h"
#include "loader/formats/SunLoaders.h"

namespace {

// A new run of the AVM format over an input that kept the bytes as its
// open entries' lines, resuming half way through the bytes as a log.
void ReopenAVMKeptLines(TAVMLoader& loader, const uint8_t* log, std::size_t size) {
  auto format = MakeRef<TAVMKenProxyFormat>();
  loader.PrepareFormat(*format);
  format->SetCapacity(4);
  auto memory = fuzzing::MemoryOf(log, size);
  auto input = MakeRef<fuzzing::TFuzzLogInput>();
  input->SetSource(memory.get());
  format->SetInput(input.get());
  auto hit = MakeRef<THit>();
  try {
    input->Open();
    input->SetIndex(static_cast<int64_t>(size / 2));
    input->SetResumeState({reinterpret_cast<const char*>(log), size});
    format->Open();
    fuzzing::ReadLogLines(*format, *hit, size + 1);
    format->Close();
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  format->SetInput(nullptr);
}

template <class Loader, class Format>
void ReadProxyLog(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+05:45");
  auto format = MakeRef<Format>();
  loader->PrepareFormat(*format);
  if constexpr (std::is_same_v<Format, TAVMKenProxyFormat>) {
    // Small tables, so that the oldest entries are dropped too.
    format->SetCapacity(4);
  }
  // CProxy's user and day come from the input's place.
  const std::string_view name =
      std::is_same_v<Format, TCProxyFormat> ? "logs/ann/ac0120260615.log" : "access.log";
  fuzzing::ImportThreeTimes(*format, log, size, nullptr, name);
  if constexpr (std::is_same_v<Format, TAVMKenProxyFormat>) ReopenAVMKeptLines(*loader, log, size);
}

using TReadLog = void (*)(const uint8_t*, std::size_t);

// A new format adds its row at the end, so that the seeds' first bytes keep
// picking their formats.
constexpr TReadLog kProxyFuzzFormats[] = {
    ReadProxyLog<TCProxyLoader, TCProxyFormat>,
    ReadProxyLog<TCCProxyLoader, TCCProxyFormat>,
    ReadProxyLog<TAvirtLoader, TAvirtFormat>,
    ReadProxyLog<TBTLoader, TBTFormat>,
    ReadProxyLog<TCSMLoader, TCSMBlockingFormat>,
    ReadProxyLog<TCSMLoader, TCSMProxyFormat>,
    ReadProxyLog<TAVMLoader, TAVMKenProxyFormat>,
    ReadProxyLog<TNetboxLoader, TNetboxFormat>,
    ReadProxyLog<TPiSoftLoader, TSpoonProxyFormat>,
    ReadProxyLog<TRMSmartcacheLoader, TRMSmartcacheFormat>,
    ReadProxyLog<TSunLoader, TSunOneWebserverFormat>,
    ReadProxyLog<TMicrosoftMediaLoader, TMicrosoftWMSFormat>,
    ReadProxyLog<TGlobalScapeLoader, TGlobalScapeFormat>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  kProxyFuzzFormats[data[0] % std::size(kProxyFuzzFormats)](data + 1, size - 1);
  return 0;
}
