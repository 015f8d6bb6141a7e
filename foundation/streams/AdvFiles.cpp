/*
 * Presents one platform file handle as a stream. Open chooses access and creation from a table by
 * mode; the other calls hand the handle to the platform layer and mostly turn its failures into
 * EAdvFile with the system's error text. The position is kept by the operating system and not in
 * the object, so it is asked for by seeking each time. Open, SetName and Delete close an open
 * handle first, and the destructor closes one that is left.
 */
#include "foundation/streams/AdvFiles.h"

#include <algorithm>
#include <cstdio>

// File.

namespace {

// One row of the mode table: the access to ask for and what to do about an existing or missing
// file.
struct OpenRule {
  platform::FileAccess access;
  platform::FileCreation creation;
};

// Indexed by the open mode, so the rows must stay in the order of the kMode constants, 0 to 4, and
// the range check in Open must match their count.
constexpr OpenRule kOpenRules[] = {
    {platform::FileAccess::Read, platform::FileCreation::OpenExisting},
    {platform::FileAccess::Write, platform::FileCreation::OpenAlways},
    {platform::FileAccess::ReadWrite, platform::FileCreation::OpenAlways},
    {platform::FileAccess::ReadWrite, platform::FileCreation::CreateAlways},
    {platform::FileAccess::ReadWrite, platform::FileCreation::CreateNew},
};

// Eight lower-case hex digits padded with zeros, plus the terminator: 255 gives "000000ff".
std::string Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%.8x", value);
  return text;
}

}  // namespace

TRef<TAdvFile> TAdvFile::CreateNamed(const std::string& name) {
  auto file = MakeRef<TAdvFile>();
  file->name_ = name;
  return file;
}

TRef<TAdvFile> TAdvFile::CreateOpen(const std::string& name, int32_t mode, int32_t share,
                                    uint32_t flags) {
  auto file = CreateNamed(name);
  file->Open(mode, share, flags);
  return file;
}

TAdvFile::~TAdvFile() {
  if (IsOpen()) platform::CloseFile(handle_);
}

// Never returns, so the checks in this class need no return or else after calling it.
void TAdvFile::Error(const std::string& method, const std::string& message) const {
  throw EAdvFile(this, name_, message, method);
}

void TAdvFile::SetName(const std::string& name) {
  // Closing first keeps handle and name in step: an open handle belongs to the name that the
  // errors report.
  Close();
  name_ = name;
}

void TAdvFile::OpenNamed(const std::string& name, int32_t mode, int32_t share, uint32_t flags) {
  SetName(name);
  Open(mode, share, flags);
}

void TAdvFile::Open(int32_t mode, int32_t /*share*/, uint32_t /*flags*/) {
  // Comes before the mode check, so a failed Open leaves the file closed, whatever the reason.
  Close();
  // Keeps the index into kOpenRules within its five rows.
  if (mode < 0 || mode > 4)
    Error("Open", "Unable to open file [invalid mode " + std::to_string(mode) + "]");
  const OpenRule& rule = kOpenRules[mode];
  handle_ = platform::OpenFile(name_, rule.access, rule.creation);
  if (!IsOpen()) Error("Open", "Unable to open file [" + SystemLastErrorText() + "]");
  // Kept for Lock, which asks for an exclusive range only when the file is open for writing.
  writable_ = rule.access != platform::FileAccess::Read;
}

void TAdvFile::Read(void* buffer, int32_t count) {
  auto* bytes = static_cast<char*>(buffer);
  int64_t done = 0;
  // One platform read may bring fewer bytes than asked for: of 100, the first call may bring 60
  // and the next 40. A count of 0 or less reads nothing.
  while (done < count) {
    const int64_t got =
        platform::ReadFile(handle_, bytes + done, static_cast<std::size_t>(count - done));
    if (got < 0) {
      Error("Read", "Unable to read the requested number of bytes [" + SystemLastErrorText() + "]");
    }
    // The end of the file, at once or after some bytes: never leave the rest
    // of the buffer as it was.
    if (got == 0) Error("Read", "Attempted to read past end of file");
    done += got;
  }
}

