#pragma once

// The request log of the Mailgate proxy ("RQ" logs), blank-separated (the
// user may set another separator):
//   10:00:01 GET 10.0.0.5 ann http://www.example.com/index.html
// field 0 the time, 2 the client's address, 3 the user ("-" for none), 4 the
// URL. The lines hold no date: the log is named after its day,
// "RQYYMMDD.log", and that day dates every line.

#include <string>
#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"

class TMailgateRQFormat : public TCustomFormat {
  ADV_CLASS(TMailgateRQFormat, TCustomFormat)
  ADV_FORMAT_NAME("Mailgate (RQ)")

  TMailgateRQFormat();

  // Any head: the loader's only format.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // The inherited open; then the day from the input's file name. Raises
  // "The filename must be a valid date in the form 'RQYYMMDD.log'" for a
  // name that names none.
  void Open() override;
  // More than 4 fields.
  bool IsValid() override;
  // The day of the file name.
  TDateTime GetDate() override;
  // The User field, or the User IP field for a user of "-".
  std::string_view GetUser() override;
  bool FillsFromTable() const override { return false; }

  TDateTime FileDay() const { return file_day_; }

 protected:
  ~TMailgateRQFormat() override = default;

 private:
  TDateTime file_day_ = 0;
  std::string location_;  // the input's place, reused import after import
};
