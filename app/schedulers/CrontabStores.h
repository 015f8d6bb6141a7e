#pragma once

// The user's crontab through the crontab command: read with "crontab -l",
// written whole with "crontab -" (the table on its standard input). Each run
// is bounded in time and in the bytes it may give; a run that fails, times
// out or is cut short reads as a failure, and the scheduler then writes
// nothing (CrontabBlocks.h).

#include <string>

#include "app/schedulers/CrontabBlocks.h"

struct TCrontabCommand {
  std::string name = "crontab";  // a name looked up on PATH, or a path
  int timeout_ms = 15000;
  std::size_t max_bytes = 4 << 20;
};

class TCrontabStore {
 public:
  explicit TCrontabStore(TCrontabCommand command = {}) : command_(std::move(command)) {}

  // The command's path when it is found; empty when not.
  std::string Locate() const;

  // Reads and parses the table; a user without a table ("no crontab for",
  // exit 1) reads as an empty one. False and a reason on any failure.
  bool Read(TCrontabTable& table, std::string& error) const;

  // Writes the whole table. False and a reason when crontab refuses it.
  bool Write(const TCrontabTable& table, std::string& error) const;

  const TCrontabCommand& Command() const { return command_; }

 private:
  TCrontabCommand command_;
};
