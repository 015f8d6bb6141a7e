#pragma once

// The Brightel capture log (versions 3.1 and 3.2): a first line of the
// signature and "HITS", a line naming the content file ("....dat"), then
// one tab-separated record per line:
//   offset  protocol  initiated  user alternatives (3-5)  source port
//   site alternatives (7-9)  destination port  resource  bytes in  duration
//   failed  [... 19 bytes out, 20 bytes in, 21 agent, 22 query, 23 status
//   code, 24 referrer, 25 method]
// "initiated" is a date in year-month-day order or a number of days since
// 30 December 1899 ("38000.5" or "38000,5").
//
// The content file lies beside the log in its folder or archive and is
// found only among that container's inputs, never as a path: after its
// own first line (the signature and "CONTENTS") come blocks of a 4-byte
// little-endian length and that many bytes; a record's offset points at
// the length of its block. With content on, a block that lies wholly in
// the file is lent to the hit through a window (valid to the next read),
// and the content file's stored position moves past it, so a later import
// goes on after the last block read. A missing or unreadable content file,
// or a block past its end, only leaves hits without content.

#include <cstdint>
#include <string_view>

#include "foundation/streams/AdvAccessWindows.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TStreamInput;

class TVorlexBrightel31Format : public TFieldFormat {
  ADV_CLASS(TVorlexBrightel31Format, TFieldFormat)
  ADV_FORMAT_NAME("Brightel 3.1")

  static constexpr int kMinimumFields = 15;

  TVorlexBrightel31Format();

  // The signature (any case) followed by "HITS" (any case).
  static bool Recognise(std::string_view head);
  // The text that begins the log and its content file.
  static std::string_view GetSignature() { return "BRIGHTEL0003"; }

  // The content file is found while the header is passed over; with
  // content on it is opened and its first line passed over. Any failure
  // there leaves the log without content.
  void Open() override;
  // The content file is closed and forgotten.
  void Close() override;
  // A line that begins with the signature is a header; so is a line naming
  // the content file, which is looked up among the container's inputs.
  bool IsHeaderLine(std::string_view line, int32_t line_number) override;
  // Raises for fewer than 15 fields, an unknown protocol word or an
  // initiation date that is neither form.
  bool ParseLine(std::string_view line, THit& hit) override;

  bool IsContent() const { return is_content_; }
  void SetIsContent(bool on) { is_content_ = on; }
  // The content file found at Open; none without one.
  TStreamInput* ContentInput() const { return content_input_; }

 protected:
  ~TVorlexBrightel31Format() override;

 private:
  // The container's input named after the line (see IsHeaderLine).
  void FindContentInput(std::string_view line);
  // Opens the content file and passes over its first line.
  void OpenContent();
  void ForgetContent();
  // Lends the block at `offset` to the hit when it lies in the file.
  void LendContent(int64_t offset, THit& hit);
  TDateTime ReadInitiated(std::string_view text);

  // Borrowed from the container, which outlives the import.
  TStreamInput* content_input_ = nullptr;
  bool content_open_ = false;
  TRef<TAdvAccessWindow> content_window_;
  bool is_content_ = false;
};

class TVorlexBrightel32Format : public TVorlexBrightel31Format {
  ADV_CLASS(TVorlexBrightel32Format, TVorlexBrightel31Format)
  ADV_FORMAT_NAME("Brightel 3.2")

 protected:
  ~TVorlexBrightel32Format() override = default;
};
