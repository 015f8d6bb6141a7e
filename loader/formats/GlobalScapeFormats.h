#pragma once

// The GlobalSCAPE secure FTP server's log: the W3C layout (see
// CommonFormats.h), blank-separated or, when a line holds no blank outside
// quotes, tab-separated:
//   #Fields: date time c-ip c-port cs-username cs-method cs-uri-stem sc-status sc-bytes cs-bytes
//   s-name s-port 2026-06-15 10:00:01 10.0.0.5 1025 ann RETR /pub/a.zip 226 5300 0 ftp.example.com
//   21
// Every line is a file transfer. Column 11 of "-" names the server itself.

#include <string_view>

#include "loader/CommonFormats.h"
#include "loader/FormatClasses.h"

class TGlobalScapeFormat : public TCommonFormat {
  ADV_CLASS(TGlobalScapeFormat, TCommonFormat)
  ADV_FORMAT_NAME("GlobalSCAPE Secure FTP")

  TGlobalScapeFormat();

  // The head begins with "#".
  static bool Recognise(std::string_view head) { return head.starts_with('#'); }

  // Quoted fields at blanks; a line that gives one field is split at tabs.
  void Split(std::string_view line) override;
  // File transfer.
  int GetProtocol() override;
  // "Server" when column 11 is exactly "-"; else the Site column.
  std::string_view GetSite() override;
  void GetHeaderNames(THeaderNames& names) override;
  // Every attribute cleared, the header names mapped, then the product's
  // own column names, where present.
  void MapFields(const THeaderNames& names) override;
  bool FillsFromTable() const override { return false; }

 protected:
  ~TGlobalScapeFormat() override = default;
};
