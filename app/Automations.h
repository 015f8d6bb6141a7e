#pragma once

// TAutomation: the program's single-instance window. Only one instance of
// the user's program owns the workspace; a second start finds the first's
// window, hands it its request and ends:
//
//   Acquire; Find;
//   found:     SendTask / SendStorage / SendActivate, then Release; end.
//   not found: Open, then Release; run (Close at the end).
//
// Acquire takes an exclusive lock on a lock file beside the window's socket
// (flock: freed by the kernel when a holder dies, so a crash never blocks
// later starts). Holding it from the search until the own window listens
// makes simultaneous starts end with exactly one owner. The lock and the
// window are the user's: instances of other users do not see each other.
//
// Messages (the frame of AdvWindows.h):
//   1025 run a batch task   wParam sender pid  text: the task's unique id
//   1026 activate           wParam 0           no text
//   1027 open a storage     wParam sender pid  text: the storage file's path
//   22   the session ends   (from the system; no handler is bound by default)

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/AdvWindows.h"

namespace platform {
class FileLock;
}

class TAutomation : public TAdvWindow {
  ADV_CLASS(TAutomation, TAdvWindow)

  static constexpr uint32_t kRunTask = 1025;
  static constexpr uint32_t kActivate = 1026;
  static constexpr uint32_t kOpenStorage = 1027;
  static constexpr uint32_t kEndSession = 22;

  using TTextHandler = std::function<void(TAdvObject* sender, const std::string& text)>;
  using THandler = std::function<void(TAdvObject* sender)>;

  TAutomation();

  // Handlers; any may be unset.
  TTextHandler OnRunTask;
  THandler OnActivate;
  TTextHandler OnOpenStorage;
  THandler OnEndSession;

  // Waits without limit for the instance lock of this window's name. Raises
  // "Acquire" with the system's text when the lock file cannot be used.
  virtual void Acquire();
  // Lets go of the lock.
  virtual void Release();
  // Send the text to the window found, as 1025 and 1027 with this process's
  // id. An empty text cannot be forwarded (error "Send").
  virtual void SendTask(std::string_view text);
  virtual void SendStorage(std::string_view text);
  // Sends 1026.
  virtual void SendActivate();

  // 1025 and 1027 with their handler bound: result 1, then the handler with
  // the text. 1026: the activate handler (the result stays 0). 22 with its
  // handler bound: result 1, then the handler.
  void Receive(TMessageRecord& record) override;

 protected:
  ~TAutomation() override;

 private:
  void SendText(uint32_t message, std::string_view text);

  std::unique_ptr<platform::FileLock> lock_;
};
