/*
 * Runs an FTP session on top of the inherited connection and keeps the current folder on the
 * client side. File operations turn a name into an absolute path with PathOf, so the commands,
 * listings and transfers started here do not rely on a working directory on the server. Details
 * come from listing the containing folder and searching it, not from asking about one file.
 * OpenFile gathers the detail, starts the transfer and gives its handle to a TAdvFTPRemoteFile,
 * which counts its own position and calls back into the session when it has to move backward.
 */
#include "foundation/net/AdvFTPs.h"

#include <utility>

#include "foundation/net/InternetHandles.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"

namespace {

// Reply codes of a server that does not know a command.
bool IsUnknownCommand(long response_code) {
  // Only these replies make ListFolder try the older listing; any other failure, such as a missing
  // folder, is reported as it is.
  return response_code == 500 || response_code == 502 || response_code == 504;
}

// Appends the segments of a relative path to an absolute folder; false for
// a segment that is not a plain name (an empty one, ".", "..", one with a
// control character), though empty ones are skipped when `loose`.
bool AppendSegments(std::string& folder, std::string_view path, bool loose) {
  // On false, `folder` may already hold the segments before the bad one, so callers pass a copy
  // and drop it.
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (segment.empty() && loose) continue;
    if (!IsPlainFtpName(segment)) return false;
    // The root already ends in a slash: "/" and "a" give "/a", while "/pub" and "a" give "/pub/a".
    if (folder.empty() || folder.back() != '/') folder += '/';
    folder += segment;
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "/pub/a.txt" gives "/pub"; "/a.txt" has its only slash at 0 and gives "/", not an empty
  // string.
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string_view LastSegment(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void Fill(TAdvFileDetail& detail, const TFtpListEntry& entry) {
  detail.SetName(entry.name);
  detail.SetSize(entry.size);
  detail.SetModified(entry.modified);
  detail.SetAttributes(entry.folder ? kFileAttributeDirectory : kFileAttributeNormal);
}

}  // namespace

TAdvFTP::TAdvFTP() { SetPort(kDefaultPort); }

void TAdvFTP::Connect() {
  // Forgets what was learned from the previous server: the folder, and whether it knew MLSD. The
  // folder is set again only after the inherited Connect has returned, so it stays empty when that
  // raises an error.
  folder_.clear();
  machine_listing_ = true;
  inherited::Connect();
  folder_ = EntryFolder();
}

void TAdvFTP::Disconnect() {
  inherited::Disconnect();
  folder_.clear();
}

TInternetConnection& TAdvFTP::Live(const char* method) const {
  // Error must not return, since the next line dereferences the connection. The same holds for the
  // other checks in these classes.
  if (!Connection()) Error(method, "Not connected.");
  return *Connection();
}

std::string TAdvFTP::PathOf(const char* method, std::string_view name) const {
  Live(method);
  std::string path = folder_;
  // The empty name needs its own test, because AppendSegments finds no segment in it and answers
  // true.
  if (name.empty() || name.front() == '/' || !AppendSegments(path, name, false)) {
    Error(method,
          Format("Invalid name \"%s\": a name must stay inside the current folder.", {name}));
  }
  return path;
}

void TAdvFTP::SetFolder(const std::string& folder) {
  TInternetConnection& connection = Live("SetFolder");
  // The loose mode lets the leading slash of an absolute folder pass as an empty segment:
  // "/pub//new" becomes "/pub/new". An empty `folder` yields the current one, which is then
  // checked again.
  std::string path = !folder.empty() && folder.front() == '/' ? "/" : folder_;
  if (!AppendSegments(path, folder, true)) {
    Error("SetFolder", Format("Invalid folder \"%s\".", {folder}));
  }
  // The server is asked before folder_ changes, so a refused folder leaves the current one in
  // place.
  CheckResult("SetFolder", connection.CheckFolder(path));
  folder_ = std::move(path);
}

void TAdvFTP::RenameFile(const std::string& old_name, const std::string& new_name) {
  const std::string from = PathOf("RenameFile", old_name);
  const std::string to = PathOf("RenameFile", new_name);
  // RNTO must directly follow RNFR, so both go in one call. Both names have been checked by then,
  // so a bad new name cannot leave a rename half begun.
  CheckResult("RenameFile", Live("RenameFile").Command({"RNFR " + from, "RNTO " + to}));
}

void TAdvFTP::DeleteFile(const std::string& name) {
  const std::string path = PathOf("DeleteFile", name);
  CheckResult("DeleteFile", Live("DeleteFile").Command({"DELE " + path}));
}

std::vector<TFtpListEntry> TAdvFTP::ListFolder(const char* method, const std::string& folder) {
  TInternetConnection& connection = Live(method);
  std::string listing;
  TInternetResult result = connection.List(folder, machine_listing_, listing);
  if (!result.Ok() && machine_listing_ && IsUnknownCommand(result.response_code)) {
    // Stays off until the next Connect, so later listings skip the attempt that is known to fail.
    machine_listing_ = false;
    result = connection.List(folder, false, listing);
  }
  CheckResult(method, result);
  std::vector<TFtpListEntry> entries;
  // Reads the flag after a possible fallback, because the parser has to match the format that was
  // finally fetched.
  ParseFtpListing(listing, machine_listing_, DateNow(), entries);
  return entries;
}

bool TAdvFTP::FindEntry(const char* method, const std::string& path, TFtpListEntry& entry) {
  const std::string_view name = LastSegment(path);
  std::vector<TFtpListEntry> entries = ListFolder(method, FolderOf(path));
  const TFtpListEntry* found = nullptr;
  // An exact match ends the search even when a looser one came first: looking for "readme" among
  // "ReadMe" and "readme" gives the second. Without an exact match, the first name that differs
  // only in case wins.
  for (const TFtpListEntry& candidate : entries) {
    if (candidate.name == name) {
      found = &candidate;
      break;
    }
    if (!found && AsciiEqualsIgnoreCase(candidate.name, name)) found = &candidate;
  }
  if (!found) return false;
  entry = *found;
  return true;
}

void TAdvFTP::GetDetail(TAdvFileDetail& detail, const std::string& path) {
  TFtpListEntry entry;
  if (!FindEntry("List", PathOf("List", path), entry)) {
    Error("List", Format("File not found: \"%s\"", {path}));
  }
  Fill(detail, entry);
}

bool TAdvFTP::FileExists(const std::string& path) {
  TFtpListEntry entry;
  // An invalid name is reported under "FileExists", a failed listing under "List"; only a listing
  // without the entry gives false.
  return FindEntry("List", PathOf("FileExists", path), entry);
}

void TAdvFTP::ListFiles(TAdvFileDetails& details, std::string_view mask) {
  // Cleared before the listing is read, so after a failure `details` is empty rather than holding
  // the old entries.
  details.Clear();
  for (const TFtpListEntry& entry : ListFolder("List", folder_)) {
    if (!FileMaskMatches(entry.name, mask)) continue;
    auto detail = MakeRef<TAdvFileDetail>();
    Fill(*detail, entry);
    details.Add(detail.release());
  }
}

std::unique_ptr<TInternetFile> TAdvFTP::OpenTransfer(const std::string& path, uint8_t access,
                                                     int64_t offset, TInternetResult& result) {
  // Failures here go into `result` instead of Error, so that OpenFile can word its own message and
  // SetPosition can try again from the start.
  if (!SharedConnection()) {
    result = TInternetResult();
    result.code = -1;
    result.error = "Not connected.";
    return nullptr;
  }
  const bool upload = access == TAdvRemoteFile::kAccessWrite;
  return TInternetFile::Open(SharedConnection(), path, upload, ascii_, upload ? 0 : offset, result);
}

TRef<TAdvFTPRemoteFile> TAdvFTP::OpenFile(const std::string& name, uint8_t access) {
  const std::string path = PathOf("OpenFile", name);
  if (access > TAdvRemoteFile::kAccessReadWrite) {
    Error("OpenFile", Format("Unable to open %s [Invalid access.]", {name}));
  }
  if (access == TAdvRemoteFile::kAccessReadWrite) {
    Error("OpenFile",
          Format("Unable to open %s [An FTP transfer either reads or writes, not both.]", {name}));
  }
  auto file = MakeRef<TAdvFTPRemoteFile>();
  file->SetFtp(this);
  file->SetFileName(name);
  file->SetPath(path);
  file->SetAccess(access);
  TFtpListEntry entry;
  if (access == TAdvRemoteFile::kAccessRead) {
    // Takes `name`, not `path`: GetDetail calls PathOf itself, which refuses an absolute path. A
    // missing file fails here, before any transfer begins.
    GetDetail(*file->Detail(), name);
  } else if (FindEntry("List", path, entry)) {
    Fill(*file->Detail(), entry);
    file->Detail()->SetSize(0);  // the upload replaces it
  } else {
    file->Detail()->SetName(LastSegment(path));
    file->Detail()->SetAttributes(kFileAttributeNormal);
  }
  TInternetResult result;
  std::unique_ptr<TInternetFile> handle = OpenTransfer(path, access, 0, result);
  if (!handle) Error("OpenFile", Format("Unable to open %s [%s]", {name, result.Text()}));
  file->SetHandle(std::move(handle));
  return file;
}

// Remote file.

void TAdvFTPRemoteFile::ReadPartial(void* buffer, int32_t count, int32_t& bytes_read) {
  inherited::ReadPartial(buffer, count, bytes_read);
  position_ += bytes_read;
}

void TAdvFTPRemoteFile::Write(const void* buffer, int32_t count) {
  // The position moves only after the inherited call returns, so a write that raises an error is
  // not counted.
  inherited::Write(buffer, count);
  position_ += count;
  // The upload replaces the file: it is as long as what was written.
  if (position_ > Detail()->Size()) Detail()->SetSize(position_);
}

void TAdvFTPRemoteFile::SetPosition(int64_t position) {
  // Comes before the access test, so setting the current position again is allowed while writing
  // too.
  if (position == position_) return;
  if (position < 0 || Access() != kAccessRead) {
    Error("SetPosition",
          Format("Unable to set position to %d. [%s]",
                 {position, position < 0 ? "Negative position." : "Not supported while writing."}));
  }
  if (position < position_) {
    if (!Handle()) Error("SetPosition", "Failed to close existing file. [The file is not open.]");
    // Closes the running download before a new one is opened on the same session. If the reopening
    // fails, the file is left without a handle and at position 0.
    SetHandle(nullptr);
    position_ = 0;
    if (!ftp_)
      Error("SetPosition", Format("Unable to set position to %d. [Not connected.]", {position}));
    // A binary download starts again at the position itself; a text one
    // from the start, since the server counts its offsets in stored bytes.
    // A server that refuses to restart at an offset sends the whole file.
    int64_t start = ftp_->Ascii() ? 0 : position;
    TInternetResult result;
    std::unique_ptr<TInternetFile> handle = ftp_->OpenTransfer(path_, Access(), start, result);
    // Tries once more from the first byte; `result` then holds the reason of this second attempt.
    if (!handle && start > 0) {
      start = 0;
      handle = ftp_->OpenTransfer(path_, Access(), start, result);
    }
    if (!handle) {
      Error("SetPosition", Format("Unable to set position to %d. [%s]", {position, result.Text()}));
    }
    SetHandle(std::move(handle));
    // Records where the new download really begins, as the final Skip depends on it. Going from
    // 5000 back to 1200, a restart at 1200 leaves nothing to skip, while a start at 0 leaves 1200
    // bytes.
    position_ = start;
  }
  // Also serves plain forward moves, where the open transfer simply goes on: from 1200 to 1500 it
  // drops 300 bytes.
  Skip(position - position_);
}
