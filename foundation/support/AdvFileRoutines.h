#pragma once

// The file and error routines that every unit reporting a failed system call
// uses.

#include <cstdint>
#include <string>

// The calling thread's last operating-system error code, which is then reset
// to 0.
int SystemLastError();
// "%d: %s" with the code and the system's text for it (at most 512
// characters, trimmed); the code alone when the system has no text for it.
std::string SystemErrorText(int code);
// SystemErrorText of SystemLastError: the error text put into the messages of
// failed system calls (it also resets the last error).
std::string SystemLastErrorText();

// A file time (100-nanosecond units since 1601-01-01) as a date-time value
// (days since 1899-12-30), without conversion to local time; 0 for a time
// before 1601 or after the year 9999.
double FileTimeToDateTime(int64_t file_time);

// True when the name is an entry that is not a folder.
bool FileExists(const std::string& name);
// The platform's delete; true on success.
bool FileDelete(const std::string& name);
bool FileRemove(const std::string& name);
