// The content filters' formats (WebSense's text log and its export of
// records over lines, SmartFilter's two layouts, DansGuardian's comma and
// blank layouts): the first byte picks the format (modulo the table's size,
// in its order), the rest is the log, read by the format as its loader
// prepares it (time offset, date order, separator), imported three times
// (stopped half way, resumed, restarted).

#include <cstddef>
#include <cstdint>

#include "fuzz/TextFormatRuns.h"
#include "loader/formats/DansGuardianFormats.h"
#include "loader/formats/DansGuardianLoaders.h"
#include "loader/formats/SmartFilterFormats.h"
#include "loader/formats/SmartFilterLoaders.h"
#include "loader/formats/WebSenseFormats.h"
#include "loader/formats/WebSenseLoaders.h"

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
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr std::size_t kReads = std::size(kFilterLogReads);
  kFilterLogReads[data[0] % kReads](data + 1, size - 1);
  return 0;
}
