#pragma once

// Where the news loader's result meets the window that shows it. The loader
// hands its result over on its own thread; the delivery posts it to the main
// thread (through `post`, which must be callable from any thread) and there
// gives it to the receiver of the moment, or drops it when there is none
// (the start page was closed, or the delivery itself is gone). The receiver
// is set and cleared on the main thread only, so it is never read while it
// changes. Qt-free, so the thread crossing is tested without a display.

#include <functional>
#include <memory>
#include <string>

#include "app/NewsLoaders.h"

class TNewsDelivery {
 public:
  // Runs a task later on the main thread; called from any thread.
  using TPost = std::function<void(std::function<void()> task)>;
  using TReceiver = std::function<void(const std::string& error, TNewsArticles articles)>;

  explicit TNewsDelivery(TPost post);
  TNewsDelivery(const TNewsDelivery&) = delete;
  TNewsDelivery& operator=(const TNewsDelivery&) = delete;

  // Main thread only.
  void SetReceiver(TReceiver receiver) { state_->receiver = std::move(receiver); }
  void ClearReceiver() { state_->receiver = nullptr; }
  bool HasReceiver() const { return static_cast<bool>(state_->receiver); }

  // The hand-over routine for a TNewsLoader.
  TNewsHandOver HandOver() const;

 private:
  struct TState {
    TReceiver receiver;
  };
  TPost post_;
  std::shared_ptr<TState> state_ = std::make_shared<TState>();
};
