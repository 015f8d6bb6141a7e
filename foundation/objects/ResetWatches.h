#pragma once

// TResetWatch: how a borrower (a frame, a dock) learns that an object it
// borrows is cleared or freed by its owner, so that it lets go before it
// reads freed memory. The watched object's class calls NotifyReset(this)
// in its destructor (Freed) and in the operations that free what it holds
// (Cleared); each watch of that object is then called back. The watched
// classes keep no list of their own: the watches are kept in one registry
// of the process, so an object nobody watches pays one atomic read.
//
// Threads: a watch is called on the thread that clears or frees the object;
// watch only objects that the watching thread owns (the main thread's
// analysis path, task result or open storages). Watches may be made,
// moved and dropped on any thread.

#include <cstdint>
#include <functional>

enum class TResetKind : uint8_t {
  Cleared,  // the object lives on, what it held is gone
  Freed     // the object itself is gone; the watch is detached first
};

class TResetWatch {
 public:
  using TCallback = std::function<void(TResetKind kind)>;

  TResetWatch() = default;
  explicit TResetWatch(TCallback callback) : callback_(std::move(callback)) {}
  ~TResetWatch();
  TResetWatch(const TResetWatch&) = delete;
  TResetWatch& operator=(const TResetWatch&) = delete;

  void SetCallback(TCallback callback) { callback_ = std::move(callback); }
  // Watches `object` from now on (none: watches nothing); the object watched
  // before is let go.
  void Watch(const void* object);
  const void* Watched() const;

 private:
  friend void NotifyReset(const void* object, TResetKind kind);

  TCallback callback_;
};

// Calls every watch of `object` (each once; a Freed watch is detached before
// its call). Called by the watched classes; a no-op when nothing watches.
void NotifyReset(const void* object, TResetKind kind);
