#pragma once

// A client session with one Internet server (TAdvTCP) and a file open on
// such a server (TAdvRemoteFile), over the Internet client library of
// foundation/net/InternetHandles.h.
//
// A location names the server and a path:
//   location = scheme "//" [user [":" password] "@"] host [":" port] path
// user and password percent-encoded; path raw, from the first '/' after the
// host on. A location holds the password: show it only through RedactURL.
//
// Threads: a session and its files belong to one thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/collections/AdvFileDetails.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/objects/AdvObjects.h"
#include "foundation/streams/AdvStreams.h"

class TInternetConnection;
class TInternetFile;
class TInternetSession;
struct TInternetResult;

// The flag of a session whose transfers run in passive mode (the client
// connects to the server for each transfer).
inline constexpr uint32_t kInternetFlagPassive = 0x08000000;

// The location with its password shown as "***" ("ftp://ann:***@host/logs");
// a location without a password comes back as it is.
std::string RedactURL(std::string_view url);

// The path of a location without its leading '/': "logs/web" of
// "ftp://host:21/logs/web"; empty when there is none.
std::string URLPath(std::string_view url);

// A session with one server. Abstract: descendants give the service, the
// default port and the flags. Errors raise EAdvTCP, whose texts never hold
// the password.
class TAdvTCP : public TAdvObject {
  ADV_CLASS(TAdvTCP, TAdvObject)

  static constexpr int32_t kDefaultTimeout = 60000;

  TAdvTCP() = default;

  const std::string& User() const { return user_; }
  void SetUser(std::string_view user) { user_.assign(user); }
  const std::string& Password() const { return password_; }
  void SetPassword(std::string_view password) { password_.assign(password); }
  const std::string& Host() const { return host_; }
  void SetHost(std::string_view host) { host_.assign(host); }
  uint16_t Port() const { return port_; }
  void SetPort(uint16_t port) { port_ = port; }
  // Milliseconds that connecting, each server reply, and a transfer that
  // moves no byte may take before they fail.
  int32_t Timeout() const { return timeout_; }
  void SetTimeout(int32_t milliseconds) { timeout_ = milliseconds; }

  // The library's session and the server connection; none until Connect.
  TInternetSession* Session() const { return session_.get(); }
  TInternetConnection* Connection() const { return connection_.get(); }
  bool Connected() const { return connection_ != nullptr; }
  // The absolute folder the server put the user in at Connect.
  const std::string& EntryFolder() const { return entry_folder_; }

  // The class values.
  virtual std::string Service() const = 0;  // the library's scheme name
  virtual uint16_t DefaultPort() const = 0;
  virtual uint32_t Flags() const { return 0; }

  // Takes user, password, host and port from a location (see above). Blanks
  // around it are trimmed; user and password are percent-decoded; a missing
  // port, or one that is not a number from 1 to 65535, gives DefaultPort.
  void SetURL(std::string_view url);

  // Opens the session, then connects and logs in with Host, Port, User and
  // Password (anonymous when User is empty). Failures: "Connect-InternetOpen"
  // "Unable to establish internet access [%s]" and "Connect-InternetConnect"
  // "Unable to connect [%s]"; no handle stays open after one. A session
  // already open is closed first.
  virtual void Connect();
  // Closes the connection and the session; files still open keep them alive
  // until they close.
  virtual void Disconnect();
  // True when the Internet client library can be used.
  static bool CanConnect();

  // Nothing for a success; otherwise Error(method, ...) with the server's
  // reply when the server refused, else the library's description.
  void CheckResult(const std::string& method, const TInternetResult& result) const;
  // Error(method, ...) with the server's last reply line.
  [[noreturn]] void RaiseLastResponse(const std::string& method,
                                      const TInternetResult& result) const;

  // Raises EAdvTCP; every occurrence of the password in the message is
  // replaced by "***".
  [[noreturn]] void Error(const std::string& method, const std::string& message) const override;

 protected:
  ~TAdvTCP() override;

  // The connection for files that must outlive a Disconnect.
  const std::shared_ptr<TInternetConnection>& SharedConnection() const { return connection_; }

 private:
  std::string user_;
  std::string password_;
  std::string host_;
  uint16_t port_ = 0;
  int32_t timeout_ = kDefaultTimeout;
  std::shared_ptr<TInternetSession> session_;
  std::shared_ptr<TInternetConnection> connection_;
  std::string entry_folder_;
};

// A file open on a server: an access stream over one transfer (Handle).
// Reading moves forward through a download; writing feeds an upload that
// replaces the file. Errors raise EAdvStream.
class TAdvRemoteFile : public TAdvAccessStream {
  ADV_CLASS(TAdvRemoteFile, TAdvAccessStream)
  ADV_RAISES(EAdvStream)

  // Access: the rights the file was opened with.
  static constexpr uint8_t kAccessRead = 0;
  static constexpr uint8_t kAccessWrite = 1;
  static constexpr uint8_t kAccessReadWrite = 2;

  TAdvRemoteFile();

  // The transfer; none when closed. Replacing it abandons the old one.
  TInternetFile* Handle() const { return handle_.get(); }
  void SetHandle(std::unique_ptr<TInternetFile> handle);
  // The file's name, size, modified time and attributes (owned).
  TAdvFileDetail* Detail() const { return detail_.get(); }
  uint8_t Access() const { return access_; }
  void SetAccess(uint8_t access) { access_ = access; }

  // Exactly `count` bytes: "Attempted to read past end of file." when the
  // file ends before them.
  void Read(void* buffer, int32_t count) override;
  // What one read of the transfer gives: at least one byte, or none at the
  // end.
  virtual void ReadPartial(void* buffer, int32_t count, int32_t& bytes_read);
  void Write(const void* buffer, int32_t count) override;
  // GetSize - GetPosition.
  int64_t Readable() const override;
  int64_t BytesLeft() const override { return Readable(); }
  int64_t Writeable() const override { return 2147483647; }
  // The Detail's size.
  int64_t GetSize() const override;
  // "Not supported."
  void SetSize(int64_t size) override;
  // Where the transfer stands.
  int64_t GetPosition() const override;
  // Restarts the download at `position` (in text mode, from the start and
  // skipping up to it).
  void SetPosition(int64_t position) override;
  // Reads and drops `count` bytes, 4096 at a time.
  virtual void Skip(int64_t count);
  // Ends the transfer: completes an upload and raises "Close" when the server
  // did not take it; abandons the rest of a download. Freeing the file
  // without Close abandons either.
  virtual void Close();

 protected:
  ~TAdvRemoteFile() override;

  // The transfer, or Error(method, "The file is not open.").
  TInternetFile& Open(const char* method) const;
  // Error(method, text) of a failed transfer.
  [[noreturn]] void TransferError(const char* method, const TInternetResult& result) const;

 private:
  std::unique_ptr<TInternetFile> handle_;
  TRef<TAdvFileDetail> detail_;
  uint8_t access_ = kAccessRead;
};
