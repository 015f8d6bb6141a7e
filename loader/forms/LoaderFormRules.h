#pragma once

// The rules of the loader settings forms, without Qt: what the frames show
// for a loader's values, what they store back, and which vendor switches a
// format choice enables. The frames and dialogs only wire these to widgets.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TAdvStrings;

namespace loader_forms {

// The time offsets offered: "-12:00" to "+13:00" in whole hours, the zero
// hour "+00:00" (26 items).
std::vector<std::string> TimeZoneItems();

// The separator an edit text stands for: empty for empty; a text beginning
// with "#" or "$" is a character code in the up to two hexadecimal digits
// after it ("#9" and "$09" are a tab), a lone "#" or "$" that character;
// any other text as it is. Raises
// EConvertError for a code that is not hexadecimal.
std::string ReadSeparator(std::string_view shown);
// The edit text of a separator: empty for empty; "$" and the two-digit code
// of the first character when that is a control character, "#" or "$" (so
// that reading gives it back); otherwise the separator as it is.
std::string ShowSeparator(std::string_view separator);

// The separator frame's radio items, in their order.
enum class TSeparatorChoice : int32_t { Comma, Tab, Space, Colon, Semicolon, Other };
inline constexpr int32_t kSeparatorChoiceCount = 6;
// The item a separator selects: a one-character blank, ",", ":", ";" or tab
// its own item; anything else "Other...".
TSeparatorChoice SeparatorChoiceOf(std::string_view separator);
// The edit text an item sets ("," "#9" " " ":" ";"); empty for Other.
std::string_view SeparatorTextOf(TSeparatorChoice choice);

// A list edited on one line: its items joined by ", ".
std::string JoinListLine(const TAdvStrings& list);
// The items of such a line: split at ",", each trimmed of blanks; empty
// pieces are dropped (an empty line is an empty list, never one empty text).
std::vector<std::string> SplitListLine(std::string_view line);
// Clears `list` and stores the items of `line`.
void StoreListLine(std::string_view line, TAdvStrings& list);

// The format chooser: with the loader's default among `names` the box is
// checked and that item selected; otherwise cleared with the first item (or
// none, -1) selected.
struct TFormatChoice {
  bool choose = false;
  int32_t index = -1;
};
TFormatChoice ChoiceOfDefaultFormat(const std::vector<std::string>& names,
                                    std::string_view default_format);
// What "Default" becomes: the selected name while the box is checked, else
// empty (the format is detected).
std::string DefaultFormatOfChoice(const std::vector<std::string>& names, TFormatChoice choice);

// The chosen format's name when the box is checked and an item selected;
// empty otherwise (no format chosen).
std::string ChosenFormat(const std::vector<std::string>& names, TFormatChoice choice);

// Vendor switches enabled by the chosen format (names compared exactly; an
// empty name is no choice).
bool MDaemonSubjectEnabled(std::string_view chosen);
struct TExchangeCodesEnabled {
  bool codes55 = false;
  bool codes2k = false;
};
TExchangeCodesEnabled ExchangeCodesEnabled(std::string_view chosen);
struct TNetgearBlockingState {
  bool box_enabled = false;
  bool box_checked = false;
  bool edit_enabled = false;
};
// With no format chosen the box is also cleared, so that blocking is stored
// off.
TNetgearBlockingState NetgearBlockingState(std::string_view chosen, bool box_checked);

// A value typed for an index: the integer it reads as, -1 when it is none.
int32_t IndexOfText(std::string_view text);
// The pieces of pasted text: split at line feeds, carriage returns, blanks
// and commas; empty pieces dropped.
std::vector<std::string> SplitPastedText(std::string_view text);
// Copied rows: each text followed by a line feed.
std::string JoinCopiedRows(const std::vector<std::string>& rows);

}  // namespace loader_forms
