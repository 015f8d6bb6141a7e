#pragma once

// The priority a syslog message carries in front ("<134>"): a collector
// that writes what arrives on the wire, or a relay told to keep it, puts it
// before every line. It is no part of any log format, so the line reader
// passes over it before a format sees the line.

#include <cstddef>
#include <string_view>

// The size of the priority at the start of `line`: "<", one to three digits
// giving a value the protocol allows (0 to 191), ">"; 0 when the line does
// not begin with one.
inline std::size_t SyslogPrioritySize(std::string_view line) {
  if (line.size() < 3 || line[0] != '<') return 0;
  int value = 0;
  std::size_t n = 1;
  for (; n < line.size() && n <= 3 && line[n] >= '0' && line[n] <= '9'; ++n) {
    value = value * 10 + (line[n] - '0');
  }
  if (n == 1 || n >= line.size() || line[n] != '>' || value > 191) return 0;
  return n + 1;
}

// The line without the priority in front (see SyslogPrioritySize).
inline std::string_view WithoutSyslogPriority(std::string_view line) {
  return line.substr(SyslogPrioritySize(line));
}
