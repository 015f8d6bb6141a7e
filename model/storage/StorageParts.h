#pragma once

// The parts of a storage: named files of its volume, each holding one object
// (the tagged form through TCompressed blocks, or, for the header, the
// object's own form through a cache adapter).
//
// A part is written under a temporary name ("_~" and the name) and put in
// place of the old one only when it is complete, so a failed save leaves the
// previous part whole.

#include <cstdint>
#include <string>

class TAfsVolume;
class TAdvPersistent;

// Write capacity and read capacity of the blocks of a part.
inline constexpr int kPartWriteCapacity = 262144;
inline constexpr int kPartReadCapacity = 65536;

// Writes `object` as the part `name`; failures propagate. The volume is open.
void SaveVolumePart(TAfsVolume& volume, const std::string& name, TAdvPersistent& object,
                    bool compressed);
// A part read as plain bytes is kept whole in memory: at most this many.
inline constexpr int64_t kPartBytesLimit = int64_t{1} << 30;

// Writes `bytes` as the part `name`, exactly as given (the stored form of an
// object this program cannot make, kept as it was read).
void SaveVolumePartBytes(TAfsVolume& volume, const std::string& name, const std::string& bytes);
// Reads the part `name` as it is stored; false when the volume has no such
// file. A part above kPartBytesLimit raises.
bool LoadVolumePartBytes(TAfsVolume& volume, const std::string& name, std::string& bytes);
// Reads the part `name` into `object`; false, reading nothing, when the volume
// has no such file. Failures propagate. The volume is open.
bool LoadVolumePart(TAfsVolume& volume, const std::string& name, TAdvPersistent& object,
                    bool compressed);
