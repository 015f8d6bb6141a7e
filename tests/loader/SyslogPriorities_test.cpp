// The syslog priority in front of a line: only what the protocol allows is
// passed over, so a line that merely starts with "<" keeps its text.

#include <gtest/gtest.h>

#include <string_view>

#include "loader/SyslogPriorities.h"

namespace {

TEST(SyslogPriorities, OnlyAPriorityTheProtocolAllowsIsPassedOver) {
  struct TRow {
    std::string_view line;
    std::string_view rest;
  };
  const TRow rows[] = {
      {"<134>Dec 16 10:11:12 fw msg", "Dec 16 10:11:12 fw msg"},
      {"<0>msg", "msg"},
      {"<191>msg", "msg"},
      {"<13> msg", " msg"},
      {"<134>", ""},
      {"<192>msg", "<192>msg"},    // beyond facility 23, severity 7
      {"<1340>msg", "<1340>msg"},  // four digits
      {"<>msg", "<>msg"},
      {"<13msg", "<13msg"},
      {"<13", "<13"},
      {"<a1>msg", "<a1>msg"},
      {"<html>", "<html>"},
      {"134>msg", "134>msg"},
      {"", ""},
  };
  for (const TRow& row : rows) {
    EXPECT_EQ(WithoutSyslogPriority(row.line), row.rest) << row.line;
  }
}

}  // namespace
