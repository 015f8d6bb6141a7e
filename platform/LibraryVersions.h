#pragma once

// The version information of a shared library, or of the running program: the
// file carries it as two C exports of its own (see
// foundation/support/AdvVersions.h for the macro that defines them):
//
//   void AdvVersionNumbers(uint32_t numbers[4]);  major, minor, release, build
//   const char* AdvVersionValue(const char* name); a value such as "Category",
//                                                  null when it has none
//
// Reading them loads the library (RTLD_NOW | RTLD_LOCAL), so its static
// constructors run; it is unloaded again afterwards. An export that the file
// only inherits from a library it depends on does not count.

#include <cstdint>
#include <string>

namespace platform {

inline constexpr char kVersionNumbersExport[] = "AdvVersionNumbers";
inline constexpr char kVersionValueExport[] = "AdvVersionValue";

extern "C" {
using VersionNumbersFunction = void (*)(uint32_t numbers[4]);
using VersionValueFunction = const char* (*)(const char* name);
}

// The file's four version numbers; false (numbers untouched) when the file
// cannot be loaded or has no such export. A path that names the running
// program's executable reads the program's own exports.
bool ReadLibraryVersion(const std::string& path, uint32_t numbers[4]);

// A version value of the file; false when the file cannot be loaded, has no
// such export, or the export answers none. When the file cannot be loaded,
// `*load_error` (when given) gets the loader's reason; it is left empty
// otherwise.
bool ReadLibraryVersionValue(const std::string& path, const std::string& name, std::string& value,
                             std::string* load_error = nullptr);

}  // namespace platform
