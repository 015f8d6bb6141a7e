#pragma once

// The local host, user and domain, name look-ups, and dotted IPv4 text.
//
// An IPv4 address as an integer holds the first dotted part in its most
// significant byte (host order) unless a routine says "network order": the
// byte order of the wire, first part in the first byte in memory.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// Sockets need no start on this system; the pair is kept so that users of the
// network routines mark where they begin and end. Both answer true.
bool SocketsStartup();
bool SocketsCleanup();

// The local host name; "localhost" when it is empty.
std::string GetLocalHostName();
// The first IPv4 address the local host name resolves to, in network order;
// 127.0.0.1 (in network order) when it does not resolve.
uint32_t GetLocalIP();
// The name of the user the program runs as; empty on failure.
std::string GetLocalUserName();
// The computer's name; empty on failure.
std::string GetLocalComputerName();
// The domain the host belongs to (its DNS domain, else its NIS domain);
// empty when it belongs to none.
std::string GetLogonDomain();
// The logon domain, '\' when the domain is not empty, and the user name.
std::string GetDomainUserName();

// Four decimal parts: each begins with a digit, is at most 255 and is followed
// by '.' (the first three) or the end of the text (the fourth); the first
// part becomes the most significant byte. 0 for any other text.
uint32_t StringToIP(std::string_view text);
// "%d.%d.%d.%d" of the four bytes, most significant first.
std::string IPToString(uint32_t address);
// StringToIP gives a value other than 0 (so "0.0.0.0" is not an address).
bool IsIPAddress(std::string_view text);
// Network to host byte order of 32 bits, and back.
uint32_t NetToHostLong(uint32_t value);
uint32_t HostToNetLong(uint32_t value);

// How long GetHostNameOf waits unless told otherwise.
inline constexpr std::chrono::milliseconds kHostNameTimeout{5000};

// The name of an address (network order) by a reverse look-up; empty when
// there is none or when it does not come within `timeout`.
std::string GetHostNameOf(uint32_t address, std::chrono::milliseconds timeout = kHostNameTimeout);

// Text from a name server fit to stand as a host name: 1 to 253 bytes, each
// an ASCII letter or digit, '-' or '.'.
bool IsHostName(std::string_view text);

// The last run of letters of a host name when a '.' stands before it
// ("alpha.beta.com" gives "com"); a trailing dot or digits after the run are
// skipped. Empty otherwise ("localhost", "10.0.0.1").
std::string GetTopLevelDomain(std::string_view host);
