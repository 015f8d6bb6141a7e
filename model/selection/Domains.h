#pragma once

// The domain keys of site names and mail addresses, shared by the domain
// dimensions, their filters and the domain criteria. No public-suffix list:
// the length of the last label decides how many labels the domain keeps.

#include <string_view>

// The website domain of a host. An IP address, or a host with at most one
// ".", is its own domain. Otherwise a port (from the first ":") and a user
// (up to the first "@") are cut away, and the result is the last two labels,
// or the last three when the last label has two characters or fewer
// (host.example.co.uk gives example.co.uk). A view into `host`.
std::string_view WebsiteDomainOf(std::string_view host);

// The text after the first "@" of a mail address; the whole text when there
// is none. A view into `address`.
std::string_view EmailDomainOf(std::string_view address);
