#pragma once

// The FTP client: a session with one FTP server (TAdvFTP) and a file open on
// it (TAdvFTPRemoteFile).
//
// The session keeps a current folder (absolute, "/" separated; at Connect the
// folder the server starts the user in). Names given to the file operations
// are paths relative to it; a name that is empty, absolute, has an empty,
// "." or ".." segment, or holds a control character is refused, so that no
// name reaches outside the current folder. Listings are read with MLSD, or
// with LIST from servers that do not know MLSD (see FtpListings.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/AdvFileDetails.h"
#include "foundation/net/AdvTCPs.h"
#include "foundation/net/FtpListings.h"

class TAdvFTPRemoteFile;

class TAdvFTP : public TAdvTCP {
  ADV_CLASS(TAdvFTP, TAdvTCP)

  static constexpr uint16_t kDefaultPort = 21;

  // Port 21, active mode, binary transfers.
  TAdvFTP();

  // Transfers in passive mode (the client opens each data connection).
  bool Passive() const { return passive_; }
  void SetPassive(bool passive) { passive_ = passive; }
  // Transfers in ASCII mode; binary otherwise.
  bool Ascii() const { return ascii_; }
  void SetAscii(bool ascii) { ascii_ = ascii; }

  std::string Service() const override { return "ftp"; }
  uint16_t DefaultPort() const override { return kDefaultPort; }
  uint32_t Flags() const override { return passive_ ? kInternetFlagPassive : 0; }

  // The inherited Connect; the current folder is then the server's start.
  void Connect() override;
  void Disconnect() override;

  // The current folder; empty while not connected.
  const std::string& Folder() const { return folder_; }
  // Changes the current folder: `folder` absolute, or relative to the
  // current one. "SetFolder" when the server has no such folder.
  void SetFolder(const std::string& folder);

  void RenameFile(const std::string& old_name, const std::string& new_name);
  void DeleteFile(const std::string& name);

  // Opens the file `name` with an access of TAdvRemoteFile: its Detail comes
  // from the listing (GetDetail), then the transfer starts. Writing replaces
  // the file, and a file to write need not exist yet. Read and write access
  // together is refused: an FTP transfer goes one way. Failure: "OpenFile"
  // "Unable to open %s [%s]".
  TRef<TAdvFTPRemoteFile> OpenFile(const std::string& name, uint8_t access);
  // Starts a transfer of the absolute `path` for the access from byte
  // `offset` (0 for writing); none, with the reason in `result`, on failure.
  std::unique_ptr<TInternetFile> OpenTransfer(const std::string& path, uint8_t access,
                                              int64_t offset, TInternetResult& result);

  // Fills `detail` from the listing of the path's folder: the entry whose name
  // equals the path's last segment (exactly, else ignoring case). "List" when
  // the listing fails or has no such entry.
  void GetDetail(TAdvFileDetail& detail, const std::string& path);
  // True when the listing of the path's folder has the entry; "List" when the
  // listing fails.
  bool FileExists(const std::string& path);
  // Clears `details` and adds one detail per entry of the current folder whose
  // name matches `mask` (the rules of FileMaskMatches). "List" when the
  // listing fails: a failure is never an empty folder.
  void ListFiles(TAdvFileDetails& details, std::string_view mask);

 private:
  // The absolute path of a name in the current folder; refuses names that
  // would leave it.
  std::string PathOf(const char* method, std::string_view name) const;
  // The entries of an absolute folder.
  std::vector<TFtpListEntry> ListFolder(const char* method, const std::string& folder);
  // The entry for an absolute path; false when its folder has none.
  bool FindEntry(const char* method, const std::string& path, TFtpListEntry& entry);
  TInternetConnection& Live(const char* method) const;

  bool passive_ = false;
  bool ascii_ = false;
  // Cleared once the server refuses MLSD.
  bool machine_listing_ = true;
  std::string folder_;
};

// A file open on an FTP server. The position is counted here. Moving back
// starts the download again at the new position (in ASCII mode, or from a
// server that cannot restart at an offset: from the start, reading up to
// it); moving forward reads and drops the bytes between.
class TAdvFTPRemoteFile : public TAdvRemoteFile {
  ADV_CLASS(TAdvFTPRemoteFile, TAdvRemoteFile)

  // The session that opened the file; not owned: it must outlive the file.
  TAdvFTP* Ftp() const { return ftp_; }
  void SetFtp(TAdvFTP* ftp) { ftp_ = ftp; }
  // The name the file was opened with, and its absolute path.
  const std::string& FileName() const { return file_name_; }
  void SetFileName(std::string_view name) { file_name_.assign(name); }
  const std::string& Path() const { return path_; }
  void SetPath(std::string_view path) { path_.assign(path); }
  int64_t Position() const { return position_; }

  // Read (inherited) goes through ReadPartial, which counts the bytes.
  void ReadPartial(void* buffer, int32_t count, int32_t& bytes_read) override;
  void Write(const void* buffer, int32_t count) override;
  int64_t GetPosition() const override { return position_; }
  // Failures: "SetPosition" "Failed to close existing file. [%s]" and
  // "Unable to set position to %d. [%s]".
  void SetPosition(int64_t position) override;

 private:
  TAdvFTP* ftp_ = nullptr;
  std::string file_name_;
  std::string path_;
  int64_t position_ = 0;
};
