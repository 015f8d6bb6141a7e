// The web server and proxy formats (Apache, Microsoft Proxy, IIS, ISA): the
// first byte picks the format, the rest is the log, imported three times as
// an import would (stopped half way, resumed, restarted): tokenizers,
// "#Fields:" lines, sessions, joined connections and the end of IIS data.
// For the firewall log the bytes are also read as the connections an input
// keeps between runs: what reads must write back into what reads alike.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/TextFormatRuns.h"
#include "loader/formats/ApacheFormats.h"
#include "loader/formats/MicrosoftIISFormats.h"
#include "loader/formats/MicrosoftISAFormats.h"
#include "loader/formats/MicrosoftProxyFormats.h"

namespace {

TRef<TTextFormat> FormatNumbered(uint8_t selector) {
  switch (selector % 10) {
    case 0: return MakeRef<TApacheFormat>();
    case 1: return MakeRef<TMicrosoftProxyFormat>();
    case 2: return MakeRef<TMicrosoftIISNativeFormat>();
    case 3: return MakeRef<TMicrosoftIISW3CFormat>();
    case 4: return MakeRef<TMicrosoftIISSMTPFormat>();
    case 5: return MakeRef<TMicrosoftISAServerNativeFormat>();
    case 6: return MakeRef<TMicrosoftISAServerW3CFormat>();
    case 7: return MakeRef<TMicrosoftISA2004W3CFormat>();
    case 8: return MakeRef<TMicrosoftISA2004Format>();
    default: return MakeRef<TMicrosoftISA2004FirewallW3CFormat>();
  }
}

// The bytes as a kept form of open connections: one that reads keeps what
// it read when written and read again.
void ReadKeptConnections(const uint8_t* data, std::size_t size) {
  constexpr int32_t kCap = TMicrosoftISA2004FirewallW3CFormat::kMaxOpenConnections;
  auto table = MakeRef<TIsaFirewallTable>();
  if (!table->TakeKeptForm({reinterpret_cast<const char*>(data), size}, kCap)) return;
  const std::string written = table->KeptForm();
  auto again = MakeRef<TIsaFirewallTable>();
  if (!again->TakeKeptForm(written, kCap) || again->Count() != table->Count() ||
      again->KeptForm().size() != written.size()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TRef<TTextFormat> format = FormatNumbered(data[0]);
  fuzzing::ImportThreeTimes(*format, data + 1, size - 1);
  if (IsA<TMicrosoftISA2004FirewallW3CFormat>(format.get())) ReadKeptConnections(data + 1, size - 1);
  return 0;
}
