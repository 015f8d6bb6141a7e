#pragma once

// The texts of the input property dialogs, without a display: dates, the
// issues line, the "Contains:" counts, a database server's caption, what is
// shown while it is asked, and typed time-outs. Qt-free.

#include <cstdint>
#include <string>
#include <string_view>

// "dddd, d mmmm yyyy, hh:nn:ss" of a positive date-time, else `otherwise`
// ("Unknown" for modification, "Never" for the last import).
std::string InputDateText(double when, std::string_view otherwise);
// "No issues have been found." for none; else "1 log file issue was found."
// or "3 log file issues were found.".
std::string InputIssuesText(int64_t issues);
// "12 files", "1 table": the count and the noun in its plural form.
std::string ContainsText(int64_t count, std::string_view noun);
// The layer's name followed by " Properties".
std::string SqlServerCaption(std::string_view layer_name);
// "Listing the databases of 'db1' (waiting up to 60 seconds) ...": what
// the progress window says while a server is asked; a time-out below 1
// leaves the wait out.
std::string SqlListingStatus(std::string_view server, int32_t timeout);
// The typed time-out in seconds; `fallback` when the text is not a whole
// number.
int32_t TimeoutFromText(std::string_view text, int32_t fallback);
