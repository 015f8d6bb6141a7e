#pragma once

// Fettle replaces one file by another:
//
//   Fettle SOURCE TARGET [/q]
//
// The source is copied to a new file beside the target, flushed to the disk,
// given the target's permission bits and renamed over the target, so that the
// target is either the old file or the whole new one, never a part. While the
// target (or its folder) is not writable, the run retries every 100 ms for
// 5 seconds: the application that uses the target may still be closing.
//
// Exit code 1 when the target was replaced, 0 on any failure (missing
// arguments, unreadable source, target not writable within the wait, a
// failed copy). The outcome is written to the error stream unless the third
// argument is exactly "/q".

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

inline constexpr uint32_t kFettleWaitMilliseconds = 5000;
inline constexpr uint32_t kFettleRetryMilliseconds = 100;

inline constexpr char kFettleSuccessText[] = "Update completed. Please restart the software update";
inline constexpr char kFettleNotWritableText[] =
    "Could not open the target file for writing. Ensure the application has closed";

// What a run waits on and asks of the file system; the tests replace it.
class TFettleEnvironment {
 public:
  virtual ~TFettleEnvironment() = default;
  // A millisecond counter that wraps at 2^32; only differences are used.
  virtual uint32_t TickCount();
  virtual void Sleep(uint32_t milliseconds);
  // Whether the target may be replaced now: an existing target opens for
  // writing, and its folder takes new files.
  virtual bool TargetWritable(const std::string& target);
};

// Runs Fettle on its arguments (without the program's name) and answers the
// exit code. Messages go to `messages` unless the third argument is "/q".
int RunFettle(const std::vector<std::string>& arguments, TFettleEnvironment& environment,
              std::ostream& messages);
