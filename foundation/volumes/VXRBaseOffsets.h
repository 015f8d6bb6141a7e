#pragma once

// Where a self-viewing report program keeps the offset of its report: a
// 32-bit little-endian value at this file offset of the viewer program, which
// is the program's own size (TVXRVolume reads it, the viewer program's build
// writes it). The build's linker script for the viewer program is made from
// this line (viewer/CMakeLists.txt reads it), so it is the one definition.
// Standard C++ only: the build's size step includes it too.

#include <cstdint>

inline constexpr std::int64_t kVXRBaseOffsetPosition = 844;
