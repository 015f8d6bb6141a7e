#pragma once

// The files of a content run (the page, a web object, the parts of a mail
// message): each inside the run's folder, never reached through a symbolic
// link; the files the run makes of its own are new files (O_EXCL), so that
// nothing already there is overwritten. With the texts every page written
// from captured content shares.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/streams/AdvStreams.h"
#include "platform/Files.h"

// Failures raise EAdvFile with the file's path and the system's error text.
class TContentFile : public TAdvStream {
  ADV_CLASS(TContentFile, TAdvStream)

  // A new file `name` in `folder`; fails when anything of that name exists.
  static TRef<TContentFile> CreateNew(const std::string& folder, const std::string& name);
  // The file `name` in `folder`, created or emptied (the page and a saved
  // copy, which the user may write over).
  static TRef<TContentFile> CreateOrEmpty(const std::string& folder, const std::string& name);
  // The existing file `name` in `folder`, for reading.
  static TRef<TContentFile> OpenForReading(const std::string& folder, const std::string& name);

  const std::string& Path() const { return path_; }

  void Read(void* buffer, int32_t count) override;
  void Write(const void* buffer, int32_t count) override;
  int64_t Readable() const override;
  int64_t BytesLeft() const override { return Readable(); }
  int64_t Writeable() const override { return INT32_MAX; }
  // Closes the handle; a closed file is left alone.
  void Close();

 protected:
  ~TContentFile() override;

 private:
  void Open(const std::string& folder, const std::string& name, platform::FileAccess access,
            platform::FileCreation creation);
  [[noreturn]] void Fail(const char* method, const std::string& message) const;

  std::string path_;
  platform::FileHandle handle_ = platform::kInvalidFile;
};

// The folder and a file name in it as one path.
std::string ContentPath(const std::string& folder, const std::string& name);
// Removes the file `name` in `folder` (a link itself, never what it leads
// to); false when it cannot.
bool RemoveContentFile(const std::string& folder, const std::string& name);
// Removes the folder when it is empty; never what it holds.
void RemoveContentFolderIfEmpty(const std::string& folder);

// The base name (after the last '/' or '\') of a name taken from captured
// data, cut to 255 bytes at a UTF-8 character boundary; empty when it holds
// a control character or is empty, "." or "..".
std::string SafeContentFileName(std::string_view name);

// Letters, digits and "-._~/@+" stay, every other byte becomes '%' and two
// hex digits: safe in a quoted attribute and never a scheme of its own.
std::string PercentEncodeHref(std::string_view text);

// The line every page of captured content carries in its head: no script,
// no remote load; local files and inline styles only.
inline constexpr std::string_view kContentSecurityPolicyLine =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
    "img-src file: data:; media-src file:; style-src 'unsafe-inline' file:; font-src file:\">";
