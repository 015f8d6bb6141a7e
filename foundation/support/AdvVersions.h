#pragma once

// File versions: four numbers (major, minor, release, build) and named
// version values ("Category") that a shared library or the program carries.
//
// A file carries them as two C exports of its own, which ADV_VERSION_EXPORTS
// defines; reading them loads the library for a moment
// (platform/LibraryVersions.h). A file without them has version 0.0.0.0 and
// no values.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/objects/AsciiCase.h"

struct TFileVersion {
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t release = 0;
  uint32_t build = 0;

  friend bool operator==(const TFileVersion&, const TFileVersion&) = default;
};

// The file's four version numbers; all 0 when it has none.
TFileVersion FileVersion(const std::string& file_name);

// A named text value of the file's version information; empty when the file
// has none (or cannot be loaded).
std::string FileVersionValue(const std::string& file_name, const std::string& value_name);

// "%d.%d.%d.%d".
std::string VersionToString(const TFileVersion& version);

// Splits at '.' into at most four parts read as integers; missing parts are
// 0, anything after a fourth part is ignored. Raises EConvertError when a
// part that is there is not a number ('1..2', '5.x').
TFileVersion StringToVersion(std::string_view text);

// Compares part by part, major first: -1, 0 or 1 by the first part that
// differs.
int VersionCompare(const TFileVersion& a, const TFileVersion& b);

// Defines the two exports that give a library (or the program, linked with
// its symbols exported) its version numbers and its "Category" value. Put it
// in one source file of that library, outside any namespace.
#define ADV_VERSION_EXPORTS(category, major, minor, release, build)                  \
  ADV_VERSION_NUMBERS_EXPORT(major, minor, release, build)                           \
  extern "C" __attribute__((visibility("default"))) const char* AdvVersionValue(     \
      const char* name) {                                                            \
    return (name && AsciiEqualsIgnoreCase(name, "Category")) ? (category) : nullptr; \
  }

// The numbers export alone, for a file that answers more values than
// "Category" with an AdvVersionValue of its own.
#define ADV_VERSION_NUMBERS_EXPORT(major, minor, release, build)                                  \
  extern "C" __attribute__((visibility("default"))) void AdvVersionNumbers(uint32_t numbers[4]) { \
    numbers[0] = (major);                                                                         \
    numbers[1] = (minor);                                                                         \
    numbers[2] = (release);                                                                       \
    numbers[3] = (build);                                                                         \
  }