void TAdvFile::Write(const void* buffer, int32_t count) {
  if (count <= 0) return;
  if (!platform::WriteFile(handle_, buffer, static_cast<std::size_t>(count))) {
    Error("Write", "Unable to write the requested number of bytes [" + SystemLastErrorText() + "]");
  }
}

int64_t TAdvFile::Readable() const { return GetSize() - GetPosition(); }

int64_t TAdvFile::GetPosition() const {
  // A seek by 0 from the current offset moves nothing and returns that offset.
  const int64_t position = platform::SeekFile(handle_, 0, platform::SeekOrigin::Current);
  if (position < 0)
    Error("GetPosition", "Unable to get the file position [" + SystemLastErrorText() + "]");
  return position;
}

void TAdvFile::SetPosition(int64_t position) {
  if (platform::SeekFile(handle_, position, platform::SeekOrigin::Begin) < 0) {
    // Taken before the message is put together, because later calls could replace the system's
    // last error.
    const std::string reason = SystemLastErrorText();
    // The position is shown as its high and low 32 bits: 4,294,967,297 (2^32 + 1) gives
    // 00000001/00000001. The unsigned type keeps the shift well defined for a negative position.
    const auto bits = static_cast<uint64_t>(position);
    Error("SetPosition", "Unable to set the file position " +
                             Hex8(static_cast<uint32_t>(bits >> 32)) + "/" +
                             Hex8(static_cast<uint32_t>(bits)) + " [" + reason + "]");
  }
}

int64_t TAdvFile::GetSize() const {
  const int64_t size = platform::FileSizeOf(handle_);
  if (size < 0)
    Error("GetSize", "Unable to get the size of the file [" + SystemLastErrorText() + "]");
  return size;
}

void TAdvFile::SetSize(int64_t size) {
  const int64_t position = GetPosition();
  if (!platform::TruncateFile(handle_, size)) {
    Error("SetSize", "Unable to set the size of the file [" + SystemLastErrorText() + "]");
  }
  // At position 500, cutting the file to 200 moves the position to 200, while growing it to 900
  // leaves it at 500.
  SetPosition(std::min(position, size));
}

bool TAdvFile::Exists() const { return FileExists(name_); }

void TAdvFile::SeekEnd() {
  if (platform::SeekFile(handle_, 0, platform::SeekOrigin::End) < 0) {
    Error("SeekEnd", "Unable to set the file position [" + SystemLastErrorText() + "]");
  }
}

void TAdvFile::Close() {
  if (!IsOpen()) return;
  platform::CloseFile(handle_);
  // From here IsOpen is false, so neither a second Close nor the destructor closes the same handle
  // value again, which the system may have given to another file by then.
  handle_ = platform::kInvalidFile;
  writable_ = false;
}

void TAdvFile::Delete() {
  Close();
  // The name is kept, so a later Open with a creating mode can make the file anew.
  FileRemove(name_);
}

void TAdvFile::Flush() {
  if (!platform::SyncFile(handle_)) {
    Error("Flush", "Unable to flush the file [" + SystemLastErrorText() + "]");
  }
}

void TAdvFile::Skip(int64_t distance) {
  platform::SeekFile(handle_, distance, platform::SeekOrigin::Current);
}

void TAdvFile::Lock(int64_t offset, int64_t count) {
  // A zero count would lock to the end of the file on this platform.
  if (count == 0) return;
  if (!platform::LockFileRange(handle_, offset, count, writable_)) {
    Error("Lock", "Unable to lock the specified region [" + SystemLastErrorText() + "]");
  }
}

void TAdvFile::Unlock(int64_t offset, int64_t count) {
  // Lock takes nothing for a zero count, so there is nothing to release here.
  if (count == 0) return;
  if (!platform::UnlockFileRange(handle_, offset, count)) {
    Error("Unlock", "Unable to unlock the specified region [" + SystemLastErrorText() + "]");
  }
}

double TAdvFile::GetModified() const {
  int64_t file_time = 0;
  if (!platform::FileModifiedTime(handle_, &file_time)) return 0;
  return FileTimeToDateTime(file_time);
}
