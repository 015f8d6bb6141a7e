#pragma once

// Proxy Plus's log, fields separated by blanks:
//   date time client f3 protocol "method url protocol-word" status size
//   f10 f11 duration f13 site-ip ...
// Lines of mapped ports ("MAPPED" in the protocol column) have no protocol
// word: their later columns stand one place earlier, and they are Mail hits.

#include <string>
#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"

class TProxyPlusFormat : public TCustomFormat {
  ADV_CLASS(TProxyPlusFormat, TCustomFormat)
  ADV_FORMAT_NAME("Proxy Plus")

  TProxyPlusFormat();

  // The Protocol field's kind; when unknown "Admin" is Web and "MAPPED"
  // Mail (the line then shifted).
  int GetProtocol() override;
  // At least 15 fields and a known kind.
  bool IsValid() override;
  // The Resource field is the URL; the destination's address is the Site
  // IP field's; the site loses an opening quote, and an empty one is the
  // proxy's administration ("Admin Usage").
  bool GetSiteDetails(THit& hit) override;
  // Sent for a PUT or POST request and on mapped lines; else received.
  bool GetSizes(THit& hit) override;
  // Mapped lines fail with a status of "ERR"; others when the status code
  // is above 400 (400 itself is Successful). The code must be a number.
  int GetStatus() override;
  // The status code for protocols that sort before "MAPPED"; else 0.
  int GetStatusCode() override;
  uint32_t GetDuration() override;
  // The request's first word, without its opening quote.
  std::string_view GetHTTPMethod() override;
  bool FillsFromTable() const override { return false; }

 protected:
  ~TProxyPlusFormat() override = default;

 private:
  // The attribute's field, one place earlier on a mapped line.
  std::string_view ShiftedField(TIndexAttribute attribute) const;

  bool shifted_ = false;
  std::string site_;  // the trimmed site of the current line, reused
};
