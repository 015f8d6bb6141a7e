#pragma once

// How a program and its arguments are written into the Exec key of a
// desktop entry (a ".desktop" file of the freedesktop.org format).
//
// An argument that holds a reserved character (blank, tab, newline, '"',
// '\'', '\\', '>', '<', '~', '|', '&', ';', '$', '*', '?', '#', '(', ')',
// '`') is put in double quotes, with '"', '`', '$' and '\\' escaped by a
// backslash inside them; any other argument is written bare. '%' is doubled
// (a bare '%' starts a field code). The key is then escaped as a string
// value: '\\' doubled, newline, tab and carriage return as "\n", "\t", "\r".

#include <string>
#include <string_view>

// The argument as the Exec key holds it.
std::string DesktopExecArgument(std::string_view argument);

// True when the key holds the argument as it is (no quotes, no escapes).
// Only such a program path is run by readers that split the key at blanks
// without its quoting rules, as xdg-open does when no desktop is running.
bool IsBareDesktopExecArgument(std::string_view argument);
