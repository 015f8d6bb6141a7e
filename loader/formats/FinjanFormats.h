#pragma once

// The Finjan Vital Security appliance's web logs.
//
// "Finjan Vital Security W3C": tab-separated columns named by "#Fields:"
// lines (again mid-file when the log restarts), dates "yyyy-mm-dd", behind
// a "#Software:" line that must name the appliance.
//
// "Finjan Vital Security NG-5100": a comma-separated export whose first
// line holding "tran_" names the columns (any order; the URL, client,
// user, date, protocol and size columns are read). A URL may hold commas,
// so a line with more fields than the column line has them joined back
// into the URL. Dates are "dd/mm/yyyy hh:nn:ss" or "Www dd Mmm yyyy hh:nn:ss".
//   tran_time,client_ip,domain_user_name,url,protocol,comp_size
//   05/01/2026 10:00:01,10.0.0.5,ann,http://www.example.com/a,b,HTTP,5300

#include <string>
#include <string_view>

#include "loader/CommonFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TFinjanFormat : public TCommonFormat {
  ADV_CLASS(TFinjanFormat, TCommonFormat)
  ADV_FORMAT_NAME("Finjan Vital Security W3C")

  // Tabs; "-" for an empty value.
  TFinjanFormat();

  // The head begins with "#Software" (any case).
  static bool Recognise(std::string_view head);

  // The Date column as "yyyy-mm-dd"; raises "Invalid date: " with the text
  // when it is not one (the line gives no hit).
  TDateTime GetDate() override;
  void GetHeaderNames(THeaderNames& names) override;
  // The "#Software:" line names "Finjan Vital Security".
  bool CheckSoftware(std::string_view line) override;

 protected:
  ~TFinjanFormat() override = default;
};

class TFinjanNG5100Format : public TIndexFormat {
  ADV_CLASS(TFinjanNG5100Format, TIndexFormat)
  ADV_FORMAT_NAME("Finjan Vital Security NG-5100")

  // Commas, empty fields kept, no column mapped until the column line.
  TFinjanNG5100Format();

  // Any head: the last resort of the loader.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // The column line is looked for from the top at every opening, so an
  // import that resumes past it knows the columns.
  void Open() override;
  // Before the column line, lines give no hit; the column line maps the
  // columns.
  bool IsHeaderLine(std::string_view line, int32_t line_number) override;
  // Lines before the column line and the column line give no hit; later
  // ones are read as fields.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Quoted fields at commas, empty ones kept; surplus fields (commas in the
  // URL) are joined back into the URL and the later columns moved back into
  // place.
  void Split(std::string_view line) override;
  // The joined URL: site, resource and query; no site address.
  bool GetSiteDetails(THit& hit) override;
  TDateTime GetDateTime() override;

  bool HeaderSeen() const { return header_seen_; }

 protected:
  ~TFinjanNG5100Format() override = default;

 private:
  // True when the line is the column line (and maps it).
  bool ReadColumnLine(std::string_view line);
  TDateTime FixedLayoutDateTime(std::string_view stamp);

  bool header_seen_ = false;
  int header_columns_ = 0;
  std::string joined_url_;
  std::string date_text_;
  std::string unspecified_;
};
