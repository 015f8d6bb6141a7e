#pragma once

// Captured content shown and saved from the summaries dock, Qt-free: where
// the preview file lies (a folder of this process inside the program's
// private temporary folder, kept private), when a preview must be written
// again, and what the save dialog offers for a hit.

#include <cstdint>
#include <string>
#include <string_view>

// "<temp>Content<pid as IntegerBytesToHex>/Index".
std::string ContentPreviewFile(std::string_view temp_folder, int32_t pid);

// The preview file's folder made private to the user: created with mode
// 0700 when missing; an existing one must be a folder of its own (not a
// link) and is set to 0700. False when neither holds.
bool PrepareContentPreviewFolder(const std::string& preview_file);

// Which hit a preview was written for.
struct TContentHitKey {
  std::string storage;
  double date_time = 0;
  int64_t content_offset = -1;
  friend bool operator==(const TContentHitKey&, const TContentHitKey&) = default;
};

// The preview's memory of what it wrote last, and its guard against a
// preview started while one runs (the long action pumps events).
class TContentPreviewState {
 public:
  // True while a preview runs.
  bool Running() const { return running_; }
  // Marks the preview running until the scope ends; false, and nothing
  // marked, when one runs already.
  class TScope {
   public:
    explicit TScope(TContentPreviewState& state) : state_(state), entered_(!state.running_) {
      if (entered_) state_.running_ = true;
    }
    ~TScope() {
      if (entered_) state_.running_ = false;
    }
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;
    bool Entered() const { return entered_; }

   private:
    TContentPreviewState& state_;
    bool entered_;
  };

  // The content must be written: `file` is not the preview file, the file
  // is gone, or the last preview was of another hit or decode choice.
  bool NeedsWrite(const std::string& file, const std::string& preview_file,
                  const TContentHitKey& hit, bool decode) const;
  // The preview of the hit was written (Forget: it failed).
  void Wrote(const TContentHitKey& hit, bool decode);
  void Forget() { written_ = false; }

 private:
  bool running_ = false;
  bool written_ = false;
  TContentHitKey hit_;
  bool decode_ = false;
};

// The save dialog of a hit's raw content: the file name offered (the
// resource's file title for web, secure web and gopher hits), the extension
// (the resource's, else the protocol's: ".eml" mail, ".nws" news), the
// filter "<protocol caption> (*<ext>)|*<ext>" and the default extension
// without its dot.
struct TContentSaveChoice {
  std::string file_name;
  std::string extension;
  std::string filter;
  std::string default_extension;
  friend bool operator==(const TContentSaveChoice&, const TContentSaveChoice&) = default;
};
TContentSaveChoice ContentSaveChoice(uint8_t protocol, std::string_view resource);
