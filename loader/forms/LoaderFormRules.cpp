/*
 * Holds the text rules behind the settings forms, without touching a widget: showing, reading and
 * matching separators, turning lists into one line and back, choosing a default format, deciding
 * what a chosen format enables, and cutting up pasted text. The functions keep no state, and
 * StoreListLine is the only one that changes an argument. ShowSeparator and ReadSeparator work as
 * a pair: a single control character or code mark is shown as a code that reads back as the same
 * character.
 */
#include "loader/forms/LoaderFormRules.h"

#include <utility>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"

namespace loader_forms {

namespace {

std::string_view TrimFormBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsSeparatorCodeMark(char c) { return c == '#' || c == '$'; }

}  // namespace

std::vector<std::string> TimeZoneItems() {
  std::vector<std::string> items;
  // Gives 26 items from -12:00 to +13:00, with zero as +00:00, so an item's position is its hour
  // plus 12.
  for (int hours = -12; hours <= 13; ++hours) {
    const int whole = hours < 0 ? -hours : hours;
    std::string text = hours < 0 ? "-" : "+";
    text += static_cast<char>('0' + whole / 10);
    text += static_cast<char>('0' + whole % 10);
    text += ":00";
    items.push_back(std::move(text));
  }
  return items;
}

// Turns what the user typed into the separator itself. After either mark the code is hexadecimal:
// "#9" gives a tab. Text without a leading mark comes back whole, even when it is longer than one
// character.
std::string ReadSeparator(std::string_view shown) {
  if (shown.empty()) return {};
  // A lone "#" or "$" is that character: there is no code to read.
  if (shown.size() == 1 || !IsSeparatorCodeMark(shown.front())) return std::string(shown);
  // At most two digits form the code, so value stays within 255 and fits one byte: "$2C" gives 2 *
  // 16 + 12 = 44, a comma.
  const std::string_view code = shown.substr(1, 2);
  int value = 0;
  for (const char digit : code) {
    uint8_t half = 0;
    if (!HexDigitTryValue(digit, half)) {
      throw EConvertError("'" + std::string(shown) + "' is not a valid integer value");
    }
    value = value * 16 + half;
  }
  if (code.empty())
    throw EConvertError("'" + std::string(shown) + "' is not a valid integer value");
  return std::string(1, static_cast<char>(value));
}

std::string ShowSeparator(std::string_view separator) {
  if (separator.empty()) return {};
  // Taken as unsigned, since bytes from 0x80 up would be negative where char is signed and would
  // pass for control characters.
  const auto first = static_cast<unsigned char>(separator.front());
  // A control character could not be seen in an edit, and a leading mark could be read back as the
  // start of a code, so both are shown as codes.
  if (first < 0x20 || IsSeparatorCodeMark(separator.front())) return "$" + ByteToHex(first);
  return std::string(separator);
}

// The whole text has to match, so an empty separator or a comma followed by a blank counts as
// Other.
TSeparatorChoice SeparatorChoiceOf(std::string_view separator) {
  if (separator == ",") return TSeparatorChoice::Comma;
  if (separator == "\t") return TSeparatorChoice::Tab;
  if (separator == " ") return TSeparatorChoice::Space;
  if (separator == ":") return TSeparatorChoice::Colon;
  if (separator == ";") return TSeparatorChoice::Semicolon;
  return TSeparatorChoice::Other;
}

std::string_view SeparatorTextOf(TSeparatorChoice choice) {
  switch (choice) {
    case TSeparatorChoice::Comma:
      return ",";
    case TSeparatorChoice::Tab:
      // A code that ReadSeparator turns into a tab, as the tab itself would not be visible.
      return "#9";
    case TSeparatorChoice::Space:
      return " ";
    case TSeparatorChoice::Colon:
      return ":";
    case TSeparatorChoice::Semicolon:
      return ";";
    case TSeparatorChoice::Other:
      break;
  }
  return {};
}

// SplitListLine gives the same items back as long as none is empty, has blanks at its ends or
// holds a comma.
std::string JoinListLine(const TAdvStrings& list) {
  std::string line;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (i > 0) line += ", ";
    line += list.GetString(i);
  }
  return line;
}

std::vector<std::string> SplitListLine(std::string_view line) {
  std::vector<std::string> items;
  while (true) {
    const std::size_t comma = line.find(',');
    // Without a further comma the count is npos, which takes the rest of the line. Pieces that
    // trim to nothing are dropped, so "a, b,,c" gives a, b and c.
    const std::string_view piece = TrimFormBlanks(line.substr(0, comma));
    if (!piece.empty()) items.emplace_back(piece);
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return items;
}

void StoreListLine(std::string_view line, TAdvStrings& list) {
  // The old items go first, so an empty line leaves the list empty.
  list.Clear();
  for (const std::string& item : SplitListLine(line)) list.Add(item);
}

TFormatChoice ChoiceOfDefaultFormat(const std::vector<std::string>& names,
                                    std::string_view default_format) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == default_format) return {true, static_cast<int32_t>(i)};
  }
  // No match turns the choice off but still points at the first name; -1 stands for an empty list.
  return {false, names.empty() ? -1 : 0};
}

std::string ChosenFormat(const std::vector<std::string>& names, TFormatChoice choice) {
  // An index outside the names, such as that -1, gives empty text just as a choice that is off
  // does.
  if (!choice.choose || choice.index < 0 || choice.index >= static_cast<int32_t>(names.size())) {
    return {};
  }
  return names[static_cast<std::size_t>(choice.index)];
}

std::string DefaultFormatOfChoice(const std::vector<std::string>& names, TFormatChoice choice) {
  return ChosenFormat(names, choice);
}

bool MDaemonSubjectEnabled(std::string_view chosen) {
  return !chosen.empty() && chosen != "MDaemon 7";
}

TExchangeCodesEnabled ExchangeCodesEnabled(std::string_view chosen) {
  return {chosen == "Exchange 5.5", chosen == "Exchange 2000"};
}

TNetgearBlockingState NetgearBlockingState(std::string_view chosen, bool box_checked) {
  // Without a chosen format even a checked box gives false throughout. With a format other than
  // "Netgear" the box state still passes through as the second value.
  if (chosen.empty()) return {false, false, false};
  const bool enabled = chosen == "Netgear";
  return {enabled, box_checked, enabled && box_checked};
}

int32_t IndexOfText(std::string_view text) { return StringToIntegerDefault(text, -1); }

std::vector<std::string> SplitPastedText(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // Runs one step past the end, so the last piece is closed as if a separator followed. In "1, 2"
  // the comma ends "1", the blank finds i equal to start and adds nothing, and the end adds "2".
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && std::string_view("\n\r ,").find(text[i]) == std::string_view::npos) {
      continue;
    }
    if (i > start) pieces.emplace_back(text.substr(start, i - start));
    start = i + 1;
  }
  return pieces;
}

// The last row gets its line feed too. SplitPastedText recovers the rows if none is empty or holds
// a separator.
std::string JoinCopiedRows(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

}  // namespace loader_forms
