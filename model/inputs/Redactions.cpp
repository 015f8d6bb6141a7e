#include "model/inputs/Redactions.h"

namespace {

// The end of the authority that starts at `from`: the first '/', blank or
// quote, or the end of the text.
std::size_t AuthorityEnd(std::string_view text, std::size_t from) {
  const std::size_t end = text.find_first_of("/ \t\r\n\"'", from);
  return end == std::string_view::npos ? text.size() : end;
}

}  // namespace

std::string RedactSecrets(std::string_view text) {
  std::string out;
  std::size_t done = 0;
  for (std::size_t scheme = text.find("://"); scheme != std::string_view::npos;
       scheme = text.find("://", scheme + 3)) {
    const std::size_t start = scheme + 3;
    const std::size_t end = AuthorityEnd(text, start);
    const std::size_t at = text.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string_view::npos || at < start || at >= end) continue;
    const std::size_t colon = text.find(':', start);
    if (colon == std::string_view::npos || colon > at) continue;
    out.append(text.substr(done, colon + 1 - done));
    out.append("***");
    done = at;
  }
  out.append(text.substr(done));
  return out;
}
