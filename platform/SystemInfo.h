#pragma once

// The running system: its kernel and release, memory, uptime clock
// and the user's locale name.

#include <cstdint>
#include <string>

namespace platform {

// The kernel's name and release as uname gives them, with the release's first
// three numbers ("6.1.0-18-amd64" gives 6, 1, 0).
struct KernelVersion {
  std::string system_name;  // "Linux"
  std::string release;      // "6.1.0-18-amd64"
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t patch = 0;
};

// False when the system cannot tell.
bool ReadKernelVersion(KernelVersion& version);

// The first three dot-separated numbers of a release text; a number missing
// or cut short by another character ends the reading, the rest stay 0.
void ParseReleaseNumbers(const std::string& release, uint32_t& major, uint32_t& minor,
                         uint32_t& patch);

// Memory in bytes. Available physical memory is what can be given to programs
// without swapping (MemAvailable).
struct MemoryFigures {
  uint64_t total_physical = 0;
  uint64_t available_physical = 0;
  uint64_t total_swap = 0;
  uint64_t free_swap = 0;
  uint64_t total_address_space = 0;  // the process's limit
  uint64_t used_address_space = 0;   // the process's current size
};

// False when the system cannot tell.
bool ReadMemoryFigures(MemoryFigures& figures);

// Milliseconds since the system started, time asleep included.
uint64_t MillisecondsSinceBoot();

// The user's locale for messages: LC_ALL, else LC_MESSAGES, else LANG; "C"
// when none is set.
std::string UserLocaleName();

// "Language (Territory)" of an installed locale, the language alone when it
// names no territory; empty when the locale is not installed or names no
// language (the C locale).
std::string LocaleDisplayName(const std::string& locale_name);

}  // namespace platform
