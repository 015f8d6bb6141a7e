/*
 * Gives the fuzz targets their input as a memory stream, a stream of unknown length or a scratch
 * file, and drives holder, decompressor and volume readers over it. ReadHolders and ReadVolume
 * pass standard exceptions to Refused and return normally, while the other helpers let them
 * through to the caller. Reads go in steps of at most 64 KiB, with a 16 MiB bound for each file or
 * decompressed stream.
 */
#include "fuzz/FuzzInputs.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <vector>

#include "foundation/FoundationClasses.h"
#include "foundation/documents/AdvHolders.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/streams/AdvStreams.h"
#include "foundation/volumes/AfsEntities.h"

namespace fuzzing {

namespace {

// Points into the input without copying it, so the input must outlive the stream. A count that is
// negative or beyond what is left is refused before any byte is copied.
class TUnsizedStream : public TAdvStream {
  ADV_CLASS(TUnsizedStream, TAdvStream)

  void Take(const uint8_t* data, std::size_t size) {
    data_ = data;
    left_ = size;
  }
  void Read(void* buffer, int32_t count) override {
    if (count < 0 || static_cast<std::size_t>(count) > left_) Error("Read", "Read past the end");
    std::memcpy(buffer, data_, static_cast<std::size_t>(count));
    data_ += count;
    left_ -= static_cast<std::size_t>(count);
  }

 private:
  const uint8_t* data_ = nullptr;
  std::size_t left_ = 0;
};

// Reading a file of a volume stops here: enough to pass every page and entry
// of a small input, without spending a run on an endless decoder.
constexpr int64_t kMostBytesPerFile = 16 << 20;

}  // namespace

void Refused(const std::exception& e) {
  static const bool verbose = std::getenv("TALLADOR_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "refused: %s\n", ExceptionText(e).c_str());
}

void ReadWhileReadable(TAdvStream& stream) {
  constexpr int64_t kMostPlainBytes = 16 << 20;
  std::vector<char> buffer(65536);
  // Readable is asked again before each step, and 0 or a negative answer ends the loop. With
  // 100000 bytes readable, the steps are 65536 and then 34464.
  for (int64_t done = 0; done < kMostPlainBytes && stream.Readable() > 0;) {
    const auto step = static_cast<int32_t>(std::min<int64_t>(stream.Readable(), buffer.size()));
    stream.Read(buffer.data(), step);
    done += step;
  }
}

void ReadHolders(const uint8_t* data, std::size_t size, const TAdvClassInfo& reader_class) {
  try {
    auto holders = MakeRef<TAdvHolders>();
    // The temporary memory stream lives until the end of this statement, which covers the whole
    // load.
    holders->LoadFromStreamWith(MemoryOf(data, size).get(), &reader_class);
  } catch (const std::exception& e) {
    Refused(e);
  }
}

void RegisterClassesOnce() {
  static const bool registered = [] {
    RegisterFoundationClasses();
    return true;
  }();
  (void)registered;
}

TRef<TAdvMemory> MemoryOf(const uint8_t* data, std::size_t size) {
  auto memory = MakeRef<TAdvStretchMemory>();
  // An empty input may come with a null pointer, so it is not written at all. Writing leaves the
  // position at the end, hence the reset below.
  if (size > 0) memory->Write(data, static_cast<int32_t>(size));
  memory->SetPosition(0);
  return TRef<TAdvMemory>(memory.release());
}

TRef<TAdvStream> UnsizedStreamOf(const uint8_t* data, std::size_t size) {
  auto stream = MakeRef<TUnsizedStream>();
  stream->Take(data, size);
  return TRef<TAdvStream>(stream.release());
}

std::string ScratchFileOf(const uint8_t* data, std::size_t size, const std::string& suffix) {
  // One file a suffix, made once and removed at exit.
  static std::map<std::string, std::string> paths;
  // The path is made only for a new suffix; later calls rewrite the same file. The process id in
  // the name keeps parallel runs apart.
  auto [at, made] = paths.try_emplace(suffix);
  if (made) {
    at->second = (std::filesystem::temp_directory_path() /
                  ("tallador-fuzz-" + std::to_string(::getpid()) + suffix))
                     .string();
    // True only for the first suffix, so one exit handler removes all the files. It is registered
    // after the static map was constructed, and therefore runs before the map is destroyed.
    if (paths.size() == 1) {
      std::atexit([] {
        for (const auto& [_, path] : paths) std::filesystem::remove(path);
      });
    }
  }
  const std::string& path = at->second;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // Stops the run rather than let a target read something other than its input.
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

std::vector<std::string> VolumeFileNames(TAfsVolume& volume) {
  std::vector<std::string> names;
  TAfsIterator* iterator = volume.OpenIterator();
  try {
    // The iterator belongs to the volume and has to be given back on both ways out, also when a
    // damaged entry raises midway.
    for (iterator->First(); iterator->More() && names.size() < 4096; iterator->Next())
      names.push_back(iterator->Current()->Name());
  } catch (...) {
    volume.CloseIterator(iterator);
    throw;
  }
  volume.CloseIterator(iterator);
  return names;
}

namespace {

void ReadEveryFile(TAfsVolume& volume) {
  std::vector<char> buffer(65536);
  // The names are gathered first, so the iterator is closed again before any file is opened.
  for (const auto& name : VolumeFileNames(volume)) {
    TAfsHandle handle = volume.OpenFile(name, kAfsModeRead, kAfsShareRead);
    try {
      const int64_t size = std::min(volume.GetFileSize(handle), kMostBytesPerFile);
      for (int64_t done = 0; done < size;) {
        const auto step = static_cast<int32_t>(std::min<int64_t>(size - done, buffer.size()));
        volume.Read(handle, buffer.data(), step);
        done += step;
      }
    } catch (...) {
      volume.CloseFile(handle);
      throw;
    }
    volume.CloseFile(handle);
  }
}

}  // namespace

void ReadVolume(TAfsVolume& volume) {
  volume.SetMode(kAfsModeRead);
  try {
    volume.Open();
    ReadEveryFile(volume);
  } catch (const std::exception& e) {
    Refused(e);
  }
  // Close has a try of its own so that it also runs after a failed Open or read, and its own
  // exception is dropped likewise.
  try {
    volume.Close();
  } catch (const std::exception& e) {
    Refused(e);
  }
}

}  // namespace fuzzing
