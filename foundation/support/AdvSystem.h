#pragma once

// The running system as the rest of the program asks about it: its version,
// folders, time zone and language names, memory, computer name and screen
// size; and three raw memory helpers. The version record is read once, on
// first use; nothing else is kept. Safe to call from any thread.

#include <cstdint>
#include <string>

// Platform identifiers of the version record. The Windows families keep their
// published numbers; this system has an identifier of its own, above 1, so
// that the checks for the multi-user family (SystemIsWindowsNT and the
// version checks built on it) hold here.
inline constexpr uint32_t kPlatformWin32s = 0;
inline constexpr uint32_t kPlatformWindows = 1;  // the 95/98/ME family
inline constexpr uint32_t kPlatformNT = 2;
inline constexpr uint32_t kPlatformPosix = 3;

// The operating-system version record. On this system: the kernel release's
// first three numbers as major, minor and build, and the system's name and
// release ("Linux 6.1.0-18-amd64") as the service-pack text.
struct TOSVersionInfo {
  uint32_t major_version = 0;
  uint32_t minor_version = 0;
  uint32_t build_number = 0;
  uint32_t platform_id = 0;
  std::string csd_version;
};

// The memory status record; sizes in bytes. Page file: physical memory and
// swap together. Virtual: the process's address space.
struct TMemoryStatus {
  uint32_t memory_load = 0;  // per cent of physical memory in use
  uint64_t total_phys = 0;
  uint64_t avail_phys = 0;
  uint64_t total_page_file = 0;
  uint64_t avail_page_file = 0;
  uint64_t total_virtual = 0;
  uint64_t avail_virtual = 0;
};

// Milliseconds since the system started; wraps after 49.7 days, so compare
// two readings by their unsigned difference.
uint32_t SystemTickCount();
// Suspends the calling thread.
void SystemSleep(uint32_t milliseconds);
uint32_t SystemProcessID();

// The version text of the running system (see SystemVersionTextOf).
std::string SystemVersionText();
// The version text of a record:
//   platform 0:  "Windows %d.%d" of major and minor;
//   platform 1:  minor 0 "Windows 95", minor 10 "Windows 98", else "Windows ME";
//   platform 2:  major 5 with minor 0 "Windows 2000", minor 1 "Windows XP",
//                other minor "Windows NT"; other major "Windows NT " + major;
//   this system: the service-pack text (system name and release);
//   any other:   "Windows";
// followed by " [%d.%d.%d]" of major, minor and build (only the build's low 16
// bits outside the multi-user family).
std::string SystemVersionTextOf(const TOSVersionInfo& version);

// Platform identifier above 1.
bool SystemIsWindowsNT();
// Multi-user family and major version 5 or more.
bool SystemIsWindows2000OrLater();
// Multi-user family and major version 6 or more.
bool SystemIsWindowsVistaOrLater();
// A copy of the version record.
TOSVersionInfo SystemVersionInformation();

// The system folder and the temporary folder, each with a trailing '/'.
std::string SystemFolder();
std::string SystemTempFolder();

// The name of the zone in force outside daylight saving ("CET"); empty when
// the zone cannot tell.
std::string SystemTimeZoneName();
// The display name of the user's locale ("English (United States)"); the
// locale's own name ("C.UTF-8") when the system has no display name for it.
std::string SystemLanguageName();
// The memory status; all 0 when the system cannot tell.
TMemoryStatus SystemMemoryStatus();
// The computer's network name; empty when it cannot be read.
std::string SystemComputerName();

// The primary screen's size in pixels, asked of the user interface. The
// interface installs its query at start-up; without one (headless runs) there
// is no screen.
using TScreenSizeQuery = bool (*)(int32_t& width, int32_t& height);
// Installs (or, with nullptr, removes) the query; the function must stay valid
// while installed and be safe to call from any thread.
void SetScreenSizeQuery(TScreenSizeQuery query);
// "%dx%d" of the primary screen's width and height; "0x0" without a screen.
std::string SystemScreenResolution();

// Fills a block with zero bytes when the length is above 0.
void MemoryZero(void* block, int32_t length);
// 0 when the blocks' first `length` bytes are equal (or length is not above
// 0), 1 otherwise.
int MemoryCompare(const void* a, const void* b, int32_t length);
// Frees a block made with std::malloc or std::realloc, when there is one, and
// clears both the pointer and the size.
void MemoryDestroy(void*& block, int32_t& size);
