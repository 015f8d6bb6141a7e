/*
 * Carries a later start's request to the instance already running and turns it back into a handler
 * call there. The sending methods pass a message number to the window's Send, with this process's
 * id where a text goes along. Receive switches on the same numbers, so a new request needs a case
 * here as well as a sender.
 */
#include "app/Automations.h"

#include "foundation/support/AdvFileRoutines.h"
#include "platform/FileLocks.h"
#include "platform/Files.h"

TAutomation::TAutomation() : lock_(std::make_unique<platform::FileLock>()) {}

TAutomation::~TAutomation() = default;

void TAutomation::Acquire() {
  // The socket's path with another ending: short, and private to the user.
  std::string path = SocketPath();
  // Swaps the last five characters for the new ending, so the socket path must have at least five.
  path.replace(path.size() - 5, 5, ".lock");
  if (!lock_->Acquire(path)) Error("Acquire", SystemLastErrorText());
}

void TAutomation::Release() { lock_->Close(); }

void TAutomation::SendText(uint32_t message, std::string_view text) {
  if (text.empty()) Error("Send", "An empty text cannot be sent");
  Send(message, static_cast<uint32_t>(platform::ProcessId()), text);
}

void TAutomation::SendTask(std::string_view text) { SendText(kRunTask, text); }

void TAutomation::SendStorage(std::string_view text) { SendText(kOpenStorage, text); }

void TAutomation::SendActivate() { Send(kActivate, 0); }

void TAutomation::Receive(TMessageRecord& record) {
  switch (record.message) {
    case kRunTask:
      if (OnRunTask) {
        // Set before the handler runs, so the result is already 1 if the handler throws.
        record.result = 1;
        OnRunTask(this, record.text);
      }
      break;
    case kOpenStorage:
      if (OnOpenStorage) {
        record.result = 1;
        OnOpenStorage(this, record.text);
      }
      break;
    case kActivate:
      if (OnActivate) OnActivate(this);
      break;
    case kEndSession:
      if (OnEndSession) {
        record.result = 1;
        OnEndSession(this);
      }
      break;
    default:
      break;
  }
}
