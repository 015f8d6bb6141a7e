#pragma once

// Shared by the file support sources: attributes from a file's status, and
// the packed local date and time of a file time.

#include <cstdint>
#include <string_view>

#include "foundation/support/AdvFileSupport.h"
#include "platform/FileStatus.h"

namespace file_support_internal {

// The attribute bits of an entry of that status and file name.
uint32_t AttributesOf(const platform::FileStatus& status, std::string_view name);

// A file time in the local time of the zone in force, packed as a file date
// (high 16 bits) and time (low 16 bits); false before 1980 or after 2107.
bool PackLocalFileTime(TFileTime time, int32_t& packed);

}  // namespace file_support_internal
