#pragma once

// TStreamFormat: a format that reads an input as one byte stream
// (TStreamInput). The loader sets the input each time it hands the format
// out; reading positions, the "more" test and the record issues all go to
// that input.

#include <exception>
#include <string_view>

#include "model/loaders/Formats.h"

class TStreamInput;

class TStreamFormat : public TFormat {
  ADV_CLASS(TStreamFormat, TFormat)

  // The input being read; borrowed, set by the loader before every import.
  TStreamInput* Input() const { return input_; }
  void SetInput(TStreamInput* input) { input_ = input; }

  // The head test of the class: true when `head` (the input's first bytes
  // decoded as the line reader decodes them, leading blanks and line ends
  // skipped, never empty) is a log of this format. True here; every concrete
  // stream format hides it with its own. Must not throw.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // Base, then the input back to its start (hits, read position and bytes
  // used to 0).
  void Reset() override;
  // The input counts as read to its size, then base.
  void Commit() override;
  // Base, then the input's stream to where the last import stopped.
  void Resume() override;
  // The input's read position lies below its size.
  bool More() override;
  // An issue of the input from the failure, without a byte range.
  void RecordException(const std::exception& failure) override;

 protected:
  // The input, or EFormat "No input assigned." for a format used before the
  // loader handed it out.
  TStreamInput& RequireInput(const char* method) const;

 private:
  TStreamInput* input_ = nullptr;
};
