/*
 * Turns one program argument into Exec key text in a single pass, applying the quoting rules and
 * the string escapes together. The bare test compares that result with its input, so both follow
 * the same rules.
 */
#include "foundation/support/DesktopEntries.h"

namespace {

constexpr std::string_view kDesktopExecReserved = "\t\n \"'\\><~|&;$*?#()`";

// The escapes of a string value, the last step of writing any key.
void AppendDesktopStringValue(std::string& value, char c) {
  switch (c) {
    case '\\':
      value += "\\\\";
      break;
    case '\n':
      value += "\\n";
      break;
    case '\t':
      value += "\\t";
      break;
    case '\r':
      value += "\\r";
      break;
    default:
      value += c;
  }
}

bool IsEscapedInDesktopExecQuotes(char c) { return c == '"' || c == '`' || c == '$' || c == '\\'; }

}  // namespace

std::string DesktopExecArgument(std::string_view argument) {
  const bool quoted = argument.find_first_of(kDesktopExecReserved) != std::string_view::npos;
  std::string value;
  if (quoted) value += '"';
  for (const char c : argument) {
    // The quoting backslash is itself escaped as part of the string value, so '$' comes out as two
    // backslashes and '$', and a backslash as four.
    if (quoted && IsEscapedInDesktopExecQuotes(c)) AppendDesktopStringValue(value, '\\');
    AppendDesktopStringValue(value, c);
    if (c == '%') value += '%';
  }
  if (quoted) value += '"';
  return value;
}

bool IsBareDesktopExecArgument(std::string_view argument) {
  return DesktopExecArgument(argument) == argument;
}
