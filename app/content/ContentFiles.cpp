#include "app/content/ContentFiles.h"

#include <algorithm>
#include <cstdio>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvPaths.h"
#include "platform/ContainedFiles.h"
#include "platform/FileOperations.h"

namespace {

constexpr std::size_t kContentFileNameLimit = 255;

}  // namespace

TRef<TContentFile> TContentFile::CreateNew(const std::string& folder, const std::string& name) {
  TRef<TContentFile> file = MakeRef<TContentFile>();
  file->Open(folder, name, platform::FileAccess::ReadWrite, platform::FileCreation::CreateNew);
  return file;
}

TRef<TContentFile> TContentFile::CreateOrEmpty(const std::string& folder, const std::string& name) {
  TRef<TContentFile> file = MakeRef<TContentFile>();
  file->Open(folder, name, platform::FileAccess::ReadWrite, platform::FileCreation::CreateAlways);
  return file;
}

TRef<TContentFile> TContentFile::OpenForReading(const std::string& folder,
                                                const std::string& name) {
  TRef<TContentFile> file = MakeRef<TContentFile>();
  file->Open(folder, name, platform::FileAccess::Read, platform::FileCreation::OpenExisting);
  return file;
}

TContentFile::~TContentFile() {
  if (handle_ != platform::kInvalidFile) platform::CloseFile(handle_);
}

void TContentFile::Open(const std::string& folder, const std::string& name,
                        platform::FileAccess access, platform::FileCreation creation) {
  path_ = ContentPath(folder, name);
  if (!platform::IsContainedName(name)) {
    throw EAdvFile(this, path_, "Invalid file name '" + name + "'", "Open");
  }
  handle_ = platform::OpenFileBelow(folder, name, access, creation);
  if (handle_ == platform::kInvalidFile) Fail("Open", "Unable to open file");
}

void TContentFile::Read(void* buffer, int32_t count) {
  auto* bytes = static_cast<char*>(buffer);
  while (count > 0) {
    const int64_t read = platform::ReadFile(handle_, bytes, static_cast<std::size_t>(count));
    if (read < 0) Fail("Read", "Unable to read the requested number of bytes");
    if (read == 0) throw EAdvFile(this, path_, "Attempted to read past end of file", "Read");
    bytes += read;
    count -= static_cast<int32_t>(read);
  }
}

void TContentFile::Write(const void* buffer, int32_t count) {
  if (count > 0 && !platform::WriteFile(handle_, buffer, static_cast<std::size_t>(count))) {
    Fail("Write", "Unable to write the requested number of bytes");
  }
}

int64_t TContentFile::Readable() const {
  if (handle_ == platform::kInvalidFile) return 0;
  const int64_t size = platform::FileSizeOf(handle_);
  const int64_t position = platform::SeekFile(handle_, 0, platform::SeekOrigin::Current);
  return size < 0 || position < 0 ? 0 : std::max<int64_t>(size - position, 0);
}

void TContentFile::Close() {
  if (handle_ == platform::kInvalidFile) return;
  const platform::FileHandle handle = handle_;
  handle_ = platform::kInvalidFile;
  if (!platform::CloseFile(handle)) Fail("Close", "Unable to close file");
}

void TContentFile::Fail(const char* method, const std::string& message) const {
  throw EAdvFile(this, path_, message + " '" + path_ + "' [" + SystemLastErrorText() + "]",
                 method);
}

std::string ContentPath(const std::string& folder, const std::string& name) {
  return PathIncludeTrailingDelimiter(folder) + name;
}

bool RemoveContentFile(const std::string& folder, const std::string& name) {
  return platform::IsContainedName(name) && platform::RemoveFileBelow(folder, name);
}

void RemoveContentFolderIfEmpty(const std::string& folder) {
  if (!folder.empty()) platform::RemoveEmptyFolder(PathExcludeTrailingDelimiter(folder));
}

std::string SafeContentFileName(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (name.size() > kContentFileNameLimit) {
    std::size_t cut = kContentFileNameLimit;
    // Not inside a UTF-8 sequence: never before a continuation byte.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name = name.substr(0, cut);
  }
  if (name.empty() || name == "." || name == "..") return {};
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) return {};
  }
  return std::string(name);
}

std::string PercentEncodeHref(std::string_view text) {
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                      (byte >= '0' && byte <= '9') || std::string_view("-._~/@+").find(c) !=
                                                          std::string_view::npos;
    if (kept) {
      encoded.push_back(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned>(byte));
      encoded += hex;
    }
  }
  return encoded;
}
