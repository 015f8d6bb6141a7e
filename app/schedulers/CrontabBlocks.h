#pragma once

// The user's crontab as this program reads and writes it. The jobs of batch
// tasks live in one marked block; every other line of the table is foreign
// and is written back byte for byte. The table is the only store of a job:
// its name, flags, program, parameters and trigger records are kept in
// marker comments beside the lines cron runs.
//
//   table   := before [block] after        (before and after: foreign bytes)
//   block   := kCrontabBegin NL {job} kCrontabEnd NL
//   job     := "# tallador-job " flags " " name NL
//              "# tallador-program " text NL
//              "# tallador-parameters " text NL
//              {trigger}
//   trigger := "# tallador-trigger " index " " record NL [line NL]
//   flags   := 8 hex digits (the work-item flags)
//   index   := decimal, 0 ... 9999
//   record  := 96 hex digits (TaskTriggerRecords.h)
//   name, text := bytes, with "%", control bytes and DEL as "%" 2 hex digits
//   line    := a non-empty line that is not the end marker and does not
//              start with "# tallador-" (CronTriggerLines.h writes it; kept
//              as read)
//
// A second begin marker, a begin without an end, or any line of the block
// that does not fit the grammar makes the table unreadable: the caller then
// writes nothing, so that nothing of the user's is lost.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/schedulers/TaskTriggerRecords.h"

inline constexpr std::string_view kCrontabBegin =
    "# >>> Tallador Ambertin batch tasks: written by the program, change them there <<<";
inline constexpr std::string_view kCrontabEnd = "# <<< Tallador Ambertin batch tasks >>>";

struct TCrontabTrigger {
  int index = 0;
  TTaskTriggerRecord record;
  std::string line;  // the line cron runs (without its NL); empty for none
  bool operator==(const TCrontabTrigger&) const = default;
};

struct TCrontabJob {
  std::string name;
  uint32_t flags = 0;
  std::string program;
  std::string parameters;
  std::vector<TCrontabTrigger> triggers;
  bool operator==(const TCrontabJob&) const = default;
};

struct TCrontabTable {
  std::string before;  // foreign bytes before the block (all of them when there is none)
  std::string after;   // foreign bytes after it
  std::vector<TCrontabJob> jobs;
  bool operator==(const TCrontabTable&) const = default;

  // The job of that name, or null.
  TCrontabJob* Find(std::string_view name);
};

// Reads a table; false and a reason when the block is damaged.
bool ParseCrontab(std::string_view text, TCrontabTable& table, std::string& error);

// The table's bytes: before, the block (left out when there are no jobs),
// after. A non-empty `before` that lacks its last NL gets one, so that the
// block starts a line.
std::string RenderCrontab(const TCrontabTable& table);

// The block alone as the table holds it: what the user is shown of the
// program's jobs.
std::string RenderCrontabBlock(const TCrontabTable& table);

// A name or text in its marker form, and back (false for a bad escape).
std::string EscapeCrontabText(std::string_view text);
bool UnescapeCrontabText(std::string_view text, std::string& value);
