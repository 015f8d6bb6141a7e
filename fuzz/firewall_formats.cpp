// The Watchguard and Checkpoint firewall formats: the first byte picks the
// format (modulo the rows of the table below, in its order), the rest is the
// log, read by the format as its loader prepares it (time offset, date
// order; the Checkpoint custom export with a comma and a column map), three
// times.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "fuzz/TextFormatRuns.h"
#include "loader/formats/CheckpointFormats.h"
#include "loader/formats/CheckpointLoaders.h"
#include "loader/formats/WatchguardFormats.h"
#include "loader/formats/WatchguardLoaders.h"
#include "loader/formats/WatchguardRecordFormats.h"
#include "loader/formats/WatchguardSyslogFormats.h"

namespace {

template <class Loader, class Format>
void ReadFirewallLog(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<Loader>();
  loader->SetTimezone("+05:45");
  if constexpr (std::is_same_v<Format, TCheckpointCustomFormat>) {
    loader->SetSeparator(",");
    TIndexTable indices = UnmappedIndices();
    for (int32_t i = 0; i < 6; ++i) indices[i] = i;
    loader->SetIndices(indices);
  }
  auto format = MakeRef<Format>();
  loader->PrepareFormat(*format);
  fuzzing::ImportThreeTimes(*format, log, size);
}

using TReadLog = void (*)(const uint8_t*, std::size_t);

// A new format adds its row at the end, so that the seeds' first bytes keep
// picking their formats.
constexpr TReadLog kFirewallFuzzFormats[] = {
    ReadFirewallLog<TWatchguardLoader, TWatchguardFireboxFormat>,
    ReadFirewallLog<TWatchguardLoader, TWatchguard2Format>,
    ReadFirewallLog<TWatchguardLoader, TWatchguard1Format>,
    ReadFirewallLog<TWatchguardLoader, TWatchguard3Format>,
    ReadFirewallLog<TWatchguardLoader, TWatchguardXmlFormat>,
    ReadFirewallLog<TWatchguardLoader, TWatchguardFireware83Format>,
    ReadFirewallLog<TWatchguardLoader, TWatchguardFirebox10Format>,
    ReadFirewallLog<TWatchguardLoader, TWatchguardSyslogFormat>,
    ReadFirewallLog<TCheckpointLoader, TCheckpointFormat>,
    ReadFirewallLog<TCheckpointLoader, TCheckpointCustomFormat>,
    ReadFirewallLog<TCheckpointLoader, TCheckpointCustom2Format>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  kFirewallFuzzFormats[data[0] % std::size(kFirewallFuzzFormats)](data + 1, size - 1);
  return 0;
}
