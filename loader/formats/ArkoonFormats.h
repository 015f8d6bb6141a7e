#pragma once

// The Arkoon firewall: its web log of name=value pairs after a quoted
// "time=", and its proxy log of ten ";"- or tab-separated columns.

#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TArkoonFormat : public TIndexFormat {
  ADV_CLASS(TArkoonFormat, TIndexFormat)
  ADV_FORMAT_NAME("Arkoon Web")

  // Field 0 time, 1 proto, 2 rcvd, 3 src, 4 user, 5 dstname, 6 op, 7 arg,
  // 8 result, 9 ref, 10 agent.
  static constexpr int kArkoonWebFields = 11;

  // The head holds "id=".
  static bool Recognise(std::string_view head);

  // Two values or more give a hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Only a line holding `time="` is read: the names are sought forward
  // only, in the order the line's "src=" and "proto=" show.
  void Split(std::string_view line) override;

 protected:
  ~TArkoonFormat() override = default;

 private:
  int value_count_ = 0;  // the values the last split found
};

class TArkoonFirewallFormat : public TIndexFormat {
  ADV_CLASS(TArkoonFirewallFormat, TIndexFormat)
  ADV_FORMAT_NAME("Arkoon Firewall")

  TArkoonFirewallFormat();

  // The head begins with "id_" (any case): the log's heading.
  static bool Recognise(std::string_view head);

  // Ten columns at tabs (a line holding one) or ";", surplus columns joined
  // into the agent's.
  void Split(std::string_view line) override;
  // Not a heading ("id_pxlog...").
  bool IsValid() override;
  // The Date field as "Wed Jun 30 21:49:08 1993", plus the offset.
  TDateTime GetDateTime() override;
  // The URL of the request line in the Resource field.
  std::string_view GetResource() override;
  // Web.
  int GetProtocol() override;

 protected:
  ~TArkoonFirewallFormat() override = default;
};
