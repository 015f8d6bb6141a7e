#pragma once

// The example batch task a new user starts with. The installation's data
// folder holds, in "Examples/", the tasks file "Example.Tasks" (one task,
// "Example": a small web-server log imported into a new storage "Example",
// then a report of that storage from a copy of a shipped template, written
// as HTML files and as CSV into the user's reports folder) and the sample
// log "Example.log". The shipped task names no log file, because where the
// log lies depends on the user.
//
// First use: while the user's configuration folder has no "Default.Tasks",
// the sample log is copied into the user's logs folder (a different file of
// that name stays: the copy goes beside it as "Example1.log", "Example2.log",
// ...), every import item of the shipped tasks that reads no input is given
// that copy, and the tasks are saved as the user's "Default.Tasks" (mode
// 0600: the file may later hold mail recipients).
//
// Main thread only; the persistent classes must be registered.

#include <string>

inline constexpr char kExampleTasksFile[] = "Example.Tasks";
inline constexpr char kExampleLogFile[] = "Example.log";
inline constexpr char kUserTasksFile[] = "Default.Tasks";

// `examples`, `configuration` and `logs` are folders ending with '/'. True
// when the example was installed; false when the user has tasks already,
// nothing is shipped, or the copy failed (no tasks file is then left half
// written).
bool InstallExampleTasks(const std::string& examples, const std::string& configuration,
                         const std::string& logs);
