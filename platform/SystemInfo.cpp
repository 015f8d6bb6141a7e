/*
 * Answers questions about the running system from uname, sysinfo, two /proc files, the system
 * clocks, the environment and the C library's locale data. The functions keep no state between
 * calls, so each answer is a snapshot taken at that moment. ReadKernelVersion passes the release
 * text on to ParseReleaseNumbers, while ReadMemoryFigures combines sysinfo with single lines that
 * ReadProcValue picks out of /proc. A /proc line that cannot be read does not fail the memory
 * figures, because a substitute or 0 takes its place.
 */
#include "platform/SystemInfo.h"

#include <cstdlib>
#include <fstream>
#include <langinfo.h>
#include <locale.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

// The value in kB of a "Name:  123 kB" line of a /proc file, in bytes.
bool ReadProcValue(const char* file, const std::string& key, uint64_t& bytes) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // The size test comes before the index, and the colon must follow the key directly, so a
    // longer name that merely starts with the key does not match.
    if (line.compare(0, key.size(), key) != 0 || line.size() <= key.size() ||
        line[key.size()] != ':') {
      continue;
    }
    std::istringstream value(line.substr(key.size() + 1));
    uint64_t kilobytes = 0;
    // On failure `bytes` is left as it was, which lets a caller preset a default.
    if (!(value >> kilobytes)) return false;
    bytes = kilobytes * 1024;
    return true;
  }
  return false;
}

// User space of a 64-bit process with four-level page tables.
constexpr uint64_t kUserAddressSpace = uint64_t{1} << 47;

}  // namespace

bool ReadKernelVersion(KernelVersion& version) {
  struct utsname names {};
  if (::uname(&names) != 0) return false;
  version.system_name = names.sysname;
  version.release = names.release;
  ParseReleaseNumbers(version.release, version.major, version.minor, version.patch);
  return true;
}

void ParseReleaseNumbers(const std::string& release, uint32_t& major, uint32_t& minor,
                         uint32_t& patch) {
  uint32_t* parts[3] = {&major, &minor, &patch};
  for (uint32_t* part : parts) *part = 0;
  size_t at = 0;
  for (uint32_t* part : parts) {
    size_t digits = 0;
    uint64_t value = 0;
    while (at < release.size() && release[at] >= '0' && release[at] <= '9') {
      value = value * 10 + static_cast<uint64_t>(release[at] - '0');
      // Capping after each digit keeps the next multiplication by 10 within 64 bits; "99999999999"
      // ends as 4294967295.
      if (value > UINT32_MAX) value = UINT32_MAX;
      ++at;
      ++digits;
    }
    if (digits == 0) return;
    *part = static_cast<uint32_t>(value);
    // In "6.1.0-18-amd64" the '-' stops the digits of the third number, and the result is 6, 1, 0.
    // "6.x" stores 6, steps over the dot, finds no digit and leaves 0, 0.
    if (at >= release.size() || release[at] != '.') return;
    ++at;
  }
}

bool ReadMemoryFigures(MemoryFigures& figures) {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return false;
  // sysinfo counts memory in blocks of mem_unit bytes; a unit of 0 is taken as one byte.
  const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  figures.total_physical = static_cast<uint64_t>(info.totalram) * unit;
  figures.total_swap = static_cast<uint64_t>(info.totalswap) * unit;
  figures.free_swap = static_cast<uint64_t>(info.freeswap) * unit;
  if (!ReadProcValue("/proc/meminfo", "MemAvailable", figures.available_physical)) {
    // Free and buffer memory stand in when there is no MemAvailable line; page cache is not
    // counted, so this tends to be lower.
    figures.available_physical =
        (static_cast<uint64_t>(info.freeram) + static_cast<uint64_t>(info.bufferram)) * unit;
  }
  struct rlimit limit {};
  figures.total_address_space =
      (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
          ? static_cast<uint64_t>(limit.rlim_cur)
          : kUserAddressSpace;
  // The result of the read below is ignored, so this 0 is what remains when VmSize cannot be read.
  figures.used_address_space = 0;
  ReadProcValue("/proc/self/status", "VmSize", figures.used_address_space);
  return true;
}

uint64_t MillisecondsSinceBoot() {
  struct timespec now {};
  // CLOCK_MONOTONIC is only the substitute, since on Linux it stands still while the system
  // sleeps.
  if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0) ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

std::string UserLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset, and the search goes on to the next one.
    if (value && *value) return value;
  }
  return "C";
}

std::string LocaleDisplayName(const std::string& locale_name) {
  locale_t locale = ::newlocale(LC_ALL_MASK, locale_name.c_str(), static_cast<locale_t>(0));
  if (!locale) return {};
  // Both texts are copied into strings because they belong to the locale object and must not be
  // used after freelocale.
  const std::string language = ::nl_langinfo_l(_NL_IDENTIFICATION_LANGUAGE, locale);
  const std::string territory = ::nl_langinfo_l(_NL_IDENTIFICATION_TERRITORY, locale);
  ::freelocale(locale);
  if (language.empty()) return {};
  if (territory.empty()) return language;
  return language + " (" + territory + ")";
}

}  // namespace platform
