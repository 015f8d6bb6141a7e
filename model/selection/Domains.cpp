/*
 * Cuts host names and mail addresses down to the domain that serves as their key. Both functions
 * return views, so the caller's text must outlive the result.
 */
#include "model/selection/Domains.h"

#include <algorithm>
#include <cstddef>

#include "foundation/support/AdvNetworks.h"

std::string_view WebsiteDomainOf(std::string_view host) {
  if (IsIPAddress(host) || std::count(host.begin(), host.end(), '.') <= 1) return host;
  std::string_view text = host.substr(0, host.find(':'));
  if (std::size_t at = text.find('@'); at != std::string_view::npos) text.remove_prefix(at + 1);

  // Dots counted from 1, 0 for none, as the key's rule is stated.
  auto last_dot_before = [text](std::size_t position) -> std::size_t {
    if (position <= 1) return 0;
    std::size_t found = text.rfind('.', position - 2);
    return found == std::string_view::npos ? 0 : found + 1;
  };
  std::size_t a = last_dot_before(text.size() + 1);
  std::size_t b = last_dot_before(a);
  std::size_t c = last_dot_before(b);
  return text.substr(a + 2 < text.size() ? b : c);
}

std::string_view EmailDomainOf(std::string_view address) {
  std::size_t at = address.find('@');
  return at == std::string_view::npos ? address : address.substr(at + 1);
}
