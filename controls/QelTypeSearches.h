#pragma once

// The text typed to find a row in a TQelView: keys typed within a second of
// each other build one search text, a longer pause starts a new one. Time is
// read from an injectable tick source, so the window is tested without
// sleeping. Main (GUI) thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TQelTypeSearch {
 public:
  // Milliseconds from any fixed start; must not go backwards.
  using TTicks = std::function<int64_t()>;
  static constexpr int64_t kWindowMilliseconds = 1000;

  // Without a tick source the steady clock is read.
  explicit TQelTypeSearch(TTicks ticks = {});

  // The search text with the typed character (UTF-8) appended; it starts
  // afresh when the last key came more than a second ago.
  const std::string& Type(std::string_view character);
  // The search text becomes the character alone.
  const std::string& Restart(std::string_view character);
  // Remembers now as the time of the last key.
  void KeyDone();
  const std::string& Text() const { return text_; }

 private:
  TTicks ticks_;
  std::string text_;
  int64_t last_key_ = 0;
  bool typed_ = false;
};
