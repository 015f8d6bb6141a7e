#pragma once

// The CProxy proxy's logs: one log per user and day, kept in a folder named
// after the user, the day in the file name ("ann/ac0120260615.log"). Lines
// are blank-separated and carry the time alone:
//   10:00:01 GET 200 www.example.com 80 /index.html
// field 0 the time, 3 the site, 5 the resource; the user and the day come
// from the input's place.

#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TCProxyFormat : public TFieldFormat {
  ADV_CLASS(TCProxyFormat, TFieldFormat)
  ADV_FORMAT_NAME("CProxy")

  TCProxyFormat();

  // The inherited open; then the user from the name of the folder that holds
  // the input and the day from its file title, which must hold "ac" with
  // eight digits YYYYMMDD ending the title (either "ac20260615" or
  // "ac0120260615": the date is read from the end, so both forms of the
  // name open). Raises "The folder and filename must be in the form
  // '<Username>\ac??YYYYMMDD.log'." when they give no user or day.
  void Open() override;
  // Fewer than 6 fields give no hit.
  bool ParseLine(std::string_view line, THit& hit) override;

  const std::string& UserName() const { return user_name_; }
  TDateTime LogDate() const { return log_date_; }

 protected:
  ~TCProxyFormat() override = default;

 private:
  // The user and day from the input's place; raises with its own message,
  // which Open replaces by the one the user can act on.
  void ReadPlace();

  std::string location_;
  std::string user_name_;
  std::string date_text_;
  TDateTime log_date_ = 0;
};
