/*
 * Fills a temporary file beside the target and renames it over the target. The permission bits
 * come first, then the caller's bytes, the flush, the close and the rename, so that the new name
 * never shows bytes that are not yet flushed. An exception up to the rename closes and removes the
 * temporary file, then goes on to the caller.
 */
#include "foundation/streams/FileReplacements.h"

#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvFileSupport.h"
#include "platform/Files.h"

namespace {

// The bits for the new file: see SaveFileReplacing.
uint32_t ReplacementMode(const std::string& file_name, const std::string& temporary,
                         uint32_t mode) {
  constexpr uint32_t kReadWrite = 0666;
  uint32_t existing = 0;
  // Withholds read and write bits only, the others pass through: 0755 with a mode of 0600 gives
  // 0711.
  if (platform::FileModeOf(file_name, &existing)) return existing & (mode | ~kReadWrite);
  uint32_t created = kReadWrite;  // what the umask left of it
  platform::FileModeOf(temporary, &created);
  return created & mode;
}

}  // namespace

void SaveFileReplacing(const std::string& file_name, uint32_t mode,
                       const std::function<void(TAdvFile& file)>& write, const char* method) {
  const std::string temporary = FileTemporaryNameBeside(file_name);
  auto file = TAdvFile::CreateOpen(temporary, TAdvFile::kModeCreateNew, TAdvFile::kShareNone);
  try {
    if (!platform::SetFileMode(file->Handle(), ReplacementMode(file_name, temporary, mode))) {
      // Read at once, since a later system call may replace the last error.
      const std::string reason = SystemLastErrorText();
      file->SetName(file_name);
      file->Error(method, "Unable to set the file mode [" + reason + "]");
    }
    write(*file);
    file->Flush();
    file->Close();
    if (!platform::RenameFile(temporary, file_name)) {
      const std::string reason = SystemLastErrorText();
      file->SetName(file_name);
      file->Error(method, "Unable to replace the file [" + reason + "]");
    }
  } catch (...) {
    file->Close();
    FileRemove(temporary);
    throw;
  }
  // Outside the try block: after the rename there is no temporary file left to remove.
  if (!platform::SyncFolderOf(file_name)) {
    const std::string reason = SystemLastErrorText();
    file->SetName(file_name);
    file->Error(method, "Unable to flush the folder [" + reason + "]");
  }
}
