#pragma once

// The local host's name and IPv4 name look-ups through the system's name
// service (hosts file, then DNS as the system is set up); a name is resolved
// to an address by ResolveHostIPv4 (Sockets.h). Addresses in
// "network order" hold the first dotted part in their first byte in memory.

#include <cstdint>
#include <string>

namespace platform {

// The host's name as the kernel keeps it; empty when it cannot be read.
std::string HostName();

// The canonical name of a host; empty when the name service has none.
std::string CanonicalHostName(const std::string& host);

// The name of an IPv4 address (network order) by reverse look-up; empty when
// the name service has none (a bare numeric answer counts as none).
std::string ReverseLookupIPv4(uint32_t address);

// True when the whole text is a numeric IPv4 address in dotted form
// ("0.0.0.0" included) or an IPv6 address in its textual form.
bool IsNumericAddress(const std::string& text);

// Byte order conversions of 32 bits between network and host order.
uint32_t NetworkToHost32(uint32_t value);
uint32_t HostToNetwork32(uint32_t value);

}  // namespace platform
