#pragma once

// What the fuzz targets share: the input as the streams and files the readers
// take, and one walk over every file of a volume.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TAdvMemory;
class TAdvStream;
class TAfsVolume;

namespace fuzzing {

// A refused input: nothing to do, as damaged input is refused with an
// exception and only a crash, a hang or a runaway allocation is a finding.
// With TALLADOR_FUZZ_VERBOSE set, the reason is printed (to see how far a
// seed gets).
void Refused(const std::exception& e);

// Registers the foundation's classes once, so that stored class names resolve.
void RegisterClassesOnce();

// A memory stream holding the input, positioned at its start.
TRef<TAdvMemory> MemoryOf(const uint8_t* data, std::size_t size);

// A stream over the input that cannot tell how much it holds (Readable -1),
// as a decompressor or a network stream answers; reading past the end raises
// EAdvStream.
TRef<TAdvStream> UnsizedStreamOf(const uint8_t* data, std::size_t size);

// Writes the input to this process's scratch file for `suffix` (the name's
// extension matters to some volumes) and answers its path. The files are
// removed at exit.
std::string ScratchFileOf(const uint8_t* data, std::size_t size, const std::string& suffix);

// Reads a decompressing stream while it tells of more plain bytes, up to a
// bound that passes every member of a small input without spending a run on
// a decompression bomb.
void ReadWhileReadable(TAdvStream& stream);

// Loads value holders from the input with `reader_class` (they read
// documents until the stream ends).
void ReadHolders(const uint8_t* data, std::size_t size, const TAdvClassInfo& reader_class);

// The names of the files the open volume lists, at most 4096.
std::vector<std::string> VolumeFileNames(TAfsVolume& volume);

// Opens the volume for reading, then every file it lists, and reads each
// whole in bounded steps, as a viewer or an import would. A damaged container
// or entry ends the walk with its exception, which is dropped: only a crash,
// a hang or a runaway allocation is a finding.
void ReadVolume(TAfsVolume& volume);

}  // namespace fuzzing
