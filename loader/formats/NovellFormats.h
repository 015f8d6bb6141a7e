#pragma once

// The Novell proxy logs. BorderManager's common layout:
//   client ident user [date zone] "method url protocol" status size
// where the date may carry a weekday ("Mon, 15 Jun 2026 12:00:01 GMT") and
// a request may lack its method word ("/path" or "http://host/path" right
// after the opening quote). The written time is read against the loader's
// zone; the written zone is dropped.

#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TNovellBordermanagerStandardFormat : public TFieldFormat {
  ADV_CLASS(TNovellBordermanagerStandardFormat, TFieldFormat)
  ADV_FORMAT_NAME("BorderManager Standard")

  // Any head: this layout is the loader's catch-all.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // A carriage return alone does not end a line (a URL may hold one).
  void Open() override;
  // Fields: 0 client, 1 user, 2 date, 3 URL, 4 method with its opening
  // quote, 5 status, 6 size. A line of fewer than 4 or more than 7 tokens
  // fails with "Found only %d fields, was expected at least %d."; a method
  // field holding "(bad" (the proxy's note on a request it could not read)
  // gives no hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The common-log tokenizer, quotes never escaped. A token ended by its
  // stop character counts; the size counts also at the line's end.
  void Split(std::string_view line) override;
  // The count of the last split is from 4 to 7.
  bool IsValid() override;
  // Field 2 from after its weekday (", "), blanks trimmed.
  std::string_view DateText() override;

 protected:
  ~TNovellBordermanagerStandardFormat() override = default;

 private:
  static constexpr int kStandardFields = 7;
  int counted_ = 0;  // the tokens the last split counted
  std::string unspecified_;
};
