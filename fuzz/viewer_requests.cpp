// The report server's request heads and the "vorlex:" address rules: a head
// parsed and routed (every document served must stay inside the container),
// and the bytes as an address split, combined with a link and compared.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "viewer/ReportRequests.h"
#include "viewer/VorlexReportProtocols.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t end = ReportRequestHeadEnd(bytes);
  TReportRequest request;
  if (ParseReportRequestHead(bytes.substr(0, end), request) == 0) {
    std::string document;
    if (RouteReportRequest(request, "00112233445566778899aabbccddeeff", 4242, document) == 0 &&
        !ReportDocumentContained(document))
      std::abort();  // a routed document must never leave the container
    ReportContentType(document);
  }

  // The bytes as an address, and split at the first line end into a base
  // and a link.
  SplitVorlexReportUrl(bytes);
  const std::size_t line_end = bytes.find('\n');
  const std::string_view base = bytes.substr(0, line_end);
  const std::string_view link =
      line_end == std::string_view::npos ? std::string_view() : bytes.substr(line_end + 1);
  std::string combined;
  std::size_t combined_size = 0;
  TVorlexReportProtocol::CombineUrl(base, link, 4096, combined, combined_size);
  if (combined_size != combined.size() + 1) std::abort();
  TVorlexReportProtocol::CompareUrl(base, link);
  return 0;
}
