/*
 * Replaces a target file with a copy of a source file, waiting a limited time for the target to
 * become writable. RunFettle opens the source once, then alternates between the clock, the
 * environment's test of the target and ReplaceFettleTarget, which does the whole swap in one call.
 * Only the outcome NotWritable leads to another round; the others end the run. Time, sleep and the
 * writability test go through TFettleEnvironment, while the copying calls the platform functions
 * directly.
 */
#include "updater/Fettle.h"

#include <cerrno>
#include <chrono>
#include <ostream>
#include <thread>

#include "platform/FileOperations.h"
#include "platform/Files.h"
#include "platform/SystemErrors.h"

namespace {

constexpr char kFettleQuietSwitch[] = "/q";
// The size of one read, not a limit on the file: CopyFettleSource loops until a read returns 0.
constexpr std::size_t kFettleCopyBufferSize = 64 * 1024;

// The folder that holds `path`, with its trailing '/'; "" for a bare name.
std::string FettleFolderOf(const std::string& path) {
  // "/opt/app/data.bin" gives "/opt/app/". A bare "data.bin" gives "", so a name appended to it
  // stays relative to the current folder.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FettleNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An open file that is closed when the holder ends.
class FettleFile {
 public:
  explicit FettleFile(platform::FileHandle handle) : handle_(handle) {}
  ~FettleFile() { Close(); }
  FettleFile(const FettleFile&) = delete;
  FettleFile& operator=(const FettleFile&) = delete;
  platform::FileHandle get() const { return handle_; }
  bool valid() const { return handle_ != platform::kInvalidFile; }
  // True when there was nothing left to close. The handle is invalidated even if closing fails, so
  // the destructor never closes it a second time.
  bool Close() {
    const bool closed = !valid() || platform::CloseFile(handle_);
    handle_ = platform::kInvalidFile;
    return closed;
  }

 private:
  platform::FileHandle handle_;
};

// NotWritable means that no copy could be created, so trying again is harmless; Failed means that
// a copy was begun and then removed.
enum class FettleAttempt { Replaced, NotWritable, Failed };

// Copies the whole source (from its start) into `copy`; false with errno set
// when a read or a write fails.
bool CopyFettleSource(platform::FileHandle source, platform::FileHandle copy) {
  // The copy starts at byte 0 wherever the shared handle's position stands.
  if (platform::SeekFile(source, 0, platform::SeekOrigin::Begin) < 0) return false;
  std::string buffer(kFettleCopyBufferSize, '\0');
  for (;;) {
    const int64_t count = platform::ReadFile(source, buffer.data(), buffer.size());
    if (count < 0) return false;
    if (count == 0) return true;
    if (!platform::WriteFile(copy, buffer.data(), static_cast<std::size_t>(count))) return false;
  }
}

// Writes the copy beside the target and renames it over the target. The
// copy's name is unique to this process, so that two runs never share one.
FettleAttempt ReplaceFettleTarget(platform::FileHandle source, const std::string& target,
                                  std::string& error) {
  // Counts the attempts of this process, so each one tries a fresh name. For "/opt/app/data.bin"
  // in process 42 the first copy is "/opt/app/.data.bin.fettle-42-1", in the target's own folder
  // because a rename cannot cross file systems.
  static int attempt_number = 0;
  const std::string copy_path = FettleFolderOf(target) + "." + FettleNameOf(target) + ".fettle-" +
                                std::to_string(platform::ProcessId()) + "-" +
                                std::to_string(++attempt_number);
  FettleFile copy(platform::OpenFile(copy_path, platform::FileAccess::Write,
                                     platform::FileCreation::CreateNew));
  if (!copy.valid()) return FettleAttempt::NotWritable;  // the folder refuses new files
  uint32_t mode = 0;
  // False when the mode cannot be read, as for a target that does not exist yet; the copy then
  // keeps the mode it was created with.
  const bool keeps_mode = platform::FileModeOf(target, &mode);
  // The first step that fails stops the chain, so nothing later in it can overwrite errno. The
  // data is synced before the rename, or a crash could leave the target's name on unwritten
  // contents.
  bool written = CopyFettleSource(source, copy.get()) &&
                 (!keeps_mode || platform::SetFileMode(copy.get(), mode)) &&
                 platform::SyncFile(copy.get());
  // Closing can still report a write error, so it must succeed before the target is touched.
  if (written) written = copy.Close() && platform::RenameFile(copy_path, target);
  if (!written) {
    // The text is taken before the cleanup, since closing and removing may change errno.
    error = platform::ErrorText(errno);
    copy.Close();
    platform::RemoveFile(copy_path);
    return FettleAttempt::Failed;
  }
  // Makes the rename itself durable. The target is already replaced here, so the outcome is
  // Replaced whatever this call does.
  platform::SyncFolderOf(target);
  return FettleAttempt::Replaced;
}

int FinishFettle(bool quiet, std::ostream& messages, int exit_code, const std::string& text) {
  if (!quiet) messages << text << '\n';
  return exit_code;
}

}  // namespace

// Taken from the steady clock, so setting the system time does not stretch or cut the wait. The
// cast keeps the low 32 bits, which gives the wrap.
uint32_t TFettleEnvironment::TickCount() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void TFettleEnvironment::Sleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A missing target counts as writable, so the run can also create it. The folder is not tested
// here; ReplaceFettleTarget learns about it when it creates the copy.
bool TFettleEnvironment::TargetWritable(const std::string& target) {
  return !platform::FileIsPresent(target) || platform::CanOpenForWriting(target);
}

int RunFettle(const std::vector<std::string>& arguments, TFettleEnvironment& environment,
              std::ostream& messages) {
  // Worked out before the arguments are checked, so that "/q" also silences the usage text when a
  // path is empty.
  const bool quiet = arguments.size() > 2 && arguments[2] == kFettleQuietSwitch;
  if (arguments.size() < 2 || arguments[0].empty() || arguments[1].empty())
    return FinishFettle(quiet, messages, 0, "Usage: Fettle SOURCE TARGET [/q]");
  const std::string& source_path = arguments[0];
  const std::string& target = arguments[1];

  const uint32_t start = environment.TickCount();
  // Opened before the loop: a missing source fails at once instead of after the wait, and the same
  // handle serves every attempt.
  FettleFile source(platform::OpenFile(source_path, platform::FileAccess::Read,
                                       platform::FileCreation::OpenExisting));
  if (!source.valid())
    return FinishFettle(quiet, messages, 0,
                        "Unable to open file [" + source_path + "]: " + platform::ErrorText(errno));
  // The time is tested before each attempt, so none starts once 5000 ms have passed. With start
  // 0xFFFFFF00 and a count of 0x00000100 the difference is 0x200, or 512 ms.
  for (;;) {
    // Unsigned difference: the wait stays 5 seconds across the counter's wrap.
    if (static_cast<uint32_t>(environment.TickCount() - start) >= kFettleWaitMilliseconds)
      return FinishFettle(quiet, messages, 0, kFettleNotWritableText);
    if (environment.TargetWritable(target)) {
      std::string error;
      switch (ReplaceFettleTarget(source.get(), target, error)) {
        case FettleAttempt::Replaced:
          return FinishFettle(quiet, messages, 1, kFettleSuccessText);
        case FettleAttempt::Failed:
          return FinishFettle(quiet, messages, 0,
                              "Could not replace the target file [" + target + "]: " + error);
        case FettleAttempt::NotWritable:
          // Leaves only the switch; the run then sleeps and tries again, as it does when
          // TargetWritable says no.
          break;
      }
    }
    environment.Sleep(kFettleRetryMilliseconds);
  }
}
