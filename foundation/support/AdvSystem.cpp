/*
 * Answers questions about the running system by passing them to the platform layer and shaping the
 * results into this program's records and texts. The version functions all draw on one cached
 * record, while the other figures are read afresh at each call. The screen size comes from a
 * callback held in an atomic pointer, which the user interface sets. Three raw memory helpers with
 * signed lengths or sizes complete it.
 */
#include "foundation/support/AdvSystem.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "foundation/support/Clocks.h"
#include "foundation/support/TimeZones.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Hosts.h"
#include "platform/SystemInfo.h"

namespace {

// The platform identifier is set before the kernel is asked, so a failed read still leaves a
// record of this system's family, with zero numbers and an empty name.
TOSVersionInfo ReadVersion() {
  TOSVersionInfo version;
  version.platform_id = kPlatformPosix;
  platform::KernelVersion kernel;
  if (platform::ReadKernelVersion(kernel)) {
    version.major_version = kernel.major;
    version.minor_version = kernel.minor;
    version.build_number = kernel.patch;
    version.csd_version = kernel.system_name + " " + kernel.release;
  }
  return version;
}

// Read once, on first use.
const TOSVersionInfo& Version() {
  // The language runs this initialiser once even when several threads arrive together; afterwards
  // the record is only read.
  static const TOSVersionInfo version = ReadVersion();
  return version;
}

// Gives the name part only; SystemVersionTextOf adds the numbers in brackets.
std::string WindowsName(const TOSVersionInfo& version) {
  const uint32_t major = version.major_version;
  const uint32_t minor = version.minor_version;
  switch (version.platform_id) {
    case kPlatformWin32s:
      return "Windows " + std::to_string(major) + "." + std::to_string(minor);
    case kPlatformWindows:
      if (minor == 0) return "Windows 95";
      if (minor == 10) return "Windows 98";
      return "Windows ME";
    case kPlatformNT:
      if (major == 5) {
        if (minor == 0) return "Windows 2000";
        if (minor == 1) return "Windows XP";
        return "Windows NT";
      }
      return "Windows NT " + std::to_string(major);
    case kPlatformPosix:
      return version.csd_version;
    default:
      return "Windows";
  }
}

std::atomic<TScreenSizeQuery> screen_size_query{nullptr};

}  // namespace

uint32_t SystemTickCount() {
  // Keeps the low 32 bits, so the count returns to 0 after 4294967295. Unsigned subtraction of two
  // readings still gives the right interval across one wrap.
  return static_cast<uint32_t>(platform::MillisecondsSinceBoot() & 0xFFFFFFFFu);
}

void SystemSleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t SystemProcessID() { return static_cast<uint32_t>(platform::ProcessId()); }

std::string SystemVersionText() { return SystemVersionTextOf(Version()); }

// For kernel 6.1.0 with release "6.1.0-18-amd64" the result is "Linux 6.1.0-18-amd64 [6.1.0]".
std::string SystemVersionTextOf(const TOSVersionInfo& version) {
  // For platforms 0 and 1 the upper half of the build is dropped: 0x10005 prints as 5.
  const uint32_t build = version.platform_id > kPlatformWindows ? version.build_number
                                                                : (version.build_number & 0xFFFFu);
  return WindowsName(version) + " [" + std::to_string(version.major_version) + "." +
         std::to_string(version.minor_version) + "." + std::to_string(build) + "]";
}

bool SystemIsWindowsNT() { return Version().platform_id > kPlatformWindows; }

// On this system the kernel's major number is what counts: a 5.15 kernel passes here but fails the
// test for 6 below.
bool SystemIsWindows2000OrLater() { return SystemIsWindowsNT() && Version().major_version >= 5; }

bool SystemIsWindowsVistaOrLater() { return SystemIsWindowsNT() && Version().major_version >= 6; }

TOSVersionInfo SystemVersionInformation() { return Version(); }

std::string SystemFolder() { return platform::SystemFolder(); }

std::string SystemTempFolder() { return platform::TempFolder(); }

std::string SystemTimeZoneName() {
  TTimeZoneInformation information;
  // The zone lookup is given whole seconds, taken from the replaceable clock, so a fixed clock
  // also fixes the instant asked about.
  const int64_t now = Clock().NowMilliseconds() / 1000;
  if (!TimeZone().Information(now, information)) return {};
  return information.standard_name;
}

std::string SystemLanguageName() {
  const std::string locale = platform::UserLocaleName();
  const std::string name = platform::LocaleDisplayName(locale);
  return name.empty() ? locale : name;
}

TMemoryStatus SystemMemoryStatus() {
  TMemoryStatus status;
  platform::MemoryFigures figures;
  if (!platform::ReadMemoryFigures(figures)) return status;
  status.total_phys = figures.total_physical;
  status.avail_phys = figures.available_physical;
  // Guards the division against a zero total and the unsigned subtraction against wrapping;
  // otherwise the load stays 0.
  if (figures.total_physical > 0 && figures.available_physical <= figures.total_physical) {
    // Multiplies before dividing, since the bare quotient would truncate to 0. With 8000 bytes in
    // total and 2000 available, 6000 * 100 / 8000 gives 75.
    status.memory_load = static_cast<uint32_t>(
        (figures.total_physical - figures.available_physical) * 100 / figures.total_physical);
  }
  status.total_page_file = figures.total_physical + figures.total_swap;
  status.avail_page_file = figures.available_physical + figures.free_swap;
  status.total_virtual = figures.total_address_space;
  // The sizes are unsigned, so usage at or above the total must give 0 instead of a huge wrapped
  // number.
  status.avail_virtual = figures.total_address_space > figures.used_address_space
                             ? figures.total_address_space - figures.used_address_space
                             : 0;
  return status;
}

std::string SystemComputerName() { return platform::HostName(); }

void SetScreenSizeQuery(TScreenSizeQuery query) { screen_size_query.store(query); }

std::string SystemScreenResolution() {
  int32_t width = 0;
  int32_t height = 0;
  // Loaded once into a local, so that removing the query from another thread cannot make the
  // pointer null between the test and the call.
  const TScreenSizeQuery query = screen_size_query.load();
  // Resets both numbers, as a query that fails may already have written one of them.
  if (!query || !query(width, height)) width = height = 0;
  return std::to_string(width) + "x" + std::to_string(height);
}

void MemoryZero(void* block, int32_t length) {
  // A negative length would become an enormous size_t in the cast.
  if (length > 0) std::memset(block, 0, static_cast<size_t>(length));
}

int MemoryCompare(const void* a, const void* b, int32_t length) {
  if (length <= 0) return 0;
  // The sign of memcmp is dropped, so the result tells equality only and cannot be used for
  // sorting.
  return std::memcmp(a, b, static_cast<size_t>(length)) == 0 ? 0 : 1;
}

// Takes both by reference and clears them, so a second call on the same variables frees nothing.
void MemoryDestroy(void*& block, int32_t& size) {
  if (block) std::free(block);
  block = nullptr;
  size = 0;
}
