#pragma once

// The Sun ONE web server's access log: blank-separated, texts in double
// quotes kept whole, empty fields kept:
//   10.0.0.5 - ann [15/Jun/2026:10:00:01 +0200] "GET /index.html HTTP/1.1" 200 1500 "-"
//   "Mozilla/4.0" GET /index.html a=1 HTTP/1.1
// 0 the client's address, 2 the user ("-" for none), 3 the date with its
// time after the eleventh character, 5 the request line (its path is the
// resource), 6 the status code, 7 the bytes, 8 the referrer, 9 the agent,
// 10 the method, 12 the query, 13 the protocol. The server's "format="
// line, which names its columns, gives no hit.

#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TSunOneWebserverFormat : public TIndexFormat {
  ADV_CLASS(TSunOneWebserverFormat, TIndexFormat)
  ADV_FORMAT_NAME("Sun One Webserver")

  TSunOneWebserverFormat();

  void Split(std::string_view line) override;
  // Column 0 does not begin with "format=" (any case).
  bool IsValid() override;
  // The Date column without its brackets, the ":" between date and time
  // (character 11) read as a blank; the loader's offset added once.
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return date_text_; }
  // The User column, or the User IP column for a user of exactly "-".
  std::string_view GetUser() override;
  // The request line's second word (its path); a request line of one word
  // is that word.
  std::string_view GetResource() override;

 protected:
  ~TSunOneWebserverFormat() override = default;

 private:
  std::string date_text_;
};
