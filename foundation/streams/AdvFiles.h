#pragma once

// TAdvFile, an operating-system file as an access stream. The file and error
// routines it reports with come with it (support/AdvFileRoutines.h).

#include <cstdint>
#include <string>

#include "foundation/streams/AdvStreams.h"
#include "foundation/support/AdvFileRoutines.h"
#include "platform/Files.h"

// Every failure raises EAdvFile whose FileName is the file's name and whose
// reason is the message followed by ": '" name "'". "[...]" in a message is
// SystemLastErrorText.
class TAdvFile : public TAdvAccessStream {
  ADV_CLASS(TAdvFile, TAdvAccessStream)

  // Open modes: access, and what happens to an existing or missing file.
  static constexpr int32_t kModeRead = 0;       // read; must exist
  static constexpr int32_t kModeWrite = 1;      // write; created when missing
  static constexpr int32_t kModeReadWrite = 2;  // read and write; created when missing
  static constexpr int32_t kModeCreate = 3;     // read and write; truncated or created
  static constexpr int32_t kModeCreateNew = 4;  // read and write; must not exist
  // Share codes: what others may do with the file meanwhile. Files on this
  // platform are not locked against other openers, so the code is kept for the
  // callers' sake only; byte ranges are locked with Lock.
  static constexpr int32_t kShareNone = 0;
  static constexpr int32_t kShareRead = 1;
  static constexpr int32_t kShareWrite = 2;
  static constexpr int32_t kShareReadWrite = 3;
  // The attributes and flags callers pass ("normal"); kept, not used.
  static constexpr uint32_t kFlagsNormal = 0x80;

  // Closed, no name.
  TAdvFile() = default;
  // With a name, not opened.
  static TRef<TAdvFile> CreateNamed(const std::string& name);
  // Opened at once.
  static TRef<TAdvFile> CreateOpen(const std::string& name, int32_t mode, int32_t share,
                                   uint32_t flags = kFlagsNormal);

  const std::string& Name() const { return name_; }
  // Closes, then sets the name.
  void SetName(const std::string& name);
  // Sets the name and opens.
  void OpenNamed(const std::string& name, int32_t mode, int32_t share,
                 uint32_t flags = kFlagsNormal);
  bool IsOpen() const { return handle_ != platform::kInvalidFile; }
  platform::FileHandle Handle() const { return handle_; }

  // Closes an open handle first, then opens the file by the mode table above.
  // Failure: "Unable to open file [...]".
  virtual void Open(int32_t mode, int32_t share, uint32_t flags = kFlagsNormal);

  // Reads exactly `count` bytes. At the end of the file, and when the file
  // ends before `count` bytes came: "Attempted to read past end of file"; a
  // failed read: "Unable to read the requested number of bytes [...]".
  void Read(void* buffer, int32_t count) override;
  // Failure: "Unable to write the requested number of bytes [...]".
  void Write(const void* buffer, int32_t count) override;
  // GetSize - GetPosition.
  int64_t Readable() const override;
  int64_t BytesLeft() const override { return Readable(); }
  // 2,147,483,647.
  int64_t Writeable() const override { return INT32_MAX; }
  int64_t GetPosition() const override;
  // From the start of the file.
  void SetPosition(int64_t position) override;
  int64_t GetSize() const override;
  // Ends the file at `size`; the position becomes the smaller of itself and
  // `size`.
  void SetSize(int64_t size) override;

  // Whether a file of this name exists (FileExists).
  virtual bool Exists() const;
  virtual void SeekEnd();
  // Closes an open handle; a closed file is left alone.
  virtual void Close();
  // Closes, then deletes the file by name; a failure is not reported.
  virtual void Delete();
  // Flushes the file's data to the disk; failure: "Unable to flush the file
  // [...]".
  virtual void Flush();
  // Moves by a signed distance from the current offset; failures are not
  // reported.
  virtual void Skip(int64_t distance);
  // Locks a byte range without waiting (exclusive when the file is open for
  // writing, shared otherwise). Failure: "Unable to lock the specified region
  // [...]".
  virtual void Lock(int64_t offset, int64_t count);
  // Failure: "Unable to unlock the specified region [...]".
  virtual void Unlock(int64_t offset, int64_t count);

  // The last-write time as a date-time value in UTC (FileTimeToDateTime); 0
  // when it cannot be read.
  double GetModified() const;

  [[noreturn]] void Error(const std::string& method, const std::string& message) const override;

 protected:
  // Closes the handle.
  ~TAdvFile() override;

 private:
  platform::FileHandle handle_ = platform::kInvalidFile;
  std::string name_;
  bool writable_ = false;
};
