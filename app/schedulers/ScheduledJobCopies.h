#pragma once

// A job of the table copied under another name: its flags, program and
// triggers, with parameters of its own, written as a job of its own so that
// the copy's task runs on the same schedule and has its own lines.

#include <string>

class TAdvScheduler;

// Writes the copy of job `from` as job `to` with `parameters`. False when
// not connected, the table cannot be read or holds no job `from`; raises
// EAdvScheduled when the table cannot be written.
bool CopyScheduledJob(TAdvScheduler& scheduler, const std::string& from, const std::string& to,
                      const std::string& parameters);
