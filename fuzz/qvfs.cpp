// The paged container of a storage: its header, directory, free stack and
// page chains, opened and every file read; then opened for writing, as an
// import opens a storage, and each file that read whole appended to (across
// a page's end). An append that raises nothing must read back: opened again,
// such a file holds its old bytes and then the appended ones, or the append
// went where its chain does not lead.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/volumes/Volumes.h"
#include "fuzz/FuzzInputs.h"

namespace {

// Files larger than this, and those after the first kMostFiles, are read
// but not appended to: a run stays small.
constexpr int64_t kMostBytesAppendedTo = 1 << 20;
constexpr std::size_t kMostFiles = 64;

// Opens the file with `mode`, runs `use` on its handle and closes it; false
// when anything raised (the handle is closed then too).
template <class Use>
bool WithFile(TAfsVolume& volume, const std::string& name, uint8_t mode, Use&& use) {
  TAfsHandle handle = 0;
  try {
    handle = volume.OpenFile(name, mode, kAfsShareRead);
    const bool used = use(handle);
    const TAfsHandle closing = std::exchange(handle, 0);
    volume.CloseFile(closing);
    return used;
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
    try {
      if (handle != 0) volume.CloseFile(handle);
    } catch (const std::exception&) {
    }
    return false;
  }
}

// The file's bytes, when it reads whole and holds at most `most`.
bool ReadWhole(TAfsVolume& volume, const std::string& name, int64_t most, std::string& bytes) {
  return WithFile(volume, name, kAfsModeRead, [&](TAfsHandle handle) {
    const int64_t size = volume.GetFileSize(handle);
    if (size > most) return false;
    bytes.assign(static_cast<std::size_t>(size), '\0');
    if (size > 0) volume.Read(handle, bytes.data(), static_cast<int32_t>(size));
    return true;
  });
}

// Appends `more` at the file's end; false when anything raised.
bool Append(TAfsVolume& volume, const std::string& name, const std::string& more) {
  return WithFile(volume, name, kAfsModeReadWrite, [&](TAfsHandle handle) {
    volume.SetPosition(handle, volume.GetFileSize(handle));
    volume.Write(handle, more.data(), static_cast<int32_t>(more.size()));
    return true;
  });
}

// The name as the directory looks it up.
std::string LookedUp(const std::string& name) {
  std::string key = PathNormalise(name, '/');
  for (char& c : key) c = AsciiLower(c);
  return key;
}

// The files that read whole, by name. Names that lead to one entry (the
// directory may store a name that is not in its normal form) are left out:
// appending through each would append twice.
std::map<std::string, std::string> FilesReadWhole(TAfsVolume& volume) {
  std::map<std::string, std::string> files;
  volume.SetMode(kAfsModeRead);
  volume.Open();
  try {
    std::map<std::string, int> uses;
    const std::vector<std::string> names = fuzzing::VolumeFileNames(volume);
    for (const std::string& name : names) ++uses[LookedUp(name)];
    for (const std::string& name : names) {
      std::string bytes;
      if (!ReadWhole(volume, name, kMostBytesAppendedTo, bytes)) continue;
      if (uses[LookedUp(name)] == 1 && files.size() < kMostFiles) {
        files.emplace(name, std::move(bytes));
      }
    }
  } catch (...) {
    volume.Close();
    throw;
  }
  volume.Close();
  return files;
}

void AppendToEveryFile(TAfsVolume& volume) {
  const std::map<std::string, std::string> before = FilesReadWhole(volume);
  volume.SetMode(kAfsModeReadWrite);
  volume.Open();
  // Past the end of a page wherever the file ends.
  const std::string more(static_cast<std::size_t>(volume.GetAllocation()) + 7, 'm');
  std::set<std::string> appended;
  try {
    for (const auto& [name, bytes] : before) {
      if (Append(volume, name, more)) appended.insert(name);
    }
  } catch (...) {
    volume.Close();
    throw;
  }
  volume.Close();

  // The container was written: it must open again.
  volume.SetMode(kAfsModeRead);
  if (!appended.empty()) {
    try {
      volume.Open();
    } catch (const std::exception&) {
      std::abort();
    }
  }
  for (const std::string& name : appended) {
    std::string bytes;
    const std::string expected = before.at(name) + more;
    const auto most = static_cast<int64_t>(expected.size());
    if (!ReadWhole(volume, name, most, bytes) || bytes != expected) std::abort();
  }
  if (!appended.empty()) volume.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::RegisterClassesOnce();
  auto volume = TVFSVolume::CreateNamed(fuzzing::ScratchFileOf(data, size, ".qvfs"));
  fuzzing::ReadVolume(*volume);
  try {
    AppendToEveryFile(*volume);
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
    try {
      while (volume->OpenCount() > 0) volume->Close();
    } catch (const std::exception&) {
    }
  }
  return 0;
}
