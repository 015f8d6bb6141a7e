// The maker's own logs (the Brightel capture log in its 3.2 and 3.1
// versions, Q-Lyn, Pelgra and the Coursemeter flows): the first byte picks
// the format (modulo the rows of the table below, in its order), the rest
// is the log, read by the format as its loader prepares it (content on,
// outbound interfaces listed, a time offset), three times. A log read on
// its own has no content file beside it: its offsets must lend nothing.

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "foundation/collections/AdvStringLists.h"
#include "fuzz/TextFormatRuns.h"
#include "loader/formats/VorlexBrightelFormats.h"
#include "loader/formats/VorlexCoursemeterFormats.h"
#include "loader/formats/VorlexLoaders.h"
#include "loader/formats/VorlexQLynFormats.h"

namespace {

template <class Format>
void ReadVorlexLog(const uint8_t* log, std::size_t size) {
  auto loader = MakeRef<TVorlexLoader>();
  loader->SetTimezone("+05:45");
  loader->SetIsContent(true);
  loader->Inputs().Add("eth1");
  auto format = MakeRef<Format>();
  loader->PrepareFormat(*format);
  fuzzing::ImportThreeTimes(*format, log, size);
}

using TReadLog = void (*)(const uint8_t*, std::size_t);

// A new format adds its row at the end, so that the seeds' first bytes keep
// picking their formats.
constexpr TReadLog kVorlexFuzzFormats[] = {
    ReadVorlexLog<TVorlexBrightel32Format>, ReadVorlexLog<TVorlexBrightel31Format>,
    ReadVorlexLog<TVorlexQLynFormat>,       ReadVorlexLog<TVorlexCoursemeterFormat>,
    ReadVorlexLog<TVorlexPelgraFormat>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  kVorlexFuzzFormats[data[0] % std::size(kVorlexFuzzFormats)](data + 1, size - 1);
  return 0;
}
