#pragma once

// TAdvWindow: an object that other processes of the same user can find by
// name and send messages to. It stands for the hidden top-level window of
// the original design: the window becomes a listening Unix domain socket in
// the user's runtime folder (platform/RuntimeFolders.h), its class name
// becomes the socket's file name, and SendMessage becomes one frame on a
// connection, answered by one reply:
//
//   frame := u32 message, u32 sender pid (wParam), u32 length, length*byte
//   reply := u32 result
//
// little-endian. A text is at most kMaxText bytes; both sides give up after
// kTimeoutMs without progress. The receiver serves only a peer of its own
// user (the kernel's SO_PEERCRED record); any other is dropped unanswered.
//
// Messages are received on the thread that calls ProcessMessages (the main
// thread in the program), which the owner calls from its event loop when
// Handle() can be read, and while it starts up. Connections that arrive
// before are kept in the socket's backlog.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/objects/AdvObjects.h"

// One message as sent and received. `result` starts at 0; the receiver's
// Receive sets it and it travels back as the reply.
struct TMessageRecord {
  uint32_t message = 0;
  uint32_t wparam = 0;  // the sender's process id, for messages with a text
  uint32_t lparam = 0;  // the text's length in bytes
  uint32_t result = 0;
  std::string text;
};

// The show states of Show, in the original's order.
enum class TAdvWindowState : uint8_t {
  Hide, Maximise, Minimise, Restore, Show, ShowDefault, ShowMaximised, ShowMinimised,
  ShowMinimisedNoActivate, ShowNA, ShowNoActivate, ShowNormal
};

class TAdvWindow : public TAdvObject {
  ADV_CLASS(TAdvWindow, TAdvObject)

  static constexpr uint32_t kMaxText = 64 * 1024;
  static constexpr int kTimeoutMs = 30000;

  TAdvWindow();

  // The class name that finds the window; the object's class name at first.
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  // The folder the socket lies in; empty (at first): the runtime folder.
  const std::string& Folder() const { return folder_; }
  void SetFolder(const std::string& folder) { folder_ = folder; }

  // The socket: this object's listener after Open, the connection to the
  // window found by Find; -1 when none.
  int Handle() const { return handle_; }
  bool Exists() const { return handle_ >= 0; }
  // The socket file of this name.
  std::string SocketPath() const;

  // Called for every message received; `record.result` is the reply. Nothing
  // in the base.
  virtual void Receive(TMessageRecord& record);

  // Looks for the listening window of this name: a connection to it becomes
  // the handle, or the handle is none. A socket left by a window that ended
  // without closing is removed on the way (call it under the lock that keeps
  // other instances from opening meanwhile).
  virtual void Find();
  // Find for the socket file at `path`, whatever name it was opened under,
  // waiting at most `timeout_ms` while its backlog is full.
  void FindSocket(const std::string& path, int timeout_ms = kTimeoutMs);
  // Starts listening under this name; closes a handle held before. A stale
  // socket of the name is replaced; a live one raises "Open" (another window
  // of this name exists), as do the system's failures.
  virtual void Open();
  // Stops listening (removing the socket file) or drops the connection.
  virtual void Close();
  // No screen window stands behind the object: nothing to raise or show.
  virtual void BringToFront() {}
  virtual void Show(TAdvWindowState /*state*/) {}

  // Sends to the window found and waits for its reply, which becomes
  // `record.result`; the frame carries `record.wparam` as the sender field
  // and the text (`record.lparam` is set to its length). Raises "Send" when
  // no window was found, the text is too long, or the connection fails or
  // times out.
  virtual void SendRecord(TMessageRecord& record);
  virtual uint32_t Send(uint32_t message, uint32_t wparam, std::string_view text = {});
  // As SendRecord without waiting for the reply.
  virtual void PostRecord(TMessageRecord& record);
  virtual void Post(uint32_t message, uint32_t wparam, std::string_view text = {});

  // Serves the connections waiting on an open window, waiting at most
  // `timeout_ms` for the first (0: only those already waiting). Every frame
  // of a connection is passed to Receive and answered. Answers the number of
  // messages received. A connection that breaks the rules (another user, a
  // text over kMaxText, a stall) is dropped; its messages before count.
  int ProcessMessages(int timeout_ms);

 protected:
  ~TAdvWindow() override;

 private:
  void Transmit(TMessageRecord& record, bool wait);
  // Serves every frame of one accepted connection and closes it; rethrows
  // what Receive raised after closing.
  int ServeConnection(int connection);

  std::string name_;
  std::string folder_;
  int handle_ = -1;
  bool listening_ = false;
};
