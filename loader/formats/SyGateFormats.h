#pragma once

// The SyGate gateway: the NAT server's comma-separated log, whose columns
// are named by a heading line, and the proxy's blank-separated log with a
// "source--->destination" connection field.

#include <string>
#include <string_view>

#include "loader/CommonFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TSyGateNATServerFormat : public TCommonFormat {
  ADV_CLASS(TSyGateNATServerFormat, TCommonFormat)
  ADV_FORMAT_NAME("SyGate NAT Server")

  TSyGateNATServerFormat();

  // The head begins with "I" (its heading).
  static bool Recognise(std::string_view head);

  // A line not led by a digit is a heading: it maps the columns by name.
  bool IsHeaderLine(std::string_view line, int32_t line_number) override;
  // A heading maps the columns (from there on) and gives no hit; any other
  // line is read by the map.
  bool ParseLine(std::string_view line, THit& hit) override;
  bool ParseHeader(std::string_view line) override;
  void GetHeaderNames(THeaderNames& names) override;
  // More than 9 fields.
  bool IsValid() override;
  // The Date field's date and the time after its first blank.
  TDateTime GetDateTime() override;

 protected:
  ~TSyGateNATServerFormat() override = default;

  bool IsResumeHeaderLine(std::string_view line) const override;
  void KeepLaterHeader(std::string_view line) override;

 private:
  void MapHeading(std::string_view line);
};

// "Mon Jun 15 10:00:00 2026 protocol user:port--->host:port bytes
// duration site": a connection per line.
class TSyGateProxyFormat : public TIndexFormat {
  ADV_CLASS(TSyGateProxyFormat, TIndexFormat)
  ADV_FORMAT_NAME("SyGate Proxy")

  TSyGateProxyFormat();

  // More than 8 fields.
  bool IsValid() override;
  // Day, month name and year from fields 2, 1 and 4.
  TDateTime GetDate() override;
  // The site from its field; the user and the destination's address and
  // port (a strict integer) from the connection field.
  bool GetAddresses(THit& hit) override;

 protected:
  ~TSyGateProxyFormat() override = default;

 private:
  std::string date_text_;  // reused line after line
};
