/*
 * Reads the CSV exports by column position. The base class checks a line, applies its URL and
 * parses its date, while each derived constructor swaps in the comma and maps attributes to its
 * own columns. A static Recognise compares the head of the log with the column names that the
 * format expects; the three headings part by the third name at the latest, so no head fits two of
 * them. The format with categories also turns numeric categories and block modes into text through
 * the tables below, which are indexed by number minus one.
 */
#include "loader/formats/HarrowlineFormats.h"

#include <array>

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

using A = TIndexAttribute;

constexpr std::string_view kHarrowlineDateLayout = "D/M/Y hh:nn:ss";

// The filter's categories, numbered from 1.
constexpr std::array<std::string_view, 39> kHarrowlineCategories = {
    "Adult Content",      "News",
    "Job Search",         "Gambling",
    "Travel/Tourism",     "Shopping",
    "Entertainment",      "Chatrooms",
    "Dating Sites",       "Game Sites",
    "Investment Sites",   "E-Banking",
    "Crime/Terrorism",    "Personal Beliefs/Cults",
    "Politics",           "Sports",
    "www-Email Sites",    "Violence/Undesirable",
    "Malicious",          "Search Sites",
    "Health Sites",       "Clubs and Societies",
    "Music Downloads",    "Business Oriented",
    "Government Blocking List", "Educational",
    "Advertising",        "Drugs/Alcohol",
    "Computing/IT",       "Swimsuit/Lingerie/Models",
    "spam",               "Reserved",
    "Custom-URLs",        "Custom-URLs (Time of Day)",
    "Custom-URLs (Whitelist)", "File Type",
    "File Type (Time of Day)", "Locally Bypassed URLs",
    "Protocols"};

// The block modes 1 to 4, as written and with a block event.
constexpr std::array<std::string_view, 4> kHarrowlineModes = {"Allow", "Block", "Coach",
                                                              "Authentication"};
constexpr std::array<std::string_view, 4> kHarrowlineEventModes = {
    "Allow (with block event)", "Block (with block event)  ", "Coach (with block event)",
    "Authentication (with block event)"};

}  // namespace

// --- The CSV exports ---------------------------------------------------------------

THarrowlineFormat::THarrowlineFormat() {
  // Holds only until a derived constructor runs, as each of them sets a comma.
  SetSeparator(" ");
  // CSV columns stand by position: an empty one (a user not known) is kept.
  SetKeepEmpty(true);
}

bool THarrowlineFormat::IsValid() {
  return !EqualsText(GetField(A::Date), "time") && FieldCount() >= HighestIndex();
}

bool THarrowlineFormat::GetSiteDetails(THit& hit) {
  hit.ApplyURL(GetResource());
  return true;
}

// Picks one of three readings. "15/6/2026;10:11:12" gets a blank for its semicolon, a text with
// ":" or "-" is parsed as it stands, and one with neither is taken as Unix seconds.
TDateTime THarrowlineFormat::GetDateTime() {
  const std::string_view date = GetField(A::Date);
  const std::size_t semicolon = date.find(';');
  if (semicolon != std::string_view::npos) {
    // The field is a read-only view, so the change is made in a member copy that is reused from
    // line to line.
    date_text_.assign(date);
    date_text_[semicolon] = ' ';
    return AdjustDateTime(StrToDateTimeAs(date_text_, kHarrowlineDateLayout));
  }
  if (date.find_first_of(":-") == std::string_view::npos) return UnixTimeToDateTime(date);
  return AdjustDateTime(StrToDateTimeAs(date, kHarrowlineDateLayout));
}

THarrowlineBlockingFormat::THarrowlineBlockingFormat() {
  SetSeparator(",");
  SetIndex(A::Date, 0);
  SetIndex(A::Profile, 1);
  SetIndex(A::Status, 2);
  SetIndex(A::Resource, 3);
  SetIndex(A::UserIP, 4);
  SetIndex(A::User, 5);
}

// Compares only the beginning of the head, so further columns after Method do not stop the match.
bool THarrowlineBlockingFormat::Recognise(std::string_view head) {
  return BeginsWithText(head,
                        "Time, Category, Block-Mode, Url, IP Address, Username, Policy, Method");
}

THarrowlineNetActivityFormat::THarrowlineNetActivityFormat() {
  SetSeparator(",");
  SetIndex(A::Date, 0);
  SetIndex(A::UserPort, 1);
  SetIndex(A::UserIP, 2);
  SetIndex(A::User, 3);
  SetIndex(A::SourceSize, 4);
  SetIndex(A::Resource, 7);
}

bool THarrowlineNetActivityFormat::Recognise(std::string_view head) {
  return BeginsWithText(head,
                        "Time, Port-No, Ip-Address, Username, Bytes, Flag, Content-Type, Url");
}

// --- With categories ---------------------------------------------------------------

THarrowlineWithCategoriesFormat::THarrowlineWithCategoriesFormat() {
  SetSeparator(",");
  SetIndex(A::Date, 0);
  SetIndex(A::Profile, 1);
  SetIndex(A::UserIP, 2);
  SetIndex(A::User, 3);
  SetIndex(A::SourceSize, 4);
  SetIndex(A::Status, 5);
  // Shares column 5 with Status: GetStatus reduces the mode to an outcome, and GetAgent spells it
  // out.
  SetIndex(A::Agent, 5);
  SetIndex(A::Resource, 7);
  SetIndex(A::HTTPMethod, 8);
}

bool THarrowlineWithCategoriesFormat::Recognise(std::string_view head) {
  return BeginsWithText(head,
                        "Time, Category, Ip-Address, Username, Bytes, Status, Content-Type, Url");
}

bool THarrowlineWithCategoriesFormat::GetUserDetails(THit& hit) {
  // The inherited call must come first, because it sets the source that is then compared with
  // "null". Its result is returned unchanged.
  const bool found = THarrowlineFormat::GetUserDetails(hit);
  if (EqualsText(hit.Source(), "null")) hit.SetSource(GetField(A::UserIP));
  return found;
}

int THarrowlineWithCategoriesFormat::GetStatus() {
  const std::string_view mode = GetField(A::Status);
  return mode == "1" || mode == "-1" ? kStatusSuccessful : kStatusBlocked;
}

std::string_view THarrowlineWithCategoriesFormat::GetProfile() {
  // A tenth column wins over the number even when it is empty, since empty fields are kept and
  // counted.
  if (FieldCount() > 9) return Field(9);
  // "4" gives entry 3, "Gambling". Text that is not a number becomes 0, which falls outside the
  // table like 40 does.
  const int number = ParseIntDef(GetField(A::Profile), 0);
  if (number >= 1 && number <= static_cast<int>(kHarrowlineCategories.size())) {
    return kHarrowlineCategories[number - 1];
  }
  return "Non-Managed";
}

// The sign picks the table and the digits pick the entry: "-3" gives "Coach (with block event)"
// and "3" gives "Coach". "0", "5" and unreadable text give "Unknown".
std::string_view THarrowlineWithCategoriesFormat::GetAgent() {
  std::string_view mode = GetField(A::Agent);
  const bool with_event = mode.starts_with('-');
  if (with_event) mode.remove_prefix(1);
  const int number = ParseIntDef(mode, 0);
  if (number < 1 || number > static_cast<int>(kHarrowlineModes.size())) return "Unknown";
  return with_event ? kHarrowlineEventModes[number - 1] : kHarrowlineModes[number - 1];
}
