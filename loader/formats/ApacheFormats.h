#pragma once

// The Apache web server's common and combined logs:
//   host ident user [date zone] "method url protocol" status size "referrer" "agent"
// The request, referrer and agent are quoted; a quote escaped as \" inside
// them does not end the field. The written time is kept as it stands (the
// zone is dropped).

#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TApacheFormat : public TFieldFormat {
  ADV_CLASS(TApacheFormat, TFieldFormat)
  ADV_FORMAT_NAME("Apache Web Server")

  static bool Recognise(std::string_view /*head*/) { return true; }

  // Fields: 0 host, 1 user, 2 date, 3 URL, 4 method, 5 status, 6 size,
  // 7 referrer, 8 agent. Fails with "Found only %d fields, was expecting at
  // least %d." below six fields; a request without a method word or URL
  // (such as "-") gives no hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The tokenizer: a token ended by a stop character counts, one that runs
  // to the line's end is stored but not counted.
  void Split(std::string_view line) override;
  // Field 2.
  std::string_view DateText() override;

 protected:
  ~TApacheFormat() override = default;

 private:
  static constexpr int kApacheFields = 9;
  int counted_ = 0;  // the tokens the last split counted
  std::string unspecified_;
};
