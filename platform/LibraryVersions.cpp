/*
 * Answers questions about a file's version by loading it, calling one of its exports and releasing
 * it again. A local LoadedFile holds the library for the length of each question, so results must
 * be copied out before the function returns.
 */
#include "platform/LibraryVersions.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include "platform/Libraries.h"

namespace platform {

namespace {

// Compares device and inode rather than text, so a link or another spelling of the path is
// recognised too. A path that cannot be read counts as another file.
bool IsRunningProgram(const std::string& path) {
  struct stat file {};
  struct stat program {};
  return ::stat(path.c_str(), &file) == 0 && ::stat("/proc/self/exe", &program) == 0 &&
         file.st_dev == program.st_dev && file.st_ino == program.st_ino;
}

// A library loaded for the time of one question; the running program is
// looked at in place.
class LoadedFile {
 public:
  explicit LoadedFile(const std::string& path, std::string* load_error = nullptr) {
    // LibraryOpen leaves the string alone on success, so an old reason would otherwise remain.
    if (load_error) load_error->clear();
    if (IsRunningProgram(path)) {
      handle_ = ::dlopen(nullptr, RTLD_NOW);
      program_ = true;
    } else {
      handle_ = LibraryOpen(path, load_error);
    }
  }
  ~LoadedFile() {
    if (!handle_) return;
    if (program_) {
      ::dlclose(handle_);
    } else {
      LibraryClose(handle_);
    }
  }
  LoadedFile(const LoadedFile&) = delete;
  LoadedFile& operator=(const LoadedFile&) = delete;

  // The address of an export defined by this file itself; null when it has
  // none or only a library it depends on defines the name.
  void* OwnExport(const char* name) const {
    // dlsym also searches the libraries this file depends on. The link map that holds the address
    // found is therefore compared with the handle's own, and a name defined elsewhere is refused.
    if (!handle_) return nullptr;
    void* address = ::dlsym(handle_, name);
    if (!address) return nullptr;
    link_map* own = nullptr;
    if (::dlinfo(handle_, RTLD_DI_LINKMAP, &own) != 0 || !own) return nullptr;
    Dl_info info{};
    void* defining = nullptr;
    if (!::dladdr1(address, &info, &defining, RTLD_DL_LINKMAP) || defining != own) return nullptr;
    return address;
  }

 private:
  void* handle_ = nullptr;
  bool program_ = false;
};

}  // namespace

bool ReadLibraryVersion(const std::string& path, uint32_t numbers[4]) {
  const LoadedFile file(path);
  const auto function =
      reinterpret_cast<VersionNumbersFunction>(file.OwnExport(kVersionNumbersExport));
  if (!function) return false;
  // Starts at zero, so a number the export does not write reads as 0.
  uint32_t read[4] = {0, 0, 0, 0};
  function(read);
  for (int i = 0; i < 4; ++i) numbers[i] = read[i];
  return true;
}

bool ReadLibraryVersionValue(const std::string& path, const std::string& name, std::string& value,
                             std::string* load_error) {
  const LoadedFile file(path, load_error);
  const auto function = reinterpret_cast<VersionValueFunction>(file.OwnExport(kVersionValueExport));
  if (!function) return false;
  const char* text = function(name.c_str());
  if (!text) return false;
  // Copied while the library is still loaded: the text may lie in its memory, which can vanish
  // when `file` is destroyed.
  value = text;
  return true;
}

}  // namespace platform
